// Work the program started beside itself through the platform services (a
// command run with StartCommand, an HTTP request run with HttpStart) and has
// not collected yet. A windowing backend wakes the program for timer ticks
// only while some is under way: with nothing to poll, an idle window sleeps.
#pragma once
#include <cstdint>

// How many started commands and requests are not yet collected.
int32_t BackgroundWorkRunning(void);

// For the services that start and collect such work: each started piece is
// noted once, and once again when it is collected or forgotten.
void NoteBackgroundWorkStarted(void);
void NoteBackgroundWorkEnded(void);

// A piece of that work has just finished (its worker thread, or the thread
// that waits for a command to end, says so): the windowing backend's waker
// runs at once, on that thread, so that the program is woken to collect it
// instead of finding it at its next tick. Safe from any thread.
void NoteBackgroundWorkFinished(void);
// The waker (null: none); once this returns, the old one is no longer running.
using BackgroundWorkWaker = void (*)(void);
void SetBackgroundWorkWaker(BackgroundWorkWaker waker);
