// The shared library references with a display: opened only when missing,
// closed only by the one that opened them.
#include <gtest/gtest.h>

#include "common/library_helpers.h"
#include "platform/libraries.h"
#include "platform/test_seams.h"

namespace
{

// The reference members bind to the global variables themselves, so a loop over these records
// reads and writes IntuitionBase and the others directly: setting ref.base to null in TearDown
// clears the global, not a copy.
struct Shared {
    const char *name;
    Library *&base;
    Interface *&iface;
    uint16_t &opened;
};

class SharedLibraries : public ::testing::Test
{
  protected:
    // The order counts, since tests pick by index: 0 is intuition, 1 graphics, 2 gadtools.
    Shared refs[3] = {
        {"intuition.library", IntuitionBase, IIntuition, openedIntuitionLib},
        {"graphics.library", GfxBase, IGraphics, openedGraphicsLib},
        {"gadtools.library", GadToolsBase, IGadTools, openedGadToolsLib},
    };
    // Opens the library as somebody else would (no ownership flag).
    void openByHand(Shared &ref)
    {
        ref.base = OpenLibrary(ref.name, 50);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(ref.base, nullptr) << ref.name << ": no display";
        ref.iface = GetInterface(ref.base, "main", 1, nullptr);
    }
    void TearDown() override
    {
        // CloseLibs has to run while the opened flags still tell which libraries OpenLibs took.
        // What is left afterwards was opened by hand and is closed by the loop, where a pair
        // already null is no problem for closeALib.
        CloseLibs();
        for (Shared &ref : refs) {
            closeALib(ref.base, ref.iface);
            ref.base = nullptr;
            ref.iface = nullptr;
            ref.opened = 0;
        }
        SeamResetBase();
    }
};

TEST_F(SharedLibraries, AllPresentOpensAndClosesNothing)
{
    for (Shared &ref : refs)
        openByHand(ref);
    // The open count would rise if OpenLibs opened a library that was already there, even if it
    // kept the pointer unchanged.
    const int32_t opens = IntuitionBase->lib_OpenCnt;
    EXPECT_EQ(OpenLibs(), 0);
    EXPECT_EQ(checkForLibs(), 1);
    EXPECT_EQ(IntuitionBase->lib_OpenCnt, opens);
    for (Shared &ref : refs)
        EXPECT_EQ(ref.opened, 0) << ref.name;
    CloseLibs();
    for (Shared &ref : refs)
        EXPECT_NE(ref.base, nullptr) << ref.name;
}

TEST_F(SharedLibraries, OnlyTheMissingOneIsOpenedAndLaterClosed)
{
    openByHand(refs[1]);
    openByHand(refs[2]);
    EXPECT_EQ(OpenLibs(), 0);
    EXPECT_EQ(openedIntuitionLib, 1);
    EXPECT_EQ(openedGraphicsLib, 0);
    EXPECT_EQ(openedGadToolsLib, 0);
    CloseLibs();
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(IIntuition, nullptr);
    EXPECT_EQ(openedIntuitionLib, 0);
    EXPECT_NE(GfxBase, nullptr);
    EXPECT_NE(GadToolsBase, nullptr);
}

TEST_F(SharedLibraries, AFailedStepUndoesOnlyWhatThisModuleOpened)
{
    struct Case {
        const char *name;
        const char *failing;
        bool windowingBefore;
        int32_t result;
    };
    // The result names the step that failed: -2 for graphics, -3 for gadtools. In the last case
    // two libraries are already open when the third fails, so both have to be given back.
    const Case cases[] = {
        {"graphics fails, windowing was closed", "graphics.library", false, -2},
        {"graphics fails, windowing was open", "graphics.library", true, -2},
        {"gadgets fail", "gadtools.library", false, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windowingBefore)
            openByHand(refs[0]);
        SeamFailLibrary(c.failing, true);
        EXPECT_EQ(OpenLibs(), c.result);
        // A windowing library opened by hand must survive the undoing; one that OpenLibs opened
        // must be gone again.
        EXPECT_EQ(IntuitionBase != nullptr, c.windowingBefore);
        EXPECT_EQ(GfxBase, nullptr);
        EXPECT_EQ(GadToolsBase, nullptr);
        for (Shared &ref : refs)
            EXPECT_EQ(ref.opened, 0) << ref.name;
        // Clears the failure and the libraries before the next case, as the gadgets case needs
        // graphics to open again. The fixture runs it once more after the test, with the pointers
        // already null.
        TearDown();
    }
}

TEST_F(SharedLibraries, AHandleWithoutItsInterfaceIsIncomplete)
{
    for (Shared &ref : refs)
        openByHand(ref);
    ASSERT_EQ(checkForLibs(), 1);
    // The pointer is kept and put back, because TearDown needs it to release the interface
    // together with its library.
    Interface *graphics = IGraphics;
    IGraphics = nullptr;
    EXPECT_EQ(checkForLibs(), 0);
    IGraphics = graphics;
}

TEST_F(SharedLibraries, TheFileRequesterLibraryOpensOnce)
{
    ASSERT_EQ(openASLLib(), 0);
    Library *asl = utilitylib::AslBase;
    const int32_t opens = asl->lib_OpenCnt;
    EXPECT_EQ(openASLLib(), 0);
    EXPECT_EQ(asl->lib_OpenCnt, opens);
    closeASLLib();
    EXPECT_EQ(utilitylib::AslBase, nullptr);
    EXPECT_EQ(openASLLib(), 0);
    EXPECT_NE(utilitylib::AslBase, nullptr);
    closeASLLib();
}

} // namespace
