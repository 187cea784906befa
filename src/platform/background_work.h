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
