// A modal one-line text prompt over a parent window, with OKAY and CANCEL.
// Fixed geometry and fixed texts (not from the catalog).
#pragma once
#include <cstdint>

#include "platform/gadtools.h"
#include "platform/intuition.h"

inline constexpr int32_t kGUSSize = 1024; // result buffer: 1023 characters and the terminator
inline constexpr int16_t kGUSWidth = 435;
inline constexpr int16_t kGUSHeight = 115;

enum GUSGadgetNumber : int32_t { GUS_UserString = 0, GUS_OkayBt = 1, GUS_CancelBt = 2, GUS_GadgetCount = 3 };

// Module state; single task. GUS keeps the last accepted text.
extern char GUS[kGUSSize];
extern Window *GUSWnd;
extern Gadget *GUSGList;
extern Gadget *GUSGadgets[GUS_GadgetCount];
extern void *GUSVisualInfo;

// The accepted text (GUS), or null: cancelled, accepted while empty, or the
// window could not be opened. A non-empty label replaces the field's label
// for this and later calls.
char *GetUserString(Window *parent, const char *label, const char *title);
// 0; 10 no parent; 20 no drawing information; -1 no gadget context; -2 a
// gadget failed; -4 the window failed.
int32_t OpenGUSWindow(Window *parent, const char *title);
void CloseGUSWindow(void);
// 2 accepted, 0 cancelled.
uint16_t HandleGUSIDCMP(void);
uint16_t UserStringClicked(uint16_t code);
uint16_t OkayBtClicked(uint16_t code);
uint16_t CancelBtClicked(uint16_t code);
uint16_t GUSVanillaKey(uint16_t character);
