// Start-up as the program runs it: configuration from the icon, the start
// error requester, the exit codes of a failed start.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "common/tag_editing.h"
#include "config/config.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/startup.h"
#include "platform/test_seams.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/env_guard.h"
#include "support/scratch_dir.h"
#include "ui/main_window.h"

namespace
{

namespace fs = std::filesystem;

// Runs the whole program inside the test process against platform seams, with a scratch directory
// holding the program's directory, its icon and the documents. A test writes an icon, arms a
// fault, calls the program through PlatformRun, then reads the exit code, the recorded requests
// and the program's globals. Those globals and the seams outlive a run, so SetUp and TearDown both
// reset them, and tests that run the program repeatedly reset the windowing seam between runs.
// Most tests make the device open fail, which ends the start with code 0 after a requester naming
// the drive in use.
class Startup : public ::testing::Test
{
  protected:
    // Must stay declared before dir, which is initialised from it; members are built in
    // declaration order.
    const testsupport::ScratchDir scratch{"tw-startup"};
    const fs::path dir = scratch.path();

    // The resets come before the program directory and the strict responder are set, so they
    // cannot undo these settings.
    void SetUp() override
    {
        setenv("LANGUAGE", "en", 1); // the texts compared are the built-in ones
        fs::create_directories(dir / "program");
        fs::create_directories(dir / "documents");
        SeamResetBase();
        SeamResetWindowing();
        VirtualDriveResetFaults();
        SeamSetProgramDir((dir / "program").c_str());
        SeamSetResponderStrict(true);
        ResetConfiguration();
    }
    void TearDown() override
    {
        SeamResetBase();
        SeamResetWindowing();
        VirtualDriveResetFaults();
        ResetConfiguration();
    }

    // Writes one tool type per line. An existing icon is replaced, since the stream truncates the
    // file, and the stream closes on return, so the content is on disk before the program runs.
    // The directory must already exist.
    static void writeIcon(const fs::path &file, const std::vector<std::string> &lines)
    {
        std::ofstream out(file);
        for (const std::string &line : lines)
            out << line << '\n';
    }

    // Runs the program as started from a shell under the given name.
    static int runFromShell(std::string name)
    {
        // The name is taken by value to give argv a writable buffer that lives until PlatformRun
        // returns. The null entry ends the vector as a C program expects and is not counted in
        // argc.
        std::vector<char *> argv = {name.data(), nullptr};
        return PlatformRun(1, argv.data(), trackwright::main);
    }

    // Copies the requests of kind Easy in the order they were recorded, so back() is the last one
    // shown. Callers check for an empty result first, because back() on an empty vector is
    // undefined.
    static std::vector<SeamRequest> easyRequests()
    {
        std::vector<SeamRequest> easy;
        for (const SeamRequest &request : SeamRequests())
            if (request.kind == SeamRequestKind::Easy)
                easy.push_back(request);
        return easy;
    }
};

struct DeviceFailureCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    std::vector<std::string> icon; // empty: no icon beside the program
    // The whole text, compared exactly; the failure armed by SeamFailDeviceOpen(true) adds no
    // reason after it.
    const char *expectedBody;
};

// The default unit depends on whether an icon exists: 1 without one, 0 when an icon lacks
// UNITNUMBER. A unit above 255 keeps its low byte: 258 is 256 + 2, so 2 is shown.
const DeviceFailureCase kDeviceFailures[] = {
    {"no_icon_uses_unit_1", {}, "Could NOT open 'a1ide.device' device, unit = 1!"},
    {"icon_without_unit_uses_unit_0",
     {"DEVICENAME=scsi.device"},
     "Could NOT open 'scsi.device' device, unit = 0!"},
    {"unit_258_is_unit_2",
     {"DEVICENAME=/dev/sr9", "UNITNUMBER=258"},
     "Could NOT open '/dev/sr9' device, unit = 2!"},
};

class StartupDeviceFailure : public Startup, public ::testing::WithParamInterface<DeviceFailureCase>
{
};

TEST_P(StartupDeviceFailure, ShowsTheDeviceRequesterAndEndsNormally)
{
    const DeviceFailureCase &c = GetParam();
    // With an empty list no file is written at all, which is a different case from an icon without
    // lines.
    if (!c.icon.empty())
        writeIcon(dir / "program" / "trackwright.info", c.icon);
    SeamFailDeviceOpen(true);

    EXPECT_EQ(runFromShell("trackwright"), 0);

    const std::vector<SeamRequest> easy = easyRequests();
    ASSERT_FALSE(easy.empty());
    EXPECT_EQ(easy.back().body, c.expectedBody);
    EXPECT_EQ(easy.back().title, "Invalid ToolType??");
    // A start that fails at the device must leave neither a window nor a loaded icon behind.
    EXPECT_EQ(DDBWnd, nullptr);
    EXPECT_EQ(diskobj, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Icons, StartupDeviceFailure, ::testing::ValuesIn(kDeviceFailures),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(Startup, AnOverlongDeviceNameIsCutToTheMessageBuffer)
{
    // The name has 5 + 700 = 705 characters, so the message cannot fit. The expected body is 511
    // characters, a 512-byte buffer less its terminating zero, and the cut must fall at the end:
    // the beginning is compared as well.
    const std::string device = "/dev/" + std::string(700, 'x');
    writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=" + device});
    SeamFailDeviceOpen(true);

    EXPECT_EQ(runFromShell("trackwright"), 0);

    const std::vector<SeamRequest> easy = easyRequests();
    ASSERT_FALSE(easy.empty());
    EXPECT_EQ(easy.back().body.size(), 511u);
    EXPECT_EQ(easy.back().body.rfind("Could NOT open '/dev/xxx", 0), 0u);
}

TEST_F(Startup, ALongStartNameLeavesItsFirst79Characters)
{
    SeamFailDeviceOpen(true);
    // Of the 100 characters, 79 remain, and the run still ends with 0.
    const std::string name(100, 'n');

    EXPECT_EQ(runFromShell(name), 0);
    EXPECT_EQ(std::string(programName), name.substr(0, 79));
}

// The order of search is beside the program, then XDG_CONFIG_HOME, then XDG_CONFIG_DIRS. One icon
// wins as a whole, and settingsPath names its file, or is empty when none is found.
TEST_F(Startup, TheSettingsComeFromTheFirstIconFoundAndTheirFileIsRecorded)
{
    testsupport::EnvGuard env;
    env.set("XDG_CONFIG_HOME", (dir / "user").c_str());
    env.set("XDG_CONFIG_DIRS", (dir / "site").c_str());
    fs::create_directories(dir / "user" / "trackwright");
    fs::create_directories(dir / "site" / "trackwright");
    const fs::path user = dir / "user" / "trackwright" / "trackwright.info";
    const fs::path site = dir / "site" / "trackwright" / "trackwright.info";
    const fs::path beside = dir / "program" / "trackwright.info";
    struct Case {
        const char *name;
        std::vector<fs::path> icons;
        std::string device, path;
    };
    // The order of the rows matters. Icons are not deleted between rows, so each row may only add
    // one that ranks higher; the row without icons has to come first.
    const Case cases[] = {
        {"none: the built-in values", {}, "a1ide.device", ""},
        {"the system's", {site}, "/dev/from-site", site.string()},
        {"the user's over the system's", {site, user}, "/dev/from-user", user.string()},
        {"beside the program over both",
         {site, user, beside},
         "/dev/from-program",
         fs::canonical(dir / "program").string() + "/trackwright.info"},
    };
    // Each place gets a device name of its own, so the text of the requester tells which icon was
    // read.
    const std::map<fs::path, std::string> devices = {
        {site, "/dev/from-site"}, {user, "/dev/from-user"}, {beside, "/dev/from-program"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        ResetConfiguration();
        for (const fs::path &icon : c.icons)
            writeIcon(icon, {"DEVICENAME=" + devices.at(icon), "UNITNUMBER=0"});
        SeamFailDeviceOpen(true);
        EXPECT_EQ(runFromShell("trackwright"), 0);
        EXPECT_EQ(std::string(settingsPath), c.path);
        const std::vector<SeamRequest> easy = easyRequests();
        ASSERT_FALSE(easy.empty());
        // The comparison stops before the unit, which differs between rows: 1 for the built-in
        // values, 0 from the icons.
        EXPECT_EQ(easy.back().body.rfind("Could NOT open '" + c.device + "' device", 0), 0u)
            << easy.back().body;
    }
}

// Two runs with the same icon: the first shows the given drive with the icon's unit, the second
// shows the icon's drive again once the override is cleared.
TEST_F(Startup, TheDriveOfTheCommandLineReplacesTheIconsForThisRunOnly)
{
    writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=/dev/from-icon", "UNITNUMBER=0"});
    SeamFailDeviceOpen(true);
    trackwright::SetDriveOfThisRun("/dev/from-command-line");
    EXPECT_EQ(runFromShell("trackwright"), 0);
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and TearDown
    // does not clear the override.
    trackwright::SetDriveOfThisRun("");
    ASSERT_FALSE(easyRequests().empty());
    EXPECT_EQ(easyRequests().back().body, "Could NOT open '/dev/from-command-line' device, unit = 0!");

    SeamResetWindowing();
    SeamSetResponderStrict(true);
    EXPECT_EQ(runFromShell("trackwright"), 0);
    ASSERT_FALSE(easyRequests().empty());
    EXPECT_EQ(easyRequests().back().body, "Could NOT open '/dev/from-icon' device, unit = 0!");
}

// A desktop start passes argc 0 and a message in place of argv. The first argument is the program,
// the second the document. The program's own icon is present with another device, so reading the
// wrong one would show.
TEST_F(Startup, ADesktopStartWithADocumentReadsTheDocumentsIcon)
{
    writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=/from/program/icon"});
    writeIcon(dir / "documents" / "Abbey Road.info", {"DEVICENAME=/from/document/icon", "UNITNUMBER=3"});
    SeamFailDeviceOpen(true);

    BPTR programLock = Lock((dir / "program").c_str(), SHARED_LOCK);
    BPTR documentLock = Lock((dir / "documents").c_str(), SHARED_LOCK);
    ASSERT_NE(programLock, nullptr);
    ASSERT_NE(documentLock, nullptr);
    char programIcon[] = "trackwright";
    char documentIcon[] = "Abbey Road";
    WBArg args[2] = {{programLock, programIcon}, {documentLock, documentIcon}};
    WBStartup message{};
    message.sm_NumArgs = 2;
    message.sm_ArgList = args;

    // The message, its arguments and both locks must stay valid for the whole run, so the locks
    // are released only afterwards.
    EXPECT_EQ(PlatformRun(0, nullptr, trackwright::main, &message), 0);
    UnLock(programLock);
    UnLock(documentLock);

    EXPECT_STREQ(programName, "Abbey Road");
    const std::vector<SeamRequest> easy = easyRequests();
    ASSERT_FALSE(easy.empty());
    EXPECT_EQ(easy.back().body, "Could NOT open '/from/document/icon' device, unit = 3!");
}

// No failure is armed here: the opens really fail, one on a missing node and one on a file that
// does not parse. Unlike the armed failure, these add a "Reason: " line to the requester.
TEST_F(Startup, AFailedDeviceOpenShowsItsReason)
{
    struct Case {
        const char *name;
        std::string device, reason;
    };
    const Case cases[] = {
        {"a drive node that is not there", "/nonexistent/sr9",
         "/nonexistent/sr9: cannot open the drive: No such file or directory"},
        {"a disc image that cannot be read", (dir / "broken.toc").string(), "Disc image '"},
    };
    std::ofstream(dir / "broken.toc") << "not a table of contents\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=" + c.device, "UNITNUMBER=0"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(runFromShell("trackwright"), 0);
        // Captured output is fetched before any ASSERT can leave the loop; googletest allows only
        // one active capture of stderr, so an open one would break the next.
        const std::string err = testing::internal::GetCapturedStderr();
        const std::vector<SeamRequest> easy = easyRequests();
        ASSERT_FALSE(easy.empty());
        // Its length also marks where the reason starts in the body, and that remainder must
        // appear in stderr followed by a line end.
        const std::string head = "Could NOT open '" + c.device + "' device, unit = 0!\nReason: ";
        EXPECT_EQ(easy.back().body.rfind(head + c.reason, 0), 0u) << easy.back().body;
        // The same reason is the line on the terminal.
        EXPECT_NE(err.find(easy.back().body.substr(head.size()) + "\n"), std::string::npos) << err;
    }
}

// The requester's title blames the settings only when their drive name is
// what failed; a drive without a disc is said to be one, not "No such
// device or address".
TEST_F(Startup, AFailedDeviceOpenIsNamedByItsCause)
{
    struct Case {
        const char *name;
        int error;
        const char *commandLineDrive; // null: the icon's
        const char *title, *reason;
    };
    const Case cases[] = {
        {"no disc (ENXIO)", ENXIO, nullptr,
         "Drive Not Opened:", "there is no disc in the drive, or the drive is not ready"},
        {"no medium", ENOMEDIUM, nullptr,
         "Drive Not Opened:", "there is no disc in the drive, or the drive is not ready"},
        {"no such node from the icon", ENOENT, nullptr, "Invalid ToolType??",
         "/dev/sr7: cannot open the drive: No such file or directory"},
        {"access refused", EACCES, nullptr,
         "Drive Not Opened:", "/dev/sr7: cannot open the drive: Permission denied"},
        {"no such node from the command line", ENOENT, "/dev/sr7",
         "Drive Not Opened:", "/dev/sr7: cannot open the drive: No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=/dev/sr7", "UNITNUMBER=0"});
        SeamFailDeviceOpenWith(c.error);
        trackwright::SetDriveOfThisRun(c.commandLineDrive);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runFromShell("trackwright"), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // Both the override and the armed error are withdrawn before the first ASSERT, so an early
        // exit cannot carry them into another test.
        trackwright::SetDriveOfThisRun("");
        SeamFailDeviceOpen(false);
        const std::vector<SeamRequest> easy = easyRequests();
        ASSERT_FALSE(easy.empty());
        EXPECT_EQ(easy.back().title, c.title);
        EXPECT_EQ(easy.back().body,
                  std::string("Could NOT open '/dev/sr7' device, unit = 0!\nReason: ") + c.reason);
        // The terminal keeps the system's own words, for whoever looks into it.
        EXPECT_NE(err.find(std::string("/dev/sr7: cannot open the drive: ") + std::strerror(c.error)),
                  std::string::npos)
            << err;
    }
}

TEST_F(Startup, WithoutTheGadgetLibraryTheExitCodeIs122AndNothingIsShown)
{
    SeamFailLibrary("gadtools.library", true);

    EXPECT_EQ(runFromShell("trackwright"), 122);
    // Checks requests of every kind, not just the Easy ones.
    EXPECT_TRUE(SeamRequests().empty());
    EXPECT_EQ(DDBWnd, nullptr);
}

// The image itself opens; the start stops at the inquiry byte. Answering 0 must lead to exactly
// two requesters in this order, the question and then the device message, and still to exit code
// 0.
TEST_F(Startup, AbortInTheNotACdRomRequesterEndsAfterTheDeviceRequester)
{
    const fs::path image = dir / "disc.toc";
    std::ofstream(image) << "1 3 49720 150 16612 32627\n";
    writeIcon(dir / "program" / "trackwright.info", {"DEVICENAME=" + image.string(), "UNITNUMBER=0"});
    VirtualDriveSetInquiryByte0(0x00); // a disk drive, not a CD-ROM
    SeamAnswerEasy(0);                 // ABORT!, the rightmost button

    EXPECT_EQ(runFromShell("trackwright"), 0);

    const std::vector<SeamRequest> easy = easyRequests();
    ASSERT_EQ(easy.size(), 2u);
    EXPECT_NE(easy[0].body.find("says it is NOT a CDROM"), std::string::npos);
    EXPECT_EQ(easy[1].body, "Could NOT open '" + image.string() + "' device, unit = 0!");
}

TEST_F(Startup, ToolTypeKeysStayTheBuiltInNamesUnderATranslatedCatalog)
{
    fs::create_directories(dir / "program/catalogs/de");
    fs::copy_file(TW_GERMAN_CATALOG, dir / "program/catalogs/de/Tonearm.catalog");
    // The icon holds both the English and the German key with different devices, so the device
    // shown tells which key was looked up.
    writeIcon(dir / "program" / "trackwright.info",
              {"DEVICENAME=/under/the/english/key", "GERAETENAME=/under/the/german/key", "UNITNUMBER=7"});
    SeamFailDeviceOpen(true);
    setenv("LANGUAGE", "de", 1);

    const int code = runFromShell("trackwright");
    // Put back before the assertions, so that a failing one cannot leave the process in German.
    setenv("LANGUAGE", "en", 1);

    EXPECT_EQ(code, 0);
    EXPECT_STREQ(DeviceName, "DEVICENAME");
    const std::vector<SeamRequest> easy = easyRequests();
    ASSERT_FALSE(easy.empty());
    // The English icon is read under German: its device and unit are used, in a German text.
    EXPECT_EQ(easy.back().body.rfind("Konnte Gerät '/under/the/english/key' NICHT öffnen, Einheit = 7!", 0),
              0u)
        << easy.back().body;
}

TEST_F(Startup, EveryFailedReservationEndsWithItsExitCode)
{
    // Fail the n-th reservation of the start for growing n, until the start
    // gets as far as the drive: each run must end cleanly with a defined code.
    SeamFailDeviceOpen(true);
    // Only 103 and 0 must really occur; 320 and 321 are accepted if a failed reservation leads to
    // them.
    const std::set<int> allowed = {0, 103, 320, 321};
    std::set<int> seen;
    // The bound keeps the loop finite. If no run reaches 0 within 400 steps, the last check fails.
    for (int32_t n = 0; n < 400; ++n) {
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        SeamFailAllocationAfter(n);
        const int code = runFromShell("trackwright");
        // Disarmed right after the run, before the ASSERT can leave the test with the failure
        // still set.
        SeamFailAllocationAfter(-1);
        ASSERT_TRUE(allowed.count(code)) << "code " << code << " after " << n << " reservations";
        seen.insert(code);
        if (code == 0)
            break;
    }
    EXPECT_TRUE(seen.count(103));
    EXPECT_TRUE(seen.count(0));
}

TEST_F(Startup, SetupCatalogFillsTheFileRequesterOptionsAndTheWindowTables)
{
    SeamFailDeviceOpen(true);
    // This run is what fills the tables read below, so the test stops here if it does not end as
    // expected.
    ASSERT_EQ(runFromShell("trackwright"), 0);

    // Finds a tag's text by walking the list. An absent tag yields "<missing>", so the comparison
    // fails with a readable value.
    auto tagText = [](Tag tag) -> std::string {
        for (const TagItem &item : FileTags)
            if (item.ti_Tag == tag)
                return reinterpret_cast<const char *>(item.ti_Data);
        return "<missing>";
    };
    EXPECT_EQ(tagText(ASLFR_TitleText), "Enter a File Name...");
    EXPECT_EQ(tagText(ASLFR_PositiveText), " OKAY! ");
    EXPECT_EQ(tagText(ASLFR_NegativeText), " CANCEL! ");

    EXPECT_STREQ(DDBNGad[GAD_ARTIST].ng_GadgetText, "_Artist Name:");
    EXPECT_STREQ(DDBNGad[GAD_YEAR].ng_GadgetText, "_Year");
    EXPECT_STREQ(DDBNGad[GAD_ID].ng_GadgetText, "ID:");
    // A null label and an empty one are both accepted as no text.
    EXPECT_EQ(DDBNGad[GAD_TITLE_ENTRY].ng_GadgetText == nullptr ||
                  *DDBNGad[GAD_TITLE_ENTRY].ng_GadgetText == '\0',
              true);
    EXPECT_STREQ(DDBNMenu[0].nm_Label, "PROJECT");
    EXPECT_STREQ(DDBNMenu[3].nm_Label, "Save To..");
    EXPECT_STREQ(DDBNMenu[3].nm_CommKey, "T");
    EXPECT_STREQ(DDBNMenu[8].nm_CommKey, "Q");
    EXPECT_STREQ(LV_0Lbls[0], "Offset;Minutes;Seconds;Frames");
    // Compared with the catalog lookup, not with a literal, so the check holds whatever the
    // title's wording is.
    EXPECT_STREQ(DDBWdt, CMsg(MSG_WINDOW_TITLE));
}

} // namespace
