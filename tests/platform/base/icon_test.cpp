// icon: tool types read from "<name>.info" text files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/icon.h"
#include "support/base_fixture.h"
#include "support/hang_guard.h"

namespace
{

using PlatformBaseIcon = basetest::BaseTest;

// Exercises the icon calls against real files in scratch directories. The usual path writes a
// .info file, opens it with GetDiskObject by its name without that suffix, reads the result
// through do_ToolTypes or FindToolType, and ends with FreeDiskObject. The lookup rows feed one
// parameterised test, while the single tests cover the raw entry array, names that yield null, and
// how relative and home names are resolved. The last test puts a FIFO where the icon should be and
// also checks the message on stderr.
struct LookupCase {
    const char *label;
    const char *content;
    const char *key;
    const char *expected; // null: no match
};

class ToolTypeLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ToolTypeLookup, FindsTheValueAfterTheFirstEquals)
{
    basetest::ScratchDir dir;
    dir.write("trackwright.info", GetParam().content);
    DiskObject *icon = GetDiskObject(dir.file("trackwright").c_str());
    ASSERT_NE(icon, nullptr);
    const char *value = FindToolType(icon->do_ToolTypes, GetParam().key);
    // A failed EXPECT_EQ is the only case that evaluates the streamed value, and there it is
    // non-null, so printing it is valid.
    if (GetParam().expected)
        EXPECT_STREQ(value, GetParam().expected);
    else
        EXPECT_EQ(value, nullptr) << value;
    FreeDiskObject(icon);
}

// The key ends at the first equals sign, so "HELPVIEWER=env A=1 viewer" yields "env A=1 viewer".
// UNITNUMBERS and UNIT check that a key neither longer nor shorter than the one asked for matches.
// The byte order mark is a separate literal because a hex escape takes in every hex digit after
// it, and the D and E of DEVICENAME would be read as part of \xbf.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseIcon, ToolTypeLookup,
    ::testing::Values(
        LookupCase{"plain", "DEVICENAME=/dev/sr0\nUNITNUMBER=2\n", "UNITNUMBER", "2"},
        LookupCase{"crlf_line_ends", "DEVICENAME=/dev/sr1\r\nUNITNUMBER=2\r\n", "DEVICENAME", "/dev/sr1"},
        LookupCase{"key_case_ignored", "DBasePathName=~/Discs\n", "DBASEPATHNAME", "~/Discs"},
        LookupCase{"value_case_kept", "HELPVIEWER=Xdg-Open\n", "helpviewer", "Xdg-Open"},
        LookupCase{"value_after_first_equals", "HELPVIEWER=env A=1 viewer\n", "HELPVIEWER", "env A=1 viewer"},
        LookupCase{"empty_value", "UNITNUMBER=\n", "UNITNUMBER", ""},
        LookupCase{"no_equals_never_matches", "UNITNUMBER\nDONOTWAIT\n", "UNITNUMBER", nullptr},
        LookupCase{"parenthesised_never_matches", "(UNITNUMBER=3)\n(UNITNUMBER=4\n", "(UNITNUMBER", nullptr},
        LookupCase{"disabled_entry_skipped", "(UNITNUMBER=3)\nUNITNUMBER=5\n", "UNITNUMBER", "5"},
        LookupCase{"key_is_whole", "UNITNUMBERS=9\nUNIT=8\n", "UNITNUMBER", nullptr},
        LookupCase{"first_entry_wins", "UNITNUMBER=1\nUNITNUMBER=2\n", "UNITNUMBER", "1"},
        LookupCase{"last_line_without_end", "A=1\nHELPFILE=guide.html", "HELPFILE", "guide.html"},
        LookupCase{"utf8_value", "DBASEPATHNAME=~/Müsik\n", "DBASEPATHNAME", "~/Müsik"},
        LookupCase{"byte_order_mark_skipped",
                   "\xef\xbb\xbf"
                   "DEVICENAME=/dev/sr0\n",
                   "DEVICENAME", "/dev/sr0"},
        LookupCase{"empty_file", "", "DEVICENAME", nullptr}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(PlatformBaseIcon, EntriesAreTheFilesLinesInOrder)
{
    basetest::ScratchDir dir;
    dir.write("disc.info", "A=1\r\n\r\n(B=2)\nC\n");
    DiskObject *icon = GetDiskObject(dir.file("disc").c_str());
    ASSERT_NE(icon, nullptr);
    std::vector<std::string> entries;
    // The array ends with a null pointer, not with an empty string: the blank second line is a
    // real entry and must not stop the walk.
    for (char **entry = icon->do_ToolTypes; *entry; ++entry)
        entries.emplace_back(*entry);
    EXPECT_EQ(entries, (std::vector<std::string>{"A=1", "", "(B=2)", "C"}));
    FreeDiskObject(icon);
}

TEST_F(PlatformBaseIcon, MissingIconOrNamesGiveNull)
{
    basetest::ScratchDir dir;
    // A directory sits exactly at the path that would be opened, so this null comes from something
    // that exists, unlike the "absent" case.
    std::filesystem::create_directory(dir.file("folder.info"));
    EXPECT_EQ(GetDiskObject(dir.file("absent").c_str()), nullptr);
    EXPECT_EQ(GetDiskObject(dir.file("folder").c_str()), nullptr);
    EXPECT_EQ(GetDiskObject(nullptr), nullptr);
    EXPECT_EQ(GetDiskObject(""), nullptr);
    // A writable array is needed because the list holds char pointers, to which a string literal
    // does not convert.
    char entry[] = "A=1";
    char *list[] = {entry, nullptr};
    EXPECT_EQ(FindToolType(nullptr, "A"), nullptr);
    EXPECT_EQ(FindToolType(list, nullptr), nullptr);
    FreeDiskObject(nullptr);
}

TEST_F(PlatformBaseIcon, RelativeNamesComeFromTheCurrentDirectoryAndTildeFromHome)
{
    basetest::ScratchDir dir;
    dir.write("trackwright.info", "UNITNUMBER=4\n");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    DiskObject *relative = GetDiskObject("trackwright");
    // The old directory comes back before the ASSERT, which would leave the test at once on
    // failure and keep the whole process in the scratch directory.
    std::filesystem::current_path(before);
    ASSERT_NE(relative, nullptr);
    EXPECT_STREQ(FindToolType(relative->do_ToolTypes, "UNITNUMBER"), "4");
    FreeDiskObject(relative);

    basetest::EnvGuard env;
    // With HOME set to the scratch directory, "~/trackwright" leads to the same file that the
    // relative name found.
    env.set("HOME", dir.path().c_str());
    DiskObject *home = GetDiskObject("~/trackwright");
    ASSERT_NE(home, nullptr);
    EXPECT_STREQ(FindToolType(home->do_ToolTypes, "UNITNUMBER"), "4");
    FreeDiskObject(home);
}

} // namespace

namespace
{

TEST_F(PlatformBaseIcon, AnIconThatIsNoRegularFileIsRefusedWithOneLine)
{
    testsupport::HangGuard guard;
    basetest::ScratchDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the guard is set up first.
    ASSERT_EQ(mkfifo(dir.file("piped.info").c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetDiskObject(dir.file("piped").c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Icon " + dir.file("piped.info") + " is not a regular file and is not used\n");
}

} // namespace
