#include "ui/gadget_layout.h"

#include <algorithm>
#include <cstddef>

#include "common/layout.h"
#include "platform/intuition.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

// A label beside a gadget sits this far from it, and at least this far from the window border.
constexpr int32_t kLabelGap = 6;
constexpr int32_t kLabelMargin = 4;

int32_t ShownLabelWidth(const NewGadget &ng)
{
    // The underscore only marks the key letter; it takes no room.
    char shown[128];
    size_t n = 0;
    for (const char *p = ng.ng_GadgetText; *p != '\0' && n + 1 < sizeof shown; ++p)
        if (*p != '_')
            shown[n++] = *p;
    shown[n] = '\0';
    IntuiText text{};
    text.ITextFont = ng.ng_TextAttr;
    text.IText = shown;
    return IntuiTextLength(&text);
}

// A label to the left that is wider than the room before its gadget (a
// longer translation) would run past the window's border: the gadget gives
// up as much of its width on its left side instead.
void FitLeftLabel(NewGadget &ng)
{
    if ((ng.ng_Flags & PLACETEXT_LEFT) == 0 || ng.ng_GadgetText == nullptr)
        return;
    const int32_t room = ng.ng_LeftEdge - CFont.leftOffset - kLabelGap - kLabelMargin;
    const int32_t over = ShownLabelWidth(ng) - room;
    if (over <= 0 || over >= ng.ng_Width)
        return;
    ng.ng_LeftEdge = static_cast<int16_t>(ng.ng_LeftEdge + over);
    ng.ng_Width = static_cast<int16_t>(ng.ng_Width - over);
}

// The gadget font at the scale of the window being built. Gadgets keep a
// copy of their font: the next window may change it.
TextAttr scaledFont = {};

// Keeps a frame and the window manager's frame around it (as large again as
// the window's own borders) on the screen, where the screen is large enough.
int32_t KeptOnScreen(int32_t position, int32_t size, int32_t frame, int32_t screenSize)
{
    return std::max(0, std::min(position, screenSize - size - frame));
}

} // namespace

const TextAttr *GadgetFont(void)
{
    scaledFont = Bitstream_Vera_Sans_Bold14;
    scaledFont.ta_YSize = static_cast<uint16_t>(Scaled(CFont, Bitstream_Vera_Sans_Bold14.ta_YSize));
    return &scaledFont;
}

bool CreateGadgetTable(Gadget *previous, const NewGadget *table, const uint32_t *kinds, const TagItem *tags,
                       int count, Gadget **created)
{
    for (int i = 0; i < count; ++i) {
        NewGadget ng = table[i];
        ng.ng_VisualInfo = VisualInfo;
        ng.ng_TextAttr = GadgetFont();
        ng.ng_LeftEdge =
            static_cast<int16_t>(Scaled(CFont, ComputeX(CFont.fontWidth, ng.ng_LeftEdge)) + CFont.leftOffset);
        ng.ng_TopEdge =
            static_cast<int16_t>(Scaled(CFont, ComputeY(CFont.fontHeight, ng.ng_TopEdge)) + CFont.topOffset);
        ng.ng_Width = static_cast<int16_t>(Scaled(CFont, ng.ng_Width));
        ng.ng_Height = static_cast<int16_t>(Scaled(CFont, ng.ng_Height));
        FitLeftLabel(ng);
        previous = CreateGadgetA(kinds[i], previous, &ng, tags);
        if (previous == nullptr)
            return false;
        created[i] = previous;
        while (tags->ti_Tag != TAG_DONE)
            ++tags;
        ++tags;
    }
    return true;
}

WindowFrame CentredWindowFrame(uint16_t width, uint16_t height)
{
    ComputeFont(DDBScr, Font, &CFont, width, height);
    const int32_t w = Scaled(CFont, ComputeX(CFont.fontWidth, width));
    const int32_t h = Scaled(CFont, ComputeY(CFont.fontHeight, height));
    WindowFrame frame = {.left = (DDBScr->Width - w) / 2,
                         .top = (DDBScr->Height - h) / 2,
                         .width = w + CFont.leftOffset + DDBScr->WBorRight,
                         .height = h + CFont.topOffset + DDBScr->WBorBottom};
    frame.left = KeptOnScreen(frame.left, frame.width, frame.width - w, DDBScr->Width);
    frame.top = KeptOnScreen(frame.top, frame.height, frame.height - h, DDBScr->Height);
    return frame;
}

int32_t WidenFrameForTitle(WindowFrame &frame, const char *title)
{
    if (title == nullptr || DDBScr == nullptr || DDBScr->Font == nullptr)
        return 0;
    // The close, depth and zoom buttons, the menu icon and the bar's margins:
    // about six squares of the font's height.
    constexpr int32_t kButtonSquares = 6;
    IntuiText text{};
    text.ITextFont = DDBScr->Font;
    text.IText = title;
    const int32_t needed = IntuiTextLength(&text) + kButtonSquares * DDBScr->Font->ta_YSize;
    // The window manager's frame around it stays on the screen too.
    const int32_t frameSides = CFont.leftOffset + DDBScr->WBorRight;
    const int32_t widest = DDBScr->Width - frameSides;
    const int32_t width = needed < widest ? needed : widest;
    if (width <= frame.width)
        return 0;
    const int32_t shift = (width - frame.width) / 2;
    frame.left = KeptOnScreen(frame.left - shift, width, frameSides, DDBScr->Width);
    frame.width = width;
    return shift;
}
