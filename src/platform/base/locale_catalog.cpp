// locale catalogs: GNU gettext MO files whose messages carry their number as
// context. The user's languages come from LANGUAGE, else the first set of
// LC_ALL, LC_MESSAGES and LANG; the built-in language and C/POSIX mean the
// built-in texts. A language "de_DE.UTF-8" tries de_DE, then de; each is
// looked for beside the program, then in the installed data directory.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/base/mo_file.h"
#include "platform/locale.h"

#ifndef TW_DATADIR
#define TW_DATADIR "/usr/local/share/trackwright"
#endif

struct Catalog {
    std::vector<char> data;                              // the file, which the texts point into
    std::vector<std::pair<int32_t, const char *>> texts; // by number, ascending
};

namespace
{

// A catalog is a few hundred texts; anything this large is not one.
constexpr size_t kMaxCatalogSize = 16 << 20;

bool ParseNumber(std::string_view text, int32_t &number)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

// Builds the catalog from the file's bytes; null when they are damaged.
Catalog *LoadCatalog(std::vector<char> &&bytes)
{
    auto *catalog = new (std::nothrow) Catalog();
    if (!catalog)
        return nullptr;
    catalog->data = std::move(bytes);
    std::vector<twbase::MoEntry> entries;
    if (!twbase::ParseMoFile(catalog->data.data(), catalog->data.size(), entries)) {
        delete catalog;
        return nullptr;
    }
    for (const auto &entry : entries) {
        int32_t number = 0;
        // Entries without a number (the header among them) and untranslated
        // ones give nothing: the built-in text stays.
        if (!ParseNumber(entry.context, number) || entry.text.empty())
            continue;
        catalog->texts.emplace_back(number, entry.text.data());
    }
    // One text a number: the first in the file wins.
    std::stable_sort(catalog->texts.begin(), catalog->texts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    catalog->texts.erase(std::unique(catalog->texts.begin(), catalog->texts.end(),
                                     [](const auto &a, const auto &b) { return a.first == b.first; }),
                         catalog->texts.end());
    return catalog;
}

std::vector<std::string> UserLanguages(void)
{
    std::vector<std::string> languages;
    const char *list = std::getenv("LANGUAGE");
    if (list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view item = rest.substr(0, colon);
            if (!item.empty())
                languages.emplace_back(item);
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
        return languages;
    }
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value) {
            languages.emplace_back(value);
            break;
        }
    }
    return languages;
}

// "de_DE.UTF-8@euro" -> "de_DE"
std::string WithoutCodesetAndModifier(const std::string &language)
{
    return language.substr(0, language.find_first_of(".@"));
}

bool IsBuiltIn(const std::string &language, std::string_view BuiltInCode)
{
    if (language.empty() || language == "C" || language == "POSIX")
        return true;
    return language == BuiltInCode ||
           (language.size() > BuiltInCode.size() &&
            language.compare(0, BuiltInCode.size(), BuiltInCode) == 0 && language[BuiltInCode.size()] == '_');
}

// A language name from the environment becomes part of a path: one that
// would lead out of the catalog directory is not a language.
bool IsUsableLanguageName(const std::string &language)
{
    return language.find('/') == std::string::npos && language != "." && language != "..";
}

std::string_view BuiltInCode(const TagItem *tags)
{
    const auto *builtIn = reinterpret_cast<const char *>(GetTagData(OC_BuiltInLanguage, 0, tags));
    if (!builtIn || strcasecmp(builtIn, "english") == 0)
        return "en";
    return builtIn;
}

Catalog *OpenForLanguage(const std::string &language, const char *name)
{
    std::vector<std::string> directories;
    char programDir[PATH_MAX];
    if (twbase::ProgramDirPath(programDir, sizeof programDir)) {
        directories.emplace_back(std::string(programDir) + "/catalogs/");
        // An installed tree moved elsewhere as a whole: <prefix>/bin beside <prefix>/share.
        directories.emplace_back(std::string(programDir) + "/../share/trackwright/catalogs/");
    }
    directories.emplace_back(TW_DATADIR "/catalogs/");
    for (const auto &directory : directories) {
        const std::string path = directory + language + "/" + name;
        std::vector<char> bytes;
        if (!twbase::ReadSmallFile(path.c_str(), kMaxCatalogSize, bytes)) {
            if (twbase::IsNotRegularFileError(errno))
                std::fprintf(stderr, "Catalog %s is not a regular file and is not used\n", path.c_str());
            continue;
        }
        if (Catalog *catalog = LoadCatalog(std::move(bytes)))
            return catalog;
        std::fprintf(stderr, "Catalog %s is damaged and is not used\n", path.c_str());
    }
    return nullptr;
}

// The arguments a printf format takes, as a string of their kinds
// (positions included), so that two formats can be compared.
std::string ConversionSignature(const char *format)
{
    std::string signature;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        auto digitsThenDollar = [&]() {
            const char *q = p;
            while (*q >= '0' && *q <= '9')
                ++q;
            if (q != p && *q == '$') {
                signature.append(p, static_cast<size_t>(q - p + 1));
                p = q + 1;
            }
        };
        digitsThenDollar();
        while (*p && std::strchr("-+ #0'I", *p))
            ++p;
        for (int field = 0; field < 2; ++field) { // width, then precision
            if (field == 1) {
                if (*p != '.')
                    break;
                ++p;
            }
            if (*p == '*') {
                ++p;
                digitsThenDollar();
                signature += 'i';
            } else {
                while (*p >= '0' && *p <= '9')
                    ++p;
            }
        }
        while (*p && std::strchr("hlLqjzt", *p))
            signature += *p++;
        if (!*p) {
            signature += '?';
            break;
        }
        if (std::strchr("di", *p))
            signature += 'd';
        else if (std::strchr("ouxX", *p))
            signature += 'u';
        else if (std::strchr("eEfFgGaA", *p))
            signature += 'f';
        else
            signature += *p;
        signature += ';';
    }
    return signature;
}

} // namespace

Catalog *OpenCatalogA(Locale * /*locale*/, const char *name, const TagItem *tags)
{
    if (!name || !*name || std::strchr(name, '/'))
        return nullptr;
    const std::string_view builtIn = BuiltInCode(tags);
    for (const std::string &entry : UserLanguages()) {
        const std::string language = WithoutCodesetAndModifier(entry);
        if (IsBuiltIn(language, builtIn))
            return nullptr;
        if (!IsUsableLanguageName(language))
            continue;
        if (Catalog *catalog = OpenForLanguage(language, name))
            return catalog;
        const size_t underscore = language.find('_');
        if (underscore != std::string::npos)
            if (Catalog *catalog = OpenForLanguage(language.substr(0, underscore), name))
                return catalog;
    }
    return nullptr;
}

const char *GetCatalogStr(const Catalog *catalog, int32_t number, const char *defaultText)
{
    if (!catalog)
        return defaultText;
    const auto it = std::lower_bound(catalog->texts.begin(), catalog->texts.end(), number,
                                     [](const auto &entry, int32_t n) { return entry.first < n; });
    if (it == catalog->texts.end() || it->first != number)
        return defaultText;
    // Callers format with the built-in text's conversions; a translation
    // that asks for other arguments would read what was never passed.
    if (defaultText && ConversionSignature(defaultText) != ConversionSignature(it->second))
        return defaultText;
    return it->second;
}

void CloseCatalog(Catalog *catalog)
{
    delete catalog;
}
