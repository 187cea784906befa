// Font-relative layout. Layout coordinates are window pixels: ComputeX and
// ComputeY give the value back whatever the font size.
#include "common/layout.h"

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

} // namespace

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
}
