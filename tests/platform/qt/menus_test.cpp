// Menus: the records built from a table, their numbers (separator bars
// included), the menu bar, disabled items and Ctrl shortcuts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <cstring>

#include "support/qt_fixture.h"

namespace
{

// Builds one menu strip from a table before each test and checks it as linked records, as numbers
// that lead back to items, and as the Qt menu bar of a window. The fixture makes and lays out the
// strip, and a test that needs a bar attaches the strip to a fresh window. Picks are made by
// triggering the bar's actions or pressing keys, and are then read back as queued events. The
// event code leads through the same strip to the item and its user data, so the strip must outlive
// its windows.
int openAction, saveAction, quitAction, aboutAction, subAction; // addresses serve as user data

// The main window's menu, and a second one with a sub-menu.
const NewMenu kMenu[] = {
    {NM_TITLE, "PROJECT", nullptr, 0, 0, nullptr},  {NM_ITEM, "Open..", "O", NM_ITEMDISABLED, 0, &openAction},
    {NM_ITEM, "Save", "S", 0, 0, &saveAction},      {NM_ITEM, "Save To..", "T", 0, 0, nullptr},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr}, {NM_ITEM, "About..", "I", 0, 0, &aboutAction},
    {NM_ITEM, "Help!", "H", 0, 0, nullptr},         {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "Quit", "Q", 0, 0, &quitAction},      {NM_TITLE, "EXTRA", nullptr, 0, 0, nullptr},
    {NM_ITEM, "Views", nullptr, 0, 0, nullptr},     {NM_SUB, "First", nullptr, 0, 0, nullptr},
    {NM_SUB, "Second", nullptr, 0, 0, &subAction},  {NM_END, nullptr, nullptr, 0, 0, nullptr},
};

// Holds one strip per test. The base is set up before the strip is built and torn down after it is
// freed.
class Menus : public QtWindowing
{
  protected:
    void SetUp() override
    {
        QtWindowing::SetUp();
        strip_ = CreateMenusA(kMenu, nullptr);
        // A fatal failure here makes the framework skip the test body, but TearDown still runs,
        // then with a null strip.
        ASSERT_NE(strip_, nullptr);
        ASSERT_TRUE(LayoutMenusA(strip_, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Windows let go of the strip and close before FreeMenus, since a window must not keep
        // pointing at freed records. Emptying the list leaves no closed windows in it for the
        // base's tear-down.
        for (Window *w : windows_) {
            ClearMenuStrip(w);
            CloseWindow(w);
        }
        windows_.clear();
        FreeMenus(strip_);
        QtWindowing::TearDown();
    }

    // Gives null when the window did not open, so callers assert on the result before using it.
    // The window asks for menu picks and for both kinds of key event, so a drain may return a
    // mixture.
    Window *withMenu()
    {
        Window *w = openPlain(IDCMP_MENUPICK | IDCMP_VANILLAKEY | IDCMP_RAWKEY);
        if (w != nullptr)
            SetMenuStrip(w, strip_);
        return w;
    }

    // Reads the actions of one drop-down from the live bar, counting menus from 0. Separators are
    // in the list too, so a list index equals the item number. The window must have a strip set,
    // because the bar pointer is used unchecked.
    static QList<QAction *> items(Window *w, int menu)
    {
        QMenuBar *bar = twqt::RecordOf(w)->menuBar;
        return bar->actions().at(menu)->menu()->actions();
    }

    Menu *strip_ = nullptr;
};

TEST_F(Menus, RecordsDescribeTheTable)
{
    EXPECT_STREQ(strip_->MenuName, "PROJECT");
    EXPECT_EQ(strip_->Flags & MENUENABLED, MENUENABLED);
    ASSERT_NE(strip_->NextMenu, nullptr);
    EXPECT_STREQ(strip_->NextMenu->MenuName, "EXTRA");
    EXPECT_EQ(strip_->NextMenu->NextMenu, nullptr);

    struct Item {
        const char *text;
        uint16_t flags;
        uint8_t command;
        void *userData;
    };
    // Expected items of the first title only, in table order. "Open.." lacks ITEMENABLED because
    // its row has NM_ITEMDISABLED, and COMMSEQ goes with the rows that name a key.
    const std::array expected = {
        Item{"Open..", ITEMTEXT | COMMSEQ, 'O', &openAction},
        Item{"Save", ITEMTEXT | COMMSEQ | ITEMENABLED, 'S', &saveAction},
        Item{"Save To..", ITEMTEXT | COMMSEQ | ITEMENABLED, 'T', nullptr},
        Item{"", 0, 0, nullptr}, // a bar: no text item
        Item{"About..", ITEMTEXT | COMMSEQ | ITEMENABLED, 'I', &aboutAction},
        Item{"Help!", ITEMTEXT | COMMSEQ | ITEMENABLED, 'H', nullptr},
        Item{"", 0, 0, nullptr},
        Item{"Quit", ITEMTEXT | COMMSEQ | ITEMENABLED, 'Q', &quitAction},
    };
    const MenuItem *item = strip_->FirstItem;
    for (const Item &e : expected) {
        SCOPED_TRACE(e.text);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(static_cast<const IntuiText *>(item->ItemFill)->IText, e.text);
        // Masked to three bits, so other flags on an item do not matter here.
        EXPECT_EQ(item->Flags & (ITEMTEXT | COMMSEQ | ITEMENABLED), e.flags);
        EXPECT_EQ(item->Command, e.command);
        EXPECT_EQ(item->UserData, e.userData);
        item = item->NextItem;
    }
    // The chain must end after the eight expected items, which catches a surplus item.
    EXPECT_EQ(item, nullptr);
}

TEST_F(Menus, ItemAddressFollowsTheNumbers)
{
    struct Case {
        const char *name;
        uint16_t number;
        const char *text; // null: no item
    };
    // Bars use up numbers: items 0 to 2 are followed by a bar at 3, so "About.." is 4, and the bar
    // at 6 makes "Quit" 7 and 8 the first number past the end. A sub number on an item without
    // subs is ignored, so (0, 1, 0) still finds "Save".
    const std::array cases = {
        Case{"first_item", FULLMENUNUM(0, 0, NOSUB), "Open.."},
        Case{"after_a_bar", FULLMENUNUM(0, 4, NOSUB), "About.."},
        Case{"last_item", FULLMENUNUM(0, 7, NOSUB), "Quit"},
        Case{"sub_number_of_an_item_without_subs", FULLMENUNUM(0, 1, 0), "Save"},
        Case{"sub_item", FULLMENUNUM(1, 0, 1), "Second"},
        Case{"item_with_subs", FULLMENUNUM(1, 0, NOSUB), "Views"},
        Case{"past_the_last_item", FULLMENUNUM(0, 8, NOSUB), nullptr},
        Case{"past_the_last_menu", FULLMENUNUM(2, 0, NOSUB), nullptr},
        Case{"no_item", FULLMENUNUM(0, NOITEM, NOSUB), nullptr},
        Case{"menu_null", MENUNULL, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuItem *item = ItemAddress(strip_, c.number);
        if (c.text == nullptr) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(static_cast<const IntuiText *>(item->ItemFill)->IText, c.text);
        }
    }
    EXPECT_EQ(ItemAddress(nullptr, 0), nullptr);
}

TEST_F(Menus, PickingSendsTheItemsNumberAndDisabledItemsSendNothing)
{
    Window *w = withMenu();
    ASSERT_NE(w, nullptr);
    const QList<QAction *> project = items(w, 0);
    // Stops the test before the fixed indexes below, up to 7, could run off the list.
    ASSERT_EQ(project.size(), 8);
    EXPECT_TRUE(project[3]->isSeparator());
    EXPECT_TRUE(project[6]->isSeparator());
    EXPECT_FALSE(project[0]->isEnabled());

    // QAction::trigger does nothing on a disabled action, so the first event expected below is
    // Quit's.
    project[0]->trigger(); // Open.. is greyed
    project[7]->trigger(); // Quit
    project[4]->trigger(); // About..
    // Menu 1, item 0 is "Views", and entry 1 of its sub-menu is "Second", hence (1, 0, 1).
    items(w, 1)[0]->menu()->actions()[1]->trigger();
    const std::vector<Event> got = drain(w);
    // Events must come in the order of the triggers. The assert also guards the indexing of got
    // below.
    ASSERT_EQ(got, (std::vector<Event>{{IDCMP_MENUPICK, FULLMENUNUM(0, 7, NOSUB)},
                                       {IDCMP_MENUPICK, FULLMENUNUM(0, 4, NOSUB)},
                                       {IDCMP_MENUPICK, FULLMENUNUM(1, 0, 1)}}));
    EXPECT_EQ(ItemAddress(strip_, got[0].code)->UserData, &quitAction);
    EXPECT_EQ(ItemAddress(strip_, got[2].code)->UserData, &subAction);
}

TEST_F(Menus, CtrlLetterIsTheShortcut)
{
    Window *w = withMenu();
    ASSERT_NE(w, nullptr);
    // Qt delivers shortcuts only to an active window, which some platforms do not grant, so the
    // test skips instead of failing.
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    QTest::keyClick(keyTarget(w), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(keyTarget(w), Qt::Key_O, Qt::ControlModifier); // disabled
    std::vector<Event> picks;
    // The key presses may also leave key events in the queue, so only the picks are compared.
    for (const Event &e : drain(w))
        if (e.idcmpClass == IDCMP_MENUPICK)
            picks.push_back(e);
    EXPECT_EQ(picks, (std::vector<Event>{{IDCMP_MENUPICK, FULLMENUNUM(0, 1, NOSUB)}}));
    EXPECT_EQ(items(w, 0)[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST_F(Menus, TheMenuBarFillsTheStripAboveTheInnerArea)
{
    Window *w = withMenu();
    ASSERT_NE(w, nullptr);
    const QRect bar = twqt::RecordOf(w)->menuBar->geometry();
    EXPECT_EQ(bar.top(), 0);
    EXPECT_EQ(bar.height(), w->BorderTop);
    // The strip's height comes from the screen: with a WBorTop of 2 and a font 8 high it would be
    // 11.
    EXPECT_EQ(w->BorderTop, w->WScreen->WBorTop + w->WScreen->Font->ta_YSize + 1);
    EXPECT_GE(bar.height(), twqt::RecordOf(w)->menuBar->sizeHint().height()) << "the strip holds the bar";
    ClearMenuStrip(w);
    EXPECT_EQ(twqt::RecordOf(w)->menuBar, nullptr);
}

TEST_F(Menus, TablesOutOfOrderAreRefused)
{
    // An item needs a title before it and a sub-item needs an item before it. Either gap, like a
    // null table, must give a null strip.
    const NewMenu itemFirst[] = {{NM_ITEM, "Lost", nullptr, 0, 0, nullptr},
                                 {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    const NewMenu subFirst[] = {{NM_TITLE, "M", nullptr, 0, 0, nullptr},
                                {NM_SUB, "Lost", nullptr, 0, 0, nullptr},
                                {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    EXPECT_EQ(CreateMenusA(itemFirst, nullptr), nullptr);
    EXPECT_EQ(CreateMenusA(subFirst, nullptr), nullptr);
    EXPECT_EQ(CreateMenusA(nullptr, nullptr), nullptr);
}

} // namespace
