// A display for the windowing tests: the three shared libraries open for the
// test, a parent window on the primary screen, and a responder that never
// lets a requester block.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "common/library_helpers.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/libraries.h"
#include "platform/test_seams.h"

// Gives each test a fresh parent window and undoes everything afterwards. SetUp runs in a fixed
// order, because openWindow passes the locked screen on to each window it opens. openWindow also
// records those windows, the parent among them, and TearDown closes what is still recorded before
// it unlocks the screen, resets the seams and closes the libraries. When an assertion in SetUp
// fails, gtest skips the test body but still runs TearDown, so screen may be null there.
class WindowTest : public ::testing::Test
{
  protected:
    static constexpr uint32_t kParentClasses = IDCMP_GADGETUP | IDCMP_CLOSEWINDOW | IDCMP_SIZEVERIFY |
                                               IDCMP_REQVERIFY | IDCMP_MENUVERIFY | IDCMP_VANILLAKEY;

    void SetUp() override
    {
        ASSERT_EQ(OpenLibs(), 0) << "no display";
        SeamSetResponderStrict(true);
        screen = LockPubScreen(nullptr);
        ASSERT_NE(screen, nullptr);
        parent = openWindow("parent", kParentClasses);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        for (Window *window : windows)
            CloseWindow(window);
        windows.clear();
        if (screen != nullptr)
            UnlockPubScreen(nullptr, screen);
        SeamResetWindowing();
        SeamResetBase();
        CloseLibs();
    }
    // An activating window becomes the active one.
    Window *openWindow(const char *title, uint32_t classes, Gadget *gadgets = nullptr,
                       uint32_t flags = WFLG_DRAGBAR | WFLG_ACTIVATE)
    {
        Window *window = OpenWindowTags(nullptr, WA_Left, 10, WA_Top, 10, WA_Width, 300, WA_Height, 200,
                                        WA_IDCMP, classes, WA_Flags, flags, WA_Title, title, WA_Gadgets,
                                        gadgets, WA_PubScreen, screen, TAG_DONE);
        if (window != nullptr)
            windows.push_back(window);
        return window;
    }
    void closeWindow(Window *window)
    {
        // Taken off the list first, or TearDown would close the same window a second time.
        std::erase(windows, window);
        CloseWindow(window);
    }
    const SeamRequest &lastRequest()
    {
        // Gives the returned reference something lasting to refer to when no request was made.
        static const SeamRequest none{};
        return SeamRequests().empty() ? none : SeamRequests().back();
    }

    Screen *screen = nullptr;
    Window *parent = nullptr;
    std::vector<Window *> windows;
};
