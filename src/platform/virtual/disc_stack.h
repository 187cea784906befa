// A disc stack: a text file (name ending in ".discs") that lists disc
// images, one a line, for a virtual drive fed disc after disc. The first is
// in the drive when it opens; each time the tray has opened, the next goes
// in and the tray closes by itself a moment later, as a person feeding the
// drive would. Blank lines and lines starting with '#' are skipped; a
// relative name is taken from the stack's own folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How long the tray of a stack stays open before the next disc goes in,
// on the drive's clock.
inline constexpr int32_t kStackTrayOpenMs = 1500;

// True when path names a disc stack by its name.
bool IsDiscStackName(std::string_view path);
// The images the stack lists, in order, or false with a one-line problem
// (unreadable, or listing none).
bool ReadDiscStack(const char *path, std::vector<std::string> *images, std::string *problem);
