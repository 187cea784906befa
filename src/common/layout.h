// Font-relative layout: layout-table coordinates to window coordinates.
#pragma once
#include <cstdint>

#include "platform/graphics.h"
#include "platform/intuition.h"

// The scale of a layout drawn as designed, in thousandths.
inline constexpr uint16_t kFullScale = 1000;
// A layout is never drawn smaller than this: below it no text can be read.
inline constexpr uint16_t kSmallestScale = 400;

// Metrics of the default font and of a window's inner-area offsets on a screen.
struct FontRecord {
    uint16_t fontWidth;  // nominal character width of the default font
    uint16_t fontHeight; // its height in pixels
    uint16_t leftOffset; // the screen's left window border
    uint16_t topOffset;  // top border + screen font height + 1
    // Thousandths the layout (positions, sizes, the gadget font) is drawn
    // at: less than kFullScale on a screen too small for the window.
    uint16_t scale = kFullScale;
};

uint16_t ComputeX(uint16_t fontWidth, uint16_t value);
uint16_t ComputeY(uint16_t fontHeight, uint16_t value);
// Fills both records for the screen; with a window size (not 0 x 0) checks
// that such a window fits and falls back to "topaz.font" 8 x 8 when not,
// and sets the record's scale to the one at which the window, inside a
// window manager's frame, fits the screen (kFullScale when it does as
// designed, never below kSmallestScale).
void ComputeFont(Screen *screen, TextAttr *attributes, FontRecord *record, uint16_t width, uint16_t height);
// A layout length at the record's scale, rounded; never 0 for a length that is not.
int32_t Scaled(const FontRecord &record, int32_t value);
