// The utility library's remaining helpers: menu and gadget tests, title and
// font helpers, font and screen-mode requesters, hexadecimal dumps, colour
// conversion, the arc drawer and the line reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/utility.h"

inline constexpr float TWO_PI = 6.28318530718f;
inline constexpr float PI_180 = 3.14159265359f / 180.0f;

// Menus and gadgets.
uint16_t IsMenuChecked(const MenuItem *item);    // CHECKED set: 1
uint16_t IsGadgetSelected(const Gadget *gadget); // GFLG_SELECTED set: 1
// The first menu, item or sub-item of the strip whose name is exactly name,
// searched menu by menu, each item followed by its sub-items; null for none.
void *CFFindMenuPtr(Menu *strip, const char *name);

// Titles and fonts.
inline constexpr int32_t kTitleBufferSize = 80;
void DisplayTitle(Window *window, const char *title); // at most 79 characters; screen title kept
uint16_t FontXDim(const TextAttr *font);              // pixel width of " ", 0 without libraries

// The font chosen in a font requester set up from tags (which must hold
// ASLFO_Screen), or null. The result is module state: its name lives in an
// 80-byte buffer until the next choice.
TextAttr *getUserFont(TagItem *tags, Screen *screen, const char *title);
// The display identifier chosen in a screen-mode requester (tags must hold
// ASLSM_Screen), 0 on cancel or failure.
uint32_t getScreenModeID(TagItem *tags, Screen *screen, const char *title);

// Hexadecimal dumps.
char *Byt2Str(char *out, uint8_t byte); // out holds 3 bytes: two digits and the terminator
// Length of the dump line of n bytes: 3n plus one per complete group of four.
constexpr int32_t HexASCIILineLength(int32_t n)
{
    return n <= 0 ? 0 : 3 * n + n / 4;
}
// One dump line: n bytes as hexadecimal pairs, a blank after every fourth,
// then the same bytes as characters ("." below 32 and above 126). Writes
// nothing past outSize bytes: a line that does not fit (with its terminator)
// leaves out empty and gives 0. Otherwise its length.
int32_t MakeHexASCIIStr(char *out, const uint8_t *bytes, int32_t n, size_t outSize);
// A raw table-of-contents reply of size bytes on standard output, 32 bytes a line.
void printTOCBuf(const uint8_t *reply, int32_t size);
void *cleanBuffer(void *buffer, size_t n);

// Colour models: a record of three 32-bit integers converted in place.
// RGB2HSV: red, green, blue (0 to 15) into hue (degrees), saturation and value (percent).
int32_t *RGB2HSV(int32_t *record);
// HSV2RGB: hue, saturation, value back into red, green, blue (0 to 15).
int32_t *HSV2RGB(int32_t *record);

// An arc around (cx, cy) from (x, y) through angle radians; a full circle
// from 2 pi on.
void drawArc(Window *window, int16_t x, int16_t y, float angle, int16_t cx, int16_t cy);

// One line of the file without its final newline; fgets's result.
char *FGetS(char *buffer, int size, FILE *file);
