// The title bar line.
#include "ui/title_line.h"

#include <cstdio>

#include "platform/intuition.h"
#include "ui/main_window.h"

namespace
{
// The window shows its title from the pointer, so the text lives here.
char titleLine[kTitleLineSize];
} // namespace

void ShowTitleLine(const char *text)
{
    if (DDBWnd == nullptr)
        return;
    std::snprintf(titleLine, sizeof titleLine, "%s", text != nullptr ? text : "");
    SetWindowTitles(DDBWnd, titleLine, reinterpret_cast<const char *>(-1));
}
