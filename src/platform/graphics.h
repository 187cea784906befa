// graphics and diskfont: fonts and drawing.
#pragma once
#include <cstdint>

struct TextAttr {
    const char *ta_Name; // e.g. "Bitstream Vera Sans Bold.font"
    uint16_t ta_YSize;   // height in pixels
    uint8_t ta_Style;    // FS_*
    uint8_t ta_Flags;    // FPF_*
};

inline constexpr uint8_t FS_NORMAL = 0;
inline constexpr uint8_t FSF_UNDERLINED = 1;
inline constexpr uint8_t FSF_BOLD = 2;
inline constexpr uint8_t FSF_ITALIC = 4;
inline constexpr uint8_t FPF_ROMFONT = 0x01;
inline constexpr uint8_t FPF_DISKFONT = 0x02;
inline constexpr uint8_t FPF_PROPORTIONAL = 0x20;
inline constexpr uint8_t FPF_DESIGNED = 0x40;

struct TextFont {
    const char *tf_Name;
    uint16_t tf_YSize; // height in pixels
    uint16_t tf_XSize; // nominal character width
    uint16_t tf_Baseline;
    uint8_t tf_Style;
    uint8_t tf_Flags;
    void *tf_Platform; // the backend's font
};

// A window's drawing area.
struct RastPort {
    void *rp_Platform;
};

inline constexpr uint8_t JAM1 = 0; // text only
inline constexpr uint8_t JAM2 = 1; // text on its background pen

// Opens the font: "<Family> <Style>.font" at ta_YSize pixels. "Bitstream Vera
// Sans Bold.font" is DejaVu Sans Bold where the former is missing; null when
// neither is installed. Needs the diskfont library open.
TextFont *OpenDiskFont(const TextAttr *attr);
void CloseFont(TextFont *font); // null is allowed

// The system's default text font (name, height, width), read under Forbid().
const TextFont *DefaultTextFont(void);

void Move(RastPort *rp, int16_t x, int16_t y);
void Draw(RastPort *rp, int16_t x, int16_t y); // a line from the pen to (x, y)
void DrawEllipse(RastPort *rp, int16_t cx, int16_t cy, int16_t rx, int16_t ry);
void SetAPen(RastPort *rp, uint8_t pen);
