// Window-title, font and drawing helpers, and the font and screen-mode
// requesters. Each runs under the full library guard.
#include <cmath>

#include "common/library_helpers.h"
#include "common/other_helpers.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "common/tag_editing.h"
#include "platform/asl.h"

namespace
{

// Static storage, because Intuition keeps the title pointer it is given instead of copying the
// text.
char titleBuffer[kTitleBufferSize];
char fname[kTitleBufferSize];
// The name points at fname for good, so a new choice overwrites the characters and leaves the
// pointer alone.
TextAttr userFont = {.ta_Name = fname, .ta_YSize = 0, .ta_Style = 0, .ta_Flags = 0};

const char *const kKeepTitle = reinterpret_cast<const char *>(-1);

// Points the requester's screen and title tags at the given ones; false when
// the list has no screen tag.
bool PrepareTags(TagItem *tags, Tag screenTag, Tag titleTag, Screen *screen, const char *title)
{
    // Checked before anything is written, so a refused list is left unchanged.
    if (FindTagItem(screenTag, tags) == nullptr)
        return false;
    // A null screen stands for the one that is active at the time of the call.
    SetTagItem(tags, screenTag, reinterpret_cast<uintptr_t>(screen != nullptr ? screen : GetActiveScreen()));
    // The title tag is optional: without it the title is dropped and the requester still opens.
    if (FindTagItem(titleTag, tags) != nullptr)
        SetTagItem(tags, titleTag, reinterpret_cast<uintptr_t>(title));
    return true;
}

} // namespace

void DisplayTitle(Window *window, const char *title)
{
    FullLibraryGuard guard;
    if (!guard.ok() || window == nullptr || title == nullptr)
        return;
    StringNCopy(titleBuffer, title, kTitleBufferSize);
    SetWindowTitles(window, titleBuffer, kKeepTitle);
}

uint16_t FontXDim(const TextAttr *font)
{
    FullLibraryGuard guard;
    if (!guard.ok())
        return 0;
    const IntuiText blank = {.FrontPen = 1,
                             .BackPen = 0,
                             .DrawMode = JAM1,
                             .LeftEdge = 0,
                             .TopEdge = 0,
                             .ITextFont = font,
                             .IText = " ",
                             .NextText = nullptr};
    const int16_t width = IntuiTextLength(&blank);
    // A negative width becomes 0; cast directly, -1 would turn into 65535.
    return width > 0 ? static_cast<uint16_t>(width) : 0;
}

TextAttr *getUserFont(TagItem *tags, Screen *screen, const char *title)
{
    FullLibraryGuard guard;
    if (!guard.ok() || !PrepareTags(tags, ASLFO_Screen, ASLFO_TitleText, screen, title))
        return nullptr;
    // A failed open leaves nothing to close, so this return skips closeASLLib; every path after it
    // must reach that call.
    if (openASLLib() != 0)
        return nullptr;
    TextAttr *chosen = nullptr;
    if (auto *request = static_cast<FontRequester *>(AllocAslRequest(ASL_FontRequest, tags));
        request != nullptr) {
        // On cancel chosen stays null and userFont still holds the previous choice.
        if (AslRequest(request, nullptr)) {
            // The name belongs to the requester and goes with it, so it is copied before
            // FreeAslRequest.
            StringNCopy(fname, request->fo_Attr.ta_Name, kTitleBufferSize);
            userFont.ta_YSize = request->fo_Attr.ta_YSize;
            userFont.ta_Style = request->fo_Attr.ta_Style;
            userFont.ta_Flags = request->fo_Attr.ta_Flags;
            chosen = &userFont;
        }
        FreeAslRequest(request);
    }
    closeASLLib();
    return chosen;
}

uint32_t getScreenModeID(TagItem *tags, Screen *screen, const char *title)
{
    FullLibraryGuard guard;
    if (!guard.ok() || !PrepareTags(tags, ASLSM_Screen, ASLSM_TitleText, screen, title))
        return 0;
    if (openASLLib() != 0)
        return 0;
    uint32_t displayID = 0;
    if (auto *request = static_cast<ScreenModeRequester *>(AllocAslRequest(ASL_ScreenModeRequest, tags));
        request != nullptr) {
        // The identifier is read while the request still exists; cancelling leaves the 0 set
        // above.
        if (AslRequest(request, nullptr))
            displayID = request->sm_DisplayID;
        FreeAslRequest(request);
    }
    closeASLLib();
    return displayID;
}

void drawArc(Window *window, int16_t x, int16_t y, float angle, int16_t cx, int16_t cy)
{
    FullLibraryGuard guard;
    if (!guard.ok() || window == nullptr || window->RPort == nullptr)
        return;
    RastPort *rp = window->RPort;
    const float dx = static_cast<float>(x - cx);
    const float dy = static_cast<float>(y - cy);
    if (std::fabs(angle) >= TWO_PI) {
        // The radius is the distance from the centre to the start point, cut to whole pixels:
        // offsets 10 and 10 give 14.14, hence 14.
        const auto radius = static_cast<int16_t>(std::sqrt(dx * dx + dy * dy));
        DrawEllipse(rp, cx, cy, radius, radius);
        return;
    }
    // A negative angle reaches only the start point: nothing visible.
    Move(rp, x, y);
    // Draws one chord per degree. The test follows the drawing, so the arc ends on the first whole
    // degree past the angle: 1.0 radian is about 57.3 degrees, and the last chord ends at 58.
    for (int i = 0; i < 360; ++i) {
        const float turn = static_cast<float>(i) * PI_180;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        // Rotates the original offset each time instead of the previous point, so pixel rounding
        // does not build up. As y grows downwards, positive angles run clockwise on the screen.
        Draw(rp, static_cast<int16_t>(cx + dx * c - dy * s), static_cast<int16_t>(cy + dx * s + dy * c));
        if (turn > angle)
            break;
    }
}
