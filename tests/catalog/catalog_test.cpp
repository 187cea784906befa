/*
 * Checks which text CMsg returns: the one from an open catalog, or else the default. useLanguage
 * must run before the open call, because the choice is read from the environment, and the global
 * catalog pointer shows whether a catalog is open. That pointer and the environment outlive a
 * single test, so the fixture resets both. For the last two tests readPo and Unquote parse the
 * German .po source, which is compared first with the built-in messages and then with what the
 * opened catalog returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog.h"

namespace
{

// Chooses the user's languages for the next OpenTrackwrightCatalog.
void useLanguage(const char *language, const char *lcAll = "C")
{
    // The last argument 1 overwrites a value that is already set; with 0 the language of an
    // earlier case would stay in force.
    setenv("LANGUAGE", language, 1);
    setenv("LC_ALL", lcAll, 1);
}

class CatalogTest : public ::testing::Test
{
  protected:
    // Runs after a failed ASSERT too, so a test that stops early does not hand its open catalog to
    // the next one.
    void TearDown() override
    {
        CloseTrackwrightCatalog();
        useLanguage("en");
    }
};

TEST_F(CatalogTest, WithoutACatalogEveryTextIsItsDefaultItself)
{
    ASSERT_EQ(catalog, nullptr);
    const char *d = "Could NOT open '%s' device, unit = %d!";
    // Both sides are char pointers, so this compares addresses: the default comes back as the same
    // string, with its placeholders unfilled.
    EXPECT_EQ(CMsg(76, d), d);
    for (const CatalogMessage &message : kAllMessages)
        EXPECT_EQ(CMsg(message), message.text) << message.number;
}

TEST_F(CatalogTest, LanguageChoosesTheCatalog)
{
    struct Case {
        const char *name;
        const char *language, *lcAll;
        bool opened;
    };
    const Case cases[] = {
        {"English needs no file", "en", "C", false},
        {"English first wins over German", "en:de", "C", false},
        {"German", "de", "C", true},
        {"German of a region falls back to de", "de_AT", "C", true},
        {"a language without a catalog", "fr", "C", false},
        {"from LC_ALL when LANGUAGE is empty", "", "de_DE.UTF-8", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage(c.language, c.lcAll);
        OpenTrackwrightCatalog();
        EXPECT_EQ(catalog != nullptr, c.opened);
        // Closing inside the loop gives the next case a null pointer to start from. It also covers
        // a close with nothing open, as after "fr".
        CloseTrackwrightCatalog();
        EXPECT_EQ(catalog, nullptr);
    }
}

TEST_F(CatalogTest, GermanTranslatesTextsButKeepsKeysAndGenres)
{
    useLanguage("de");
    OpenTrackwrightCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(CMsg(MSG_MENU_QUIT), "Beenden");
    // Settings keys and genre (directory) names are the built-in ones in every catalog.
    EXPECT_STREQ(CMsg(MSG_KEY_DBASEPATHNAME), "DBASEPATHNAME");
    EXPECT_STREQ(CMsg(MSG_GENRE_CLASSICAL), "Classical");
    // Unused numbers still give their default.
    const char *d = "unused";
    EXPECT_EQ(CMsg(63, d), d);
    EXPECT_EQ(CMsg(999, d), d);
}

TEST_F(CatalogTest, ClosingReturnsToTheDefaults)
{
    useLanguage("de");
    OpenTrackwrightCatalog();
    ASSERT_NE(catalog, nullptr);
    CloseTrackwrightCatalog();
    EXPECT_EQ(catalog, nullptr);
    EXPECT_EQ(CMsg(MSG_KEY_DBASEPATHNAME), MSG_KEY_DBASEPATHNAME.text);
    CloseTrackwrightCatalog(); // closing twice is harmless
}

TEST_F(CatalogTest, ADeferredCatalogOpensWithTheFirstText)
{
    useLanguage("de");
    OpenTrackwrightCatalogOnFirstUse();
    EXPECT_EQ(catalog, nullptr) << "nothing read before a text is asked for";
    // This call does the deferred opening, so the pointer is null before it and set after it.
    EXPECT_STREQ(CMsg(MSG_MENU_QUIT), "Beenden");
    EXPECT_NE(catalog, nullptr);

    // Closed before any text: the next text is the default, and no file is read.
    CloseTrackwrightCatalog();
    OpenTrackwrightCatalogOnFirstUse();
    // Closing also cancels the pending open; otherwise the CMsg call below would load German,
    // since LANGUAGE is still "de".
    CloseTrackwrightCatalog();
    EXPECT_EQ(CMsg(MSG_MENU_QUIT), MSG_MENU_QUIT.text);
    EXPECT_EQ(catalog, nullptr);
}

// ---- The German source: one entry per message, msgid = the built-in text.

struct PoEntry {
    std::string context, id, str;
};

// The text of a quoted .po string with its C escapes resolved.
std::string Unquote(const std::string &line)
{
    // The text runs from the first quote to the last one, so escaped quotes inside it survive:
    // msgid "a\"b" gives a"b. The line must contain a quote.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        // Steps past the backslash to the escaped character. The default branch keeps that
        // character as it is, which covers \" and \\.
        switch (line[++i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            out += line[i];
            break;
        }
    }
    return out;
}

// Collects one entry per msgctxt line. Text before the first msgctxt, such as a .po header, is
// dropped because there is no entry to hold it. A file that cannot be opened yields an empty
// vector.
std::vector<PoEntry> readPo(const char *path)
{
    std::vector<PoEntry> entries;
    std::ifstream in(path);
    std::string line;
    std::string *field = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("msgctxt ", 0) == 0) {
            // Growing the vector may move the entries and leave field dangling, so field is set
            // anew right after.
            entries.emplace_back();
            field = &entries.back().context;
        } else if (line.rfind("msgid ", 0) == 0 && !entries.empty()) {
            field = &entries.back().id;
        } else if (line.rfind("msgstr ", 0) == 0 && !entries.empty()) {
            field = &entries.back().str;
        } else if (line.rfind("\"", 0) != 0) {
            // A blank line or comment ends the field, so a quoted line after it is not appended to
            // the previous text.
            field = nullptr;
            continue;
        }
        if (field != nullptr)
            *field += Unquote(line);
    }
    return entries;
}

TEST(GermanSource, CoversEveryMessageWithItsBuiltInText)
{
    const std::vector<PoEntry> entries = readPo(TW_DE_PO);
    // Points into entries, which must therefore stay unchanged while the map is in use.
    std::map<int32_t, const PoEntry *> byNumber;
    for (const PoEntry &entry : entries) {
        const int32_t number = std::stoi(entry.context);
        // emplace refuses a number that is already present, and its false result reports the
        // duplicate.
        EXPECT_TRUE(byNumber.emplace(number, &entry).second) << "number " << number << " twice";
        EXPECT_FALSE(entry.str.empty()) << "number " << number << " untranslated";
    }
    // The equal count, together with the lookup of each message below, also exposes entries whose
    // number belongs to no message.
    EXPECT_EQ(byNumber.size(), static_cast<size_t>(kMessageCount));
    for (const CatalogMessage &message : kAllMessages) {
        SCOPED_TRACE(message.number);
        const auto found = byNumber.find(message.number);
        ASSERT_NE(found, byNumber.end());
        EXPECT_EQ(found->second->id, message.text);
    }
}

TEST_F(CatalogTest, TheBuiltCatalogCarriesEveryGermanText)
{
    useLanguage("de");
    OpenTrackwrightCatalog();
    ASSERT_NE(catalog, nullptr);
    std::map<int32_t, std::string> german;
    for (const PoEntry &entry : readPo(TW_DE_PO))
        german[std::stoi(entry.context)] = entry.str;
    for (const CatalogMessage &message : kAllMessages) {
        SCOPED_TRACE(message.number);
        // The index operator adds an empty string for an absent number, so a message without a .po
        // entry is compared with "".
        EXPECT_EQ(CMsg(message), german[message.number]);
    }
}

} // namespace
