/*
 * Drives a modal text prompt through its window, its gadgets and the global GUS buffer that
 * receives an accepted entry. Most tests open the window directly, post input messages and then
 * run the handler, which returns 2 for an accepted text and 0 otherwise and closes the window
 * itself. The last test makes the complete call and supplies the answer from a timer while the
 * dialog waits. GUS and the field's label are global and outlive a dialog, so the order of rows
 * and tests matters.
 */
#include <string>

#include "common/requesters.h"
#include "common/string_input_dialog.h"
#include "support/window_fixture.h"

// After the platform headers: Qt defines "signals" as a macro.
#include <QTimer>

namespace
{

class StringInputDialog : public WindowTest
{
  protected:
    // The dialog is closed before the base fixture's teardown, also when a test stopped early and
    // left it open.
    void TearDown() override
    {
        CloseGUSWindow();
        WindowTest::TearDown();
    }
    // Opens the dialog and types text into its field.
    void open(const char *text)
    {
        // This helper has to return void, because a failing ASSERT_EQ leaves it with a plain
        // return.
        ASSERT_EQ(OpenGUSWindow(parent, "Prompt"), 0);
        GT_SetGadgetAttrs(GUSGadgets[GUS_UserString], GUSWnd, nullptr, GTST_String, text, TAG_DONE);
    }
    // All three globals must be null again, so a window closed without releasing its gadget list
    // or visual info is noticed too.
    static void expectClosed()
    {
        EXPECT_EQ(GUSWnd, nullptr);
        EXPECT_EQ(GUSGList, nullptr);
        EXPECT_EQ(GUSVisualInfo, nullptr);
    }
};

TEST_F(StringInputDialog, FixedGeometryCentredOnTheParentsScreen)
{
    ASSERT_EQ(OpenGUSWindow(parent, "Prompt"), 0);
    EXPECT_EQ(GUSWnd->Width, 435);
    EXPECT_EQ(GUSWnd->Height, 115);
    // Integer division rounds down: on a screen 640 pixels wide the left edge would be 102.
    EXPECT_EQ(GUSWnd->LeftEdge, (parent->WScreen->Width - 435) / 2);
    EXPECT_EQ(GUSWnd->TopEdge, (parent->WScreen->Height - 115) / 2);
    EXPECT_STREQ(GUSWnd->Title, "Prompt");
    EXPECT_EQ(GUSWnd->IDCMPFlags, IDCMP_GADGETUP | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY);
    struct Expected {
        const char *label;
        int16_t left, top, width, height;
    };
    // Rows follow the index order of GUSGadgets. CANCEL ends at 337 + 80 = 417, the same right
    // edge as the field at 17 + 400. The underscores precede O and C, the letters that also work
    // as keys.
    const Expected gadgets[GUS_GadgetCount] = {{"Please Enter a String:", 17, 48, 400, 20},
                                               {"_OKAY!", 17, 80, 80, 20},
                                               {"_CANCEL!", 337, 80, 80, 20}};
    for (int i = 0; i < GUS_GadgetCount; ++i) {
        SCOPED_TRACE(i);
        const SeamGadgetState state = SeamGadget(GUSGadgets[i]);
        EXPECT_EQ(state.label, gadgets[i].label);
        EXPECT_EQ(state.left, gadgets[i].left);
        EXPECT_EQ(state.top, gadgets[i].top);
        EXPECT_EQ(state.width, gadgets[i].width);
        EXPECT_EQ(state.height, gadgets[i].height);
    }
    EXPECT_EQ(SeamGadget(GUSGadgets[GUS_UserString]).text, "");
    CloseGUSWindow();
    expectClosed();
    CloseGUSWindow(); // safe when nothing is open
}

struct Event {
    uint32_t eventClass;
    uint16_t code;
    int gadget; // index into GUSGadgets, or -1
};

// The rows build on each other: one that returns 0 expects GUS to keep the text of the last
// accepted row, so "Help!" remains through the empty and cancelled attempts. Moving or removing an
// accepting row changes what later rows must expect.
TEST_F(StringInputDialog, EveryWayOut)
{
    struct Case {
        const char *name;
        const char *typed;
        std::vector<Event> events;
        uint16_t result;
        const char *gus; // GUS afterwards
    };
    // Ending input in an empty field does not close the dialog, so that row needs a second event,
    // whereas OKAY on an empty field closes it with 0. The last event of each row is one that ends
    // the dialog.
    const Case cases[] = {
        {"end of input with text", "Abbey Road", {{IDCMP_GADGETUP, 0, GUS_UserString}}, 2, "Abbey Road"},
        {"end of input while empty stays, then OKAY",
         "",
         {{IDCMP_GADGETUP, 0, GUS_UserString}, {IDCMP_GADGETUP, 0, GUS_OkayBt}},
         0,
         "Abbey Road"},
        {"OKAY with text", "Help!", {{IDCMP_GADGETUP, 0, GUS_OkayBt}}, 2, "Help!"},
        {"OKAY while empty", "", {{IDCMP_GADGETUP, 0, GUS_OkayBt}}, 0, "Help!"},
        {"CANCEL with text", "Revolver", {{IDCMP_GADGETUP, 0, GUS_CancelBt}}, 0, "Help!"},
        {"key O", "Let It Be", {{IDCMP_VANILLAKEY, 'O', -1}}, 2, "Let It Be"},
        {"key o", "Rubber Soul", {{IDCMP_VANILLAKEY, 'o', -1}}, 2, "Rubber Soul"},
        {"key o while empty", "", {{IDCMP_VANILLAKEY, 'o', -1}}, 0, "Rubber Soul"},
        {"key C", "Revolver", {{IDCMP_VANILLAKEY, 'C', -1}}, 0, "Rubber Soul"},
        {"other keys and a refresh, then c",
         "Revolver",
         {{IDCMP_VANILLAKEY, 'x', -1}, {IDCMP_REFRESHWINDOW, 0, -1}, {IDCMP_VANILLAKEY, 'c', -1}},
         0,
         "Rubber Soul"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.typed);
        // Everything is queued before the handler runs, so it finds its input waiting. For keys,
        // the code carries the character.
        for (const Event &e : c.events)
            SeamPostEvent(GUSWnd, e.eventClass, e.code, 0, e.gadget >= 0 ? GUSGadgets[e.gadget] : nullptr);
        EXPECT_EQ(HandleGUSIDCMP(), c.result);
        EXPECT_STREQ(GUS, c.gus);
        expectClosed();
    }
}

// The entry is one character over the limit; it is shortened and still accepted with 2 instead of
// being refused.
TEST_F(StringInputDialog, ALongEntryIsCutTo1023Characters)
{
    const std::string typed(1024, 'x');
    open(typed.c_str());
    SeamPostEvent(GUSWnd, IDCMP_GADGETUP, 0, 0, GUSGadgets[GUS_OkayBt]);
    EXPECT_EQ(HandleGUSIDCMP(), 2);
    EXPECT_EQ(std::string(GUS), std::string(1023, 'x'));
}

TEST_F(StringInputDialog, NothingOpensWithoutAParent)
{
    EXPECT_EQ(OpenGUSWindow(nullptr, "Prompt"), 10);
    EXPECT_EQ(GetUserString(nullptr, "", "Prompt"), nullptr);
    expectClosed();
}

// The label is stored even though the call fails for want of a parent, and an empty label later
// keeps the stored one. The geometry test expects the default label, so it has to run before this
// one in the same process.
TEST_F(StringInputDialog, AGivenLabelStaysForLaterCalls)
{
    EXPECT_EQ(GetUserString(nullptr, "Artist:", "Prompt"), nullptr);
    ASSERT_EQ(OpenGUSWindow(parent, "Prompt"), 0);
    EXPECT_EQ(SeamGadget(GUSGadgets[GUS_UserString]).label, "Artist:");
    CloseGUSWindow();
    EXPECT_EQ(GetUserString(nullptr, "", "Prompt"), nullptr);
    ASSERT_EQ(OpenGUSWindow(parent, "Prompt"), 0);
    EXPECT_EQ(SeamGadget(GUSGadgets[GUS_UserString]).label, "Artist:");
}

// The whole call: the answer arrives while the dialog waits for input.
TEST_F(StringInputDialog, GetUserStringReturnsTheAcceptedTextAndGivesRequestersBack)
{
    struct Case {
        const char *name;
        int gadget;
        const char *expected; // or null
    };
    const Case cases[] = {{"accepted", GUS_OkayBt, "Abbey Road"}, {"cancelled", GUS_CancelBt, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window *dialog = nullptr;
        const int gadget = c.gadget;
        // A zero timer fires only when the event loop runs, which here means while GetUserString
        // waits. The window pointer is captured by reference so that the check after the call can
        // tell whether that happened.
        QTimer::singleShot(0, [&dialog, gadget] {
            dialog = GUSWnd;
            GT_SetGadgetAttrs(GUSGadgets[GUS_UserString], GUSWnd, nullptr, GTST_String, "Abbey Road",
                              TAG_DONE);
            SeamPostEvent(GUSWnd, IDCMP_GADGETUP, 0, 0, GUSGadgets[gadget]);
        });
        char *result = GetUserString(parent, "", "Prompt");
        ASSERT_NE(dialog, nullptr) << "the dialog never waited";
        // An accepted result is the global GUS buffer itself, not a copy, so the caller does not
        // own it.
        EXPECT_EQ(result, c.expected != nullptr ? GUS : nullptr);
        if (result != nullptr) {
            EXPECT_STREQ(result, c.expected);
        }
        expectClosed();
        // The answer is set before the requester is shown. The request must then name the parent
        // again, not the dialog window that has just closed.
        SeamAnswerEasy(1);
        Handle_Problem("after", "title", nullptr);
        EXPECT_EQ(lastRequest().window, parent);
    }
}

} // namespace
