// Disc after disc: the tray opens, the window waits for the next disc on its
// ticks without ever blocking, Escape stops the wait, and a disc that is
// ready is read in as "Read in CD!" reads it; unsaved typing is not lost
// unasked, and the title bar counts the sitting's discs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "common/listview_buffers.h"
#include "config/config.h"
#include "disc/disc_info.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/test_seams.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/disc_after_disc.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/save_entry.h"
#include "ui/sitting_discs.h"
#include "ui/title_line.h"
#include "ui/unsaved_work.h"

namespace
{

using uitest::WithMainWindow;

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kStartStopUnit = 0x1B;
constexpr uint8_t kReadTOC = 0x43;
constexpr uint8_t kStatusCheckCondition = 0x02;
// A tick of the window is a tenth of a second; the wait polls every fifth.
constexpr int kTicksPerPoll = 5;
// The person at the drive puts the next disc in a second after the tray opened.
constexpr int32_t kSwapMs = 1000;

constexpr uint32_t kThreeTrackID = 0x13029403;
const char *const kTwoTrackToc = "1 2 30000 150 15000";
const char *const kTwoTrackID = "04018e02";

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

std::string Shown()
{
    return DDBWnd != nullptr && DDBWnd->Title != nullptr ? DDBWnd->Title : "";
}

std::string ShownId()
{
    return SeamGadget(DDBGadgets[GAD_ID]).text;
}

size_t Sent(uint8_t opcode)
{
    size_t count = 0;
    for (const VirtualCommand &command : VirtualDriveCommandLog())
        count += !command.block.empty() && command.block[0] == opcode ? 1 : 0;
    return count;
}

// READ TOC for the table of contents (format 0): one per disc read, apart
// from the CD-TEXT request that shares the opcode.
size_t TocReads()
{
    size_t count = 0;
    for (const VirtualCommand &command : VirtualDriveCommandLog())
        count += command.block.size() > 2 && command.block[0] == kReadTOC && (command.block[2] & 0x0F) == 0
                     ? 1
                     : 0;
    return count;
}

void Ticks(int count)
{
    for (int i = 0; i < count; ++i)
        DiscWaitTick();
}

// The next disc waits beside the drive; the drive's clock moves only when told.
void NextDiscBesideTheDrive()
{
    VirtualDriveUseManualClock(true);
    VirtualDriveSetTrayOpenTime(kSwapMs);
    std::string problem;
    ASSERT_TRUE(VirtualDriveQueueImage(uitest::WriteToc("two.toc", kTwoTrackToc).c_str(), &problem))
        << problem;
}

// The tray is open and the drive has said so once; then the disc goes in.
void SwapTheDisc()
{
    Ticks(kTicksPerPoll);
    VirtualDriveAdvanceClock(kSwapMs);
}

void TypeTitleRow(const char *text)
{
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, text, TAG_DONE);
    TitleEntryStrClicked(FIELDEND_LEFT | FIELDEND_TYPED);
}

std::string TitleRow(int row)
{
    return ListViewRow(TrackTitlesLVM, row);
}

void PressEscape()
{
    IntuiMessage escape{};
    escape.Class = IDCMP_RAWKEY;
    escape.Code = RAWKEY_ESCAPE;
    DDBRawKey(&escape);
}

void Start(const std::function<void()> &body)
{
    ForgetSittingDiscs();
    WithMainWindow(ThreeTracks(), [&body] {
        ReadInBtClicked(0);
        ASSERT_EQ(discInfo.outputDiskID, kThreeTrackID);
        body();
    });
    ForgetSittingDiscs();
}

TEST(DiscWait, WithNoDiscItPollsOncePerFewTicksAndNeverWaitsItself)
{
    Start([] {
        VirtualDriveClearLog();
        const size_t delaysBefore = uitest::DelayedTicks().size();
        EXPECT_EQ(NextDiscMI(), 1);
        EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
        EXPECT_EQ(Sent(kStartStopUnit), 1u);
        EXPECT_TRUE(WaitingForDisc());
        EXPECT_NE(Shown().find(CMsg(MSG_WAITING_FOR_DISC)), std::string::npos) << Shown();

        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(WaitingForDisc());
        EXPECT_EQ(Sent(kTestUnitReady), 10u);
        EXPECT_EQ(TocReads(), 0u);
        EXPECT_EQ(VirtualDriveCommandLog().size(), 11u) << "nothing but the polls after the eject";
        EXPECT_EQ(uitest::DelayedTicks().size(), delaysBefore) << "the wait must not block the window";
        // Picking Next disc again while waiting neither ejects nor restarts.
        NextDiscMI();
        EXPECT_EQ(Sent(kStartStopUnit), 1u);
    });
}

TEST(DiscWait, EscapeStopsItAndTheNextDiscIsNotRead)
{
    Start([] {
        NextDiscBesideTheDrive();
        NextDiscMI();
        Ticks(kTicksPerPoll);
        PressEscape();
        EXPECT_FALSE(WaitingForDisc());
        EXPECT_NE(Shown().find(CMsg(MSG_WAIT_STOPPED)), std::string::npos) << Shown();

        VirtualDriveClearLog();
        VirtualDriveAdvanceClock(kSwapMs);
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(VirtualDriveCommandLog().empty());
        EXPECT_EQ(ShownId(), uitest::kThreeTrackID);
    });
}

TEST(DiscWait, AReadyDiscIsReadInAsReadInCdDoes)
{
    Start([] {
        NextDiscBesideTheDrive();
        TypeTitleRow("Opening of the first disc");
        NoteEntrySettled(); // saved
        NextDiscMI();
        SwapTheDisc();
        EXPECT_TRUE(WaitingForDisc());
        VirtualDriveClearLog();
        Ticks(kTicksPerPoll);
        EXPECT_FALSE(WaitingForDisc());
        EXPECT_EQ(TocReads(), 1u);
        EXPECT_EQ(ShownId(), kTwoTrackID);
        EXPECT_EQ(uitest::ShownRow(DDBGadgets[GAD_TRACK_TIMES], 1), "01: 015000; 03; 20; 00");
        EXPECT_EQ(TitleRow(1), "") << "the titles of the disc before are gone, as after Read in CD!";
        EXPECT_EQ(SittingDiscs(), (std::vector<uint32_t>{kThreeTrackID, 0x04018e02}));
        EXPECT_NE(Shown().find("[discs this sitting: 2]"), std::string::npos) << Shown();
        // Nothing waits any more: further ticks send nothing.
        VirtualDriveClearLog();
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(VirtualDriveCommandLog().empty());
    });
}

TEST(DiscWait, ADiscThatComesInWhileAFieldIsTypedInIsReadOnceTheFieldIsLeft)
{
    Start([] {
        NextDiscBesideTheDrive();
        NextDiscMI();
        SwapTheDisc();
        ActivateGadget(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr);
        ASSERT_TRUE(FieldIsActive(DDBWnd));
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(WaitingForDisc());
        EXPECT_EQ(ShownId(), uitest::kThreeTrackID);
        // Escape in the field leaves it; the key never reaches the window.
        const SeamGadgetState gadget = SeamGadget(DDBGadgets[GAD_ARTIST]);
        QWidget *field = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (qobject_cast<QLineEdit *>(widget) != nullptr && widget->x() == gadget.left &&
                widget->y() == gadget.top)
                field = widget;
        ASSERT_NE(field, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &escape);
        ASSERT_FALSE(FieldIsActive(DDBWnd));
        EXPECT_TRUE(WaitingForDisc());
        Ticks(kTicksPerPoll);
        EXPECT_FALSE(WaitingForDisc());
        EXPECT_EQ(ShownId(), kTwoTrackID);
    });
}

TEST(DiscWait, ReadInCdWhileWaitingTakesTheDiscAndEndsTheWait)
{
    Start([] {
        NextDiscBesideTheDrive();
        NextDiscMI();
        SwapTheDisc();
        ReadInBtClicked(0);
        EXPECT_FALSE(WaitingForDisc());
        EXPECT_EQ(ShownId(), kTwoTrackID);
        EXPECT_EQ(Shown().find(CMsg(MSG_WAITING_FOR_DISC)), std::string::npos) << Shown();
        VirtualDriveClearLog();
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(VirtualDriveCommandLog().empty()) << "the disc is not read a second time";
    });
}

TEST(DiscWait, ADiscIsNotTakenForTheNextBeforeTheDriveLetTheOldOneGo)
{
    Start([] {
        // The drive acknowledges the eject but the tray never moves.
        VirtualDriveFailCommand(kStartStopUnit, 0x00, {}, 0);
        NextDiscMI();
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(WaitingForDisc());
        EXPECT_EQ(TocReads(), 1u) << "only the read before";
    });
}

TEST(DiscWait, ATrayThatDoesNotOpenIsReportedAndNothingWaits)
{
    Start([] {
        VirtualDriveFailCommand(kStartStopUnit, kStatusCheckCondition,
                                {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x53, 0x02, 0, 0, 0, 0});
        NextDiscMI();
        EXPECT_FALSE(WaitingForDisc());
        const std::vector<SeamRequest> asked = uitest::EasyRequests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, CMsg(MSG_TRAY_FAILED_TITLE));
        VirtualDriveClearLog();
        Ticks(10 * kTicksPerPoll);
        EXPECT_TRUE(VirtualDriveCommandLog().empty());
    });
}

// Typing that is not saved: Next disc asks before the tray opens, and a disc
// that comes in while the user typed asks before it is read.
struct UnsavedCase {
    const char *name;
    bool typedDuringTheWait;
    int32_t answer; // the responder's raw answer: 1 leftmost (keep), 0 rightmost (go on)
    bool waitsOrReads;
};

class UnsavedTyping : public testing::TestWithParam<UnsavedCase>
{
};

TEST_P(UnsavedTyping, IsLostOnlyWhenTheUserSaysSo)
{
    const UnsavedCase c = GetParam();
    Start([&c] {
        NextDiscBesideTheDrive();
        if (!c.typedDuringTheWait)
            TypeTitleRow("Opening");
        SeamAnswerEasy(c.answer);
        NextDiscMI();
        if (!c.typedDuringTheWait) {
            EXPECT_EQ(uitest::EasyRequests().size(), 1u);
            EXPECT_EQ(uitest::EasyRequests()[0].body, CMsg(MSG_NEXT_DISC_UNSAVED));
            EXPECT_EQ(WaitingForDisc(), c.waitsOrReads);
            EXPECT_EQ(VirtualDriveTray(), c.waitsOrReads ? VirtualTray::Open : VirtualTray::ClosedWithDisc);
            EXPECT_EQ(TitleRow(1), "1: Opening");
            return;
        }
        EXPECT_TRUE(uitest::EasyRequests().empty()) << "nothing unsaved yet";
        SwapTheDisc();
        TypeTitleRow("Opening");
        SeamAnswerEasy(c.answer);
        Ticks(kTicksPerPoll);
        ASSERT_EQ(uitest::EasyRequests().size(), 1u);
        EXPECT_EQ(uitest::EasyRequests()[0].body, CMsg(MSG_DISC_READY_UNSAVED));
        EXPECT_TRUE(uitest::EasyRequests()[0].safeEscape) << "Escape keeps the typing";
        EXPECT_FALSE(WaitingForDisc());
        EXPECT_EQ(ShownId(), c.waitsOrReads ? kTwoTrackID : uitest::kThreeTrackID);
        EXPECT_EQ(TitleRow(1), c.waitsOrReads ? "" : "1: Opening");
    });
}

const UnsavedCase kUnsavedCases[] = {
    {"NextDiscStays", false, 1, false},
    {"NextDiscGoesOn", false, 0, true},
    {"ReadyDiscKeepsTheTyping", true, 1, false},
    {"ReadyDiscIsRead", true, 0, true},
};
INSTANTIATE_TEST_SUITE_P(DiscWait, UnsavedTyping, testing::ValuesIn(kUnsavedCases), uitest::CaseName());

void ConfirmFields()
{
    GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "The Band", TAG_DONE);
    ArtistStrClicked(FIELDEND_LEFT | FIELDEND_TYPED);
    GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, "The Album", TAG_DONE);
    DiskTitleStrClicked(FIELDEND_LEFT | FIELDEND_TYPED);
    GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, 1999, TAG_DONE);
    YearIntClicked(FIELDEND_LEFT | FIELDEND_TYPED);
}

// Only a save that wrote the entry goes on, and only with SESSION=YES; the
// title bar counts the sitting's discs while disc after disc is on.
struct SaveCase {
    const char *name;
    bool session;
    bool writable;
    bool waits;
};

class AfterASave : public testing::TestWithParam<SaveCase>
{
};

TEST_P(AfterASave, TheTrayOpensOnlyWithSession)
{
    const SaveCase c = GetParam();
    testsupport::ScratchDir dir("tw-session");
    const std::string folder = c.writable ? dir.path() : dir.path() + "/missing";
    Start([&c, &folder] {
        TTSession = c.session;
        RefreshTitleLine();
        EXPECT_EQ(Shown().find("[discs this sitting: 1]") != std::string::npos, c.session) << Shown();
        ConfirmFields();
        SeamAnswerFile(true, folder.c_str(), "entry");
        SaveToMI();
        EXPECT_EQ(WaitingForDisc(), c.waits);
        EXPECT_EQ(VirtualDriveTray(), c.waits ? VirtualTray::Open : VirtualTray::ClosedWithDisc);
        TTSession = false;
    });
}

const SaveCase kSaveCases[] = {
    {"WithoutSession", false, true, false},
    {"WithSession", true, true, true},
    {"WithSessionAFailedSave", true, false, false},
};
INSTANTIATE_TEST_SUITE_P(DiscWait, AfterASave, testing::ValuesIn(kSaveCases), uitest::CaseName());

TEST(DiscWait, TheSittingCountsEachDiscOnceAndOnlyWithDiscAfterDisc)
{
    Start([] {
        ReadInBtClicked(0); // the same disc again
        EXPECT_EQ(SittingDiscs(), std::vector<uint32_t>{kThreeTrackID});
        EXPECT_EQ(Shown().find("discs this sitting"), std::string::npos) << "off by default: " << Shown();
        NextDiscBesideTheDrive();
        NextDiscMI();
        SwapTheDisc();
        Ticks(kTicksPerPoll);
        EXPECT_NE(Shown().find("[discs this sitting: 2]"), std::string::npos) << Shown();
    });
}

// The window's own loop: its ticks drive the wait, Escape ends it, and the
// loop goes on answering.
TEST(DiscWait, TheEventLoopPollsOnTicksAndEscapeEndsTheWait)
{
    Start([] {
        NextDiscMI();
        VirtualDriveClearLog();
        for (int i = 0; i < 2 * kTicksPerPoll; ++i)
            SeamPostEvent(DDBWnd, IDCMP_INTUITICKS, 0, 0, nullptr);
        SeamPostEvent(DDBWnd, IDCMP_RAWKEY, RAWKEY_ESCAPE, 0, nullptr);
        SeamAnswerEasy(0); // Quit
        SeamPostEvent(DDBWnd, IDCMP_VANILLAKEY, 'Q', 0, nullptr);
        EXPECT_EQ(HandleDDBIDCMP(), 0);
        EXPECT_GE(Sent(kTestUnitReady), 2u);
        EXPECT_FALSE(WaitingForDisc());
    });
}

} // namespace
