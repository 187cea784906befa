// The main window as built from its tables, and how its loop hands events
// and keys to the actions.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "config/config.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/main_window_run.h"
#include "ui/gadget_layout.h"
#include "ui/genre_chooser.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

using uitest::EasyRequests;
using uitest::FinishHelpViewers;
using uitest::WithMainWindow;

// Gives the path that WithMainWindow takes as its first argument; the tests below share this one
// three-track disc description, so the ID expected after a read-in is uitest::kThreeTrackID.
std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

// Ends the loop the way the user does: Quit, answered "Quit Program!".
void PostQuit()
{
    // The answer has to be waiting before the key is handled, because the requester opens in the
    // middle of HandleDDBIDCMP, when the test can no longer step in. 0 stands for the quit button,
    // 1 for continuing.
    SeamAnswerEasy(0);
    // Events are handled in the order they were posted, so this must be posted last: whatever a
    // test posted before it has run by the time the loop returns.
    SeamPostEvent(DDBWnd, IDCMP_VANILLAKEY, 'Q', 0, nullptr);
}

TEST(MainWindowLayout, OpensCentredWithGadgetsOffsetByTheBorders)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_NE(DDBWnd, nullptr);
        EXPECT_EQ(DDBWnd->LeftEdge, 74);
        EXPECT_EQ(DDBWnd->TopEdge, 154);
        EXPECT_EQ(DDBWnd->Width, 883);
        EXPECT_EQ(DDBWnd->Height, 484);
        EXPECT_EQ(DDBWnd->IDCMPFlags, 0x0060077Cu);

        const SeamGadgetState readIn = SeamGadget(DDBGadgets[GAD_READ_IN]);
        EXPECT_EQ(readIn.left, 644);
        EXPECT_EQ(readIn.top, 47);
        EXPECT_EQ(readIn.width, 129);
        EXPECT_EQ(readIn.height, 20);
        EXPECT_EQ(readIn.label, CMsg(MSG_LABEL_READ_IN));

        const SeamGadgetState titles = SeamGadget(DDBGadgets[GAD_TRACK_TITLES]);
        EXPECT_EQ(titles.left, 332);
        EXPECT_EQ(titles.top, 125);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_YEAR]).number, 1900);
        EXPECT_EQ(uitest::ShownRow(DDBGadgets[GAD_TRACK_TIMES], 0), CMsg(MSG_HEADER_TRACK_TIMES));
    });
}

TEST(MainWindowLayout, ALeftLabelTooWideForItsRoomMovesTheGadgetNotPastTheBorder)
{
    WithMainWindow(ThreeTracks(), [] {
        const char *labels[] = {"Totals:", "A label far too wide:"};
        NewGadget table[2] = {};
        // Both rows are copies of the GAD_TOTALS entry and differ only in their label, so any
        // difference in the resulting position comes from the label's width alone.
        for (int i = 0; i < 2; ++i) {
            table[i] = DDBNGad[GAD_TOTALS];
            table[i].ng_GadgetText = labels[i];
        }
        const uint32_t kinds[2] = {TEXT_KIND, TEXT_KIND};
        const TagItem tags[2] = {{TAG_DONE, 0}, {TAG_DONE, 0}};
        Gadget *list = nullptr;
        Gadget *created[2] = {};
        // CreateContext starts the gadget chain that the created gadgets join. They are not
        // attached to the main window, so the test releases the chain itself with FreeGadgets at
        // the end.
        ASSERT_TRUE(CreateGadgetTable(CreateContext(&list), table, kinds, tags, 2, created));

        // The layout's place where the label fits: left 65 plus the border 4.
        const SeamGadgetState fits = SeamGadget(created[0]);
        EXPECT_EQ(fits.left, 69);
        EXPECT_EQ(fits.width, 236);
        // A wider one: the label (6 from the gadget) still starts inside the
        // window, and the gadget keeps its right edge.
        const SeamGadgetState moved = SeamGadget(created[1]);
        // The label is measured in the same bold font the button label test uses. The width is
        // computed rather than written as a number, so the check does not depend on the exact
        // text.
        IntuiText text{};
        text.ITextFont = &Bitstream_Vera_Sans_Bold14;
        text.IText = labels[1];
        // Gadget left minus the gap of 6 minus the text width is where the label begins. It must
        // be at least 8: the border of 4 and another 4 of clearance.
        EXPECT_GE(moved.left - 6 - IntuiTextLength(&text), 4 + 4);
        // The right edge stays at 69 + 236 = 305, so whatever the left edge gains is taken from
        // the width. A gadget moved to left 100, for example, would be 205 wide.
        EXPECT_EQ(moved.left + moved.width, 69 + 236);
        FreeGadgets(list);
    });
}

// The window's frame, and the window manager's frame around it (taken to be
// as large as the window's borders again), lie on the screen; every gadget
// lies inside the window's inner area.
void ExpectInsideTheScreen(const Window *window, const Gadget *const *gadgets, int count,
                           const SeamScreenMetrics &screen)
{
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->LeftEdge, 0);
    EXPECT_GE(window->TopEdge, 0);
    EXPECT_LE(window->LeftEdge + window->Width + window->BorderLeft + window->BorderRight, screen.width);
    EXPECT_LE(window->TopEdge + window->Height + window->BorderTop + window->BorderBottom, screen.height);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("gadget " + std::to_string(i));
        const SeamGadgetState g = SeamGadget(const_cast<Gadget *>(gadgets[i]));
        // Gadget positions count from the window's outer corner, borders included, which is why
        // the lower limit is the border size and not 0, and the upper limit subtracts the opposite
        // border from the full window size.
        EXPECT_GE(g.left, window->BorderLeft);
        EXPECT_GE(g.top, window->BorderTop);
        EXPECT_LE(g.left + g.width, window->Width - window->BorderRight);
        EXPECT_LE(g.top + g.height, window->Height - window->BorderBottom);
    }
}

TEST(MainWindowLayout, AScreenTooSmallForTheWindowScalesItAndItsChooserDownToFit)
{
    struct Case {
        const char *name;
        int16_t width, height;
    };
    // 640 x 512 is 1280 x 1024 at a scale factor of 2.
    const Case cases[] = {
        {"800 x 600", 800, 600}, {"1280 x 1024 at scale 2", 640, 512}, {"400 x 300", 400, 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the usual fake metrics and replaces only the size, so the other properties
        // of the screen stay the same in each case.
        SeamScreenMetrics screen = uitest::FakeScreen();
        screen.width = c.width;
        screen.height = c.height;
        WithMainWindow(
            ThreeTracks(),
            [&] {
                ExpectInsideTheScreen(DDBWnd, DDBGadgets, DDB_CNT, screen);
                EXPECT_LT(DDBWnd->Width, 883) << "smaller than designed";
                // The layout keeps its proportions: the title list still ends where the totals begin.
                const SeamGadgetState titles = SeamGadget(DDBGadgets[GAD_TRACK_TITLES]);
                const SeamGadgetState entry = SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]);
                // Scaling positions and sizes by different amounts, or rounding them carelessly,
                // could push the list into the row beneath it; the strict comparison demands at
                // least one pixel between them.
                EXPECT_LT(titles.top + titles.height, entry.top);
                EXPECT_LT(titles.width, 524);
                // The chooser is opened while the scaled main window is still up, and 0 means it
                // opened. It is held to the same limits as the main window and closed again before
                // the next screen size is tried.
                ASSERT_EQ(SetupGUI(), 0);
                ExpectInsideTheScreen(DBCWnd, DBCGadgets, 2, screen);
                CloseDBCWindow();
            },
            screen);
    }
}

TEST(MainWindowLayout, AScreenLargeEnoughKeepsTheDesignSize)
{
    SeamScreenMetrics screen = uitest::FakeScreen();
    screen.width = 900;
    screen.height = 520;
    WithMainWindow(
        ThreeTracks(),
        [] {
            ASSERT_NE(DDBWnd, nullptr);
            // The width leaves 900 - 883 = 17 pixels; with 9 to the left, 8 remain for the two
            // side borders of the outer frame. Likewise 520 - 484 - 12 = 24 remain for the top and
            // bottom ones. The frame therefore just fits, and nothing needs to be scaled.
            EXPECT_EQ(DDBWnd->LeftEdge, 9) << "moved so that its frame stays on the screen";
            EXPECT_EQ(DDBWnd->TopEdge, 12);
            EXPECT_EQ(DDBWnd->Width, 883);
            EXPECT_EQ(DDBWnd->Height, 484);
            EXPECT_EQ(SeamGadget(DDBGadgets[GAD_READ_IN]).width, 129);
        },
        screen);
}

TEST(MainWindowLayout, EveryGadgetCarriesItsIndexAndActionsOnlyWhereTheTableSaysSo)
{
    WithMainWindow(ThreeTracks(), [] {
        for (int i = 0; i < DDB_CNT; ++i) {
            ASSERT_NE(DDBGadgets[i], nullptr) << "gadget " << i;
            // The ID equals the index into DDBGadgets, so a gadget can be traced back to its table
            // row.
            EXPECT_EQ(DDBGadgets[i]->GadgetID, i);
            const bool readOnlyText = i == GAD_TOTALS || i == GAD_ID;
            // Comparing two booleans checks both directions: the two read-only fields must have no
            // action, and each other gadget must have one. The event loop depends on this, since
            // it runs what it finds in UserData.
            EXPECT_EQ(DDBGadgets[i]->UserData == nullptr, readOnlyText) << "gadget " << i;
        }
    });
}

TEST(MainWindowLayout, CloseReleasesEverythingAndASecondCloseDoesNothing)
{
    WithMainWindow(ThreeTracks(), [] {
        // The globals must be reset to null along with the release, because they are all the
        // second call has to tell that there is nothing left to free.
        CloseDDBWindow();
        EXPECT_EQ(DDBWnd, nullptr);
        EXPECT_EQ(DDBGList, nullptr);
        EXPECT_EQ(DDBMenus, nullptr);
        CloseDDBWindow();
        EXPECT_EQ(DDBWnd, nullptr);
    });
}

// One key press and its two visible effects: which field becomes active and which requester
// appears. A key that does nothing has -1 and null.
struct VanillaKeyCase {
    const char *name;
    uint16_t key;
    int focusedGadget;        // -1: no field becomes active
    const char *requestTitle; // an easy requester with this title, or null for none
};

class MainWindowVanillaKeys : public ::testing::TestWithParam<VanillaKeyCase>
{
};

TEST_P(MainWindowVanillaKeys, RunTheirEntryInEitherCase)
{
    const VanillaKeyCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        // "false" is a command that exits with failure, so the help key ends in an error requester
        // instead of starting a real viewer.
        TTHelpViewer = const_cast<char *>("false");
        // 1 tells the loop to go on, and it is also the result for keys with no entry; 0 is kept
        // for a confirmed quit.
        EXPECT_EQ(DDBVanillaKey(c.key), 1);
        // Comes before the requests are read, so that a requester caused by a failed viewer is
        // counted.
        FinishHelpViewers();
        // Each gadget is checked, not just the expected one, so a second active field would be
        // noticed. With -1 no index matches, and all of them must be inactive.
        for (int i = 0; i < DDB_CNT; ++i)
            EXPECT_EQ(SeamGadget(DDBGadgets[i]).focused, i == c.focusedGadget) << "gadget " << i;
        const auto requests = EasyRequests();
        if (c.requestTitle == nullptr) {
            EXPECT_TRUE(requests.empty());
        } else {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].title, c.requestTitle);
        }
    });
}

// Letters are tried in both cases because the lookup ignores case. No case reads the disc in
// first, which is why saving ends in the request for a CD.
INSTANTIATE_TEST_SUITE_P(Keys, MainWindowVanillaKeys,
                         ::testing::Values(VanillaKeyCase{"a_artist", 'a', GAD_ARTIST, nullptr},
                                           VanillaKeyCase{"A_artist", 'A', GAD_ARTIST, nullptr},
                                           VanillaKeyCase{"d_disk_title", 'd', GAD_DISK_TITLE, nullptr},
                                           VanillaKeyCase{"Y_year", 'Y', GAD_YEAR, nullptr},
                                           VanillaKeyCase{"o_open_does_nothing", 'o', -1, nullptr},
                                           VanillaKeyCase{"x_unlisted", 'x', -1, nullptr},
                                           VanillaKeyCase{"digit_unlisted", '7', -1, nullptr},
                                           VanillaKeyCase{"H_help_fails", 'H', -1, MSG_INVALID_TOOLTYPE.text},
                                           VanillaKeyCase{"s_save_needs_a_disc", 's', -1, MSG_NEED_CD.text}),
                         uitest::CaseName());

TEST(MainWindowKeys, AboutShowsTheProgramVersionAndAuthor)
{
    WithMainWindow(ThreeTracks(), [] {
        // The title and the text are built from programName, so it is set to a known value first;
        // snprintf keeps the copy within the buffer.
        snprintf(programName, sizeof programName, "%s", "trackwright");
        EXPECT_EQ(DDBVanillaKey('i'), 1);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "About the trackwright V1.1 Program:");
        EXPECT_NE(requests[0].body.find(authorName), std::string::npos);
        EXPECT_NE(requests[0].body.find(authorEMail), std::string::npos);
        // rfind with position 0 can only match at the very start, so this is a prefix test: the
        // body has to begin with the program's name.
        EXPECT_EQ(requests[0].body.rfind("trackwright is designed", 0), 0u);
    });
}

TEST(MainWindowKeys, QuitKeyAsksAndEndsOnlyWhenConfirmed)
{
    WithMainWindow(ThreeTracks(), [] {
        // Each answer is set just before the key whose requester uses it. The same key thus yields
        // 1 when the user continues and 0 when quitting is confirmed.
        SeamAnswerEasy(1); // CONTINUE!
        EXPECT_EQ(DDBVanillaKey('q'), 1);
        SeamAnswerEasy(0); // Quit Program!
        EXPECT_EQ(DDBVanillaKey('Q'), 0);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].title, CMsg(MSG_QUIT_TITLE));
        EXPECT_EQ(requests[0].body, CMsg(MSG_QUIT_QUESTION));
        EXPECT_EQ(requests[0].buttons, CMsg(MSG_BUTTONS_CONTINUE_QUIT));
    });
}

// One raw key event with the row before and after it. Reaching a limit and ignoring a key both
// leave currentItem alone, and movesSelection tells them apart.
struct RawKeyCase {
    const char *name;
    int32_t startItem;
    uint16_t code;
    int32_t expectedItem;
    bool movesSelection; // TrackTitlesLVClicked ran: the title list selects the row
};

class MainWindowRawKeys : public ::testing::TestWithParam<RawKeyCase>
{
};

TEST_P(MainWindowRawKeys, MoveTheCurrentRowWithinOneAndNinetyNine)
{
    const RawKeyCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        // Sets the row directly without telling the list, so the list's own selection can differ
        // from startItem. Ignored keys are therefore compared with selectedBefore.
        currentItem = c.startItem;
        const int32_t selectedBefore = SeamGadget(DDBGadgets[GAD_TRACK_TITLES]).selected;
        IntuiMessage event = {};
        event.Class = IDCMP_RAWKEY;
        event.Code = c.code;
        EXPECT_EQ(DDBRawKey(&event), 1);
        FinishHelpViewers();
        EXPECT_EQ(currentItem, c.expectedItem);
        const SeamGadgetState titles = SeamGadget(DDBGadgets[GAD_TRACK_TITLES]);
        // At a limit the row is still selected anew: down at 99 leaves currentItem at 99, yet the
        // list must show row 99 selected and the title entry must be active.
        EXPECT_EQ(titles.selected, c.movesSelection ? c.expectedItem : selectedBefore);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]).focused, c.movesSelection);
    });
}

// Releases carry IECODE_UP_PREFIX on top of the key code and must be ignored, or one press would
// move two rows. Starting at 5 leaves room in both directions, so a wrong move would show.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowRawKeys,
    ::testing::Values(RawKeyCase{"down", 5, RAWKEY_CURSORDOWN, 6, true},
                      RawKeyCase{"up", 5, RAWKEY_CURSORUP, 4, true},
                      RawKeyCase{"down_clamped_at_99", 99, RAWKEY_CURSORDOWN, 99, true},
                      RawKeyCase{"up_clamped_at_1", 1, RAWKEY_CURSORUP, 1, true},
                      RawKeyCase{"down_release", 5, RAWKEY_CURSORDOWN | IECODE_UP_PREFIX, 5, false},
                      RawKeyCase{"up_release", 5, RAWKEY_CURSORUP | IECODE_UP_PREFIX, 5, false},
                      RawKeyCase{"cursor_right", 5, RAWKEY_CURSORRIGHT, 5, false},
                      RawKeyCase{"help_release", 5, RAWKEY_HELP | IECODE_UP_PREFIX, 5, false}),
    uitest::CaseName());

TEST(MainWindowRawKeys, HelpKeyRunsHelp)
{
    WithMainWindow(ThreeTracks(), [] {
        TTHelpViewer = const_cast<char *>("false");
        IntuiMessage event = {};
        event.Class = IDCMP_RAWKEY;
        event.Code = RAWKEY_HELP;
        EXPECT_EQ(DDBRawKey(&event), 1);
        FinishHelpViewers();
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, CMsg(MSG_INVALID_TOOLTYPE));
    });
}

TEST(MainWindowLoop, GadgetEventsRunTheActionInTheGadgetsUserData)
{
    WithMainWindow(ThreeTracks(), [] {
        // Read in via the button, then a click on title row 3; the read-only
        // totals field has no action and is ignored.
        SeamPostEvent(DDBWnd, IDCMP_GADGETUP, 0, 0, DDBGadgets[GAD_READ_IN]);
        SeamPostEvent(DDBWnd, IDCMP_GADGETUP, 0, 0, DDBGadgets[GAD_TOTALS]);
        // For a list the event code is the clicked row, so code 3 must end up as currentItem 3.
        SeamPostEvent(DDBWnd, IDCMP_GADGETUP, 3, 0, DDBGadgets[GAD_TRACK_TITLES]);
        // These events carry no gadget, so the loop must deal with them without looking for
        // UserData.
        SeamPostEvent(DDBWnd, IDCMP_MOUSEMOVE, 0, 0, nullptr);
        SeamPostEvent(DDBWnd, IDCMP_INTUITICKS, 0, 0, nullptr);
        SeamPostEvent(DDBWnd, IDCMP_REFRESHWINDOW, 0, 0, nullptr);
        PostQuit();
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        // The ID field is filled by the read-in, which shows that the first event reached its
        // action.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ID]).text, uitest::kThreeTrackID);
        EXPECT_EQ(currentItem, 3);
        EXPECT_NE(DDBWnd, nullptr) << "Quit leaves closing to shutdown";
    });
}

struct MenuCase {
    const char *name;
    uint16_t code;
    const char *requestTitle; // null: nothing runs
};

class MainWindowMenu : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(MainWindowMenu, PicksRunTheItemNamedByTheMenuNumber)
{
    const MenuCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        snprintf(programName, sizeof programName, "%s", "tw");
        // Posted ahead of the quit key, so a requester raised by the menu item is entry 0 and the
        // quit question follows it.
        SeamPostEvent(DDBWnd, IDCMP_MENUPICK, c.code, 0, nullptr);
        PostQuit();
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        const auto requests = EasyRequests();
        // The last request is always the terminating Quit question.
        ASSERT_EQ(requests.size(), c.requestTitle ? 2u : 1u);
        if (c.requestTitle != nullptr) {
            EXPECT_EQ(requests[0].title, c.requestTitle);
        }
    });
}

// The numbers are menu, item and sub-item, counted from 0. The separator takes up a number of its
// own, so About is item 4. MENUNULL is sent when the menu is left without a choice, and item 20
// lies past the end of the menu; neither may run anything.
INSTANTIATE_TEST_SUITE_P(Menu, MainWindowMenu,
                         ::testing::Values(MenuCase{"none_picked", MENUNULL, nullptr},
                                           MenuCase{"open_does_nothing", FULLMENUNUM(0, 0, NOSUB), nullptr},
                                           MenuCase{"save", FULLMENUNUM(0, 1, NOSUB), MSG_NEED_CD.text},
                                           MenuCase{"separator_bar", FULLMENUNUM(0, 3, NOSUB), nullptr},
                                           MenuCase{"about", FULLMENUNUM(0, 4, NOSUB),
                                                    "About the tw V1.1 Program:"},
                                           MenuCase{"no_such_item", FULLMENUNUM(0, 20, NOSUB), nullptr}),
                         uitest::CaseName());

TEST(MainWindowLoop, QuitFromTheMenuEndsTheLoopWhenConfirmed)
{
    WithMainWindow(ThreeTracks(), [] {
        // Both answers are queued before the loop starts and are used in order: 1 for the first
        // pick, 0 for the second. Two recorded requests prove that the loop survived the first.
        SeamAnswerEasy(1); // CONTINUE! first: the loop goes on
        SeamPostEvent(DDBWnd, IDCMP_MENUPICK, FULLMENUNUM(0, 7, NOSUB), 0, nullptr);
        SeamAnswerEasy(0);
        SeamPostEvent(DDBWnd, IDCMP_MENUPICK, FULLMENUNUM(0, 7, NOSUB), 0, nullptr);
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        EXPECT_EQ(EasyRequests().size(), 2u);
    });
}

TEST(MainWindowLoop, CloseGadgetEndsAtOnceWithoutAsking)
{
    WithMainWindow(ThreeTracks(), [] {
        // No quit key is posted here: the close event alone has to end the loop. Unlike Quit, it
        // also closes the window before returning.
        SeamPostEvent(DDBWnd, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        EXPECT_EQ(DDBWnd, nullptr);
        EXPECT_EQ(DDBGList, nullptr);
        EXPECT_TRUE(EasyRequests().empty());
    });
}

TEST(MainWindowLoop, EjectAndLoadButtonsMoveTheTrayBothWays)
{
    WithMainWindow(ThreeTracks(), [] {
        SeamPostEvent(DDBWnd, IDCMP_GADGETUP, 0, 0, DDBGadgets[GAD_EJECT]);
        // Each step needs its own quit, since the loop returns only when told to, and the tray can
        // be looked at only after that. Quitting leaves the window open, so the same window serves
        // all three rounds.
        PostQuit();
        HandleDDBIDCMP();
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
        SeamPostEvent(DDBWnd, IDCMP_VANILLAKEY, 'l', 0, nullptr);
        PostQuit();
        HandleDDBIDCMP();
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
        SeamPostEvent(DDBWnd, IDCMP_VANILLAKEY, 'E', 0, nullptr);
        PostQuit();
        HandleDDBIDCMP();
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
    });
}

} // namespace

namespace
{

// Every shipped language: a button's label keeps a margin to its edges, so
// that no translation fills its button edge to edge.
constexpr int32_t kButtonMargin = 4;

class ButtonLabels : public ::testing::TestWithParam<const char *>
{
  protected:
    // The language must be chosen before the test body opens the window, because the labels are
    // put into the gadgets at that point.
    void SetUp() override { setenv("LANGUAGE", GetParam(), 1); }
    // Goes back to English so that later tests in the same process, some of which compare English
    // titles, do not inherit the last language.
    void TearDown() override { setenv("LANGUAGE", "en", 1); }
};

TEST_P(ButtonLabels, LeaveRoomBesideTheirText)
{
    WithMainWindow(ThreeTracks(), [] {
        for (int gadget : {GAD_READ_IN, GAD_LOAD, GAD_EJECT}) {
            const SeamGadgetState button = SeamGadget(DDBGadgets[gadget]);
            std::string shown;
            // The underscore only marks the shortcut letter and is not drawn as a character.
            // Measuring it would make the label seem too wide: "_Load" is shown as "Load".
            for (char c : button.label)
                if (c != '_')
                    shown += c;
            IntuiText text{};
            text.ITextFont = &Bitstream_Vera_Sans_Bold14;
            text.IText = shown.c_str();
            const int32_t width = IntuiTextLength(&text);
            // The margin counts on both sides: a button 129 wide has room for 129 - 2 * 4 = 121
            // pixels of text.
            EXPECT_LE(width + 2 * kButtonMargin, button.width) << shown;
        }
    });
}

// A language is checked only if it is listed here, so a new translation needs its code added.
INSTANTIATE_TEST_SUITE_P(Languages, ButtonLabels, ::testing::Values("en", "de"));

} // namespace
