/*
 * Checks the requesters against a simulated Intuition: SeamAnswerEasy sets the button the user
 * will press, the call runs, and lastRequest() shows which window, title, body and labels it used.
 * Two settings outlast a call, the window from SetNotifyWindow and the labels from SetReqButtons,
 * so tests set what they depend on first. The answer passes from the raw button number through
 * NotifyUser to Handle_Problem, which turns it into the caller's code or -1.
 */
#include <string>

#include "common/listview_buffers.h"
#include "common/requesters.h"
#include "support/window_fixture.h"

namespace
{

using Requesters = WindowTest;

TEST_F(Requesters, ButtonNumberingAndItsTranslation)
{
    struct Case {
        const char *name;
        int32_t raw, notify;
    };
    // Intuition numbers buttons from the left starting at 1, but the rightmost is 0. NotifyUser
    // turns 0 into -1 and the others into 0, so left and middle can no longer be told apart;
    // GetUserResponse keeps the raw number.
    const Case cases[] = {{"leftmost", 1, 0}, {"middle", 2, 0}, {"rightmost", 0, -1}};
    SetNotifyWindow(parent);
    SetReqButtons("LEFT|MIDDLE|RIGHT");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamAnswerEasy(c.raw);
        EXPECT_EQ(NotifyUser("text", "title", parent, 0), c.notify);
        SeamAnswerEasy(c.raw);
        EXPECT_EQ(GetUserResponse("text", "title", nullptr), c.raw) << "untranslated";
    }
}

TEST_F(Requesters, HandleProblemPassesTheCodeOrMinusOne)
{
    struct Case {
        const char *name;
        int32_t raw;
        bool withCode;
        int32_t expected;
    };
    // The right button gives -1 whether or not there is a code. The left one gives the code, here
    // 9, or 0 if none was passed.
    const Case cases[] = {
        {"left with a code", 1, true, 9},
        {"right with a code", 0, true, -1},
        {"left without a code", 1, false, 0},
        {"right without a code", 0, false, -1},
    };
    SetNotifyWindow(parent);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t code = 9;
        SeamAnswerEasy(c.raw);
        EXPECT_EQ(Handle_Problem("text", "title", c.withCode ? &code : nullptr), c.expected);
        EXPECT_EQ(lastRequest().window, parent);
    }
}

TEST_F(Requesters, LabelsAreStickyAndRestoredByTheOneButtonBoxes)
{
    SetNotifyWindow(parent);
    struct Case {
        const char *name;
        void (*before)(void);
        const char *shown; // labels of the requester `before` raised, or null
        const char *after; // labels a following requester shows
    };
    // The fall-back that null installs ends in an exclamation mark, the standard pair does not, so
    // the two can be told apart.
    const Case cases[] = {
        {"caller's labels stay", [] { SetReqButtons("A|B"); }, nullptr, "A|B"},
        {"null installs the fall-back", [] { SetReqButtons(nullptr); }, nullptr, "CONTINUE|ABORT!"},
        {"UserInfo leaves the standard buttons",
         [] {
             SetReqButtons("A|B");
             UserInfo("info", "title");
         },
         "OKAY", "CONTINUE|ABORT"},
        {"SanityCheck leaves the standard buttons",
         [] {
             SetReqButtons("A|B");
             SanityCheck("sure?");
         },
         "YES|NO", "CONTINUE|ABORT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamAnswerEasy(1);
        c.before();
        // Without a requester of its own, `before` leaves nothing new to look at.
        if (c.shown != nullptr) {
            EXPECT_EQ(lastRequest().buttons, c.shown);
        }
        SeamAnswerEasy(1);
        // Handle_Problem serves as the probe because it shows the labels in force without setting
        // any.
        Handle_Problem("probe", "title", nullptr);
        EXPECT_EQ(lastRequest().buttons, c.after);
    }
}

TEST_F(Requesters, SanityCheckAsksYesOrNo)
{
    SetNotifyWindow(parent);
    SeamAnswerEasy(1);
    EXPECT_EQ(SanityCheck("Really?"), 1);
    EXPECT_EQ(lastRequest().title, "User SANITY CHECK:");
    EXPECT_EQ(lastRequest().body, "Really?");
    SeamAnswerEasy(0);
    EXPECT_EQ(SanityCheck("Really?"), 0);
}

TEST_F(Requesters, TextIsShownExactlyAsWritten)
{
    SetNotifyWindow(parent);
    SeamAnswerEasy(1);
    // The percent signs must arrive unchanged: taken as a format, %s and %d would read arguments
    // that were not passed.
    UserInfo("100% sure: %s %d\nsecond line", "About <b>");
    EXPECT_EQ(lastRequest().body, "100% sure: %s %d\nsecond line");
    EXPECT_EQ(lastRequest().title, "About <b>");
}

TEST_F(Requesters, EventClassesAreRestoredExactly)
{
    struct Case {
        const char *name;
        uint32_t classes;
    };
    // The classes are set afresh for each case and must be the same after the requester, whatever
    // it changed meanwhile. With 0, none may be added.
    const Case cases[] = {
        {"with every verify class", kParentClasses},
        {"without verify classes", IDCMP_GADGETUP | IDCMP_CLOSEWINDOW},
        {"none at all", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ModifyIDCMP(parent, c.classes));
        SeamAnswerEasy(0);
        NotifyUser("text", "title", parent, 0);
        EXPECT_EQ(parent->IDCMPFlags, c.classes);
    }
}

TEST_F(Requesters, WithoutAWindowTheActiveOneIsUsed)
{
    Window *background = openWindow("background", IDCMP_GADGETUP, nullptr, WFLG_DRAGBAR);
    ASSERT_NE(background, nullptr);
    // The second window must not have become active, or the test could not tell which one was
    // chosen.
    ASSERT_EQ(GetActiveWindow(), parent);
    testing::internal::CaptureStderr();
    SeamAnswerEasy(1);
    EXPECT_EQ(NotifyUser("text", "title", nullptr, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a normal run prints no trace";
    EXPECT_EQ(lastRequest().window, parent);
}

TEST_F(Requesters, WithoutAnyWindowNothingIsShown)
{
    closeWindow(parent);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    // Null stores the active window, and as there is none, no window is left to fall back on.
    SetNotifyWindow(nullptr);
    testing::internal::CaptureStderr();
    SeamAnswerEasy(1);
    // Unlike a missing library, which lets callers go on, a missing window counts as a refusal.
    EXPECT_EQ(Handle_Problem("text", "title", nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GetActiveWindow() FAILED in NotifyUser()!\n");
    EXPECT_EQ(SanityCheck("sure?"), 0) << "no window counts as NO";
    EXPECT_EQ(GetUserResponse("text", "title", nullptr), -1);
    // The answer set above is not used, since no requester was raised.
    EXPECT_TRUE(SeamRequests().empty());
}

TEST_F(Requesters, NotifyWindowStaysAsSet)
{
    Window *other = openWindow("other", IDCMP_GADGETUP, nullptr, WFLG_DRAGBAR);
    ASSERT_NE(other, nullptr);
    SetNotifyWindow(other);
    SeamAnswerEasy(1);
    Handle_Problem("one", "title", nullptr);
    // The window that was set wins over the active one, which is still the parent.
    EXPECT_EQ(lastRequest().window, other);
    // Null stores the window active now; it stays after another one becomes active.
    SetNotifyWindow(nullptr);
    Window *later = openWindow("later", IDCMP_GADGETUP);
    ASSERT_EQ(GetActiveWindow(), later);
    SeamAnswerEasy(1);
    Handle_Problem("two", "title", nullptr);
    // The parent was active when null was passed, so it is used although `later` is active by now.
    EXPECT_EQ(lastRequest().window, parent);
}

TEST_F(Requesters, ReportAllocLVErrorNamesTheLastOutcome)
{
    struct Case {
        int32_t error;
        const char *body;
    };
    // An unknown code such as 5 still raises the box, with an empty body.
    const Case cases[] = {
        {0, "No Guarded_AllocLV() error found!"},
        {1, "Guarded_AllocLV() sizes < 1 (Wrong Size!)"},
        {2, "Guarded_AllocLV() ran out of Memory!"},
        {5, ""},
    };
    SetNotifyWindow(parent);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        LVMError = c.error;
        SeamAnswerEasy(1);
        ReportAllocLVError();
        EXPECT_EQ(lastRequest().title, "ERROR Report:");
        EXPECT_EQ(lastRequest().body, c.body);
        EXPECT_EQ(lastRequest().buttons, "OKAY");
    }
}

} // namespace
