// What the icon's tool types make of the configured values.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "config/config.h"

namespace
{

// The expected values start as the built-in defaults; a case names what differs.
struct ToolTypeCase {
    // Used as the test's name by INSTANTIATE_TEST_SUITE_P below, so it has to be unique and made
    // of letters, digits and underscores only.
    const char *name;
    std::vector<std::string> entries; // the icon's lines
    bool noList = false;              // no icon at all
    const char *device = "a1ide.device";
    const char *root = "FreeDB:Discs";
    const char *viewer = "System:Utilities/MultiView";
    const char *helpFile = "Trackwright.guide";
    // The value for an icon without UNITNUMBER. The built-in unit is 1 and stays only when there
    // is no icon at all, which is why no_icon has to name 1 while empty_icon names nothing.
    int unit = 0;
};

// Only the low eight bits of the unit are kept: 258 is 256 + 2 and gives 2, 256 gives 0, and -1
// has all low bits set and gives 255. Members a case leaves out keep the initialisers above, so a
// row also checks that its entries disturb no other value.
const ToolTypeCase kCases[] = {
    {.name = "no_icon", .entries = {}, .noList = true, .unit = 1},
    {.name = "unit_only", .entries = {"UNITNUMBER=2"}, .unit = 2},
    {.name = "icon_without_unit", .entries = {"DEVICENAME=/dev/sr3"}, .device = "/dev/sr3"},
    {.name = "empty_icon", .entries = {}},
    {.name = "unit_258_keeps_low_bits", .entries = {"UNITNUMBER=258"}, .unit = 2},
    {.name = "unit_256_is_0", .entries = {"UNITNUMBER=256"}},
    {.name = "unit_minus_1_is_255", .entries = {"UNITNUMBER=-1"}, .unit = 255},
    {.name = "linux_icon",
     .entries = {"(notes never match)", "DEVICENAME=/dev/sr0", "UNITNUMBER=0", "DBASEPATHNAME=~/discs",
                 "HELPVIEWER=xdg-open", "HELPFILE=/usr/share/doc/trackwright/trackwright.html"},
     .device = "/dev/sr0",
     .root = "~/discs",
     .viewer = "xdg-open",
     .helpFile = "/usr/share/doc/trackwright/trackwright.html"},
    {.name = "keys_ignore_case",
     .entries = {"devicename=/dev/sg1", "DBasePathName=/srv/cddb"},
     .device = "/dev/sg1",
     .root = "/srv/cddb"},
};

class ProcessToolTypes : public ::testing::TestWithParam<ToolTypeCase>
{
  protected:
    // The catalog has to be set up first, since processToolTypes looks for the keys held in the
    // buffers that SetupCatalog fills.
    void SetUp() override
    {
        SetupCatalog(); // the keys come from the catalog
        // The TT values are globals that outlive a case. Without the reset, unit_only could still
        // find the device that an earlier case had set.
        ResetConfiguration();
    }
};

TEST_P(ProcessToolTypes, SetsTheConfiguredValues)
{
    const ToolTypeCase &c = GetParam();
    // The parameter is const, but the list takes pointers to writable characters, so the lines are
    // copied. Text values point into this copy, so it has to last until the checks below are done.
    std::vector<std::string> lines = c.entries;
    std::vector<char *> list;
    // The loop has to go by reference: a copy of the line would end with each round and leave its
    // pointer in the list dangling.
    for (std::string &line : lines)
        list.push_back(line.data());
    // The null pointer ends the list; no length is passed with it.
    list.push_back(nullptr);

    // A null list and a list holding only the end marker are different inputs: the first is no
    // icon and leaves unit 1, the second is an icon without keys and gives unit 0.
    EXPECT_EQ(processToolTypes(c.noList ? nullptr : list.data()), 0);
    EXPECT_STREQ(TTDeviceName, c.device);
    EXPECT_EQ(TTUnit, c.unit);
    EXPECT_STREQ(TTDBasePathName, c.root);
    EXPECT_STREQ(TTHelpViewer, c.viewer);
    EXPECT_STREQ(TTHelpFile, c.helpFile);
}

INSTANTIATE_TEST_SUITE_P(Icons, ProcessToolTypes, ::testing::ValuesIn(kCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(SetupCatalog, KeyBuffersHoldTheBuiltInKeysWithoutACatalog)
{
    // With a catalog open the buffers could hold translated keys, and the comparisons below would
    // say nothing about the built-in ones.
    ASSERT_EQ(catalog, nullptr);
    SetupCatalog();
    EXPECT_STREQ(DeviceName, "DEVICENAME");
    EXPECT_STREQ(UnitNumber, "UNITNUMBER");
    EXPECT_STREQ(DBasePathName, "DBASEPATHNAME");
    EXPECT_STREQ(HelpViewer, "HELPVIEWER");
    EXPECT_STREQ(HelpFile, "HELPFILE");
}

} // namespace

namespace
{

TEST(VersionMarker, NamesTheProgramTheVersionAndTheBuildDate)
{
    const std::string marker = versionTag;
    const std::string head = "$VER: Trackwright 1.1 (";
    // rfind with position 0 can match only at the start, so this is a prefix test. It has to stop
    // the test on failure, because the positions below count from the end of the prefix.
    ASSERT_EQ(marker.rfind(head, 0), 0u) << marker;
    // The date as the platform's version command shows it: "Jul  5 2005".
    const std::string date = marker.substr(head.size(), 11);
    // The prefix has 23 characters and the date 11, so the date takes positions 23 to 33 and the
    // closing bracket stands at 34. The day is padded with a blank below 10, hence the blank in
    // the first class of the day.
    EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}"))) << date;
    EXPECT_EQ(marker[head.size() + 11], ')');
}

} // namespace

// The entry form and the folder names: fixed keys, values without regard to
// case, anything else the default; a catalog with translated keys does not
// rename them.
TEST(EntryToolTypes, StandardFormAndLowerCaseFoldersOnlyWhenAskedFor)
{
    // Both flags start false and become true only for the one word each key knows. An empty value
    // or another word, such as xmcd or Capitalised, gives false, and one key does not affect the
    // other.
    struct Case {
        std::vector<std::string> entries;
        bool standard, lowercase;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"ENTRYFORMAT=STANDARD", "GENREFOLDERS=LOWERCASE"}, true, true},
        {{"entryformat=standard", "GenreFolders=lowercase"}, true, true},
        {{"ENTRYFORMAT=", "GENREFOLDERS=Capitalised"}, false, false},
        {{"ENTRYFORMAT=xmcd", "GENREFOLDERS=LOWERCASE"}, false, true},
    };
    SetupCatalog();
    for (const Case &c : cases) {
        // Each row starts from the built-in values, so a flag that the row before had set cannot
        // make this one pass.
        ResetConfiguration();
        std::vector<std::string> lines = c.entries;
        std::vector<char *> list;
        for (std::string &line : lines)
            list.push_back(line.data());
        list.push_back(nullptr);
        EXPECT_EQ(processToolTypes(list.data()), 0);
        // The first line labels a failure; the row without entries has no lines[0] to read.
        EXPECT_EQ(TTEntryFormatStandard, c.standard) << (lines.empty() ? "" : lines[0]);
        EXPECT_EQ(TTGenreFoldersLowercase, c.lowercase) << (lines.empty() ? "" : lines[0]);
    }
    // The last row leaves the lower-case flag set, so the check after this reset shows that the
    // flag is really cleared.
    ResetConfiguration();
    EXPECT_FALSE(TTEntryFormatStandard || TTGenreFoldersLowercase);
}

namespace
{

// The expected state after one icon. The field enabled is compared with CddbLookupEnabled(), which
// combines the address and the switch, and not with a single stored value.
struct LookupToolTypeCase {
    std::vector<std::string> entries;
    const char *server, *email;
    bool enabled;
    int timeout;
};

// The lookup needs a non-empty address and is then on unless CDDBLOOKUP says no in either case. An
// empty CDDBEMAIL= counts as no address, and a server or a timeout alone would not turn it on.
TEST(ProcessToolTypes, TheOnlineLookupIsOnlyOnWithAnAddress)
{
    const char *gnudb = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
    const LookupToolTypeCase cases[] = {
        {{}, gnudb, "", false, 10},
        {{"CDDBEMAIL="}, gnudb, "", false, 10},
        {{"CDDBEMAIL=jo@example.org"}, gnudb, "jo@example.org", true, 10},
        {{"CDDBEMAIL=jo@example.org", "CDDBLOOKUP=no"}, gnudb, "jo@example.org", false, 10},
        {{"CDDBEMAIL=jo@example.org", "CDDBLOOKUP=YES"}, gnudb, "jo@example.org", true, 10},
        {{"CDDBSERVER=https://cddb.example.org/cgi", "CDDBEMAIL=a@b", "CDDBTIMEOUT=3"},
         "https://cddb.example.org/cgi",
         "a@b",
         true,
         3},
        // Out of range keeps the built-in 10 seconds rather than an endless or instant wait.
        {{"CDDBEMAIL=a@b", "CDDBTIMEOUT=0"}, gnudb, "a@b", true, 10},
        {{"CDDBEMAIL=a@b", "CDDBTIMEOUT=100000"}, gnudb, "a@b", true, 10},
    };
    SetupCatalog();
    for (const LookupToolTypeCase &c : cases) {
        ResetConfiguration();
        // The server and the address read below point into these lines, so the checks have to stay
        // inside the round that owns them.
        std::vector<std::string> lines = c.entries;
        std::vector<char *> list;
        for (std::string &line : lines)
            list.push_back(line.data());
        list.push_back(nullptr);
        ASSERT_EQ(processToolTypes(list.data()), 0);
        // The last entry is the one that tells apart rows sharing an address, such as
        // CDDBLOOKUP=no and CDDBLOOKUP=YES.
        const std::string label = lines.empty() ? "(none)" : lines.back();
        EXPECT_STREQ(TTCddbServer, c.server) << label;
        EXPECT_STREQ(TTCddbEmail, c.email) << label;
        EXPECT_EQ(CddbLookupEnabled(), c.enabled) << label;
        EXPECT_EQ(TTCddbTimeout, c.timeout) << label;
    }
    // The lines of the last row are gone by now while the text values still point into them. The
    // reset puts the built-in texts back before another test reads the globals.
    ResetConfiguration();
}

// MusicBrainz asks with the same consent, and each lookup is turned off alone.
TEST(ProcessToolTypes, TheMusicBrainzLookupTakesTheSameAddressAndItsOwnSwitch)
{
    const char *musicbrainz = "https://musicbrainz.org";
    const struct {
        std::vector<std::string> entries;
        const char *server;
        // One address opens both lookups, and each switch closes only its own: with CDDBLOOKUP=NO
        // the pair is false and true, with MBLOOKUP=No it is true and false. Naming another server
        // without an address leaves both off.
        bool gnudb, mb;
    } cases[] = {
        {{}, musicbrainz, false, false},
        {{"MBSERVER=http://127.0.0.1:5000"}, "http://127.0.0.1:5000", false, false},
        {{"CDDBEMAIL=jo@example.org"}, musicbrainz, true, true},
        {{"CDDBEMAIL=jo@example.org", "MBLOOKUP=No"}, musicbrainz, true, false},
        {{"CDDBEMAIL=jo@example.org", "MBLOOKUP=YES"}, musicbrainz, true, true},
        {{"CDDBEMAIL=jo@example.org", "CDDBLOOKUP=NO"}, musicbrainz, false, true},
        {{"CDDBEMAIL=jo@example.org", "CDDBLOOKUP=NO", "MBLOOKUP=NO"}, musicbrainz, false, false},
    };
    SetupCatalog();
    for (const auto &c : cases) {
        ResetConfiguration();
        std::vector<std::string> lines = c.entries;
        std::vector<char *> list;
        for (std::string &line : lines)
            list.push_back(line.data());
        list.push_back(nullptr);
        ASSERT_EQ(processToolTypes(list.data()), 0);
        const std::string label = lines.empty() ? "(none)" : lines.back();
        EXPECT_STREQ(TTMbServer, c.server) << label;
        EXPECT_EQ(CddbLookupEnabled(), c.gnudb) << label;
        EXPECT_EQ(MusicBrainzLookupEnabled(), c.mb) << label;
    }
    // As above, this drops pointers into lines that ended with the loop.
    ResetConfiguration();
}

} // namespace
