// The main window's actions: what reading a disc shows, the entry fields,
// the title rows, Help and Quit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "common/listview_buffers.h"
#include "common/requesters.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "disc/cd_text.h"
#include "disc/disc_info.h"
#include "disc/musicbrainz_id.h"
#include "drive/command_result.h"
#include "drive/scsi_transport.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "platform/virtual/cd_text_packs.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/disc_ids_action.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

using uitest::EasyRequests;
using uitest::FinishHelpViewers;
using uitest::ShownRow;
using uitest::WithMainWindow;

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}
// Track 1 to track 2, the lead-out at 30000, then the two start offsets 150 and 15000, in frames
// of which 75 make a second.
std::string TwoTracks()
{
    return uitest::WriteToc("two.toc", "1 2 30000 150 15000");
}

constexpr uint8_t kReadTOC = 0x43;
// The SCSI status that says a command failed and that sense data gives the reason.
constexpr uint8_t kStatusCheckCondition = 0x02;

std::string TitleRow(int row)
{
    // Reads the list's own buffer, while ShownRow reads what the gadget displays. Tests compare
    // the two where a change must reach both.
    return ListViewRow(TrackTitlesLVM, row);
}

// Switches the drive to another disc image, as if the user changed discs.
void ChangeDisc(const std::string &image)
{
    // The old image is closed before the new one is opened. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    closeCDDevice();
    ASSERT_EQ(openCDDevice(image.c_str(), 0), 0) << image;
}

void TypeTitle(const char *text)
{
    // Puts the text in the entry field and calls the field's action, as Return would. The action
    // moves to the next row, so calls one after another fill rows one after another.
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, text, TAG_DONE);
    EXPECT_EQ(TitleEntryStrClicked(0), 1);
}

// The failure stays in force until VirtualDriveResetFaults. In the sense data byte 2 is the key,
// byte 12 the code, and byte 7 says that 10 more bytes follow, 18 in all.
void FailNextReads()
{
    // NOT READY, medium not present, for every READ TOC from now on.
    VirtualDriveFailCommand(kReadTOC, kStatusCheckCondition,
                            {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0, 0, 0, 0, 0});
}

TEST(ReadIn, ShowsRowsTotalsAndIdentifierOfTheThreeTrackDisc)
{
    WithMainWindow(ThreeTracks(), [] {
        EXPECT_EQ(ReadInBtClicked(0), 1);
        Gadget *times = DDBGadgets[GAD_TRACK_TIMES];
        EXPECT_EQ(ShownRow(times, 0), "00: 000150; 03; 41; 37");
        // Track 2 runs from 16612 to 32627, which is 16015 frames or 3 minutes, 33 seconds and 40
        // frames. The second column holds its whole seconds only: 213 * 75 = 15975.
        EXPECT_EQ(ShownRow(times, 1), "01: 015975; 03; 33; 40");
        EXPECT_EQ(ShownRow(times, 2), "02: 017025; 03; 47; 68");
        EXPECT_EQ(ShownRow(times, 3), "");
        // The first number is the sum of the offset column, 150 + 15975 + 17025 = 33150. The rest
        // is the lead-out as a time: 49720 frames are 662 seconds and 70 frames, so 11; 2; 70.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TOTALS]).text, "33150; 11; 2; 70");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ID]).text, uitest::kThreeTrackID);
        EXPECT_EQ(currentItem, 1);
        // None of the flags can be negative, so a sum of 0 means that all three are clear.
        EXPECT_EQ(gotArtistString + gotDiskTitleString + gotDiskYear, 0);
    });
}

TEST(ReadIn, AShorterDiscLeavesNoRowsOfThePreviousOne)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        ChangeDisc(TwoTracks());
        ReadInBtClicked(0);
        Gadget *times = DDBGadgets[GAD_TRACK_TIMES];
        EXPECT_EQ(ShownRow(times, 0), "00: 000150; 03; 20; 00");
        EXPECT_EQ(ShownRow(times, 1), "01: 015000; 03; 20; 00");
        // This row held the third track of the disc before, so it is the one that shows whether
        // old rows are cleared.
        EXPECT_EQ(ShownRow(times, 2), "");
        // 150 + 15000 = 15150, and the lead-out at 30000 is 400 seconds exactly: 6 minutes 40.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TOTALS]).text, "15150; 6; 40; 0");
    });
}

TEST(ReadIn, AFailedReadShowsNoDiscAtAll)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        TypeTitle("Opening");
        FailNextReads();
        ReadInBtClicked(0);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ID]).text, "00000000");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TOTALS]).text, "");
        // Goes through all 100 rows, not just the three that were filled. The ASSERT stops at the
        // first row with text instead of reporting each one.
        for (int row = 0; row < 100; ++row)
            ASSERT_EQ(ShownRow(DDBGadgets[GAD_TRACK_TIMES], row), "") << "row " << row;
        // Nothing was read in, so the titles still belong to the last disc.
        EXPECT_EQ(TitleRow(1), "1: Opening");
        // And the user is told so.
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Nothing Read In:");
    });
}

TEST(ReadIn, AnEmptyDriveShowsNoDiscAndSaysSo)
{
    WithMainWindow(ThreeTracks(), [] {
        ReadInBtClicked(0);
        // Here the drive itself has no disc, whereas FailNextReads makes the command fail with the
        // disc still in. Both must end in the same empty display.
        VirtualDriveSetTray(VirtualTray::ClosedEmpty);
        ReadInBtClicked(0);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ID]).text, "00000000");
        EXPECT_EQ(ShownRow(DDBGadgets[GAD_TRACK_TIMES], 0), "");
        const auto requests = EasyRequests();
        // Exactly one requester: the first, successful read shows none.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body,
                  "No disc could be read: is there an audio CD in the drive, with the tray closed?");
    });
}

// The titles belong to the disc last read in successfully, so a failed read between two good ones
// must make no difference to titlesKept.
struct DiscChangeCase {
    const char *name;
    bool failedReadBetween;
    bool sameDiscAgain;
    bool titlesKept;
};

class ReadInTitles : public ::testing::TestWithParam<DiscChangeCase>
{
};

TEST_P(ReadInTitles, AreForgottenOnlyWhenAnotherDiscIsReadIn)
{
    const DiscChangeCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        ReadInBtClicked(0);
        TypeTitle("Opening");
        TypeTitle("Second");
        TrackTitlesLVClicked(2); // the entry field shows "2: Second" until the next read
        if (c.failedReadBetween) {
            FailNextReads();
            ReadInBtClicked(0);
            // Without this the next read would fail as well, and the test would never reach the
            // comparison of the two discs.
            VirtualDriveResetFaults();
        }
        if (!c.sameDiscAgain)
            ChangeDisc(TwoTracks());
        ReadInBtClicked(0);

        // Row 0 is the heading of the list and has to survive when the titles below it are
        // cleared.
        EXPECT_EQ(TitleRow(0), CMsg(MSG_HEADER_TRACK_TITLES));
        EXPECT_EQ(TitleRow(1), c.titlesKept ? "1: Opening" : "");
        EXPECT_EQ(TitleRow(2), c.titlesKept ? "2: Second" : "");
        EXPECT_EQ(ShownRow(DDBGadgets[GAD_TRACK_TITLES], 1), TitleRow(1));
        // A read starts the title rows again on row 1, which the field shows.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]).text, c.titlesKept ? "1: Opening" : "");
    });
}

INSTANTIATE_TEST_SUITE_P(Discs, ReadInTitles,
                         ::testing::Values(DiscChangeCase{"same_disc_again", false, true, true},
                                           DiscChangeCase{"other_disc", false, false, false},
                                           DiscChangeCase{"same_disc_after_a_failed_read", true, true, true},
                                           DiscChangeCase{"other_disc_after_a_failed_read", true, false,
                                                          false}),
                         uitest::CaseName());

TEST(ReadIn, TitlesTypedBeforeTheFirstReadStay)
{
    WithMainWindow(ThreeTracks(), [] {
        // No disc has been read in yet, so there is no earlier disc for the new one to differ
        // from, and the title must not count as left over.
        TypeTitle("Typed early");
        ReadInBtClicked(0);
        EXPECT_EQ(TitleRow(1), "1: Typed early");
    });
}

// One entry field with the action to call and the flag that action sets. Only one of text and year
// is used, depending on the field; the years 1904 and 1905 lie on the two sides of the lowest one
// accepted.
struct FieldCase {
    const char *name;
    DDBGadgetIndex field;
    const char *text; // for string fields
    int32_t year;     // for the year field
    uint16_t (*action)(uint16_t);
    uint16_t *flag;
    uint16_t expectedFlag;
    int expectedFocus; // -1: nothing becomes active
};

class EntryFields : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(EntryFields, SetTheirFlagAndWalkTheFocusOnlyForAcceptedEntries)
{
    const FieldCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        *c.flag = 1 - c.expectedFlag; // the action must set it either way
        if (c.field == GAD_YEAR)
            GT_SetGadgetAttrs(DDBGadgets[c.field], DDBWnd, nullptr, GTIN_Number, c.year, TAG_DONE);
        else
            GT_SetGadgetAttrs(DDBGadgets[c.field], DDBWnd, nullptr, GTST_String, c.text, TAG_DONE);
        // The action reads the gadget, which is why the value is put there first. It returns 1
        // even for an entry it does not accept, so the window keeps running.
        EXPECT_EQ(c.action(0), 1);
        EXPECT_EQ(*c.flag, c.expectedFlag);
        // Looks at every gadget, so that with an expectedFocus of -1 none may be active. Accepted
        // entries lead from artist to disk title, to year and back to artist.
        for (int i = 0; i < DDB_CNT; ++i)
            EXPECT_EQ(SeamGadget(DDBGadgets[i]).focused, i == c.expectedFocus) << "gadget " << i;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EntryFields,
    ::testing::Values(
        FieldCase{"artist", GAD_ARTIST, "Miles", 0, ArtistStrClicked, &gotArtistString, 1, GAD_DISK_TITLE},
        FieldCase{"artist_emptied", GAD_ARTIST, "", 0, ArtistStrClicked, &gotArtistString, 0, -1},
        FieldCase{"disk_title", GAD_DISK_TITLE, "Blue", 0, DiskTitleStrClicked, &gotDiskTitleString, 1,
                  GAD_YEAR},
        FieldCase{"disk_title_empty", GAD_DISK_TITLE, "", 0, DiskTitleStrClicked, &gotDiskTitleString, 0, -1},
        FieldCase{"year_1905", GAD_YEAR, nullptr, 1905, YearIntClicked, &gotDiskYear, 1, GAD_ARTIST},
        FieldCase{"year_1904", GAD_YEAR, nullptr, 1904, YearIntClicked, &gotDiskYear, 0, -1},
        FieldCase{"year_at_start", GAD_YEAR, nullptr, 1900, YearIntClicked, &gotDiskYear, 0, -1}),
    uitest::CaseName());

TEST(EntryFields, TheWindowFeedsTheEntryWriter)
{
    WithMainWindow(ThreeTracks(), [] {
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Miles", TAG_DONE);
        GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, "Blue", TAG_DONE);
        GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, 1959, TAG_DONE);
        TypeTitle("So What");
        // The open window supplies the functions in discEntryReaders. This is an ASSERT because
        // the next line calls through the pointer.
        ASSERT_NE(discEntryReaders.artist, nullptr);
        EXPECT_STREQ(discEntryReaders.artist(), "Miles");
        EXPECT_STREQ(discEntryReaders.diskTitle(), "Blue");
        EXPECT_EQ(discEntryReaders.year(), 1959);
        EXPECT_STREQ(discEntryReaders.titleRow(1), "1: So What");
        EXPECT_EQ(discEntryReaders.titleRow(0), nullptr) << "the header is not a title";
        // Titles occupy rows 1 to 99. Outside that range the reader returns a null pointer, which
        // its caller has to tell apart from an empty row.
        EXPECT_EQ(discEntryReaders.titleRow(100), nullptr);
        // Closing must take the readers back, or the entry writer could still call functions that
        // read the gadgets of a closed window.
        CloseDDBWindow();
        EXPECT_EQ(discEntryReaders.artist, nullptr);
        EXPECT_EQ(discEntryReaders.titleRow, nullptr);
    });
}

struct TitleClickCase {
    const char *name;
    uint16_t row;
    int32_t expectedItem;
};

class TitleClicks : public ::testing::TestWithParam<TitleClickCase>
{
};

TEST_P(TitleClicks, EditTheClickedRowAndMarkItsTrack)
{
    const TitleClickCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        ReadInBtClicked(0);
        // Writes straight into the row's buffer of 256 bytes, bypassing the entry field, so the
        // text that appears in the field after the click can only have come from the row.
        snprintf(ListViewRow(TrackTitlesLVM, c.expectedItem), 256, "%d: Old",
                 static_cast<int>(c.expectedItem));
        EXPECT_EQ(TrackTitlesLVClicked(c.row), 1);
        // The clicked row is kept within 1 to 99: the header, 0, gives 1, and 250 gives 99.
        EXPECT_EQ(currentItem, c.expectedItem);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TRACK_TITLES]).selected, c.expectedItem);
        // Title row r is track r, which the track-times list shows in row r - 1.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TRACK_TIMES]).selected, c.expectedItem - 1);
        const SeamGadgetState entry = SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]);
        EXPECT_EQ(entry.text, std::to_string(c.expectedItem) + ": Old");
        EXPECT_TRUE(entry.focused);
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, TitleClicks,
                         ::testing::Values(TitleClickCase{"header_edits_row_1", 0, 1},
                                           TitleClickCase{"first_track", 1, 1},
                                           TitleClickCase{"third_track", 3, 3},
                                           TitleClickCase{"last_row", 99, 99},
                                           TitleClickCase{"beyond_the_last_row", 250, 99}),
                         uitest::CaseName());

TEST(TitleEntry, StoresThePrefixedTitleAndMovesToTheNextRow)
{
    WithMainWindow(ThreeTracks(), [] {
        TypeTitle("Opening");
        EXPECT_EQ(TitleRow(1), "1: Opening");
        EXPECT_EQ(ShownRow(DDBGadgets[GAD_TRACK_TITLES], 1), "1: Opening");
        // After storing row 1 the action steps to row 2, marks it in the list, and leaves the
        // field empty and active for the next title.
        EXPECT_EQ(currentItem, 2);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_TRACK_TITLES]).selected, 2);
        const SeamGadgetState entry = SeamGadget(DDBGadgets[GAD_TITLE_ENTRY]);
        EXPECT_EQ(entry.text, "");
        EXPECT_TRUE(entry.focused);
        ASSERT_EQ(uitest::DelayedTicks().size(), 1u);
        EXPECT_EQ(uitest::DelayedTicks()[0], 12u);

        TypeTitle("");
        // An empty entry is stored too, as the bare prefix, so a title can be skipped with Return.
        // A row never typed into has no prefix at all.
        EXPECT_EQ(TitleRow(2), "2: ");
    });
}

TEST(TitleEntry, RowNinetyNineIsOverwrittenRatherThanPassed)
{
    WithMainWindow(ThreeTracks(), [] {
        TrackTitlesLVClicked(99);
        TypeTitle("Last");
        // Row 99 is the last, so the current row stays there, and the second title replaces the
        // first instead of going to a row past the end.
        EXPECT_EQ(currentItem, 99);
        TypeTitle("Again");
        EXPECT_EQ(TitleRow(99), "99: Again");
        EXPECT_EQ(TitleRow(98), "");
    });
}

TEST(TitleEntry, ALongTitleIsCutToTheRow)
{
    WithMainWindow(ThreeTracks(), [] {
        // The field takes at most 256 characters; the row keeps 255 of "1: " + title.
        const std::string title(256, 'x');
        TypeTitle(title.c_str());
        const std::string row = TitleRow(1);
        // The row has 256 bytes: "1: " takes 3, 252 letters follow, and the last byte is the
        // closing zero. The other four letters of the title are dropped.
        EXPECT_EQ(row.size(), 255u);
        EXPECT_EQ(row.substr(0, 4), "1: x");
        EXPECT_EQ(TitleRow(2), "") << "nothing ran into the next row";
    });
}

TEST(TrayActions, EjectOpensAndLoadClosesTheTray)
{
    WithMainWindow(ThreeTracks(), [] {
        VirtualDriveKeepLog(true);
        // Clears whatever was logged before, so that the log holds just the two tray commands and
        // can be compared entry by entry.
        VirtualDriveClearLog();
        EXPECT_EQ(EjectBtClicked(0), 1);
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
        EXPECT_EQ(LoadCDBtClicked(0), 1);
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
        const auto &log = VirtualDriveCommandLog();
        ASSERT_EQ(log.size(), 2u);
        // The fifth byte of START STOP UNIT holds the request: bit 1 asks for the tray to move and
        // bit 0 for the disc to start, so 2 opens and 3 closes and loads.
        EXPECT_EQ(log[0].block, (std::vector<uint8_t>{0x1B, 0, 0, 0, 0x02, 0})); // LoEj, stop
        EXPECT_EQ(log[1].block, (std::vector<uint8_t>{0x1B, 0, 0, 0, 0x03, 0})); // LoEj, start
    });
}

TEST(TrayActions, AMovedTraySaysSoInTheTitleBar)
{
    WithMainWindow(ThreeTracks(), [] {
        EjectBtClicked(0);
        // The title bar alone reports success; a requester is kept for a tray that did not move.
        EXPECT_STREQ(DDBWnd->Title, "Trackwright - tray opened");
        LoadCDBtClicked(0);
        EXPECT_STREQ(DDBWnd->Title, "Trackwright - tray closed, disc loading");
        EXPECT_TRUE(EasyRequests().empty());
    });
}

constexpr uint8_t kStartStopUnit = 0x1B;
// A drive that answers BUSY sends no sense data, so this status tests the message made from the
// status alone.
constexpr uint8_t kStatusBusy = 0x08;

// Fixed-format sense with this key and additional sense code and qualifier.
std::vector<uint8_t> Sense(uint8_t key, uint8_t code, uint8_t qualifier)
{
    // Byte 0 marks the fixed format, byte 2 holds the key, byte 7 says that 10 bytes follow, and
    // the code and qualifier sit in bytes 12 and 13.
    return {0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, code, qualifier, 0, 0, 0, 0};
}

// What the drive answers to the tray command and the full text the user must then see. load
// chooses between the Load and Eject actions.
struct TrayFailure {
    const char *name;
    bool load;
    uint8_t status;
    std::vector<uint8_t> sense;
    int8_t ioError;
    const char *body;
};

class TrayFailures : public ::testing::TestWithParam<TrayFailure>
{
};

TEST_P(TrayFailures, AreReportedWithTheReasonAndLeaveTheTitle)
{
    const TrayFailure &c = GetParam();
    WithMainWindow(ThreeTracks(), [&c] {
        // Copies the text, not the pointer, so the comparison still means something if the title's
        // buffer is overwritten in place.
        const std::string title = DDBWnd->Title;
        VirtualDriveFailCommand(kStartStopUnit, c.status, c.sense, c.ioError);
        EXPECT_EQ((c.load ? LoadCDBtClicked : EjectBtClicked)(0), 1);
        EXPECT_EQ(DDBWnd->Title, title) << "no success line for a tray that did not move";
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Tray NOT moved:");
        EXPECT_EQ(requests[0].body, c.body);
    });
}

// The cases go from the most exact reason to the least: a known code has its own text, an unknown
// one such as 44/00 falls back to the name of its key, an answer without sense to its status, and
// no answer at all to the device error.
const TrayFailure kTrayFailures[] = {
    {"LockedTray", false, kStatusCheckCondition, Sense(0x05, 0x53, 0x02), HFERR_BadStatus,
     "The drive did NOT open its tray!\nReason: the tray is locked: a program using the disc prevents its "
     "removal (sense key 5, code 53/02)"},
    {"LoadWithoutDisc", true, kStatusCheckCondition, Sense(0x02, 0x3A, 0x01), HFERR_BadStatus,
     "The drive did NOT close its tray and load the disc!\nReason: there is no disc in the drive, the tray "
     "is "
     "closed (sense key 2, code 3A/01)"},
    {"UnknownCodeNamesTheKey", false, kStatusCheckCondition, Sense(0x04, 0x44, 0x00), HFERR_BadStatus,
     "The drive did NOT open its tray!\nReason: Hardware Error! (sense key 4, code 44/00)"},
    {"StatusWithoutSense",
     true,
     kStatusBusy,
     {},
     HFERR_BadStatus,
     "The drive did NOT close its tray and load the disc!\nReason: the drive answered Busy! (Status and/or "
     "sense error)"},
    {"DeviceErrorOnly",
     false,
     0,
     {},
     HFERR_SelTimeout,
     "The drive did NOT open its tray!\nReason: Select timed out (device error 44)"},
};
INSTANTIATE_TEST_SUITE_P(Answers, TrayFailures, ::testing::ValuesIn(kTrayFailures), uitest::CaseName());

TEST(TrayActions, WithoutAnOpenDriveTheRequesterSaysSo)
{
    WithMainWindow(ThreeTracks(), [] {
        // With the device closed there is no drive to ask, so the reason has to come from the
        // program itself, along with the error IOERR_OPENFAIL.
        closeCDDevice();
        EjectBtClicked(0);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, "The drive did NOT open its tray!\nReason: no drive is open");
        EXPECT_EQ(LastCommandError(), IOERR_OPENFAIL);
    });
}

TEST(QuitAction, ContinueKeepsRunningAndLeavesTheAbortButtons)
{
    WithMainWindow(ThreeTracks(), [] {
        SeamAnswerEasy(1); // CONTINUE!
        EXPECT_EQ(QuitMI(), 1);
        // Shown only to see which buttons the quit question left behind. The button text is
        // shared, so after CONTINUE! it must be back at the abort pair, or later problems would
        // offer to quit.
        Handle_Problem("next", "question", nullptr);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].buttons, CMsg(MSG_BUTTONS_CONTINUE_QUIT));
        EXPECT_EQ(requests[1].buttons, CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    });
}

TEST(QuitAction, ConfirmingEndsAndLeavesTheQuitButtons)
{
    WithMainWindow(ThreeTracks(), [] {
        SeamAnswerEasy(0); // Quit Program!
        // 0 ends the main loop where 1 keeps it running. No buttons are put back on this path.
        EXPECT_EQ(QuitMI(), 0);
        Handle_Problem("next", "question", nullptr);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].buttons, CMsg(MSG_BUTTONS_CONTINUE_QUIT));
    });
}

// A command that could not run (not started, not found, not runnable) is
// told so; one that ran and failed is told how it ended.
std::string Formatted74(const std::string &line, int code)
{
    // The same room as the real message has: the too-long command below gives a body of 511
    // characters, one less than this for the closing zero.
    char text[512];
    // A shell ends with 127 when it finds no such command and 126 when it finds one it may not
    // run; -1 means that nothing was started.
    const bool ran = code != -1 && code != 126 && code != 127;
    snprintf(text, sizeof text, CMsg(ran ? MSG_COMMAND_ENDED : MSG_SYSTEM_FAILED), line.c_str(), code);
    return text;
}

TEST(HelpAction, ReportsACommandThatFailsOrCannotRunWithItsReason)
{
    const testsupport::ScratchDir scratch("tw-ui-help-reason");
    const std::string document = scratch.file("guide.html");
    // The document has to exist, otherwise the missing file would be given as the reason in the
    // cases meant to test the viewer.
    std::FILE *made = std::fopen(document.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    // fopen creates files without execute permission, so the shell finds this one and refuses to
    // run it, which gives status 126.
    const std::string notRunnable = scratch.file("viewer");
    made = std::fopen(notRunnable.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made); // there, but without permission to run
    const std::string quotedDocument = "'" + document + "'";

    struct Case {
        std::string name, viewer, file, line; // line: what ran
        int code;                             // 0: no requester
        std::string reason;
    };
    // In "document_missing" the viewer ends with 1, but the reason names the missing document, as
    // that says more than the status. In "viewer_fails" the document exists, so only the status is
    // left to report.
    const Case cases[] = {
        {"viewer_succeeds", "true", document, "true " + quotedDocument, 0, ""},
        {"viewer_missing", "/nonexistent/viewer", document, "/nonexistent/viewer " + quotedDocument, 127,
         "the command '/nonexistent/viewer' was not found"},
        {"viewer_not_runnable", notRunnable, document, notRunnable + " " + quotedDocument, 126,
         "the command '" + notRunnable + "' may not be run (no permission)"},
        {"document_missing", "false", "missing.html", "false 'missing.html'", 1,
         "the help document 'missing.html' does not exist"},
        {"viewer_fails", "sh -c 'exit 3'", document, "sh -c 'exit 3' " + quotedDocument, 3,
         "'sh' ended with status 3 without showing the help document (for xdg-open: 2 the file is missing, 3 "
         "no program to show it is set up)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WithMainWindow(ThreeTracks(), [&] {
            // The global keeps the pointer, not the text, so the string must live as long as the
            // window; the cases outlive each run.
            TTHelpViewer = const_cast<char *>(c.viewer.c_str());
            TTHelpFile = const_cast<char *>(c.file.c_str());
            testing::internal::CaptureStderr();
            EXPECT_EQ(HelpMI(), 1);
            // HelpMI returns before the viewer has ended, so there is no result to check until
            // this wait is over.
            FinishHelpViewers();
            const std::string err = testing::internal::GetCapturedStderr();
            const auto requests = EasyRequests();
            if (c.code == 0) {
                EXPECT_TRUE(requests.empty());
                // Leaves the lambda only; the loop goes on with the next case.
                return;
            }
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].title, CMsg(MSG_INVALID_TOOLTYPE));
            EXPECT_EQ(requests[0].body, Formatted74(c.line.c_str(), c.code) + "\nReason: " + c.reason);
            // The reason must also go to stderr, on a line of its own, besides the requester.
            EXPECT_NE(err.find("Help: " + c.reason + "\n"), std::string::npos) << err;
        });
    }
}

// The window goes on while the viewer runs; how it ended is told afterwards.
TEST(HelpAction, TheViewerRunsBesideTheWindowAndItsEndIsReportedLater)
{
    const testsupport::ScratchDir scratch("tw-ui-help-async");
    const std::string marker = scratch.file("go");
    // The viewer loops until the marker file exists, so the test itself decides when it ends and
    // the checks before that do not depend on timing.
    const std::string viewer = "sh -c 'while [ ! -e " + marker + " ]; do sleep 0.02; done; exit 3'";
    const std::string document = scratch.file("guide.html");
    std::FILE *made = std::fopen(document.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    WithMainWindow(ThreeTracks(), [&] {
        TTHelpViewer = const_cast<char *>(viewer.c_str());
        TTHelpFile = const_cast<char *>(document.c_str());
        EXPECT_EQ(HelpMI(), 1);
        EXPECT_TRUE(HelpViewerRunning()) << "HelpMI waited for the viewer";
        // Returns false as no viewer has ended yet, and must neither wait nor show anything.
        EXPECT_FALSE(ReportEndedHelpViewers());
        EXPECT_TRUE(EasyRequests().empty());
        // Creating the marker lets the viewer out of its loop, and it then ends with status 3.
        std::FILE *go = std::fopen(marker.c_str(), "w");
        ASSERT_NE(go, nullptr);
        std::fclose(go);
        // The report also goes to stderr; it is caught here to keep it out of the test output.
        testing::internal::CaptureStderr();
        FinishHelpViewers();
        testing::internal::GetCapturedStderr();
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests[0].body.find("ended with status 3 without showing the help document"),
                  std::string::npos)
            << requests[0].body;
    });
}

TEST(HelpAction, ACommandLineTooLongIsRefusedNotCut)
{
    const testsupport::ScratchDir scratch("tw-ui-help");
    const std::string marker = scratch.file("ran");
    // The # turns the document into a shell comment. Even a shortened line would therefore run the
    // touch and leave the marker, so its absence at the end shows that nothing ran.
    const std::string viewer = "touch " + marker + " #";
    // 1100 characters make the command longer than the limit.
    const std::string file(1100, 'g');
    WithMainWindow(ThreeTracks(), [&] {
        TTHelpViewer = const_cast<char *>(viewer.c_str());
        TTHelpFile = const_cast<char *>(file.c_str());
        EXPECT_EQ(HelpMI(), 1);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 1u);
        // The shown command is shortened so that the error number still shows.
        const std::string &body = requests[0].body;
        EXPECT_EQ(body.size(), 511u);
        // The -1 stands for a command that was never started, and it has to remain readable at the
        // end of the shortened text.
        EXPECT_TRUE(body.ends_with("gg...\nSystem returned error #-1!")) << body;
    });
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a refused command must not run";
}

} // namespace

namespace
{

// The three-track disc with a raw CD-TEXT file beside its TOC file.
std::string ThreeTracksWithText(const std::string &name)
{
    CueTexts texts;
    texts.performer = "The Band";
    texts.title = "First Album";
    // The second title is empty on purpose: the draft must leave that row blank.
    texts.trackTitles = {"Opening", "", "Third"};
    const std::vector<uint8_t> reply = EncodeCdTextReply(texts, 1);
    // The reply is binary and may contain zero bytes. Building the string from a range keeps them,
    // where a C string would end at the first.
    uitest::WriteToc(name + ".cdt", std::string(reply.begin(), reply.end()));
    return uitest::WriteToc(name + ".toc", uitest::kThreeTrackToc);
}

TEST(DiscText, ANewDiscWithTextGivesTheFirstDraftUnconfirmed)
{
    WithMainWindow(ThreeTracksWithText("draft"), [] {
        // Both flags are set beforehand, so finding them at 0 later proves that the read cleared
        // them.
        gotArtistString = gotDiskTitleString = 1;
        EXPECT_EQ(ReadInBtClicked(0), 1);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ARTIST]).text, "The Band");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_DISK_TITLE]).text, "First Album");
        EXPECT_EQ(gotArtistString + gotDiskTitleString + gotDiskYear, 0) << "typed, not confirmed";
        EXPECT_EQ(TitleRow(1), "1: Opening");
        // A track without a title gives no row text at all, not the bare "2: " that an empty typed
        // entry leaves.
        EXPECT_EQ(TitleRow(2), "");
        EXPECT_EQ(TitleRow(3), "3: Third");
        EXPECT_EQ(ShownRow(DDBGadgets[GAD_TRACK_TITLES], 3), "3: Third");
        // Return confirms the draft as it confirms typed text.
        EXPECT_EQ(ArtistStrClicked(0), 1);
        EXPECT_EQ(gotArtistString, 1);

        // Reading the same disc again keeps what the user changed since.
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Corrected", TAG_DONE);
        // Goes back to row 1, so that the next title typed replaces the drafted "1: Opening".
        TrackTitlesLVClicked(1);
        TypeTitle("Mine");
        ReadInBtClicked(0);
        // Reading the same disc again must not draft a second time: the changed text stays, and so
        // does the flag set by ArtistStrClicked.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ARTIST]).text, "Corrected");
        EXPECT_EQ(gotArtistString, 1);
        EXPECT_EQ(TitleRow(1), "1: Mine");
    });
}

TEST(DiscText, TextTypedBeforeTheFirstReadStays)
{
    WithMainWindow(ThreeTracksWithText("early"), [] {
        // The text is only in the field, never confirmed, and must still count as the user's own.
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Mine", TAG_DONE);
        TrackTitlesLVClicked(1);
        TypeTitle("Typed early");
        ReadInBtClicked(0);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ARTIST]).text, "Mine");
        // The draft is decided field by field: the artist and row 1 were filled in and stay, while
        // the empty disk title and row 3 take the disc's text.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_DISK_TITLE]).text, "First Album");
        EXPECT_EQ(TitleRow(1), "1: Typed early");
        EXPECT_EQ(TitleRow(3), "3: Third");
    });
}

TEST(DiscText, ADiscWithoutTextChangesNoField)
{
    WithMainWindow(ThreeTracks(), [] {
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Typed", TAG_DONE);
        // Confirms the text and sets the flag. A new disc with text would clear the flag, but one
        // without text has nothing to draft and must leave it set.
        ArtistStrClicked(0);
        ReadInBtClicked(0);
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ARTIST]).text, "Typed");
        EXPECT_EQ(gotArtistString, 1);
        EXPECT_EQ(TitleRow(1), "");
    });
}

// A disc's long Cyrillic title drafts a row cut at a character, as a typed one is.
TEST(DiscText, ALongDraftedTitleIsCutAtACharacter)
{
    std::string title = "x";
    for (int k = 0; k < 150; ++k)
        title += "\xD0\xB6"; // ж
    WithMainWindow(ThreeTracks(), [&] {
        ReadInBtClicked(0);
        // LastDiscText returns a reference to shared state. It is filled by hand here, so the long
        // title reaches the draft without going through the CD-TEXT encoding.
        LastDiscText() = DiscText{};
        LastDiscText().present = true;
        LastDiscText().trackTitles[1] = title;
        LastDiscText().trackTitles[3] = "Third";
        ApplyDiscTextDraft(3, 1, false, false);
        const std::string row = TitleRow(1);
        EXPECT_TRUE(IsValidUtf8(row)) << row;
        // Of the row's 255 bytes "1: x" takes 4 and leaves 251. The letters need 2 bytes each, so
        // 125 fit and one byte stays unused; cutting at the byte limit would split the next
        // letter.
        EXPECT_EQ(row, "1: " + title.substr(0, 1 + 2 * 125));
        EXPECT_EQ(TitleRow(3), "3: Third");
        // The shared text outlives the window, so it is emptied for the tests that follow.
        LastDiscText() = DiscText{};
    });
}

// A compilation's cdrdao file, its CD_TEXT naming each track's performer:
// the window drafts "performer / title" under "Various", and a track of the
// disc's own performer keeps its bare title.
TEST(DiscText, ACdrdaoCompilationIsDraftedWithTrackArtists)
{
    // The lengths rebuild the three-track disc: 03:39:37 is 16462 frames, and with the 150 before
    // track 1 the second track starts at 16612. The next two lengths lead to 32627 and to the
    // lead-out at 49720.
    const std::string toc = uitest::WriteToc(
        "compilation.toc",
        "CD_DA\n"
        "CD_TEXT { LANGUAGE_MAP { 0 : EN } LANGUAGE 0 { TITLE \"Hits\" PERFORMER \"Bravo\" } }\n"
        "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One\" PERFORMER \"Anna\" } }\n"
        "FILE \"a.wav\" 0 03:39:37\n"
        "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"Two\" PERFORMER \"Ben\" } }\n"
        "FILE \"b.wav\" 0 03:33:40\n"
        "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"Three\" } }\n"
        "FILE \"c.wav\" 0 03:47:68\n");
    WithMainWindow(toc, [] {
        EXPECT_EQ(ReadInBtClicked(0), 1);
        // The starts at 2, 221 and 435 seconds have digits adding up to 2 + 5 + 12 = 19, hex 13.
        // From 2 to 662 seconds are 660, hex 0294, and the last byte is the 3 tracks.
        EXPECT_EQ(discInfo.outputDiskID, 0x13029403u) << "the three-track disc";
        // The tracks name performers other than the disc's "Bravo", so the disc counts as a
        // compilation. Track 3 names none, which makes it the disc's own and leaves its title
        // bare.
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_ARTIST]).text, "Various");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_DISK_TITLE]).text, "Hits");
        EXPECT_EQ(TitleRow(1), "1: Anna / One");
        EXPECT_EQ(TitleRow(2), "2: Ben / Two");
        EXPECT_EQ(TitleRow(3), "3: Three");
    });
}

// A fake xdg-open first in PATH (or, with code < 0, no xdg-open at all):
// it writes its arguments, one a line, to "args" and exits with code.
class FakeLinkOpener
{
  public:
    // The old PATH is saved before the body changes it, with an empty string where the variable is
    // not set.
    explicit FakeLinkOpener(int code) : oldPath_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")
    {
        if (code >= 0) {
            const std::string opener =
                scratch_.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + scratch_.file("args") +
                                               "\nexit " + std::to_string(code) + "\n");
            // The script is written as an ordinary file and could not be started without execute
            // permission.
            std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        }
        // The scratch directory comes first, so the fake is found ahead of an installed xdg-open.
        // For a missing opener it is the whole PATH, so an installed one cannot be found either.
        const std::string path = code >= 0 ? scratch_.path() + ":" + oldPath_ : scratch_.path();
        setenv("PATH", path.c_str(), 1);
    }
    // PATH is restored before the members go, so it never names a scratch directory already
    // removed. Copying is ruled out because each copy would restore PATH again at its own end.
    ~FakeLinkOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    FakeLinkOpener(const FakeLinkOpener &) = delete;
    FakeLinkOpener &operator=(const FakeLinkOpener &) = delete;

    // The arguments it was given, or nothing when it never ran.
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> lines;
        // If the opener never ran there is no such file: the stream fails to open, the loop reads
        // nothing and the result is empty.
        std::ifstream in(scratch_.file("args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    testsupport::ScratchDir scratch_{"tw-ui-link"};
    std::string oldPath_;
};

// Waits (bounded) until every opener started has ended and been reported.
void FinishLinkOpeners()
{
    // At most 500 rounds of 10 ms, about five seconds. Each round must call
    // ReportEndedLinkOpeners, as that is what notices an ended opener and shows its report.
    for (int i = 0; i < 500 && LinkOpenerRunning(); ++i) {
        ReportEndedLinkOpeners();
        usleep(10000);
    }
    EXPECT_FALSE(LinkOpenerRunning());
}

std::string ThreeTrackLink()
{
    // Built from discInfo, so it may be called only after a disc has been read in.
    MusicBrainzToc toc;
    EXPECT_TRUE(MusicBrainzTocOf(discInfo.offsets, &toc));
    return MusicBrainzSubmissionUrl(toc, MusicBrainzDiscId(toc));
}

TEST(DiscIdsAction, ShowsBothIdentifiersAndTheLinkOrAsksForADisc)
{
    // Stands in for the real xdg-open, so a test can never start a browser.
    const FakeLinkOpener opener(0);
    WithMainWindow(ThreeTracks(), [] {
        // Asked before any disc is read in, which must give the request for a disc and not
        // identifiers of nothing.
        EXPECT_EQ(DiscIdsMI(), 1);
        ReadInBtClicked(0);
        SeamAnswerEasy(1); // OKAY
        EXPECT_EQ(DiscIdsMI(), 1);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].title, CMsg(MSG_DISC_IDS_TITLE));
        EXPECT_EQ(requests[0].body, CMsg(MSG_DISC_IDS_NO_DISC));
        const std::string &body = requests[1].body;
        EXPECT_NE(body.find("freedb: 13029403\n"), std::string::npos) << body;
        EXPECT_NE(body.find("MusicBrainz: "), std::string::npos) << body;
        EXPECT_NE(body.find("https://musicbrainz.org/cdtoc/attach?id="), std::string::npos) << body;
        // First track, last track, lead-out and the three start offsets, the order in which the
        // link lists them.
        EXPECT_NE(body.find("&tracks=3&toc=1+3+49720+150+16612+32627"), std::string::npos) << body;
    });
}

// The link is shown whole and can be copied; only the button opens it, with
// xdg-open and the link as its one argument.
TEST(DiscIdsAction, TheLinkIsWholeAndCopyableAndOnlyItsButtonOpensIt)
{
    struct Case {
        const char *name;
        int32_t answer; // raw: 1 OKAY (also Return, Escape, the close button), 0 the open button
        bool opens;
    };
    const Case cases[] = {{"okay", 1, false}, {"open_button", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FakeLinkOpener opener(0);
        WithMainWindow(ThreeTracks(), [&] {
            ReadInBtClicked(0);
            // Counted after the read, so the check below sees only the requesters that DiscIdsMI
            // and the opener add.
            const size_t before = EasyRequests().size();
            const std::string link = ThreeTrackLink();
            SeamAnswerEasy(c.answer);
            EXPECT_EQ(DiscIdsMI(), 1);
            FinishLinkOpeners();
            const auto requests = EasyRequests();
            ASSERT_EQ(requests.size(), before + 1) << "an opener that worked says nothing";
            const SeamRequest &shown = requests.back();
            EXPECT_TRUE(shown.selectable);
            EXPECT_TRUE(shown.safeEscape) << "Escape and the close button answer OKAY";
            EXPECT_EQ(shown.buttons, CMsg(MSG_DISC_IDS_BUTTONS));
            EXPECT_NE(shown.body.find("\n" + link), std::string::npos) << shown.body;
            if (c.opens) {
                // The fake writes one line for each argument. A link split at its & signs, or an
                // added option, would give a different list.
                EXPECT_EQ(opener.Arguments(), std::vector<std::string>{link});
            } else {
                EXPECT_TRUE(opener.Arguments().empty()) << "nothing runs without the button";
            }
        });
    }
}

TEST(DiscIdsAction, AnOpenerThatFailsOrIsMissingShowsTheLinkToCopy)
{
    struct Case {
        const char *name;
        int code; // the fake's exit status; -1: no xdg-open in PATH
        CatalogMessage expected;
    };
    const Case cases[] = {{"no_browser", 3, MSG_LINK_NOT_OPENED},
                          {"not_installed", -1, MSG_LINK_NOT_STARTED}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FakeLinkOpener opener(c.code);
        WithMainWindow(ThreeTracks(), [&] {
            ReadInBtClicked(0);
            const std::string link = ThreeTrackLink();
            // Chooses the open button; with OKAY the opener would not be started and could not
            // fail.
            SeamAnswerEasy(0);
            EXPECT_EQ(DiscIdsMI(), 1);
            FinishLinkOpeners();
            const auto requests = EasyRequests();
            ASSERT_GE(requests.size(), 2u);
            const SeamRequest &report = requests.back();
            EXPECT_EQ(report.title, CMsg(MSG_DISC_IDS_TITLE));
            EXPECT_TRUE(report.selectable);
            const std::string body = report.body;
            const std::string start(CMsg(c.expected));
            // The message is a format with values to fill in, so only the words before its first %
            // can be compared with the finished text.
            const std::string lead = start.substr(0, start.find('%'));
            EXPECT_TRUE(body.starts_with(lead)) << body;
            EXPECT_TRUE(body.ends_with("\n" + link)) << body;
            if (c.code > 0) {
                // The opener's exit status, 3, has to appear in the report. A missing opener has
                // no status, so that case skips this check.
                EXPECT_NE(body.find("#3"), std::string::npos) << body;
            }
        });
    }
}

// The nineteen-track sheet with a catalogue number and an ISRC on every
// track (one code on two tracks), beside its sparse data file.
std::string NineteenCodes()
{
    // Static, so the files outlive this call: the drive opens them later by the path returned.
    // Both cases that use the sheet share the one directory.
    static testsupport::ScratchDir dir{"tw-ui-codes"};
    std::ifstream in(std::string(TW_DISC_FIXTURES) + "/nineteen-codes.cue");
    std::stringstream text;
    text << in.rdbuf();
    // 293207 is counted from the start of the disc; the 150 frames ahead of track 1 are not in the
    // data file, so they are taken off.
    dir.sparse("nineteen-codes.bin", 293207 - 150);
    return dir.write("nineteen-codes.cue", text.str());
}

size_t SubChannelAsks()
{
    size_t asks = 0;
    // 0x42 is the opcode of READ SUB-CHANNEL, the command that fetches these codes. The test for
    // an empty block has to come first, since block[0] would otherwise read past its end.
    for (const VirtualCommand &c : VirtualDriveCommandLog())
        asks += !c.block.empty() && c.block[0] == 0x42 ? 1 : 0;
    return asks;
}

// Disc IDs.. asks the drive for the codes (a plain read never does, and a
// second look asks no more) and lists the valid ones; a disc whose first
// track is not 1 is told why it has no MusicBrainz link.
TEST(DiscIdsAction, ListsTheDiscsCodesAndSaysWhenTheLinkCannotWork)
{
    struct Case {
        const char *name;
        std::string image;
        bool readIds;
        std::vector<std::string> shown, notShown;
        size_t asks;
        bool link;
    };
    std::vector<std::string> isrcLines;
    // Tracks 11 and 12 carry the same code. An ISRC names a single recording, so neither is
    // listed, and both must be missing from the text.
    for (int t = 1; t <= 19; ++t)
        if (t != 11 && t != 12) {
            // Track 7, for example, gives "Track 07 ISRC: GBTWR0700007": the track number is also
            // the last part of the code.
            char line[48];
            std::snprintf(line, sizeof line, "\nTrack %02d ISRC: GBTWR07%05d", t, t);
            isrcLines.push_back(line);
        }
    char deadLink[256];
    // Fills the first track's number, 5, into the message that takes the place of the link.
    std::snprintf(deadLink, sizeof deadLink, CMsg(MSG_DISC_IDS_LINK_DEAD), 5);
    const std::string noMcn = std::string("\n\n") + "Catalogue number (MCN): " + CMsg(MSG_DISC_IDS_NO_MCN) +
                              "\n" + CMsg(MSG_DISC_IDS_NO_ISRCS);
    std::vector<std::string> nineteenShown = {"freedb: 0b0f4313\n",
                                              "MusicBrainz: hSI7B4G4AkB5.DEBcW.3KCn.D_E-\n",
                                              "\n\nCatalogue number (MCN): 5099749534728\nTrack 01 ISRC: "};
    nineteenShown.insert(nineteenShown.end(), isrcLines.begin(), isrcLines.end());
    // asks is the number of drive commands over both looks. The nineteen tracks need 20, one for
    // the catalogue number and one for each track; with READIDS=NO the drive is never asked.
    const Case cases[] = {
        {"nineteen codes",
         NineteenCodes(),
         true,
         nineteenShown,
         {"Track 11 ISRC", "Track 12 ISRC", CMsg(MSG_DISC_IDS_NO_ISRCS)},
         20,
         true},
        {"READIDS=NO",
         NineteenCodes(),
         false,
         {std::string("\n\n") + CMsg(MSG_DISC_IDS_CODES_OFF)},
         {"Catalogue number (MCN): 5"},
         0,
         true},
        {"first track 5",
         uitest::WriteToc("five.toc", "5 7 49720 150 16612 32627"),
         true,
         {std::string("Submit the disc to MusicBrainz:\n") + deadLink + noMcn},
         {"cdtoc/attach"},
         2,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FakeLinkOpener opener(0);
        WithMainWindow(c.image, [&] {
            // Set before the disc is read and put back to true after the checks, because the
            // setting is global and outlasts this window.
            TTReadIds = c.readIds;
            ReadInBtClicked(0);
            EXPECT_EQ(SubChannelAsks(), 0u) << "reading the disc in asks for no codes";
            const size_t before = EasyRequests().size();
            // Two answers are queued for the two looks: the first presses the open button, the
            // second OKAY. The opener therefore runs once at most.
            SeamAnswerEasy(0); // the open button where there is one
            SeamAnswerEasy(1);
            EXPECT_EQ(DiscIdsMI(), 1);
            EXPECT_EQ(DiscIdsMI(), 1);
            FinishLinkOpeners();
            // The count is taken after the second look, so it would be 40 instead of 20 if the
            // codes were not kept from the first.
            EXPECT_EQ(SubChannelAsks(), c.asks) << "asked once for both looks";
            const auto requests = EasyRequests();
            ASSERT_EQ(requests.size(), before + 2);
            // The requester of the first look, as the index before skips anything shown while the
            // disc was read in.
            const SeamRequest &shown = requests[before];
            EXPECT_TRUE(shown.selectable);
            for (const std::string &text : c.shown)
                EXPECT_NE(shown.body.find(text), std::string::npos) << text << "\nin\n" << shown.body;
            for (const std::string &text : c.notShown)
                EXPECT_EQ(shown.body.find(text), std::string::npos) << text << "\nin\n" << shown.body;
            // Without a usable link there is nothing to open, so the requester has only OKAY, and
            // the queued 0 must start no opener.
            EXPECT_EQ(shown.buttons, c.link ? CMsg(MSG_DISC_IDS_BUTTONS) : "OKAY");
            EXPECT_EQ(opener.Arguments().size(), c.link ? 1u : 0u);
            TTReadIds = true;
        });
    }
}

} // namespace
