// Raw key codes: the positions of the keys on the original platform's
// keyboard, which the program's key tables are written in.
#include <array>

#include "platform/qt/qt_private.h"

namespace
{

// One pair of the table below: a Qt key and the key position it stands for.
struct RawKey {
    int qtKey;
    uint16_t raw;
};

// Searched by qtKey, which occurs once per entry, so the order is free. Raw codes may repeat: Tab
// and Backtab share 0x42, because Qt reports Shift+Tab as a key of its own, and Meta and Super_L
// share 0x66. Symbols that Qt reports as separate keys, such as Key_Exclam for a shifted 1, have
// no entry and are not found.
constexpr std::array kRawKeys = {
    RawKey{.qtKey = Qt::Key_QuoteLeft, .raw = 0x00},
    RawKey{.qtKey = Qt::Key_1, .raw = 0x01},
    RawKey{.qtKey = Qt::Key_2, .raw = 0x02},
    RawKey{.qtKey = Qt::Key_3, .raw = 0x03},
    RawKey{.qtKey = Qt::Key_4, .raw = 0x04},
    RawKey{.qtKey = Qt::Key_5, .raw = 0x05},
    RawKey{.qtKey = Qt::Key_6, .raw = 0x06},
    RawKey{.qtKey = Qt::Key_7, .raw = 0x07},
    RawKey{.qtKey = Qt::Key_8, .raw = 0x08},
    RawKey{.qtKey = Qt::Key_9, .raw = 0x09},
    RawKey{.qtKey = Qt::Key_0, .raw = 0x0A},
    RawKey{.qtKey = Qt::Key_Minus, .raw = 0x0B},
    RawKey{.qtKey = Qt::Key_Equal, .raw = 0x0C},
    RawKey{.qtKey = Qt::Key_Backslash, .raw = 0x0D},
    RawKey{.qtKey = Qt::Key_Q, .raw = 0x10},
    RawKey{.qtKey = Qt::Key_W, .raw = 0x11},
    RawKey{.qtKey = Qt::Key_E, .raw = 0x12},
    RawKey{.qtKey = Qt::Key_R, .raw = 0x13},
    RawKey{.qtKey = Qt::Key_T, .raw = 0x14},
    RawKey{.qtKey = Qt::Key_Y, .raw = 0x15},
    RawKey{.qtKey = Qt::Key_U, .raw = 0x16},
    RawKey{.qtKey = Qt::Key_I, .raw = 0x17},
    RawKey{.qtKey = Qt::Key_O, .raw = 0x18},
    RawKey{.qtKey = Qt::Key_P, .raw = 0x19},
    RawKey{.qtKey = Qt::Key_BracketLeft, .raw = 0x1A},
    RawKey{.qtKey = Qt::Key_BracketRight, .raw = 0x1B},
    RawKey{.qtKey = Qt::Key_A, .raw = 0x20},
    RawKey{.qtKey = Qt::Key_S, .raw = 0x21},
    RawKey{.qtKey = Qt::Key_D, .raw = 0x22},
    RawKey{.qtKey = Qt::Key_F, .raw = 0x23},
    RawKey{.qtKey = Qt::Key_G, .raw = 0x24},
    RawKey{.qtKey = Qt::Key_H, .raw = 0x25},
    RawKey{.qtKey = Qt::Key_J, .raw = 0x26},
    RawKey{.qtKey = Qt::Key_K, .raw = 0x27},
    RawKey{.qtKey = Qt::Key_L, .raw = 0x28},
    RawKey{.qtKey = Qt::Key_Semicolon, .raw = 0x29},
    RawKey{.qtKey = Qt::Key_Apostrophe, .raw = 0x2A},
    RawKey{.qtKey = Qt::Key_Z, .raw = 0x31},
    RawKey{.qtKey = Qt::Key_X, .raw = 0x32},
    RawKey{.qtKey = Qt::Key_C, .raw = 0x33},
    RawKey{.qtKey = Qt::Key_V, .raw = 0x34},
    RawKey{.qtKey = Qt::Key_B, .raw = 0x35},
    RawKey{.qtKey = Qt::Key_N, .raw = 0x36},
    RawKey{.qtKey = Qt::Key_M, .raw = 0x37},
    RawKey{.qtKey = Qt::Key_Comma, .raw = 0x38},
    RawKey{.qtKey = Qt::Key_Period, .raw = 0x39},
    RawKey{.qtKey = Qt::Key_Slash, .raw = 0x3A},
    RawKey{.qtKey = Qt::Key_Space, .raw = 0x40},
    RawKey{.qtKey = Qt::Key_Backspace, .raw = 0x41},
    RawKey{.qtKey = Qt::Key_Tab, .raw = 0x42},
    RawKey{.qtKey = Qt::Key_Backtab, .raw = 0x42},
    RawKey{.qtKey = Qt::Key_Enter, .raw = 0x43},
    RawKey{.qtKey = Qt::Key_Return, .raw = 0x44},
    RawKey{.qtKey = Qt::Key_Escape, .raw = 0x45},
    RawKey{.qtKey = Qt::Key_Delete, .raw = 0x46},
    RawKey{.qtKey = Qt::Key_Up, .raw = 0x4C},
    RawKey{.qtKey = Qt::Key_Down, .raw = 0x4D},
    RawKey{.qtKey = Qt::Key_Right, .raw = 0x4E},
    RawKey{.qtKey = Qt::Key_Left, .raw = 0x4F},
    RawKey{.qtKey = Qt::Key_F1, .raw = 0x5F}, // F1 is Help too
    RawKey{.qtKey = Qt::Key_F2, .raw = 0x51},
    RawKey{.qtKey = Qt::Key_F3, .raw = 0x52},
    RawKey{.qtKey = Qt::Key_F4, .raw = 0x53},
    RawKey{.qtKey = Qt::Key_F5, .raw = 0x54},
    RawKey{.qtKey = Qt::Key_F6, .raw = 0x55},
    RawKey{.qtKey = Qt::Key_F7, .raw = 0x56},
    RawKey{.qtKey = Qt::Key_F8, .raw = 0x57},
    RawKey{.qtKey = Qt::Key_F9, .raw = 0x58},
    RawKey{.qtKey = Qt::Key_F10, .raw = 0x59},
    RawKey{.qtKey = Qt::Key_Help, .raw = 0x5F},
    RawKey{.qtKey = Qt::Key_Shift, .raw = 0x60},
    RawKey{.qtKey = Qt::Key_CapsLock, .raw = 0x62},
    RawKey{.qtKey = Qt::Key_Control, .raw = 0x63},
    RawKey{.qtKey = Qt::Key_Alt, .raw = 0x64},
    RawKey{.qtKey = Qt::Key_AltGr, .raw = 0x65},
    RawKey{.qtKey = Qt::Key_Meta, .raw = 0x66},
    RawKey{.qtKey = Qt::Key_Super_L, .raw = 0x66},
    RawKey{.qtKey = Qt::Key_Super_R, .raw = 0x67},
};

// Input qualifier bits of the original platform.
constexpr uint16_t kQualShift = 0x0001;
constexpr uint16_t kQualControl = 0x0008;
// One bit serves both Alt keys, as Qt's modifier flags do not tell left from right; the same holds
// for the Shift, Control and Command bits.
constexpr uint16_t kQualAlt = 0x0010;
constexpr uint16_t kQualCommand = 0x0040;
// Marks keys from the numeric pad. RawKeyFor gives a pad digit the same raw code as the digit in
// the top row, so this bit is what tells them apart.
constexpr uint16_t kQualNumericPad = 0x0100;
// Comes from the caller's repeat argument, not from Qt's modifiers.
constexpr uint16_t kQualRepeat = 0x0200;

} // namespace

namespace twqt
{

// Success is told by the return value, not by the code, since 0x00 is a real position (the back
// quote key). When the key is not found *raw is left untouched, so callers must not read it after
// a false result.
bool RawKeyFor(int qtKey, uint16_t *raw)
{
    // A linear search is enough for a table this short; a new key needs only a new entry.
    for (const RawKey &k : kRawKeys) {
        if (k.qtKey == qtKey) {
            *raw = k.raw;
            return true;
        }
    }
    return false;
}

// Tests each modifier on its own and joins the bits, so combinations need no special cases: Shift
// and Control give 0x0001 | 0x0008 = 0x0009, and a repeated Shift key gives 0x0201. Modifiers
// without a bit here are dropped, and no modifiers with no repeat gives 0.
uint16_t QualifierFor(Qt::KeyboardModifiers modifiers, bool repeat)
{
    uint16_t q = 0;
    if (modifiers & Qt::ShiftModifier)
        q |= kQualShift;
    if (modifiers & Qt::ControlModifier)
        q |= kQualControl;
    if (modifiers & Qt::AltModifier)
        q |= kQualAlt;
    if (modifiers & Qt::MetaModifier)
        q |= kQualCommand;
    if (modifiers & Qt::KeypadModifier)
        q |= kQualNumericPad;
    if (repeat)
        q |= kQualRepeat;
    return q;
}

} // namespace twqt
