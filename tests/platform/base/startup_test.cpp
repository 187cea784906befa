// Start-up: the libraries around the program's main, shell and desktop starts.
#include <gtest/gtest.h>

#include "platform/libraries.h"
#include "platform/startup.h"
#include "support/base_fixture.h"

namespace
{

using PlatformBaseStartup = basetest::BaseTest;

// A snapshot taken while the program's main runs, because PlatformRun has cleared the globals
// again by the time it returns. The starting argc of -1 differs from both counts the tests expect,
// 0 and 1, so a main that was not called shows up.
struct Seen {
    int argc = -1;
    char **argv = nullptr;
    bool dos = false, icon = false, locale = false, intuition = false, graphics = false, diskfont = false;
    bool interfacesMatch = false;
    WBStartup *message = nullptr;
    bool gadtoolsTouched = false;
};
// Global because recordingMain is a plain function and cannot capture anything. Each test resets
// it first, or it would read the results of the test before.
Seen seen;

int recordingMain(int argc, char **argv)
{
    seen.argc = argc;
    seen.argv = argv;
    // A library counts as open only when its base and its interface are both set.
    seen.dos = DOSBase && IDOS;
    seen.icon = IconBase && IIcon;
    seen.locale = LocaleBase && ILocale;
    seen.intuition = IntuitionBase && IIntuition;
    seen.graphics = GfxBase && IGraphics;
    seen.diskfont = DiskfontBase && IDiskfont;
    // The icon library may be absent, so its pair is compared only when the interface exists. The
    // dos pair is required.
    seen.interfacesMatch =
        IDOS && IDOS->Data_LibBase == DOSBase && (!IIcon || IIcon->Data_LibBase == IconBase);
    seen.message = WBenchMsg;
    seen.gadtoolsTouched = GadToolsBase || IGadTools;
    // An unusual value, so that the tests can tell main's own result from a default return code.
    return 42;
}

bool allNull()
{
    return !DOSBase && !IDOS && !IntuitionBase && !IIntuition && !GfxBase && !IGraphics && !DiskfontBase &&
           !IDiskfont && !IconBase && !IIcon && !LocaleBase && !ILocale && !WBenchMsg;
}

TEST_F(PlatformBaseStartup, ShellStartOpensWhatCanBeHadAndClosesItAfter)
{
    seen = {};
    char name[] = "trackwright";
    char *argv[] = {name, nullptr};
    ASSERT_TRUE(allNull());
    EXPECT_EQ(PlatformRun(1, argv, recordingMain), 42);
    EXPECT_EQ(seen.argc, 1);
    // Compares the pointers: a shell start hands over the caller's own array, not a copy.
    EXPECT_EQ(seen.argv, argv);
    EXPECT_TRUE(seen.dos && seen.icon && seen.locale);
    EXPECT_TRUE(seen.interfacesMatch);
    // No windowing backend here: those stay null and the program decides.
    EXPECT_FALSE(seen.intuition || seen.graphics || seen.diskfont);
    EXPECT_EQ(seen.message, nullptr);
    EXPECT_FALSE(seen.gadtoolsTouched);
    EXPECT_TRUE(allNull());
    Library *dos = OpenLibrary("dos.library", 0);
    ASSERT_NE(dos, nullptr);
    EXPECT_EQ(dos->lib_OpenCnt, 1); // start-up left no opener behind
    CloseLibrary(dos);
}

// The caller passes a count of 1 along with the message, yet main must see 0, which is how a
// program recognises a desktop start.
TEST_F(PlatformBaseStartup, DesktopStartPassesCountZeroAndTheMessageForTheRun)
{
    seen = {};
    char iconName[] = "trackwright";
    WBArg args[] = {{nullptr, iconName}};
    WBStartup message{};
    message.sm_NumArgs = 1;
    message.sm_ArgList = args;
    char *argv[] = {iconName, nullptr};
    EXPECT_EQ(PlatformRun(1, argv, recordingMain, &message), 42);
    EXPECT_EQ(seen.argc, 0);
    EXPECT_EQ(seen.message, &message);
    EXPECT_TRUE(allNull());
}

TEST_F(PlatformBaseStartup, WindowingLibrariesOpenWithABackendAndDisconnectAfter)
{
    seen = {};
    basetest::FakeWindowing fake;
    char *argv[] = {nullptr};
    PlatformRun(0, argv, recordingMain);
    EXPECT_TRUE(seen.intuition && seen.graphics && seen.diskfont);
    // Intuition, graphics and diskfont are all open during the run, but the backend is connected
    // just once and let go once.
    EXPECT_EQ(basetest::FakeWindowing::connects, 1);
    EXPECT_EQ(basetest::FakeWindowing::disconnects, 1);
    EXPECT_TRUE(allNull());
}

TEST_F(PlatformBaseStartup, LibraryThatCannotBeOpenedStaysNull)
{
    seen = {};
    // The failure stays switched on until the fixture's TearDown resets the seams.
    SeamFailLibrary("icon.library", true);
    char *argv[] = {nullptr};
    PlatformRun(0, argv, recordingMain);
    EXPECT_FALSE(seen.icon);
    // One missing library must not stop the others from being opened, nor keep main from running.
    EXPECT_TRUE(seen.dos && seen.locale);
}

} // namespace
