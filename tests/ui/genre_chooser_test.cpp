// The genre chooser: its keys, DONE!, closing, the mark it opens with and
// the names it stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "dbfile/disc_entry.h"
#include "dbfile/genres.h"
#include "platform/exec.h"
#include "platform/test_seams.h"
#include "support/main_window_run.h"
#include "ui/genre_chooser.h"
#include "ui/main_window.h"

// Qt last: its keyword macros would clash with the platform headers.
#include <QTimer>

namespace
{

using uitest::WithMainWindow;

// Writes the TOC file anew and returns its path, which WithMainWindow takes as the disc the run
// works with.
std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

void SetCategory(const char *name)
{
    // snprintf cuts a name too long for the buffer and still ends it with a zero. The sizeof gives
    // the buffer's size only while DiskCategory is an array, not a pointer.
    snprintf(DiskCategory, sizeof DiskCategory, "%s", name);
}

int MarkedEntry()
{
    // Reads the mark from the radio column, DBCGadgets[0], not from DiskCategory, so a test can
    // tell whether the two agree. Entries count from 0.
    return SeamGadget(DBCGadgets[0]).active;
}

// One key press and the state after it. A result of 1 keeps the chooser going and 2 finishes it; a
// key that selects nothing must leave "Rock" and mark 9 as they were.
struct KeyCase {
    const char *name;
    uint16_t key;
    uint16_t expectedResult;
    const char *expectedCategory;
    int expectedMark;
};

class ChooserKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(ChooserKeys, SelectTheirGenreOrFinish)
{
    const KeyCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        // A failed ASSERT returns from this lambda only, not from the test body, so the lines
        // below it in the lambda are skipped.
        ASSERT_EQ(SetupGUI(), 0);
        // The key handler is called directly, without the event loop, so its own return value can
        // be checked.
        EXPECT_EQ(DBCVanillaKey(c.key), c.expectedResult);
        EXPECT_STREQ(DiskCategory, c.expectedCategory);
        EXPECT_EQ(MarkedEntry(), c.expectedMark);
        CloseDBCWindow();
    });
}

// The window opens on "Rock" (entry 9).
INSTANTIATE_TEST_SUITE_P(
    Keys, ChooserKeys,
    ::testing::Values(KeyCase{"b_blues", 'b', 1, "Blues", 0}, KeyCase{"C_classical", 'C', 1, "Classical", 1},
                      KeyCase{"o_country", 'o', 1, "Country", 2}, KeyCase{"a_data", 'a', 1, "Data", 3},
                      KeyCase{"J_jazz", 'J', 1, "Jazz", 5}, KeyCase{"g_reggae", 'g', 1, "Reggae", 8},
                      KeyCase{"S_soundtrack", 'S', 1, "SoundTrack", 10}, KeyCase{"d_done", 'd', 2, "Rock", 9},
                      KeyCase{"D_done", 'D', 2, "Rock", 9}, KeyCase{"digit_ignored", '5', 1, "Rock", 9},
                      KeyCase{"e_unlisted", 'e', 1, "Rock", 9}),
    uitest::CaseName());

TEST(Chooser, OpensWithTheCurrentGenreMarked)
{
    struct Case {
        const char *category;
        int mark;
    };
    // "Polka" is no entry of the list: the mark then falls on entry 5, Jazz, while the category
    // itself stays "Polka".
    const Case cases[] = {{"Rock", 9}, {"Blues", 0}, {"SoundTrack", 10}, {"Jazz", 5}, {"Polka", 5}, {"", 5}};
    WithMainWindow(ThreeTracks(), [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.category);
            SetCategory(c.category);
            ASSERT_EQ(SetupGUI(), 0);
            EXPECT_EQ(MarkedEntry(), c.mark);
            // The click is queued before the loop starts, so HandleDBCIDCMP finds it waiting and
            // returns 2 without a user.
            SeamPostEvent(DBCWnd, IDCMP_GADGETUP, 0, 0, DBCGadgets[1]);
            EXPECT_EQ(HandleDBCIDCMP(), 2);
            EXPECT_STREQ(DiskCategory, c.category) << "DONE! keeps what was shown";
            // DONE! leaves the window open for the caller to close. Without this call the next
            // round would set up a second chooser over the first.
            CloseDBCWindow();
        }
    });
}

TEST(Chooser, LoopTakesClicksAndKeysUntilDone)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        // For the radio column the third argument is the row clicked: 4 marks Folk. The later 'm'
        // must replace it, so the final "Misc" shows that keys and clicks write the same category.
        SeamPostEvent(DBCWnd, IDCMP_GADGETUP, 4, 0, DBCGadgets[0]); // Folk
        SeamPostEvent(DBCWnd, IDCMP_REFRESHWINDOW, 0, 0, nullptr);
        // No genre has the key 'x'. It must neither end the loop nor keep the events behind it
        // from being read.
        SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'x', 0, nullptr);
        SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'm', 0, nullptr);   // Misc
        SeamPostEvent(DBCWnd, IDCMP_GADGETUP, 0, 0, DBCGadgets[1]); // DONE!
        // Events are taken in the order posted. Had the loop read on after DONE!, this key would
        // have left "Rock" instead of "Misc".
        SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'r', 0, nullptr);   // after DONE!: never seen
        EXPECT_EQ(HandleDBCIDCMP(), 2);
        EXPECT_STREQ(DiskCategory, "Misc");
        EXPECT_EQ(MarkedEntry(), 6);
        CloseDBCWindow();
    });
}

TEST(Chooser, CloseEventEndsWithZeroAndReleasesTheWindow)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        SeamPostEvent(DBCWnd, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
        // The chooser has no close gadget; the event is still honoured.
        EXPECT_EQ(HandleDBCIDCMP(), 0);
        // On a close event the loop itself frees the window and the gadget list and sets both
        // pointers to null, unlike DONE!, which leaves that to the caller.
        EXPECT_EQ(DBCWnd, nullptr);
        EXPECT_EQ(DBCGList, nullptr);
        // Callers close after the loop whatever its result, so this call has to cope with both
        // pointers already being null.
        CloseDBCWindow();
    });
}

TEST(Chooser, OutOfRangeEntryChangesNothing)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        // The list has eleven entries, 0 to 10, so 11 is the first value past the end and 0xFFFF
        // the largest a uint16_t holds. Both answer 1, which keeps the chooser open.
        EXPECT_EQ(DiskCategoryMXClicked(11), 1);
        EXPECT_EQ(DiskCategoryMXClicked(0xFFFF), 1);
        EXPECT_STREQ(DiskCategory, "Rock");
        CloseDBCWindow();
    });
}

TEST(Chooser, WindowGeometryAndTexts)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        // The title needs 493 pixels (its width in the screen font and six
        // squares of 15 for the frame's buttons): 180 more than the layout's
        // 313, around the same middle as (1024 - 305) / 2; the contents move
        // 90 to the right.
        EXPECT_EQ(DBCWnd->LeftEdge, 359 - 90);
        EXPECT_EQ(DBCWnd->TopEdge, 236);
        // Half of the extra 180 goes to each side, so the middle stays put: 269 + 493 / 2 and 359
        // + 313 / 2 both give 515.5.
        EXPECT_EQ(DBCWnd->Width, 313 + 180);
        EXPECT_EQ(DBCWnd->Height, 319);
        EXPECT_STREQ(DBCWnd->Title, CMsg(MSG_CHOOSER_TITLE));
        const SeamGadgetState done = SeamGadget(DBCGadgets[1]);
        EXPECT_EQ(done.left, 103 + 90);
        EXPECT_EQ(done.top, 266);
        EXPECT_EQ(done.label, CMsg(MSG_LABEL_DONE));
        const SeamGadgetState radio = SeamGadget(DBCGadgets[0]);
        // An ASSERT, because rows[0] and rows[10] below would read past the end of a shorter list.
        ASSERT_EQ(radio.rows.size(), 11u);
        EXPECT_EQ(radio.rows[0], CMsg(MSG_LABEL_BLUES));
        EXPECT_EQ(radio.rows[10], CMsg(MSG_LABEL_SOUNDTRACK));
        CloseDBCWindow();
    });
}

TEST(Chooser, ATitleThatFitsKeepsTheLayoutFrame)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        CloseDBCWindow();
        // DBCWdt is a global that outlives the window, and GrabChooser searches by it, so the old
        // title is kept here and put back at the end.
        const char *const designTitle = DBCWdt;
        DBCWdt = "Genre:";
        // Lays the window out again with the short title. As 313 is wide enough for it, nothing is
        // widened and the contents keep their left edge of 103 without the shift of 90.
        ASSERT_EQ(OpenDBCWindow(), 0);
        // (1024 - 305) / 2; the outer size adds the borders.
        EXPECT_EQ(DBCWnd->LeftEdge, 359);
        EXPECT_EQ(DBCWnd->Width, 313);
        EXPECT_EQ(SeamGadget(DBCGadgets[1]).left, 103);
        CloseDBCWindow();
        DBCWdt = designTitle;
    });
}

TEST(GetDiskCategory, RunsTheChooserAndGivesRequestersBackToTheOwner)
{
    WithMainWindow(ThreeTracks(), [] {
        // The chooser's window exists only inside the call: type into it from the event loop.
        Window *chooserSeen = nullptr;
        QTimer typist;
        // The timer fires every 5 ms while getDiskCategory waits. It does nothing until the
        // chooser is open, and chooserSeen makes it type only once into that window.
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (DBCWnd == nullptr || chooserSeen == DBCWnd)
                return;
            chooserSeen = DBCWnd;
            // Shown while the chooser is open, so this requester must belong to the chooser's
            // window; the one after the call must belong to DDBWnd again.
            UserInfo("inside", "chooser");
            SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'R', 0, nullptr);
            SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'n', 0, nullptr);
            // Rock, then NewAge, then DONE!: the last genre chosen counts. Without the 'd' the
            // call would never return, as nothing else ends the loop.
            SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'd', 0, nullptr);
        });
        typist.start(5);
        SetCategory("Blues");
        EXPECT_EQ(getDiskCategory(DDBWnd), 0);
        typist.stop();
        EXPECT_STREQ(DiskCategory, "NewAge");
        EXPECT_EQ(DBCWnd, nullptr);
        EXPECT_EQ(DBCGList, nullptr);
        UserInfo("after", "chooser");
        const auto requests = uitest::EasyRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].window, chooserSeen);
        EXPECT_EQ(requests[1].window, DDBWnd);
    });
}

TEST(GetDiskCategory, AChooserThatCannotOpenChangesNothing)
{
    WithMainWindow(ThreeTracks(), [] {
        // Sets the owner of requesters beforehand. The failed call below is given nullptr, and the
        // requester at the end shows that it did not replace this owner.
        SetNotifyWindow(DDBWnd);
        // With every signal taken no window can have a port, so none opens.
        std::vector<MsgPort *> ports;
        // The limit of 64 ends the loop even if ports never run out.
        while (ports.size() < 64) {
            MsgPort *port = CreateMsgPort();
            if (port == nullptr)
                break;
            ports.push_back(port);
        }
        const int32_t result = getDiskCategory(nullptr);
        // The ports go back before anything is checked, so a failed check cannot leave the signals
        // taken.
        for (MsgPort *port : ports)
            DeleteMsgPort(port);
        EXPECT_EQ(result, 321);
        EXPECT_EQ(DBCWnd, nullptr);
        EXPECT_EQ(DBCGList, nullptr);
        EXPECT_STREQ(DiskCategory, "Rock");
        UserInfo("after", "failed chooser");
        const auto requests = uitest::EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].window, DDBWnd);
    });
}

} // namespace

namespace
{

// The test catalog "zz" (long-names.po) is built beside the test program.
class TranslatedChooser : public ::testing::Test
{
  protected:
    // Runs before the test body, so the language is already set when WithMainWindow starts.
    // TearDown sets "en" because the other tests compare English names.
    void SetUp() override { setenv("LANGUAGE", "zz", 1); }
    void TearDown() override { setenv("LANGUAGE", "en", 1); }
};

TEST_F(TranslatedChooser, StoresTranslatedNamesCutToElevenCharacters)
{
    WithMainWindow(ThreeTracks(), [] {
        if (catalog == nullptr)
            GTEST_SKIP() << "the test catalog zz was not built";
        ASSERT_EQ(SetupGUI(), 0);
        // The label and the stored name are separate texts: the label cut to eleven characters
        // would give "Rock and Ro", but "RockAndRoll" is stored. The underscore belongs to the
        // label alone.
        EXPECT_EQ(SeamGadget(DBCGadgets[0]).rows.at(9), "_Rock and Roll");
        EXPECT_EQ(DBCVanillaKey('r'), 1) << "the key stays R whatever the label";
        EXPECT_STREQ(DiskCategory, "RockAndRoll");
        CloseDBCWindow();

        // The cut name is recognised when the chooser opens again.
        ASSERT_EQ(SetupGUI(), 0);
        // The category now holds the cut name, so the lookup has to match it in its cut form; an
        // unknown name would have put the mark on 5.
        EXPECT_EQ(MarkedEntry(), 9);
        DBCVanillaKey('j');
        EXPECT_STREQ(DiskCategory, "Jazzmusik");
        CloseDBCWindow();
    });
}

TEST_F(TranslatedChooser, NamesThatWouldLeaveTheGenreDirectoryGiveTheBuiltInOnes)
{
    WithMainWindow(ThreeTracks(), [] {
        if (catalog == nullptr)
            GTEST_SKIP() << "the test catalog zz was not built";
        ASSERT_EQ(SetupGUI(), 0);
        // "../escape", "..", "." and "Da/ta" in the catalog.
        const std::pair<char, const char *> rows[] = {
            {'b', "Blues"}, {'c', "Classical"}, {'o', "Country"}, {'a', "Data"}};
        for (const auto &[key, name] : rows) {
            // Each of these four catalog names holds a path step or a slash, so the built-in name
            // is stored in its place.
            DBCVanillaKey(static_cast<uint16_t>(key));
            EXPECT_STREQ(DiskCategory, name);
            EXPECT_EQ(GenreIndexOf(DiskCategory), GenreIndexOf(name));
        }
        CloseDBCWindow();
    });
}

} // namespace

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace
{

// The chooser as the user sees it: the heading rendered where it is placed.
QImage GrabChooser()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Finds the chooser by its title among the visible windows. If there is none the function
        // returns a null image, which the caller must test before reading pixels.
        if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(DBCWdt))
            return widget->grab().toImage();
    }
    return {};
}

// The box around everything drawn above the radio column (window y below 67).
QRect DrawnAboveTheRadios(const QImage &image)
{
    // The pixel at (2, 2) stands for the background, so nothing may be drawn in that corner.
    const QRgb background = image.pixel(2, 2);
    // Starts empty and grows by each pixel that differs from the background. If nothing is drawn
    // its width stays 0, and the width check fails.
    QRect box;
    for (int y = 0; y < 67 && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ChooserLook, HeadingSitsAtItsPlaceAfterARefresh)
{
    WithMainWindow(ThreeTracks(), [] {
        ASSERT_EQ(SetupGUI(), 0);
        // The refresh is queued ahead of DONE!, so the loop redraws the heading first and then
        // ends with the window still open to be grabbed.
        SeamPostEvent(DBCWnd, IDCMP_REFRESHWINDOW, 0, 0, nullptr);
        SeamPostEvent(DBCWnd, IDCMP_GADGETUP, 0, 0, DBCGadgets[1]);
        EXPECT_EQ(HandleDBCIDCMP(), 2);
        const QImage image = GrabChooser();
        ASSERT_FALSE(image.isNull());
        const QRect heading = DrawnAboveTheRadios(image);
        // Left 59 and the 90 the contents moved for the title; top = 27 + the
        // top offset 20 - half the font height 15.
        EXPECT_GE(heading.left(), 59 + 90);
        EXPECT_LT(heading.left(), 66 + 90);
        EXPECT_GE(heading.top(), 40);
        // The place worked out above is 27 + 20 - 7 = 40, with 15 / 2 rounded down. The ranges
        // reach a few pixels further because a letter's ink need not begin at the edge of its box.
        EXPECT_LT(heading.top(), 48);
        EXPECT_GT(heading.width(), 150) << "the whole heading text";
        CloseDBCWindow();
    });
}

} // namespace
