// Disc after disc: the tray opens, the window waits for the next disc
// without blocking (a TEST UNIT READY every few ticks, the window answering
// in between), and once it is ready reads it in as "Read in CD!" does.
// Escape stops waiting.
#pragma once
#include <cstdint>

// PROJECT -> Next disc (Ctrl+N): over unsaved typing asks first, then opens
// the tray and waits. Returns 1.
uint16_t NextDiscMI(void);
// A save has written the entry: with SESSION=YES, on to the next disc.
void AfterEntrySaved(void);
// Opens the tray and starts waiting; false when the tray did not open (the
// user is told why) and nothing waits.
bool StartWaitingForDisc(void);
// Every tick of the main window: polls the drive while waiting and reads
// the disc in once one is ready. Never waits itself.
void DiscWaitTick(void);
// Escape: stops waiting, the tray as it is; false when nothing waited.
bool StopWaitingForDisc(void);
// A read runs (Read in CD! pressed while waiting): the wait has its disc.
void EndDiscWait(void);
bool WaitingForDisc(void);
