#include "ui/gadget_layout.h"

#include "common/layout.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

bool CreateGadgetTable(Gadget *previous, const NewGadget *table, const uint32_t *kinds, const TagItem *tags,
                       int count, Gadget **created)
{
    for (int i = 0; i < count; ++i) {
        NewGadget ng = table[i];
        ng.ng_VisualInfo = VisualInfo;
        ng.ng_TextAttr = &Bitstream_Vera_Sans_Bold14;
        ng.ng_LeftEdge = static_cast<int16_t>(ComputeX(CFont.fontWidth, ng.ng_LeftEdge) + CFont.leftOffset);
        ng.ng_TopEdge = static_cast<int16_t>(ComputeY(CFont.fontHeight, ng.ng_TopEdge) + CFont.topOffset);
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
    const int32_t w = ComputeX(CFont.fontWidth, width);
    const int32_t h = ComputeY(CFont.fontHeight, height);
    // Integer division truncates toward zero, also for a screen smaller than the window.
    return {.left = (DDBScr->Width - width) / 2,
            .top = (DDBScr->Height - height) / 2,
            .width = w + CFont.leftOffset + DDBScr->WBorRight,
            .height = h + CFont.topOffset + DDBScr->WBorBottom};
}
