// Opening a window on the main screen: its frame, and its gadgets built
// from a layout table.
#pragma once
#include <cstdint>

#include "platform/gadtools.h"

// The gadget font at the font record's scale; the record lives until the next call.
const TextAttr *GadgetFont(void);

// Creates count gadgets of the table after previous, each with the gadget
// font and the screen's drawing information, placed by the font record
// (the table's position and size at the record's scale, the position plus
// the inner-area offsets). The option lists follow one another in tags, each ending with
// its own TAG_DONE. Stores each gadget in created[i]; false as soon as one
// cannot be created.
bool CreateGadgetTable(Gadget *previous, const NewGadget *table, const uint32_t *kinds, const TagItem *tags,
                       int count, Gadget **created);

// A window's outer frame on the main screen, centred on its inner layout size.
struct WindowFrame {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

// Fits the gadget font to a window of the layout size (ComputeFont fills
// CFont, its scale included), then returns the frame that holds the scaled
// inner area, centred on the screen by the scaled layout size, and moved
// where it would leave the screen (with a window manager's frame as large
// as the window's borders around it). The main screen must be open.
WindowFrame CentredWindowFrame(uint16_t width, uint16_t height);

// Widens frame around its centre until title, in the screen font, fits in
// its title bar beside the frame's buttons (the window manager draws the
// title; its font is taken to be about the screen font). Returns the
// pixels the contents move right to stay centred: 0 when it already fits.
// The frame, with a window manager's frame around it, stays on the screen.
int32_t WidenFrameForTitle(WindowFrame &frame, const char *title);
