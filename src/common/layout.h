// Font-relative layout: layout-table coordinates to window coordinates.
#pragma once
#include <cstdint>

#include "platform/graphics.h"
#include "platform/intuition.h"

// Metrics of the default font and of a window's inner-area offsets on a screen.
struct FontRecord {
    uint16_t fontWidth;  // nominal character width of the default font
    uint16_t fontHeight; // its height in pixels
    uint16_t leftOffset; // the screen's left window border
    uint16_t topOffset;  // top border + screen font height + 1
};

uint16_t ComputeX(uint16_t fontWidth, uint16_t value);
uint16_t ComputeY(uint16_t fontHeight, uint16_t value);
// Fills both records for the screen; with a window size (not 0 x 0) checks
// that such a window fits and falls back to "topaz.font" 8 x 8 when not.
void ComputeFont(Screen *screen, TextAttr *attributes, FontRecord *record, uint16_t width, uint16_t height);
