// The main window's state that only ui/ (and its tests) reads: the screen
// side the genre chooser borrows while the main window is open, and the
// window's gadget list, menu strip and edited row.
#pragma once
#include <cstdint>

#include "common/layout.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

extern TextAttr Bitstream_Vera_Sans_Bold14; // the font of every gadget
extern Screen *DDBScr;
extern void *VisualInfo;
extern TextAttr *Font; // points at the screen's gadget font once it is open
extern FontRecord CFont;

extern Gadget *DDBGList;
extern Menu *DDBMenus;
extern int32_t currentItem; // title row being edited, 1..99
