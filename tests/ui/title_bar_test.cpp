// The main window's title bar says what is true now: an action's note lasts
// until the next action, a running lookup or submission shows while it runs,
// and the newer of a note and a running step is the one shown.
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "support/main_window_run.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/title_line.h"

namespace
{

using uitest::WithMainWindow;

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

std::string Shown()
{
    return DDBWnd != nullptr && DDBWnd->Title != nullptr ? DDBWnd->Title : "";
}

// Runs the window's loop over the steps, one a timer tick: a tick comes
// only while the loop waits, so each step sees the events posted before it
// handled. Quit, answered, ends the loop.
void RunSteps(const std::vector<std::function<void()>> &steps)
{
    size_t next = 0;
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&next, &steps, timer] {
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        timer->stop();
        timer->deleteLater();
        SeamAnswerEasy(0);
        SeamPostEvent(DDBWnd, IDCMP_VANILLAKEY, 'Q', 0, nullptr);
    });
    timer->start();
    EXPECT_EQ(HandleDDBIDCMP(), 0);
}

struct NextActionCase {
    const char *name;
    uint32_t idcmpClass;
    uint16_t code;
    int gadget;     // the event's gadget, or -1
    bool noteStays; // the event is no action
};

class NoteOfAnAction : public ::testing::TestWithParam<NextActionCase>
{
};

TEST_P(NoteOfAnAction, LastsUntilTheNextAction)
{
    const NextActionCase &c = GetParam();
    WithMainWindow(ThreeTracks(), [&] {
        std::string afterEject, afterNext;
        RunSteps({
            [] { SeamPostEvent(DDBWnd, IDCMP_GADGETUP, 0, 0, DDBGadgets[GAD_EJECT]); },
            [&] {
                afterEject = Shown();
                SeamPostEvent(DDBWnd, c.idcmpClass, c.code, 0,
                              c.gadget >= 0 ? DDBGadgets[c.gadget] : nullptr);
            },
            [&] { afterNext = Shown(); },
        });
        EXPECT_EQ(afterEject, CMsg(MSG_TRAY_OPENED));
        EXPECT_EQ(afterNext, c.noteStays ? CMsg(MSG_TRAY_OPENED) : DDBWdt);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Events, NoteOfAnAction,
    ::testing::Values(
        // Open.., its requester cancelled: nothing was loaded, and the tray note is old.
        NextActionCase{"open_cancelled", IDCMP_MENUPICK, FULLMENUNUM(0, 0, NOSUB), -1, false},
        // Save without a disc fails with a requester; the title no longer tells of the tray.
        NextActionCase{"save_refused", IDCMP_VANILLAKEY, 'S', -1, false},
        NextActionCase{"about", IDCMP_MENUPICK, FULLMENUNUM(0, 4, NOSUB), -1, false},
        NextActionCase{"escape", IDCMP_RAWKEY, RAWKEY_ESCAPE, -1, false},
        NextActionCase{"cursor_key", IDCMP_RAWKEY, RAWKEY_CURSORDOWN, -1, false},
        NextActionCase{"read_button", IDCMP_GADGETUP, 0, GAD_READ_IN, false},
        NextActionCase{"title_row_return", IDCMP_GADGETUP, FIELDEND_RETURN, GAD_TITLE_ENTRY, false},
        NextActionCase{"artist_left_typed", IDCMP_GADGETUP, FIELDEND_LEFT | FIELDEND_TYPED, GAD_ARTIST,
                       false},
        // A field that lost the keyboard untouched, as to the genre chooser
        // of the save whose note this is.
        NextActionCase{"title_row_left_untouched", IDCMP_GADGETUP, FIELDEND_LEFT, GAD_TITLE_ENTRY, true},
        // The release of the key that acted, a key that does nothing and a
        // mouse move are no actions.
        NextActionCase{"key_release", IDCMP_RAWKEY, RAWKEY_ESCAPE | IECODE_UP_PREFIX, -1, true},
        NextActionCase{"unbound_key", IDCMP_VANILLAKEY, 'z', -1, true},
        NextActionCase{"mouse_move", IDCMP_MOUSEMOVE, 0, -1, true}),
    uitest::CaseName());

// A lookup's answer that arrives after a save leaves the save's note, and a
// run's later step does not cover a note made after the run began.
TEST(TitleBar, TheNewerOfANoteAndARunningStepShows)
{
    WithMainWindow(ThreeTracks(), [] {
        ShowRunningTitle(TitleActivity::Lookup, "looking up");
        EXPECT_EQ(Shown(), "looking up");
        ShowTitleLine("entry written");
        EXPECT_EQ(Shown(), "entry written");
        ShowRunningTitle(TitleActivity::Lookup, "reading the match");
        EXPECT_EQ(Shown(), "entry written") << "the same run's next step keeps its place";
        EndRunningTitle(TitleActivity::Lookup);
        EXPECT_EQ(Shown(), "entry written") << "the answer is no action: the note stays";
        EndTitleNote();
        EXPECT_EQ(Shown(), DDBWdt);

        // Two runs at once: the one left shows when the newer ends.
        ShowRunningTitle(TitleActivity::Lookup, "looking up");
        ShowRunningTitle(TitleActivity::Submission, "sending");
        EXPECT_EQ(Shown(), "sending");
        EndRunningTitle(TitleActivity::Submission);
        EXPECT_EQ(Shown(), "looking up");
        EndRunningTitle(TitleActivity::Lookup);
        EXPECT_EQ(Shown(), DDBWdt) << "no running text is left behind";
    });
}

} // namespace
