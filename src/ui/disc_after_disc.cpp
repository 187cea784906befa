// Disc after disc: opening the tray, waiting for the next disc on the
// window's ticks, and reading it in.
#include "ui/disc_after_disc.h"

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "config/config.h"
#include "drive/command_result.h"
#include "drive/drive_commands.h"
#include "platform/background_work.h"
#include "platform/intuition.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/online_lookup.h"
#include "ui/sitting_discs.h"
#include "ui/title_line.h"
#include "ui/tray_feedback.h"
#include "ui/unsaved_work.h"

namespace
{

// A TEST UNIT READY every half second: ticks come about ten a second.
constexpr uint32_t kPollTicks = 5;

struct DiscWait {
    bool waiting = false;
    // The drive has said "not ready" since the tray opened: the disc that
    // answers next is a new one, not the old one before the tray let it go.
    bool sawNoDisc = false;
    uint32_t ticks = 0;
};
DiscWait wait;

// Leftmost (Return, Escape) keeps the fields; the rightmost goes on.
bool UserLetsTypingGo(const CatalogMessage &question, const CatalogMessage &buttons)
{
    SetReqButtons(CMsg(buttons));
    SetReqSafeEscape();
    const int32_t answer = Handle_Problem(CMsg(question), CMsg(MSG_NEXT_DISC_UNSAVED_TITLE), nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    return answer != 0;
}

void EndWait(void)
{
    if (!wait.waiting)
        return;
    wait = DiscWait{};
    // The window is woken for ticks only while such work runs.
    NoteBackgroundWorkEnded();
    EndRunningTitle(TitleActivity::DiscWait);
}

} // namespace

bool StartWaitingForDisc(void)
{
    if (wait.waiting)
        return true;
    CancelOnlineLookup(); // its answer would be for the disc going out
    Eject_SCSI(0);
    if (LastCommandError() != 0) {
        ReportTrayCommand(false);
        return false;
    }
    NoteDiscAfterDiscPicked();
    wait = DiscWait{.waiting = true, .sawNoDisc = false, .ticks = 0};
    NoteBackgroundWorkStarted();
    ShowRunningTitle(TitleActivity::DiscWait, CMsg(MSG_WAITING_FOR_DISC));
    return true;
}

uint16_t NextDiscMI(void)
{
    if (wait.waiting)
        return 1;
    if (EntryHasUnsavedTyping() && !UserLetsTypingGo(MSG_NEXT_DISC_UNSAVED, MSG_BUTTONS_NEXT_DISC))
        return 1;
    StartWaitingForDisc();
    return 1;
}

void AfterEntrySaved(void)
{
    if (TTSession)
        StartWaitingForDisc();
}

void DiscWaitTick(void)
{
    if (!wait.waiting || ++wait.ticks < kPollTicks)
        return;
    wait.ticks = 0;
    if (PollUnitReady() != 0) {
        wait.sawNoDisc = true;
        return;
    }
    // A field being typed in keeps the keyboard: the disc is read once it is left.
    if (!wait.sawNoDisc || FieldIsActive(DDBWnd))
        return;
    EndWait();
    // What was typed while waiting is not lost to the read unasked.
    if (EntryHasUnsavedTyping() && !UserLetsTypingGo(MSG_DISC_READY_UNSAVED, MSG_BUTTONS_READ_KEEP))
        return;
    // The read is an action of its own: the save's note no longer holds.
    EndTitleNote();
    ReadInBtClicked(0);
}

bool StopWaitingForDisc(void)
{
    if (!wait.waiting)
        return false;
    EndWait();
    ShowTitleLine(CMsg(MSG_WAIT_STOPPED));
    return true;
}

void EndDiscWait(void)
{
    EndWait();
}

bool WaitingForDisc(void)
{
    return wait.waiting;
}
