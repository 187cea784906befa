// Editing in the main window loses nothing: title rows keep their text when
// passed with Return or a click, a field left by a click or Tab keeps what
// was typed, the close button asks while typing is unsaved, and the entry
// offered after a read never replaces typing unasked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog.h"
#include "common/listview_buffers.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

using uitest::EasyRequests;
using uitest::WithMainWindow;

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

// Reads the list's own row buffer, number included, so a stored title comes back as "1: Opening".
// Rows count from 1.
std::string Row(int row)
{
    return ListViewRow(TrackTitlesLVM, row);
}
std::string Field(int gadget)
{
    return SeamGadget(DDBGadgets[gadget]).text;
}
// Changes only the shown text. A test that needs the field's handler calls it next, with the
// FIELDEND code for the way the field was left.
void SetField(int gadget, const char *text)
{
    GT_SetGadgetAttrs(DDBGadgets[gadget], DDBWnd, nullptr, GTST_String, text, TAG_DONE);
}
// Writes the row buffers directly, past the title field, so the number in front has to be part of
// each text. Row r takes titles[r - 1].
void FillRows()
{
    const char *const titles[] = {"1: Opening", "2: Quiet Storm (Live)", "3: Closing"};
    for (int r = 1; r <= 3; ++r)
        std::snprintf(ListViewRow(TrackTitlesLVM, r), 256, "%s", titles[r - 1]);
}

// Return stores the field into the current row and moves one row down, so two of them lead from
// row 1 to row 3. The field shows the row with its number, which the store must recognise: adding
// it blindly would turn "3: Closingx" into "3: 3: Closingx".
TEST(TitleRows, ReturnKeepsEachRowAndAnEditedRowShowsItsNumberOnce)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        FillRows();
        // Right after a read the first cursor key enters row 1, the row the list shows.
        MoveTitleRow(+1);
        EXPECT_EQ(currentItem, 1);
        EXPECT_EQ(Field(GAD_TITLE_ENTRY), "1: Opening");
        TitleEntryStrClicked(FIELDEND_RETURN);
        EXPECT_EQ(Field(GAD_TITLE_ENTRY), "2: Quiet Storm (Live)") << "the field takes the next row as it is";
        TitleEntryStrClicked(FIELDEND_RETURN);
        EXPECT_EQ(Row(1), "1: Opening");
        EXPECT_EQ(Row(2), "2: Quiet Storm (Live)");
        // End and a letter: the row's text is edited, its number stays single.
        EXPECT_EQ(currentItem, 3);
        SetField(GAD_TITLE_ENTRY, "3: Closingx");
        TitleEntryStrClicked(FIELDEND_RETURN);
        EXPECT_EQ(Row(3), "3: Closingx");
        // A row reached by a click: Return keeps it too.
        TrackTitlesLVClicked(2);
        TitleEntryStrClicked(FIELDEND_RETURN);
        EXPECT_EQ(Row(2), "2: Quiet Storm (Live)");
        EXPECT_EQ(Row(1), "1: Opening");
    });
}

// Text typed without a number gets the row's own, and currentItem stays at 1, where Return would
// have moved on. The second half sends the same FIELDEND_LEFT without FIELDEND_TYPED: that bit
// decides about storing, so even an emptied field leaves the row alone.
TEST(TitleRows, LeavingTheFieldStoresTypingWithoutMovingOn)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        TrackTitlesLVClicked(1);
        SetField(GAD_TITLE_ENTRY, "Typed before a click");
        TitleEntryStrClicked(FIELDEND_LEFT | FIELDEND_TYPED);
        EXPECT_EQ(Row(1), "1: Typed before a click");
        EXPECT_EQ(currentItem, 1);
        // Left untouched: nothing is stored, whatever the field shows.
        SetField(GAD_TITLE_ENTRY, "");
        TitleEntryStrClicked(FIELDEND_LEFT);
        EXPECT_EQ(Row(1), "1: Typed before a click");
    });
}

TEST(TitleRows, TheFieldTakesNoMoreThanTheRowKeepsAndSaysSo)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        TrackTitlesLVClicked(1); // an empty row: the title alone, after "1: "
        // A row keeps 255 bytes and "1: " takes 3 of them, which leaves 252 for the title.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]).limit, 252);
        // The title field's widget, found where the gadget sits.
        const SeamGadgetState gadget = SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]);
        // The widget is matched by type and position. Should the layout stop placing it at the
        // gadget's left and top, field stays null and the assertion ends the test before an event
        // is sent to it.
        QWidget *field = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (qobject_cast<QLineEdit *>(widget) != nullptr && widget->x() == gadget.left &&
                widget->y() == gadget.top)
                field = widget;
        ASSERT_NE(field, nullptr);
        // Real key events go through the widget, as typing does, whereas SetField would go past
        // it. Of the 300 presses the last 48 must be refused.
        for (int i = 0; i < 300; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(field, &press);
        }
        // The state is fetched again, because gadget was taken before the typing.
        const SeamGadgetState shown = SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]);
        EXPECT_EQ(shown.text, std::string(252, 'x'));
        EXPECT_NE(shown.note.find("252"), std::string::npos) << shown.note;
        TitleEntryStrClicked(FIELDEND_RETURN);
        EXPECT_EQ(Row(1), "1: " + std::string(252, 'x'));
    });
}

// before is the field's confirmation flag going in, code the way the field is left, and expected
// the flag afterwards.
struct LeaveCase {
    const char *name;
    DDBGadgetIndex field;
    const char *text;
    uint16_t before, code, expected;
    int expectedFocus; // -1: no field is activated by the program
};

class LeftFields : public ::testing::TestWithParam<LeaveCase>
{
};

// The flag and the handler are both chosen by comparing with GAD_ARTIST, and any other field is
// treated as the disk title. A case for the year would therefore need its own branch here.
TEST_P(LeftFields, CountAsConfirmedWhenTheyHoldTypedText)
{
    const LeaveCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        SetField(c.field, c.text);
        uint16_t *flag = c.field == GAD_ARTIST ? &gotArtistString : &gotDiskTitleString;
        *flag = c.before;
        (c.field == GAD_ARTIST ? ArtistStrClicked : DiskTitleStrClicked)(c.code);
        EXPECT_EQ(*flag, c.expected);
        // With -1 no index matches, so the loop then demands that none of the three fields has the
        // focus.
        for (int g : {GAD_ARTIST, GAD_DISK_TITLE, GAD_YEAR})
            EXPECT_EQ(SeamGadget(DDBGadgets[g]).focused, g == c.expectedFocus) << g;
        // A draft looks different from a confirmed text.
        EXPECT_EQ(SeamGadget(DDBGadgets[c.field]).draft, c.expected == 0 && c.text[0] != '\0');
    });
}

// The first two cases differ in FIELDEND_TYPED: with it the text becomes confirmed, without it a
// draft stays a draft. Leaving untouched also keeps an earlier confirmation, while emptying the
// field takes it back. Return confirms without that bit and is the one end here after which the
// program activates the next field.
INSTANTIATE_TEST_SUITE_P(
    Ends, LeftFields,
    ::testing::Values(
        LeaveCase{"click_after_typing", GAD_ARTIST, "Miles", 0, FIELDEND_LEFT | FIELDEND_TYPED, 1, -1},
        LeaveCase{"click_on_a_draft", GAD_ARTIST, "From the disc", 0, FIELDEND_LEFT, 0, -1},
        LeaveCase{"click_keeps_a_confirmation", GAD_ARTIST, "Miles", 1, FIELDEND_LEFT, 1, -1},
        LeaveCase{"emptied_after_confirming", GAD_ARTIST, "", 1, FIELDEND_LEFT | FIELDEND_TYPED, 0, -1},
        LeaveCase{"tab_after_typing", GAD_DISK_TITLE, "Blue", 0, FIELDEND_TAB | FIELDEND_TYPED, 1, -1},
        LeaveCase{"return_moves_on", GAD_ARTIST, "Miles", 0, FIELDEND_RETURN, 1, GAD_DISK_TITLE}),
    uitest::CaseName());

// The order matters: 1988 first raises the flag, so the 0 after 1900 shows that an unlikely year
// withdraws an earlier confirmation.
TEST(YearField, LeftAfterTypingAYearCountsItAndAnUnlikelyYearDoesNot)
{
    WithMainWindow(ThreeTracks(), [] {
        GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, 1988, TAG_DONE);
        YearIntClicked(FIELDEND_LEFT | FIELDEND_TYPED);
        EXPECT_EQ(gotDiskYear, 1);
        GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, 1900, TAG_DONE);
        YearIntClicked(FIELDEND_LEFT | FIELDEND_TYPED);
        EXPECT_EQ(gotDiskYear, 0);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_YEAR]).limit, 4);
    });
}

TEST(CloseButton, AsksWhileTypingIsUnsavedAndEndsAtOnceOtherwise)
{
    WithMainWindow(ThreeTracks(), [] {
        SetField(GAD_ARTIST, "Typed, not saved");
        SeamAnswerEasy(1); // CONTINUE!: the program goes on
        SeamPostEvent(DDBWnd, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
        SeamAnswerEasy(0); // Quit Program!
        SeamPostEvent(DDBWnd, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
        // Both close events and both answers are lined up beforehand. The first answer keeps the
        // window, so the second event can ask again; the second answer ends the program, which
        // shows as the result 0 and a null DDBWnd.
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        const auto asked = EasyRequests();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].title, CMsg(MSG_QUIT_TITLE));
        EXPECT_TRUE(asked[0].safeEscape) << "Escape and the close button keep the program";
        EXPECT_EQ(DDBWnd, nullptr);
    });
}

class Offer : public ::testing::Test
{
  protected:
    // The loaded entry is module state that outlives a window, so one left by an earlier test has
    // to go first.
    void SetUp() override
    {
        root = std::filesystem::path(dir.path());
        rootText = root.string();
        ForgetLoadedEntry();
    }
    // Runs before the members are destroyed, so the reset happens while rootText, whose characters
    // the tests hand to TTDBasePathName, still exists.
    void TearDown() override
    {
        ForgetLoadedEntry();
        ResetConfiguration();
    }
    // The entries differ in nothing but folder and artist, so the artist field alone tells which
    // one was loaded.
    std::string Write(const std::string &relative, const std::string &artist)
    {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << "# xmcd\n# Revision: 3\nDISCID=13029403\nDTITLE=" << artist
                            << " / Album\nDYEAR=1999\nTTITLE0=A\nTTITLE1=B\nTTITLE2=C\n";
        return path.string();
    }
    testsupport::ScratchDir dir{"tw-offer"};
    std::filesystem::path root;
    std::string rootText;
};

TEST_F(Offer, UnsavedTypingIsKeptByTheDefaultAndReplacedOnlyWhenAsked)
{
    const std::string path = Write("rock/13029403", "Stored Band");
    WithMainWindow(ThreeTracks(), [&] {
        // Set once the window is open, because start-up reads its own settings and would replace
        // an earlier value.
        TTDBasePathName = rootText.data();
        SetField(GAD_ARTIST, "My typing");
        SeamAnswerEasy(1); // the leftmost, Return: keep
        ReadInBtClicked(0);
        auto asked = EasyRequests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].buttons, "Keep my typing|Load it!");
        EXPECT_TRUE(asked[0].safeEscape);
        EXPECT_NE(asked[0].body.find("replaces"), std::string::npos) << asked[0].body;
        EXPECT_EQ(Field(GAD_ARTIST), "My typing");

        // Answer 1 is the leftmost button and 0 the rightmost. With typing at stake "Keep my
        // typing" stands on the left, so 0 loads here, the reverse of the offer made over empty
        // fields.
        SeamAnswerEasy(0); // Load it!
        ReadInBtClicked(0);
        EXPECT_EQ(Field(GAD_ARTIST), "Stored Band");
        EXPECT_TRUE(IsLoadedEntryPath(path.c_str()));
    });
}

TEST_F(Offer, FieldsWithTextButNothingUnsavedAreNotCalledEmpty)
{
    Write("rock/13029403", "Stored Band");
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data();
        // Both answers keep the fields although they differ: 0 is "Keep fields empty" in the first
        // offer, 1 is "Keep my typing" in the second.
        SeamAnswerEasy(0); // keep
        ReadInBtClicked(0);
        SetField(GAD_ARTIST, "My typing");
        SeamAnswerEasy(1); // keep my typing
        ReadInBtClicked(0);
        // Typing kept is still unsaved, so the offer stays the careful one.
        auto asked = EasyRequests();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].buttons, "Load it!|Keep fields empty");
        EXPECT_EQ(asked[1].buttons, "Keep my typing|Load it!");
    });
}

// Answers the list of entries: Down moves to the second, Return loads it.
std::string listTitle;
// Must be called before the read, which does not return while the list is open; the timer then
// fires from inside the list's event loop.
void PickSecondEntry()
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        Window *active = IntuitionActiveWindow();
        // The list is not open yet, so the next tick looks again.
        if (active == nullptr || active == DDBWnd)
            return;
        // Copied into a string that outlives the window, since the test compares it after the list
        // has closed.
        listTitle = active->Title != nullptr ? active->Title : "";
        SeamPostEvent(active, IDCMP_RAWKEY, RAWKEY_CURSORDOWN, 0, nullptr);
        SeamPostEvent(active, IDCMP_RAWKEY, 0x44, 0, nullptr); // Return
        // Stopped so that no second pair of keys is posted. Deletion waits for the event loop
        // because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// The list is expected to show misc before rock, so one Down reaches "Rock Band"; loading the
// first row would show "Misc Band".
TEST_F(Offer, EntriesInTwoFoldersAreBothListedToPickFrom)
{
    Write("misc/13029403", "Misc Band");
    const std::string rock = Write("rock/13029403", "Rock Band");
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data();
        PickSecondEntry();
        ReadInBtClicked(0);
        EXPECT_EQ(listTitle, CMsg(MSG_ENTRIES_LIST_TITLE));
        EXPECT_TRUE(EasyRequests().empty()) << "picked from the list: no second question";
        EXPECT_EQ(Field(GAD_ARTIST), "Rock Band");
        EXPECT_TRUE(IsLoadedEntryPath(rock.c_str()));
    });
}

} // namespace
