// How a field ends and where the keyboard goes: leaving by a click or Tab
// stores what was typed, Escape goes back, Tab follows the window's order,
// a list's click reaches its field only once the field's end was taken, a
// number entered by a click is replaced by typing, and a field's limit
// counts bytes and says so.
#include <QListWidget>
#include <QPushButton>

#include "support/qt_fixture.h"

namespace
{

// Drives a window of Qt widgets with simulated keys and clicks, then compares the messages it
// sends and the text its fields hold. The fixture's SetUp uses this helper to place two text
// fields, a number field, a list tied to the first field and a button, and gives the window a Tab
// order. A test usually activates a field, types, ends the field in some way and reads the
// messages with drain. Messages pile up in the window's port, so a test drains it before an action
// whose messages it wants to see alone.
NewGadget At(int16_t left, int16_t top, int16_t width, uint16_t id)
{
    return NewGadget{.ng_LeftEdge = left,
                     .ng_TopEdge = top,
                     .ng_Width = width,
                     .ng_Height = 20,
                     .ng_GadgetText = "",
                     .ng_TextAttr = nullptr,
                     .ng_GadgetID = id,
                     .ng_Flags = 0,
                     .ng_VisualInfo = nullptr,
                     .ng_UserData = nullptr};
}

// Rebuilds the window and its gadgets for each test, so no typed text or focus carries over to the
// next one.
class Fields : public QtWindowing
{
  protected:
    void SetUp() override
    {
        QtWindowing::SetUp();
        // Creates the head of the gadget chain. Each creation below takes the gadget before it, so
        // the calls have to stay in sequence.
        Gadget *previous = context(&list_);
        const NewGadget a = At(20, 30, 200, 1), b = At(20, 60, 200, 2), year = At(20, 90, 80, 3),
                        rows = At(240, 30, 140, 4), button = At(240, 200, 80, 5);
        // The limit is counted in bytes. Eight leaves room for words such as "Miles" and is filled
        // exactly by four two-byte letters, which the limit test relies on.
        const TagItem textTags[] = {{GTST_MaxChars, 8}, {TAG_DONE, 0}};
        first_ = previous = CreateGadgetA(STRING_KIND, previous, &a, textTags);
        second_ = previous = CreateGadgetA(STRING_KIND, previous, &b, textTags);
        // The starting number 1900 already fills the four places, so typing can only get in if it
        // replaces that number.
        const TagItem yearTags[] = {{GTIN_Number, 1900}, {GTIN_MaxChars, 4}, {TAG_DONE, 0}};
        year_ = previous = CreateGadgetA(INTEGER_KIND, previous, &year, yearTags);
        NewGadget listGadget = rows;
        listGadget.ng_Height = 100;
        // The header must be initialised before AddTail can link nodes into it.
        NewList(&rows_);
        const char *const names[] = {"1: One", "2: Two", "3: Three"};
        for (int i = 0; i < 3; ++i) {
            // The nodes point straight at the string literals, which outlive this function; only
            // the array of pointers is local. The cast is there because ln_Name is not const.
            nodes_[i].ln_Name = const_cast<char *>(names[i]);
            AddTail(&rows_, &nodes_[i]);
        }
        // ShowSelected names the field that receives the clicked row's text, so first_ has to
        // exist before the list is created.
        const TagItem listTags[] = {{GTLV_Labels, reinterpret_cast<uintptr_t>(&rows_)},
                                    {GTLV_ShowSelected, reinterpret_cast<uintptr_t>(first_)},
                                    {TAG_DONE, 0}};
        list_view_ = previous = CreateGadgetA(LISTVIEW_KIND, previous, &listGadget, listTags);
        button_ = CreateGadgetA(BUTTON_KIND, previous, &button, nullptr);
        // Checks the whole chain at once: a failed creation hands null on as the next previous
        // gadget, and creating a button after null gives null.
        ASSERT_NE(button_, nullptr);
        // The three message classes are the ones the tests compare: field ends and clicks, cursor
        // keys, and typed letters.
        window_ = openPlain(IDCMP_GADGETUP | IDCMP_RAWKEY | IDCMP_VANILLAKEY, WFLG_ACTIVATE, list_);
        ASSERT_NE(window_, nullptr);
        // The list view is left out, so Tab goes from the number field to the button and from
        // there back to the first field.
        Gadget *const order[] = {first_, second_, year_, button_};
        SetTabOrder(window_, order, 4);
    }
    // Closes the windows while the base class is still set up, and empties the vector so that it
    // holds no closed pointers.
    void TearDown() override
    {
        for (Window *w : windows_)
            CloseWindow(w);
        windows_.clear();
        QtWindowing::TearDown();
    }
    // Asks for the key target at each call because it depends on where the focus is at that
    // moment.
    void type(const char *text) { QTest::keyClicks(keyTarget(window_), QString::fromUtf8(text)); }
    // Letters QTest cannot type (it knows ASCII only), one key event each.
    void typeLetters(const char *text)
    {
        // Steps through UTF-16 units, which is one per letter for the accented letters used here.
        // A character beyond the basic plane would arrive as two broken halves.
        for (const QChar letter : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            // sendEvent delivers before it returns and does not take ownership, so the event can
            // live on the stack.
            QCoreApplication::sendEvent(keyTarget(window_), &press);
        }
    }

    Gadget *list_ = nullptr;
    Gadget *first_ = nullptr, *second_ = nullptr, *year_ = nullptr, *list_view_ = nullptr, *button_ = nullptr;
    Window *window_ = nullptr;
    List rows_{};
    Node nodes_[3] = {};
};

// Ends the field twice by a click on bare window, once with typing and once without, to show that
// only the FIELDEND_TYPED bit differs.
TEST_F(Fields, AClickElsewhereStoresWhatWasTypedWithoutMovingOn)
{
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    type("Miles");
    // This point lies right of the button, which ends at 320, and below the list, which ends at
    // 130, so no gadget takes the click.
    QTest::mouseClick(widgetOf(window_), Qt::LeftButton, {}, QPoint(380, 280));
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, FIELDEND_LEFT | FIELDEND_TYPED, first_}}));
    EXPECT_STREQ(GT_GetString(first_), "Miles");
    EXPECT_FALSE(SeamGadget(first_).focused);

    // Entered and left again without typing: the end says nothing was typed.
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    QTest::mouseClick(widgetOf(window_), Qt::LeftButton, {}, QPoint(380, 280));
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, FIELDEND_LEFT, first_}}));
}

TEST_F(Fields, EscapeLeavesTheFieldAsItWasAndSendsNothing)
{
    // Text set by the program is what Escape has to bring back after "xyz" was typed over or into
    // it.
    GT_SetGadgetAttrs(first_, window_, nullptr, GTST_String, "Kept", TAG_DONE);
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    type("xyz");
    QTest::keyClick(keyTarget(window_), Qt::Key_Escape);
    EXPECT_STREQ(GT_GetString(first_), "Kept");
    EXPECT_FALSE(SeamGadget(first_).focused);
    // No field end is sent, so the program never hears of the abandoned typing.
    EXPECT_TRUE(drain(window_).empty());
    // The keys are the window's again.
    QTest::keyClick(keyTarget(window_), Qt::Key_A);
    // With the field left, the same kind of key press becomes a message to the window instead of
    // text.
    EXPECT_EQ(drain(window_).front(), (Event{IDCMP_VANILLAKEY, 'a'}));
}

TEST_F(Fields, TabAndShiftTabFollowTheWindowsOrderThroughFieldsAndButtons)
{
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    type("A");
    QTest::keyClick(keyTarget(window_), Qt::Key_Tab);
    EXPECT_TRUE(SeamGadget(second_).focused);
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, FIELDEND_TAB | FIELDEND_TYPED, first_}}));
    QTest::keyClick(keyTarget(window_), Qt::Key_Tab);
    EXPECT_TRUE(SeamGadget(year_).focused);
    QTest::keyClick(keyTarget(window_), Qt::Key_Tab);
    // Focus on a button is read from Qt itself, as the window's focus widget.
    EXPECT_EQ(widgetOf(window_)->focusWidget(), widgetOf(button_));
    // Throws away the ends of the second and the number field, so the next comparison holds the
    // button's message alone.
    drain(window_);
    // A button reached by Tab is pressed with Space; Tab goes round to the first field.
    QTest::keyClick(keyTarget(window_), Qt::Key_Space);
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, 0, button_}}));
    QTest::keyClick(keyTarget(window_), Qt::Key_Tab);
    EXPECT_TRUE(SeamGadget(first_).focused);
    QTest::keyClick(keyTarget(window_), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(widgetOf(window_)->focusWidget(), widgetOf(button_));
    // Typed keys on a button are the window's keys.
    drain(window_);
    QTest::keyClick(keyTarget(window_), Qt::Key_R);
    EXPECT_EQ(drain(window_).front(), (Event{IDCMP_VANILLAKEY, 'r'}));
}

TEST_F(Fields, AListClickReachesItsFieldOnlyAfterTheFieldsEndWasTaken)
{
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    type("Typed");
    // An item view takes mouse events on its viewport, and visualItemRect is given in the
    // viewport's coordinates, so the click goes there and not to the list widget.
    auto *list = static_cast<QListWidget *>(widgetOf(list_view_));
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The field's end comes first, and the field still holds what was typed.
    IntuiMessage *end = GT_GetIMsg(window_->UserPort);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->IAddress, first_);
    EXPECT_EQ(end->Code, FIELDEND_LEFT | FIELDEND_TYPED);
    EXPECT_STREQ(GT_GetString(first_), "Typed");
    // Each message is answered before the next is fetched. Fetching the second one is the moment
    // the list's row goes into the field: until then the field still reads "Typed".
    GT_ReplyIMsg(end);
    IntuiMessage *click = GT_GetIMsg(window_->UserPort);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->IAddress, list_view_);
    // The code is the row counted from zero, so 1 stands for "2: Two".
    EXPECT_EQ(click->Code, 1);
    EXPECT_STREQ(GT_GetString(first_), "2: Two");
    GT_ReplyIMsg(click);
}

TEST_F(Fields, ANumberEnteredByAClickIsReplacedByTypingAndTakesFourDigits)
{
    QTest::mouseClick(widgetOf(year_), Qt::LeftButton, {}, QPoint(5, 10));
    // Lets Qt handle the pending activation and focus events before the test asks about them.
    QCoreApplication::processEvents();
    if (!widgetOf(window_)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    // Checked after the skip, because focus inside a window that is not active would say nothing
    // about the click.
    ASSERT_TRUE(SeamGadget(year_).focused);
    // The first digit replaces the selected 1900, three more fill the field, and the last two are
    // refused. Without the selection the full field would have stayed at 1900.
    type("198812");
    EXPECT_STREQ(GT_GetString(year_), "1988");
}

TEST_F(Fields, TheLimitCountsBytesAndTheFieldSaysSoWhenFull)
{
    const char *note = "full";
    GT_SetGadgetAttrs(first_, window_, nullptr, GTST_LimitNote, note, TAG_DONE);
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    // Six bytes of eight are used, so the note must still be empty. The fourth letter then makes
    // eight, and the fifth would make ten and is refused whole, not cut in half.
    typeLetters("\xc3\xa9\xc3\xa9\xc3\xa9"); // three two-byte letters
    EXPECT_EQ(SeamGadget(first_).note, "");
    typeLetters("\xc3\xa9\xc3\xa9"); // the fifth would pass 8 bytes
    EXPECT_STREQ(GT_GetString(first_), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_EQ(SeamGadget(first_).note, "full");
}

TEST_F(Fields, UpAndDownStoreTheFieldAndReachTheWindowsKeys)
{
    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    type("x");
    QTest::keyClick(keyTarget(window_), Qt::Key_Down);
    const std::vector<Event> events = drain(window_);
    // Guards the two index accesses below. The field's end has to come first, so that the program
    // has the new text when it handles the cursor key.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], (Event{IDCMP_GADGETUP, FIELDEND_LEFT | FIELDEND_TYPED, first_}));
    EXPECT_EQ(events[1], (Event{IDCMP_RAWKEY, RAWKEY_CURSORDOWN}));
}

TEST_F(Fields, ADraftLooksDifferentFromAConfirmedText)
{
    GT_SetGadgetAttrs(first_, window_, nullptr, GTST_String, "From the disc", GTST_Draft, 1, TAG_DONE);
    EXPECT_TRUE(SeamGadget(first_).draft);
    // Reads the widget's font as well as the recorded flag, since the flag alone would not prove
    // that the user sees a difference.
    EXPECT_TRUE(widgetOf(first_)->font().italic());
    GT_SetGadgetAttrs(first_, window_, nullptr, GTST_Draft, 0, TAG_DONE);
    EXPECT_FALSE(SeamGadget(first_).draft);
    EXPECT_FALSE(widgetOf(first_)->font().italic());
}

} // namespace

namespace
{

// The program sets a field's look between keys (draft or confirmed): that
// neither drops the selected number nor forgets what was typed.
TEST_F(Fields, SettingTheLookKeepsTheSelectionAndTheTyping)
{
    // Activation selects the 1900. If setting the look dropped that selection, the field would be
    // full and "1994" would be refused.
    ASSERT_TRUE(ActivateGadget(year_, window_, nullptr));
    GT_SetGadgetAttrs(year_, window_, nullptr, GTST_Draft, 1, TAG_DONE);
    type("1994");
    EXPECT_STREQ(GT_GetString(year_), "1994");

    ASSERT_TRUE(ActivateGadget(first_, window_, nullptr));
    // Removes the number field's end, which would otherwise stand before the expected message.
    drain(window_);
    type("Miles");
    // Comes between the typing and the click on purpose: the end must still carry FIELDEND_TYPED.
    GT_SetGadgetAttrs(first_, window_, nullptr, GTST_Draft, 0, TAG_DONE);
    QTest::mouseClick(widgetOf(window_), Qt::LeftButton, {}, QPoint(380, 280));
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, FIELDEND_LEFT | FIELDEND_TYPED, first_}}));
}

} // namespace
