// Font-relative layout. Layout coordinates are window pixels: ComputeX and
// ComputeY give the value back whatever the font size.
#include "common/layout.h"

#include <algorithm>

#include "platform/exec.h"
#include "platform/libraries.h"

namespace
{

// Offsets of a window's inner area on the screen: below the left border, and
// below the top border plus the title bar.
void SetOffsets(const Screen *screen, FontRecord *record)
{
    if (screen == nullptr) {
        record->leftOffset = 0;
        record->topOffset = 0;
        return;
    }
    const int32_t fontHeight = screen->Font != nullptr ? screen->Font->ta_YSize : 0;
    record->leftOffset = static_cast<uint16_t>(screen->WBorLeft);
    record->topOffset = static_cast<uint16_t>(screen->WBorTop + fontHeight + 1);
}

void UseTopaz(const Screen *screen, TextAttr *attributes, FontRecord *record)
{
    attributes->ta_Name = "topaz.font";
    attributes->ta_YSize = 8;
    record->fontWidth = 8;
    record->fontHeight = 8;
    SetOffsets(screen, record);
}

// The screen's area is available to windows, but a window manager puts a
// frame around each: its title bar is taken to be about as high as the strip
// above the window's inner area, its sides as wide as the window's borders.
uint16_t FitScale(const Screen *screen, const FontRecord &record, uint16_t width, uint16_t height)
{
    const int32_t sides = 2 * (record.leftOffset + screen->WBorRight);
    const int32_t ends = 2 * (record.topOffset + screen->WBorBottom);
    const int32_t roomWidth = screen->Width - sides;
    const int32_t roomHeight = screen->Height - ends;
    if (roomWidth <= 0 || roomHeight <= 0)
        return kSmallestScale;
    int32_t scale = kFullScale;
    if (roomWidth < width)
        scale = roomWidth * kFullScale / width;
    if (roomHeight < height)
        scale = std::min<int32_t>(scale, roomHeight * kFullScale / height);
    return static_cast<uint16_t>(std::max<int32_t>(scale, kSmallestScale));
}

} // namespace

int32_t Scaled(const FontRecord &record, int32_t value)
{
    if (record.scale >= kFullScale || value == 0)
        return value;
    const int32_t scaled = (value * record.scale + kFullScale / 2) / kFullScale;
    if (scaled != 0)
        return scaled;
    return value > 0 ? 1 : -1;
}

uint16_t ComputeX(uint16_t fontWidth, uint16_t value)
{
    if (fontWidth == 0)
        return value;
    const uint32_t size = fontWidth;
    return static_cast<uint16_t>((size * value + size / 2) / size);
}

uint16_t ComputeY(uint16_t fontHeight, uint16_t value)
{
    return ComputeX(fontHeight, value);
}

void ComputeFont(Screen *screen, TextAttr *attributes, FontRecord *record, uint16_t width, uint16_t height)
{
    if (attributes == nullptr || record == nullptr)
        return;
    record->scale = kFullScale;
    if (GfxBase == nullptr) {
        UseTopaz(screen, attributes, record);
        return;
    }
    // The default font belongs to the whole system: read it in one piece.
    bool haveFont = false;
    Forbid();
    if (const TextFont *font = DefaultTextFont(); font != nullptr) {
        attributes->ta_Name = font->tf_Name;
        attributes->ta_YSize = font->tf_YSize;
        record->fontHeight = font->tf_YSize;
        record->fontWidth = font->tf_XSize;
        haveFont = true;
    }
    Permit();
    if (!haveFont) {
        UseTopaz(screen, attributes, record);
        return;
    }
    SetOffsets(screen, record);
    if (width == 0 || height == 0 || screen == nullptr)
        return;
    // A window exactly as large as the screen fits.
    const int32_t outerWidth = ComputeX(record->fontWidth, width) + record->leftOffset + screen->WBorRight;
    const int32_t outerHeight = ComputeY(record->fontHeight, height) + record->topOffset + screen->WBorBottom;
    if (outerWidth > screen->Width || outerHeight > screen->Height)
        UseTopaz(screen, attributes, record);
    record->scale = FitScale(screen, *record, width, height);
}
