// The main window's title bar: the one place that decides what it says.
// A running lookup or submission shows its running text while it runs; an
// action's note (what a command did) lasts until the next action; with
// neither, the resting title. Of a note and a running step, the newer shows.
// While disc after disc is on, every title ends with the sitting's count.
#pragma once
#include <cstddef>

inline constexpr size_t kTitleLineSize = 1100;

enum class TitleActivity { Lookup, Submission, DiscWait };

// Shows text (cut to kTitleLineSize - 1 bytes) as the note of the action
// under way, until the next action; nothing without a window.
void ShowTitleLine(const char *text);
// An action starts (a menu pick, a button, a key that acts): the last
// action's note no longer holds.
void EndTitleNote(void);
// A lookup or submission runs: its text shows while it runs. A later step
// of the same run changes the text and keeps its place.
void ShowRunningTitle(TitleActivity activity, const char *text);
// The run has ended; the title goes back to a note or the resting title.
void EndRunningTitle(TitleActivity activity);
// A window opens with no note and nothing running.
void ForgetTitleLine(void);
// Sets the window's title from the above, as after the resting title changed.
void RefreshTitleLine(void);
