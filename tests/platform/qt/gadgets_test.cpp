// Gadgets: what each kind shows and answers, where it sits, and the events
// its clicks send.
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <cstring>

#include "support/qt_fixture.h"

namespace
{

// Builds gadgets of each offered kind, opens a window around them and compares what they show,
// where they sit and what their clicks send. This helper fills the description of one gadget; the
// fixture's add creates it and chains it to the one before, and show or open puts the finished
// chain into a window. State is read back through SeamGadget or from the Qt widget itself, and
// messages through drain. Gadgets are added first and the window is opened afterwards, since it
// takes the whole chain by its head.
NewGadget gadgetAt(int16_t left, int16_t top, int16_t width, int16_t height, const char *label,
                   uint32_t flags, uint16_t id = 0)
{
    return NewGadget{.ng_LeftEdge = left,
                     .ng_TopEdge = top,
                     .ng_Width = width,
                     .ng_Height = height,
                     .ng_GadgetText = label,
                     .ng_TextAttr = nullptr,
                     .ng_GadgetID = id,
                     .ng_Flags = flags,
                     .ng_VisualInfo = nullptr,
                     .ng_UserData = nullptr};
}

// An exec list over fixed rows, as the list-view buffers build it.
struct Rows {
    // Links one node per text. The nodes vector gets its full size at once and is never grown,
    // because the list holds the addresses of its elements.
    explicit Rows(std::vector<std::string> texts) : texts_(std::move(texts)), nodes_(texts_.size())
    {
        NewList(&list);
        for (size_t i = 0; i < texts_.size(); ++i) {
            // Points into the string's own buffer, so a test may change a row in place but must
            // not make it longer.
            nodes_[i].ln_Name = texts_[i].data();
            AddTail(&list, &nodes_[i]);
        }
    }
    // The nodes link back to this header, so a Rows object must not be copied or moved once it is
    // built.
    List list{};
    // Declared before nodes_ because members are initialised in this order and nodes_ takes its
    // size from here.
    std::vector<std::string> texts_;
    std::vector<Node> nodes_;
};

// Keeps the chain of one test: list_ is its head, handed to the window, and previous_ its last
// gadget.
class Gadgets : public QtWindowing
{
  protected:
    void TearDown() override
    {
        for (Window *w : windows_)
            CloseWindow(w); // windows before their gadgets
        windows_.clear();
        QtWindowing::TearDown();
    }

    // Creates the chain's head on first use, then appends the gadget. The tags are taken by value
    // so that the closing TAG_DONE can be added here, and callers leave it out. A refused gadget
    // returns null and leaves previous_ alone, so a later one still joins the chain.
    Gadget *add(uint32_t kind, const NewGadget &ng, std::vector<TagItem> tags)
    {
        if (previous_ == nullptr)
            previous_ = context(&list_);
        tags.push_back({TAG_DONE, 0});
        Gadget *g = CreateGadgetA(kind, previous_, &ng, tags.data());
        if (g != nullptr)
            previous_ = g;
        return g;
    }

    // Asks for both message classes because a choice column reports with GADGETDOWN while buttons
    // and lists use GADGETUP.
    Window *show() { return openPlain(IDCMP_GADGETUP | IDCMP_GADGETDOWN, WFLG_ACTIVATE, list_); }

    Gadget *list_ = nullptr;
    Gadget *previous_ = nullptr;
};

TEST_F(Gadgets, EachKindShowsItsOptionsAtItsGeometry)
{
    // A writable buffer, since the end of the test changes the text behind the gadget's back.
    char totals[32] = "33150; 11; 2; 70";
    const char *genres[] = {"_Blues", "_Jazz", "_Rock", nullptr};
    Rows rows({"00: 000150", "01: 015975"});
    Gadget *button =
        add(BUTTON_KIND, gadgetAt(640, 47, 129, 20, "_Read in CD!", PLACETEXT_IN), {{GT_Underscore, '_'}});
    Gadget *str = add(STRING_KIND, gadgetAt(115, 47, 350, 20, "_Artist Name:", PLACETEXT_LEFT | NG_HIGHLABEL),
                      {{GTST_String, reinterpret_cast<uintptr_t>("Miles")}, {GTST_MaxChars, 256}});
    Gadget *year = add(INTEGER_KIND, gadgetAt(535, 76, 70, 20, "_Year", PLACETEXT_LEFT),
                       {{GTIN_Number, 1900}, {GTIN_MaxChars, 6}});
    Gadget *text = add(TEXT_KIND, gadgetAt(65, 439, 236, 20, "Totals:", PLACETEXT_LEFT),
                       {{GTTX_Text, reinterpret_cast<uintptr_t>(totals)}, {GTTX_Border, 0}});
    Gadget *list = add(
        LISTVIEW_KIND, gadgetAt(65, 125, 252, 200, "Disk Track Times:", PLACETEXT_ABOVE),
        {{GTLV_Labels, reinterpret_cast<uintptr_t>(&rows.list)}, {GTLV_ReadOnly, 1}, {LAYOUTA_Spacing, 2}});
    Gadget *mx =
        add(MX_KIND, gadgetAt(110, 67, 17, 9, nullptr, PLACETEXT_RIGHT),
            {{GTMX_Labels, reinterpret_cast<uintptr_t>(genres)}, {GTMX_Active, 1}, {GTMX_Spacing, 3}});
    // Checked together before the table below uses the pointers.
    ASSERT_TRUE(button && str && year && text && list && mx);
    ASSERT_NE(open({{WA_Width, 883},
                    {WA_Height, 500},
                    {WA_Flags, WFLG_ACTIVATE},
                    {WA_Gadgets, reinterpret_cast<uintptr_t>(list_)}}),
              nullptr);

    struct Expect {
        const char *name;
        Gadget *gadget;
        uint32_t kind;
        const char *label;
        const char *text;
        int16_t left, top, width, height;
    };
    // The expected positions repeat the ones passed at creation, so the window must place gadgets
    // without shifting or resizing them. The number field's text is its value in decimal, and the
    // list reports its contents through rows, not text.
    const std::array cases = {
        Expect{"button", button, BUTTON_KIND, "_Read in CD!", "", 640, 47, 129, 20},
        Expect{"string", str, STRING_KIND, "_Artist Name:", "Miles", 115, 47, 350, 20},
        Expect{"integer", year, INTEGER_KIND, "_Year", "1900", 535, 76, 70, 20},
        Expect{"text", text, TEXT_KIND, "Totals:", "33150; 11; 2; 70", 65, 439, 236, 20},
        Expect{"listview", list, LISTVIEW_KIND, "Disk Track Times:", "", 65, 125, 252, 200},
        Expect{"mx", mx, MX_KIND, "", "", 110, 67, 17, 9},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.name);
        // A snapshot of the moment, which is why later checks call SeamGadget again.
        const SeamGadgetState s = SeamGadget(e.gadget);
        EXPECT_EQ(s.kind, e.kind);
        EXPECT_EQ(s.label, e.label);
        EXPECT_EQ(s.text, e.text);
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.left, e.left);
        EXPECT_EQ(s.top, e.top);
        EXPECT_EQ(s.width, e.width);
        EXPECT_EQ(s.height, e.height);
    }
    EXPECT_EQ(SeamGadget(year).number, 1900);
    EXPECT_EQ(SeamGadget(list).rows, (std::vector<std::string>{"00: 000150", "01: 015975"}));
    EXPECT_EQ(SeamGadget(mx).rows, (std::vector<std::string>{"_Blues", "_Jazz", "_Rock"}));
    EXPECT_EQ(SeamGadget(mx).active, 1);

    // A text gadget shows its text from the program's pointer.
    std::strncpy(totals, "0; 0; 0; 0", sizeof totals);
    // No attribute was set in between, so the new text can only have come from the buffer.
    EXPECT_EQ(SeamGadget(text).text, "0; 0; 0; 0");
}

TEST_F(Gadgets, LabelsSitWhereTheirPlacementSays)
{
    struct Case {
        const char *name;
        uint32_t placement;
    };
    const std::array cases = {Case{"left", PLACETEXT_LEFT}, Case{"right", PLACETEXT_RIGHT},
                              Case{"above", PLACETEXT_ABOVE}, Case{"below", PLACETEXT_BELOW}};
    std::vector<Gadget *> gadgets;
    // Fields are 20 high and 70 apart, which leaves 50 free between them for the labels placed
    // above and below. The last one starts at 270 and ends at 290, well inside the window's 400.
    int16_t top = 60;
    for (const Case &c : cases) {
        gadgets.push_back(
            add(STRING_KIND, gadgetAt(150, top, 100, 20, "_Label", c.placement), {{GT_Underscore, '_'}}));
        top += 70;
    }
    ASSERT_NE(open({{WA_Width, 400}, {WA_Height, 400}, {WA_Gadgets, reinterpret_cast<uintptr_t>(list_)}}),
              nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QRect field = widgetOf(gadgets[i])->geometry();
        // The label is a widget of its own, found through the gadget's record.
        QWidget *label = twqt::RecordOf(gadgets[i])->labelWidget;
        ASSERT_NE(label, nullptr);
        const QRect l = label->geometry();
        EXPECT_FALSE(l.intersects(field));
        switch (cases[i].placement) {
        case PLACETEXT_LEFT:
            // QRect's right is the last column inside the rectangle, left plus width minus one, so
            // a label that touches the field still passes.
            EXPECT_LE(l.right(), field.left());
            EXPECT_EQ(l.center().y(), field.center().y());
            break;
        case PLACETEXT_RIGHT:
            EXPECT_GE(l.left(), field.right());
            EXPECT_EQ(l.center().y(), field.center().y());
            break;
        case PLACETEXT_ABOVE:
            EXPECT_LE(l.bottom(), field.top());
            // Centres are whole numbers, so a label and a field of odd and even width can differ
            // by one and still be centred.
            EXPECT_NEAR(l.center().x(), field.center().x(), 1);
            break;
        // Stands for PLACETEXT_BELOW, the only placement left in the table.
        default:
            EXPECT_GE(l.top(), field.bottom());
            EXPECT_NEAR(l.center().x(), field.center().x(), 1);
            break;
        }
    }
}

// Takes one list through its working life: shown, detached, changed, attached again, clicked, and
// moved by the program. The linked text field must follow the selection at each step after it was
// linked.
TEST_F(Gadgets, ListViewFollowsItsListAndSendsTheClickedRow)
{
    Rows titles({"Track Titles", "1: Opening", "2: ", "3: "});
    Gadget *entry = add(STRING_KIND, gadgetAt(20, 260, 300, 20, nullptr, 0), {{GTST_MaxChars, 256}});
    Gadget *list = add(LISTVIEW_KIND, gadgetAt(20, 40, 300, 200, "Track Titles:", PLACETEXT_ABOVE),
                       {{GTLV_Labels, reinterpret_cast<uintptr_t>(&titles.list)}});
    ASSERT_TRUE(entry && list);
    Window *w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SeamGadget(list).rows, (std::vector<std::string>{"Track Titles", "1: Opening", "2: ", "3: "}));

    // Detached while a row changes, attached again with a show-selected field.
    GT_SetGadgetAttrs(list, w, nullptr, GTLV_Labels, GTLV_NoList, TAG_DONE);
    // GTLV_NoList leaves the gadget without rows, so the program can edit nodes that the gadget no
    // longer shows.
    EXPECT_TRUE(SeamGadget(list).rows.empty());
    // Drops the trailing blank. The new text is shorter, so it fits the string's buffer, and the
    // node sees it end at the new zero byte.
    std::strcpy(titles.texts_[2].data(), "2:");
    // One call attaches the list, links the field and selects row 0, and the field must then show
    // that row's text, "Track Titles".
    GT_SetGadgetAttrs(list, w, nullptr, GTLV_Labels, &titles.list, GTLV_ShowSelected, entry, GTLV_Selected, 0,
                      TAG_DONE);
    EXPECT_EQ(SeamGadget(list).rows[2], "2:");
    EXPECT_EQ(SeamGadget(list).selected, 0);
    EXPECT_EQ(SeamGadget(entry).text, "Track Titles");

    auto *view = static_cast<QListWidget *>(widgetOf(list));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(1)).center());
    // Row 1 is the second row; the message carries its number and the gadget it came from.
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETUP, 1, list}}));
    EXPECT_EQ(SeamGadget(list).selected, 1);
    EXPECT_EQ(SeamGadget(entry).text, "1: Opening");

    GT_SetGadgetAttrs(list, w, nullptr, GTLV_Selected, 3, GTLV_MakeVisible, 3, TAG_DONE);
    EXPECT_EQ(SeamGadget(list).selected, 3);
    // A selection made by the program fills the field just as a click does.
    EXPECT_EQ(SeamGadget(entry).text, "3: ");
}

TEST_F(Gadgets, ReadOnlyListTakesNoClicksButShowsTheSelection)
{
    Rows times({"00: 000150", "01: 015975", "02: 017025"});
    Gadget *list = add(LISTVIEW_KIND, gadgetAt(20, 40, 300, 200, nullptr, 0),
                       {{GTLV_Labels, reinterpret_cast<uintptr_t>(&times.list)}, {GTLV_ReadOnly, 1}});
    Window *w = show();
    ASSERT_NE(w, nullptr);
    auto *view = static_cast<QListWidget *>(widgetOf(list));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(2)).center());
    EXPECT_TRUE(drain(w).empty());
    // -1 means that no row is selected: the click neither sent a message nor moved the selection.
    EXPECT_EQ(SeamGadget(list).selected, -1);
    // Read-only stops the user, not the program, which can still mark a row.
    GT_SetGadgetAttrs(list, w, nullptr, GTLV_Selected, 1, TAG_DONE);
    EXPECT_EQ(SeamGadget(list).selected, 1);
}

// Compares two lists that differ only in LAYOUTA_Spacing, so the test needs no fixed row height
// for a font that may be drawn differently elsewhere.
TEST_F(Gadgets, ListRowsAreTheFontsHeightPlusTheSpacing)
{
    Rows times({"a", "b"});
    const TextAttr font = {.ta_Name = "DejaVu Sans Bold.font", .ta_YSize = 14, .ta_Style = 0, .ta_Flags = 0};
    NewGadget ng = gadgetAt(20, 40, 300, 200, nullptr, 0);
    // The gadget description stores the address, so the font has to stay in scope while the
    // description is used.
    ng.ng_TextAttr = &font;
    Gadget *spaced = add(LISTVIEW_KIND, ng,
                         {{GTLV_Labels, reinterpret_cast<uintptr_t>(&times.list)}, {LAYOUTA_Spacing, 2}});
    // The first list ends at 320, so this one stands beside it, and the description can be reused
    // for the rest.
    ng.ng_LeftEdge = 330;
    Gadget *tight = add(LISTVIEW_KIND, ng, {{GTLV_Labels, reinterpret_cast<uintptr_t>(&times.list)}});
    ASSERT_NE(open({{WA_Width, 700}, {WA_Height, 300}, {WA_Gadgets, reinterpret_cast<uintptr_t>(list_)}}),
              nullptr);
    auto *a = static_cast<QListWidget *>(widgetOf(spaced));
    auto *b = static_cast<QListWidget *>(widgetOf(tight));
    // Measures from the top of one row to the top of the next, which takes in the spacing wherever
    // it is drawn.
    EXPECT_EQ(a->visualItemRect(a->item(1)).top() - a->visualItemRect(a->item(0)).top(),
              b->visualItemRect(b->item(1)).top() - b->visualItemRect(b->item(0)).top() + 2);
}

TEST_F(Gadgets, ChoiceColumnMarksTheClickedEntry)
{
    const char *genres[] = {"_Blues", "_Classical", "C_ountry", "D_ata", nullptr};
    Gadget *mx = add(MX_KIND, gadgetAt(110, 47, 17, 9, nullptr, PLACETEXT_RIGHT),
                     {{GTMX_Labels, reinterpret_cast<uintptr_t>(genres)},
                      {GTMX_Active, 3},
                      {GTMX_Spacing, 3},
                      {GT_Underscore, '_'}});
    Window *w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SeamGadget(mx).active, 3);
    QWidget *column = widgetOf(mx);
    // The column is divided evenly among its four entries.
    const int pitch = column->height() / 4;
    // Aims at the middle of entry 2: with a pitch of 20 that is y = 2 * 20 + 10 = 50, between 40
    // and 60.
    QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(8, 2 * pitch + pitch / 2));
    // A choice answers with GADGETDOWN and the entry's number, where a button sends GADGETUP with
    // 0.
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETDOWN, 2, mx}}));
    EXPECT_EQ(SeamGadget(mx).active, 2);
    GT_SetGadgetAttrs(mx, w, nullptr, GTMX_Active, 0, TAG_DONE);
    EXPECT_EQ(SeamGadget(mx).active, 0);
    EXPECT_TRUE(drain(w).empty()) << "setting the mark is not an input event";
}

TEST_F(Gadgets, ButtonClickSendsGadgetUp)
{
    Gadget *button =
        add(BUTTON_KIND, gadgetAt(20, 40, 80, 20, "_DONE!", PLACETEXT_IN), {{GT_Underscore, '_'}});
    Window *w = show();
    ASSERT_NE(w, nullptr);
    // Without a position QTest clicks the centre of the widget.
    QTest::mouseClick(widgetOf(button), Qt::LeftButton);
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETUP, 0, button}}));
}

TEST_F(Gadgets, IntegerFieldHoldsSignedDecimalsOnly)
{
    Gadget *year =
        add(INTEGER_KIND, gadgetAt(20, 40, 80, 20, nullptr, 0), {{GTIN_Number, 1900}, {GTIN_MaxChars, 6}});
    Window *w = show();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char *name;
        const char *typed;
        const char *shown;
        int32_t value;
    };
    // The typed text, the text that must remain and its value. Refused characters are skipped one
    // by one and typing goes on: "19x05" loses its x, and "1-9-05" both minus signs because
    // neither stands in front. "12345678" stops at the sixth digit. A lone minus stays visible but
    // counts as 0.
    const std::array cases = {
        Case{"year", "1905", "1905", 1905},
        Case{"negative", "-42", "-42", -42},
        Case{"letters_refused", "19x05", "1905", 1905},
        Case{"minus_only_in_front", "1-9-05", "1905", 1905},
        Case{"limit_of_six", "12345678", "123456", 123456},
        Case{"empty_is_zero", "", "", 0},
        Case{"lone_minus_is_zero", "-", "-", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the gadget back to a known value, so that a round does not start from the number
        // typed in the one before.
        GT_SetGadgetAttrs(year, w, nullptr, GTIN_Number, 0, TAG_DONE);
        auto *edit = static_cast<QLineEdit *>(widgetOf(year));
        // Removes the 0 just set, which the empty case needs: its field must show nothing and
        // still read as 0.
        edit->clear();
        ActivateGadget(year, w, nullptr);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_STREQ(GT_GetString(year), c.shown);
        EXPECT_EQ(GT_GetInteger(year), c.value);
    }
}

TEST_F(Gadgets, OptionsSetBeforeTheWindowOpensAreShownWhenItDoes)
{
    char id[16] = "13029403";
    Gadget *text = add(TEXT_KIND, gadgetAt(20, 40, 90, 20, "ID:", PLACETEXT_LEFT), {});
    Gadget *str = add(STRING_KIND, gadgetAt(20, 70, 90, 20, nullptr, 0), {});
    // There is no window yet, so null is passed for it; the gadget has to keep the option until
    // one opens.
    GT_SetGadgetAttrs(text, nullptr, nullptr, GTTX_Text, id, TAG_DONE);
    GT_SetGadgetAttrs(str, nullptr, nullptr, GTST_String, "Kind of Blue", TAG_DONE);
    // Being invisible now and visible after show proves that the options were given to gadgets not
    // yet on screen.
    EXPECT_FALSE(SeamGadget(text).visible);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(SeamGadget(text).text, "13029403");
    EXPECT_EQ(SeamGadget(str).text, "Kind of Blue");
    EXPECT_TRUE(SeamGadget(str).visible);
}

// The inactive colours are the active ones, so a window that loses the
// keyboard to another and gets it back has nothing to repaint: not itself,
// not its lists, not its fields.
TEST_F(Gadgets, ActivationAloneRepaintsNothing)
{
    Rows rows({"00: 000150", "01: 015975"});
    add(LISTVIEW_KIND, gadgetAt(20, 40, 200, 120, "Track Titles:", PLACETEXT_ABOVE),
        {{GTLV_Labels, reinterpret_cast<uintptr_t>(&rows.list)}});
    add(STRING_KIND, gadgetAt(20, 200, 200, 20, "_Artist Name:", PLACETEXT_LEFT), {{GT_Underscore, '_'}});
    add(BUTTON_KIND, gadgetAt(240, 200, 100, 20, "_Load", PLACETEXT_IN), {{GT_Underscore, '_'}});
    Window *w = show();
    ASSERT_NE(w, nullptr);
    QWidget *window = widgetOf(w);
    // Waits up to a second, in steps of 10 ms, for the window to become active, then 50 ms more.
    // It does not fail by itself, so the caller has to check the result.
    auto settle = [](QWidget *active) {
        for (int i = 0; i < 100 && !active->isActiveWindow(); ++i)
            QTest::qWait(10);
        QTest::qWait(50); // the paints that activation would bring
    };
    // The first paints of a new window must be over before counting starts, or they would be taken
    // for repaints.
    settle(window);
    if (!window->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";

    // Paints of the first window or any widget in it.
    struct PaintCount final : QObject {
        QWidget *window = nullptr;
        std::vector<std::string> painted;
        // Records the class name of each widget of the first window that gets a paint event.
        // isWidgetType has to come before the cast, because a filter on the application also sees
        // objects that are not widgets.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->window() == window)
                painted.push_back(watched->metaObject()->className());
            // Lets the event go on to its receiver; true would swallow it and change what is being
            // measured.
            return false;
        }
    } count;
    count.window = window;
    // Installed on the application, so it covers the window and its child widgets without visiting
    // them one by one.
    qApp->installEventFilter(&count);
    Window *other = openPlain(0);
    ASSERT_NE(other, nullptr);
    // Gives the second window time to take the keyboard, which is the loss half of the round trip.
    settle(widgetOf(other));
    window->activateWindow();
    settle(window);
    // Stops counting before the checks below, so that nothing painted later is recorded.
    qApp->removeEventFilter(&count);
    // Without this check the test could pass merely because the window never became active again.
    ASSERT_TRUE(window->isActiveWindow());
    // Compares with an empty list instead of a count, so a failure prints the classes that were
    // painted.
    EXPECT_EQ(count.painted, std::vector<std::string>{});
}

TEST_F(Gadgets, CreationRefusesWhatItCannotBuild)
{
    // Uses its own pointer, not add, because the cases need control over the previous gadget and
    // the raw tags.
    Gadget *previous = context(&list_);
    const NewGadget ng = gadgetAt(0, 0, 10, 10, nullptr, 0);
    // A label array that ends at once, which is a choice with no entries.
    const char *none[] = {nullptr};
    const TagItem noLabels[] = {{GTMX_Labels, reinterpret_cast<uintptr_t>(none)}, {TAG_DONE, 0}};
    EXPECT_EQ(CreateGadgetA(BUTTON_KIND, nullptr, &ng, nullptr), nullptr) << "no previous gadget";
    EXPECT_EQ(CreateGadgetA(MX_KIND, previous, &ng, noLabels), nullptr) << "a choice without entries";
    EXPECT_EQ(CreateGadgetA(CYCLE_KIND, previous, &ng, nullptr), nullptr) << "a kind that is not offered";
    // A refused creation must not leave a half-built gadget linked to the chain.
    EXPECT_EQ(previous->NextGadget, nullptr);
}

} // namespace
