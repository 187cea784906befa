// The list of the server's matches to pick one from: a modal window on the
// main screen with one row per match, "Load" and "Cancel".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The longest list shown; the rest is left out, a last line says how many.
inline constexpr int32_t kMatchListLongest = 1000;
// That last line.
std::string MatchListLeftOutLine(size_t leftOut);

// The picked row (0...), or -1 when the user cancelled or the window could
// not be opened. Return and Load take the selected row (the first at the
// start), Escape and Cancel decline.
// title: the window's title (null: the lookup's list).
int32_t ChooseMatch(const std::vector<std::string> &rows, const char *title = nullptr);
