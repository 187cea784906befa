// locale: the user's language search, the MO-file reader and text lookup.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/messages.h"
#include "platform/locale.h"
#include "support/base_fixture.h"
#include "support/hang_guard.h"

namespace
{

// Checks which translation catalog is chosen from the environment, what text a message number
// yields, and how unusable catalog files are handled. A test sets the language variables, points
// the program directory at a folder with catalogs/<language>/Tonearm.catalog, opens the catalog
// and looks up messages by number. A null catalog is a normal outcome meaning that the built-in
// English texts apply, and both GetCatalogStr and CloseCatalog accept it. The damage tests copy
// the German fixture, alter bytes and open the copy. The program directory is shared state, so it
// must be set before the catalog is opened.
const TagItem kEnglishBuiltIn[] = {{OC_BuiltInLanguage, reinterpret_cast<uintptr_t>("english")},
                                   {TAG_DONE, 0}};

// Declares English as built in, so a search that reaches an English entry ends with null instead
// of trying later languages. The caller closes the result.
Catalog *openTonearm()
{
    return OpenCatalogA(nullptr, "Tonearm.catalog", kEnglishBuiltIn);
}

// The language variables, all cleared unless a row sets them.
struct Languages {
    // Null and "" are different inputs: the rows with an empty LC_ALL or LANGUAGE check that an
    // empty value counts as not set.
    const char *language = nullptr, *lcAll = nullptr, *lcMessages = nullptr, *lang = nullptr;
};

// Writes all four variables, null ones included, so that the settings of whoever runs the tests
// cannot decide the result.
void applyLanguages(basetest::EnvGuard &env, const Languages &l)
{
    env.set("LANGUAGE", l.language);
    env.set("LC_ALL", l.lcAll);
    env.set("LC_MESSAGES", l.lcMessages);
    env.set("LANG", l.lang);
}

class PlatformBaseLocale : public basetest::BaseTest
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first and the fixture directory is set after it; a test that needs
        // another directory overrides it in its body.
        BaseTest::SetUp();
        SeamSetProgramDir(TW_BASE_FIXTURES);
    }
};

struct SearchCase {
    const char *label;
    Languages env;
    const char *expected; // message 5, or null: no catalog
};

// Uses WithParamInterface because the fixture base already brings in testing::Test, which
// TestWithParam would bring in a second time.
class LanguageSearch : public PlatformBaseLocale, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(LanguageSearch, PicksTheCatalogOfTheFirstUsableLanguage)
{
    basetest::EnvGuard env;
    applyLanguages(env, GetParam().env);
    Catalog *catalog = openTonearm();
    if (!GetParam().expected) {
        EXPECT_EQ(catalog, nullptr);
    } else {
        ASSERT_NE(catalog, nullptr);
        EXPECT_STREQ(GetCatalogStr(catalog, 5, "DEVICENAME"), GetParam().expected);
    }
    CloseCatalog(catalog);
}

// For "fr:nl_BE:de" the search finds nothing for fr, nl_BE or nl and takes de. With "en_GB:de" it
// stops at the built-in English and never reaches de. LC_ALL=C likewise ends the search although
// LANG names German. The row with "../catalogs/de" would lead to the existing German fixture if it
// were joined into a path, so its null shows that the name itself is refused.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseLocale, LanguageSearch,
    ::testing::Values(
        SearchCase{"language_de", {.language = "de"}, "GERÄTENAME"},
        SearchCase{"de_DE_utf8_falls_back_to_de", {.lcAll = "de_DE.UTF-8"}, "GERÄTENAME"},
        SearchCase{"region_tried_before_language", {.lang = "de_AT.UTF-8"}, "GERÄTENAME (AT)"},
        SearchCase{"modifier_dropped", {.language = "de@euro"}, "GERÄTENAME"},
        SearchCase{"list_skips_language_without_catalog", {.language = "fr:nl_BE:de"}, "GERÄTENAME"},
        SearchCase{"language_en_ignores_the_rest", {.language = "en", .lcAll = "de_DE.UTF-8"}, nullptr},
        SearchCase{"english_region_is_built_in", {.language = "en_GB:de"}, nullptr},
        SearchCase{"built_in_before_later_entries", {.language = "fr:en:de"}, nullptr},
        SearchCase{"language_before_locale", {.language = "sv", .lcAll = "de_DE.UTF-8"}, "ENHETSNAMN"},
        SearchCase{"lc_all_before_lang", {.lcAll = "sv_SE.UTF-8", .lang = "de_DE.UTF-8"}, "ENHETSNAMN"},
        SearchCase{"lc_messages_when_lc_all_empty",
                   {.lcAll = "", .lcMessages = "sv_FI", .lang = "de"},
                   "ENHETSNAMN"},
        SearchCase{"empty_language_list_uses_locale", {.language = "", .lang = "de_DE"}, "GERÄTENAME"},
        SearchCase{"c_locale", {.lcAll = "C", .lang = "de_DE.UTF-8"}, nullptr},
        SearchCase{"c_utf8_locale", {.lcAll = "C.UTF-8"}, nullptr},
        SearchCase{"posix_locale", {.lang = "POSIX"}, nullptr}, SearchCase{"nothing_set", {}, nullptr},
        SearchCase{"no_catalog_for_language", {.language = "fr"}, nullptr},
        SearchCase{"path_as_language_refused", {.language = "../catalogs/de"}, nullptr}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(PlatformBaseLocale, CatalogBesideTheProgramIsLookedForFirst)
{
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "de"});
    // German opens with the fixture directory, so the changed directory is what makes this open
    // fail.
    SeamSetProgramDir("/nonexistent/tw-base");
    EXPECT_EQ(openTonearm(), nullptr); // nothing there, nothing installed
}

struct LookupCase {
    const char *label;
    int32_t number;
    const char *defaultText;
    const char *expected; // null: the default pointer itself
};

class TextLookup : public PlatformBaseLocale, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(TextLookup, TranslationOrTheDefaultItself)
{
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "de"});
    Catalog *catalog = openTonearm();
    ASSERT_NE(catalog, nullptr);
    const char *text = GetCatalogStr(catalog, GetParam().number, GetParam().defaultText);
    // EXPECT_STREQ compares characters, but EXPECT_EQ on two char pointers compares addresses. A
    // copy of the default text would therefore fail the second check.
    if (GetParam().expected)
        EXPECT_STREQ(text, GetParam().expected);
    else
        EXPECT_EQ(text, GetParam().defaultText) << text;
    CloseCatalog(catalog);
}

const char kOpenFailed[] = "Could NOT open '%s' device, unit = %d!";
const char kUnitOf[] = "Unit %d of %s";
const char kPercent[] = "100%% done";
const char kOkay[] = " OKAY! ";
const char kMissing[] = "not in the catalog";
const char kNoNumber[] = "no number";

// Message 76 keeps %s followed by %d in its translation and is used, whereas the translation of 90
// has other conversions, which would not fit the arguments a caller passes for the default. In
// message 91 the doubled percent sign takes no argument and stays doubled. Numbers 0, 144 and -1
// check that a number without an entry falls back to the default.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseLocale, TextLookup,
    ::testing::Values(LookupCase{"translated", 5, "DEVICENAME", "GERÄTENAME"},
                      LookupCase{"format_with_same_conversions", 76, kOpenFailed,
                                 "Konnte Gerät '%s' nicht öffnen, Einheit = %d!"},
                      LookupCase{"literal_percent_kept", 91, kPercent, "100%% fertig"},
                      LookupCase{"format_with_other_conversions_refused", 90, kUnitOf, nullptr},
                      LookupCase{"untranslated_entry", 12, kOkay, nullptr},
                      LookupCase{"number_absent", 144, kMissing, nullptr},
                      LookupCase{"entry_without_number_unreachable", 0, kNoNumber, nullptr},
                      LookupCase{"negative_number", -1, kMissing, nullptr}),
    [](const auto &row) { return std::string(row.param.label); });

// The Swedish fixture has the opposite byte order to the German one, so header, tables and string
// positions must all be swapped for these two texts to come out right.
TEST_F(PlatformBaseLocale, BigEndianCatalogReadsTheSame)
{
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "sv"});
    Catalog *catalog = openTonearm();
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(GetCatalogStr(catalog, 5, "DEVICENAME"), "ENHETSNAMN");
    EXPECT_STREQ(GetCatalogStr(catalog, 145, "Last"), "Sist");
    CloseCatalog(catalog);
}

TEST_F(PlatformBaseLocale, NoCatalogGivesEveryDefault)
{
    // Both mentions of the named array have the same address; two equal string literals need not.
    EXPECT_EQ(GetCatalogStr(nullptr, 5, kOkay), kOkay);
    CloseCatalog(nullptr);
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "de"});
    EXPECT_EQ(OpenCatalogA(nullptr, "Other.catalog", kEnglishBuiltIn), nullptr);
    // Joined to the language folder, this name would lead back to the German fixture, so null
    // means the path was refused, not that the file was absent.
    EXPECT_EQ(OpenCatalogA(nullptr, "../de/Tonearm.catalog", kEnglishBuiltIn), nullptr);
}

// ---- Damaged files ---------------------------------------------------------

std::vector<char> fixtureBytes()
{
    // The macro must be a string literal for the two parts to join. If the file cannot be opened
    // the result is empty, which the size check in the damage test catches.
    std::ifstream in(TW_BASE_FIXTURES "/catalogs/de/Tonearm.catalog", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copying the bytes avoids an unaligned read. The offset is not checked, so four bytes must exist
// from there on.
uint32_t wordAt(const std::vector<char> &b, size_t at)
{
    uint32_t w;
    std::memcpy(&w, b.data() + at, 4); // the fixture is little-endian, as is this machine
    return w;
}

// Overwrites four bytes in place without changing the size; the same bound on the offset applies
// as for wordAt.
void setWord(std::vector<char> &b, size_t at, uint32_t w)
{
    std::memcpy(b.data() + at, &w, 4);
}

// Each row changes the bytes in its own way, size included. Some values aim at 32-bit arithmetic:
// a count of 0x20000000 times 8 bytes per table entry is 0x100000000, which wraps to 0, and a
// table at 0xfffffff8 wraps to 0 after one entry. A bounds check done in 32 bits would let both
// pass.
struct DamageCase {
    const char *label;
    std::function<void(std::vector<char> &)> damage;
    bool stillReadable;
};

class DamagedCatalog : public PlatformBaseLocale, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedCatalog, IsRefusedWithOneLine)
{
    std::vector<char> bytes = fixtureBytes();
    // The damage functions use header words without checking, so a fixture that is missing or too
    // short has to stop the test here.
    ASSERT_GT(bytes.size(), 64u);
    GetParam().damage(bytes);
    basetest::ScratchDir dir;
    // Building the string from iterators keeps the zero bytes of the binary file, at which a C
    // string would end.
    dir.write("catalogs/de/Tonearm.catalog", std::string(bytes.begin(), bytes.end()));
    SeamSetProgramDir(dir.path().c_str());
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "de"});
    testing::internal::CaptureStderr();
    Catalog *catalog = openTonearm();
    const std::string err = testing::internal::GetCapturedStderr();
    // The undamaged control takes this branch. It shows that the copying itself does no harm, so
    // the refusals in the other rows come from the damage.
    if (GetParam().stillReadable) {
        ASSERT_NE(catalog, nullptr);
        EXPECT_STREQ(GetCatalogStr(catalog, 5, "DEVICENAME"), "GERÄTENAME");
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(catalog, nullptr);
        EXPECT_NE(err.find("Tonearm.catalog"), std::string::npos) << err;
        // Counting line ends checks that a damaged file gives exactly one message, however many of
        // its parts are wrong.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    CloseCatalog(catalog);
}

// Header words: 0 magic, 4 revision, 8 count, 12 originals table, 16 translations table.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseLocale, DamagedCatalog,
    ::testing::Values(
        DamageCase{"undamaged_control", [](auto &) {}, true},
        DamageCase{"wrong_magic", [](auto &b) { b[0] ^= 0x55; }, false},
        DamageCase{"unknown_major_revision", [](auto &b) { setWord(b, 4, 0x00020000); }, false},
        DamageCase{"empty_file", [](auto &b) { b.clear(); }, false},
        DamageCase{"cut_in_header", [](auto &b) { b.resize(20); }, false},
        DamageCase{"cut_in_tables", [](auto &b) { b.resize(wordAt(b, 16) + 4); }, false},
        DamageCase{"cut_in_last_string", [](auto &b) { b.resize(b.size() - 3); }, false},
        DamageCase{"count_beyond_file", [](auto &b) { setWord(b, 8, 0x20000000); }, false},
        DamageCase{"table_offset_wraps", [](auto &b) { setWord(b, 12, 0xfffffff8u); }, false},
        DamageCase{"string_offset_past_end",
                   [](auto &b) { setWord(b, wordAt(b, 16) + 4, static_cast<uint32_t>(b.size())); }, false},
        DamageCase{"string_length_past_end", [](auto &b) { setWord(b, wordAt(b, 12), 0xffffff00u); }, false},
        DamageCase{"string_without_terminator",
                   [](auto &b) {
                       // A table entry is 8 bytes, length then offset, so adding 8 to the table
                       // start skips the first entry.
                       const size_t entry = wordAt(b, 16) + 8; // the second translation
                       // Offset plus length is the position just behind the text, where the
                       // terminating zero stands; the length itself stays correct.
                       b[wordAt(b, entry + 4) + wordAt(b, entry)] = 'X';
                   },
                   false}),
    [](const auto &row) { return std::string(row.param.label); });

// ---- The project's own catalogs ---------------------------------------------

// The German catalog translates every message; a text that comes back as
// the default was lost in the build or refused for its conversions.
TEST_F(PlatformBaseLocale, BuiltGermanCatalogBesideTheProgramTranslatesEveryMessage)
{
    // Takes back the fixture directory from SetUp, so that the search uses the directory of the
    // running test program.
    SeamSetProgramDir(nullptr);
    // The link names the running executable on Linux, so the result does not depend on the current
    // directory.
    const auto built =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "catalogs/de/Tonearm.catalog";
    if (!std::filesystem::exists(built))
        GTEST_SKIP() << "no German catalog was built";
    basetest::EnvGuard env;
    applyLanguages(env, {.lang = "de_DE.UTF-8"});
    Catalog *catalog = openTonearm();
    ASSERT_NE(catalog, nullptr);
    // Compares addresses, so only getting the default pointer itself back counts as untranslated.
    // The loop uses EXPECT and therefore reports every such message in one run.
    for (const CatalogMessage &m : kAllMessages)
        EXPECT_NE(GetCatalogStr(catalog, m.number, m.text), m.text) << m.number << ": " << m.text;
    CloseCatalog(catalog);
}

} // namespace

namespace
{

// A catalog that is a FIFO would hold the start-up for ever; it is refused
// with one line, and the built-in texts stand.
TEST_F(PlatformBaseLocale, ACatalogThatIsNoRegularFileMeansTheBuiltInTexts)
{
    testsupport::HangGuard guard;
    basetest::ScratchDir dir;
    // mkfifo creates no parent directories, so they have to exist first.
    std::filesystem::create_directories(dir.file("catalogs/de"));
    ASSERT_EQ(mkfifo(dir.file("catalogs/de/Tonearm.catalog").c_str(), 0600), 0);
    SeamSetProgramDir(dir.path().c_str());
    basetest::EnvGuard env;
    applyLanguages(env, {.language = "de"});
    ::testing::internal::CaptureStderr();
    Catalog *catalog = openTonearm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(catalog, nullptr);
    CloseCatalog(catalog);
    // Looks for the line within the output, so other lines may stand around it; the full path
    // shows which file was refused.
    EXPECT_NE(err.find("Catalog " + dir.file("catalogs/de/Tonearm.catalog") +
                       " is not a regular file and is not used\n"),
              std::string::npos)
        << err;
}

} // namespace
