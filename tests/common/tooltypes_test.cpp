/*
 * Tests the lookup of a program's icon and the reading of KEY=value settings from it. Each test
 * gets a scratch directory holding an icon file and treats it as the program directory, while the
 * process stays in another current directory. FindTools loads the icon and returns its list, which
 * the GetTool functions then search; FindIcon wraps the loading and passes the list to a callback.
 * The list belongs to the icon, so the icon is freed only after the last use of a value.
 */
#include "support/scratch_dir.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "common/tooltypes.h"
#include "platform/test_seams.h"

namespace
{

std::string currentDirectory()
{
    char path[PATH_MAX];
    // An empty result stands for failure; the chdir in TearDown would then fail and report it.
    return getcwd(path, sizeof(path)) != nullptr ? std::string(path) : std::string();
}

// A program directory with trackwright.info in it, and a current directory
// elsewhere.
class ToolTypes : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_FALSE(dir.path().empty());
        programDir = dir.path();
        dir.write("trackwright.info", "DEVICENAME=scsi.device\n"
                                      "UNITNUMBER=2\n"
                                      "EMPTY=\n"
                                      "SUFFIXED=3x\n"
                                      "SIGNED=  -7\n"
                                      "WORD=many\n"
                                      "YESUPPER=YES\n"
                                      "OKAY=OKAY\n"
                                      "TRUEUPPER=TRUE\n"
                                      "OKUPPER=OK\n"
                                      "ONE=1\n"
                                      "YESLOWER=yes\n"
                                      "YESMIXED=Yes\n"
                                      "ON=ON\n");
        // Remembered so that tests can compare against it and TearDown can return to it whatever a
        // test did.
        startDir = currentDirectory();
    }
    void TearDown() override
    {
        SeamResetBase();
        ASSERT_EQ(chdir(startDir.c_str()), 0);
    }
    // Loads the icon from the program directory by its bare name.
    char **load()
    {
        SeamSetProgramDir(programDir.c_str());
        return FindTools(&icon, "trackwright", GetProgramDir());
    }
    testsupport::ScratchDir dir{"tooltypes"};
    std::string programDir, startDir;
    // Filled in by load(). The fixture does not free it; each test that calls load() does so at
    // its end.
    DiskObject *icon = nullptr;
};

TEST_F(ToolTypes, StringValuesPointIntoTheIcon)
{
    char **list = load();
    ASSERT_NE(list, nullptr);
    char fallback[] = "a1ide.device";
    char *value = GetToolStr(list, "DEVICENAME", fallback);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "scsi.device");
    // DEVICENAME is the first line of the icon file, so its value must be the very address behind
    // the '=' in list[0], not a copy. It is therefore valid only while the icon is.
    EXPECT_EQ(value, std::strchr(list[0], '=') + 1);
    // An absent key returns the fallback pointer itself, while a key present with nothing after
    // '=' returns an empty text.
    EXPECT_EQ(GetToolStr(list, "HELPFILE", fallback), fallback);
    EXPECT_STREQ(GetToolStr(list, "EMPTY", fallback), "");
    FreeDiskObject(icon);
}

TEST_F(ToolTypes, IntegerValues)
{
    char **list = load();
    ASSERT_NE(list, nullptr);
    struct Case {
        const char *key;
        int32_t fallback, expected;
    };
    // The fallback applies only when the key is absent. A present value is read as far as it is a
    // number: "3x" gives 3, leading spaces are skipped before -7, and an empty value or a word
    // gives 0, not 5.
    const Case cases[] = {
        {"UNITNUMBER", 0, 2}, {"EMPTY", 5, 0}, {"SUFFIXED", 5, 3},
        {"SIGNED", 5, -7},    {"WORD", 5, 0},  {"ABSENT", 5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetToolInt(list, c.key, c.fallback), c.expected);
    }
    FreeDiskObject(icon);
}

TEST_F(ToolTypes, BooleanValuesAreExactUpperCaseWords)
{
    char **list = load();
    ASSERT_NE(list, nullptr);
    struct Case {
        const char *key;
        int16_t fallback, expected;
    };
    // For present keys the fallback is the opposite of the expected result, so a lookup that
    // merely returned the fallback would fail. An absent key returns it unchanged, even 7, without
    // reducing it to 0 or 1.
    const Case cases[] = {
        {"YESUPPER", 0, 1}, {"OKAY", 0, 1},     {"TRUEUPPER", 0, 1}, {"OKUPPER", 0, 1},
        {"ONE", 0, 1},      {"YESLOWER", 1, 0}, {"YESMIXED", 1, 0},  {"ON", 1, 0},
        {"EMPTY", 1, 0},    {"ABSENT", 1, 1},   {"ABSENT", 0, 0},    {"ABSENT", 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " default " + std::to_string(c.fallback));
        EXPECT_EQ(GetToolBoolean(list, c.key, c.fallback), c.expected);
    }
    FreeDiskObject(icon);
}

TEST_F(ToolTypes, NullListGivesTheDefaults)
{
    char fallback[] = "x";
    EXPECT_EQ(GetToolStr(nullptr, "DEVICENAME", fallback), fallback);
    EXPECT_EQ(GetToolInt(nullptr, "UNITNUMBER", 4), 4);
    EXPECT_EQ(GetToolBoolean(nullptr, "ON", 1), 1);
}

// The library is made to fail after the list is loaded, so the list itself is good. The results
// are null, 0 and 0, even for a key that exists, in contrast to a null list, which gives the
// fallbacks.
TEST_F(ToolTypes, WithoutTheIconLibraryValuesIgnoreTheirDefaults)
{
    char **list = load();
    ASSERT_NE(list, nullptr);
    SeamFailLibrary("icon.library", true);
    char fallback[] = "x";
    EXPECT_EQ(GetToolStr(list, "DEVICENAME", fallback), nullptr);
    EXPECT_EQ(GetToolInt(list, "ABSENT", 5), 0);
    EXPECT_EQ(GetToolBoolean(list, "ABSENT", 1), 0);
    FreeDiskObject(icon);
}

TEST_F(ToolTypes, CurrentDirectoryIsRestoredOnEveryWayOut)
{
    struct Case {
        const char *name;
        const char *iconName;
        bool failLibrary;
        bool found;
    };
    const Case cases[] = {
        {"icon found", "trackwright", false, true},
        {"no such icon", "nothing", false, false},
        {"no icon library", "trackwright", true, false},
    };
    SeamSetProgramDir(programDir.c_str());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every row, so a failure switched on by one row cannot carry over to the next;
        // TearDown resets what the last one leaves.
        SeamFailLibrary("icon.library", c.failLibrary);
        DiskObject *holder = nullptr;
        char **list = FindTools(&holder, c.iconName, GetProgramDir());
        EXPECT_EQ(list != nullptr, c.found);
        EXPECT_EQ(holder != nullptr, c.found);
        EXPECT_EQ(currentDirectory(), startDir);
        // In the two rows that find nothing, holder is still null here.
        FreeDiskObject(holder);
    }
}

TEST_F(ToolTypes, NullDirectoryLoadsNothing)
{
    DiskObject *holder = nullptr;
    EXPECT_EQ(FindTools(&holder, "trackwright", nullptr), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(currentDirectory(), startDir);
}

// FindIcon takes the receiver as a plain function, so its observations go into these globals,
// which each test resets before relying on them.
int receiverCalls = 0;
char **receivedList = nullptr;
int32_t countingReceiver(char **toolTypes)
{
    ++receiverCalls;
    receivedList = toolTypes;
    // An arbitrary value that FindIcon has to pass back as its own result.
    return 77;
}

TEST_F(ToolTypes, FindIconLooksBesideTheProgramWhateverPathStartedIt)
{
    struct Case {
        const char *name;
        const char *startName;
        bool found;
    };
    // Only the last part of the start name matters: "build/bin/trackwright" still finds the icon
    // in the program directory. Without an icon the receiver runs all the same, with a null list.
    const Case cases[] = {
        {"bare name", "trackwright", true},
        {"relative path", "build/bin/trackwright", true},
        {"absolute path", "/usr/local/bin/trackwright", true},
        {"no icon: receiver still runs", "build/bin/other", false},
    };
    SeamSetProgramDir(programDir.c_str());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receiverCalls = 0;
        // Starts as a non-null marker, so that a null afterwards can only have come from the
        // receiver.
        receivedList = reinterpret_cast<char **>(1);
        DiskObject *holder = nullptr;
        EXPECT_EQ(FindIcon(countingReceiver, &holder, c.startName), 77);
        EXPECT_EQ(receiverCalls, 1);
        EXPECT_EQ(receivedList != nullptr, c.found);
        EXPECT_EQ(currentDirectory(), startDir);
        FreeDiskObject(holder);
    }
}

// Without a program directory the receiver is not called and the result is 0, unlike a missing
// icon, where it still runs.
TEST_F(ToolTypes, FindIconWithoutAProgramDirectoryCallsNothing)
{
    SeamSetProgramDir("/nonexistent/directory/of/the/program");
    ASSERT_EQ(GetProgramDir(), nullptr);
    receiverCalls = 0;
    DiskObject *holder = nullptr;
    EXPECT_EQ(FindIcon(countingReceiver, &holder, "trackwright"), 0);
    EXPECT_EQ(receiverCalls, 0);
    EXPECT_EQ(holder, nullptr);
}

} // namespace
