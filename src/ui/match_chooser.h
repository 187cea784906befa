// The list of the server's matches to pick one from: a modal window on the
// main screen with one row per match, "Load" and "Cancel".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The picked row (0...), or -1 when the user cancelled or the window could
// not be opened. Return and Load take the selected row (the first at the
// start), Escape and Cancel decline.
// title: the window's title (null: the lookup's list).
int32_t ChooseMatch(const std::vector<std::string> &rows, const char *title = nullptr);
