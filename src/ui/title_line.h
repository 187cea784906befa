// A short line in the main window's title bar: how the window tells the
// user what a command did when it has nothing else to show.
#pragma once
#include <cstddef>

inline constexpr size_t kTitleLineSize = 1100;

// Shows text (cut to kTitleLineSize - 1 bytes) as the window's title until
// the next line or until something restores the title; nothing without a
// window.
void ShowTitleLine(const char *text);
