// The genre chooser: a modal window on the main screen that stores the
// chosen genre's name in DiskCategory before an entry is saved.
#pragma once
#include <cstdint>

#include "platform/gadtools.h"
#include "platform/intuition.h"

extern Window *DBCWnd;
extern Gadget *DBCGList;
extern Gadget *DBCGadgets[2]; // radio column, DONE! button
extern const char *DBCWdt;

// 0 when the user finished the chooser; kGenreChooserCancelled when the
// user closed it (its close button, Escape): DiskCategory is as before and
// nothing is to be saved; 321 when it could not be opened.
// Requesters belong to owner afterwards (null: the active window).
inline constexpr int32_t kGenreChooserCancelled = -1;
int32_t getDiskCategory(Window *owner);
int32_t SetupGUI(void);      // 0, or 321 after releasing what was built
int32_t OpenDBCWindow(void); // 0; -1 no context; -2 a gadget failed; -4 no window
void CloseDBCWindow(void);
uint16_t HandleDBCIDCMP(void); // 2 after DONE!, 0 after a close event or Escape
uint16_t DiskCategoryMXClicked(uint16_t index);
uint16_t DoneBtClicked(uint16_t code);
uint16_t DBCVanillaKey(uint16_t code);
uint16_t DBCCloseWindow(void);
void IntuiTextRender(void);
