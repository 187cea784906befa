// The main window: screen side, window side, the gadget and menu label
// tables start-up fills, and the window's event loop. Module state for the
// whole run, used only from the application's one task. What only ui/ reads
// is in ui/main_window_state.h.
#pragma once
#include <cstdint>

#include "common/layout.h"
#include "common/listview_buffers.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

// ---- Screen side -------------------------------------------------------------
// Its state is shared with the genre chooser only: ui/main_window_state.h.

// 0; -5 no gadget font; -1 no public screen; -2 no drawing information.
int32_t OpenDDBScreen(void);
void CloseDDBScreen(void); // releases only what is held

// ---- Window side -------------------------------------------------------------

enum DDBGadgetIndex : int {
    GAD_TRACK_TIMES = 0,
    GAD_ARTIST,
    GAD_DISK_TITLE,
    GAD_TOTALS,
    GAD_TRACK_TITLES,
    GAD_TITLE_ENTRY,
    GAD_EJECT,
    GAD_READ_IN,
    GAD_LOAD,
    GAD_YEAR,
    GAD_ID,
    DDB_CNT
};

inline constexpr int kDDBMenuCount = 14;

extern Window *DDBWnd;
extern Gadget *DDBGadgets[DDB_CNT];
extern const char *DDBWdt;   // window title, installed from the catalog
extern const char *ScrTitle; // screen title, installed from the catalog

// The label tables. Start-up installs the catalog texts into the labels
// (ng_GadgetText, nm_Label, nm_CommKey) before the window is built.
extern NewGadget DDBNGad[DDB_CNT];
extern NewMenu DDBNMenu[kDDBMenuCount];
// Header-row texts of the two lists; start-up copies the first entries into row 0.
extern const char *LV_0Lbls[2];
extern const char *LV_4Lbls[2];

// The two list buffers and the list headers the list views show them through.
extern ListViewMem *ttimesLVM;      // 100 rows of 32 bytes
extern ListViewMem *TrackTitlesLVM; // 100 rows of 256 bytes
extern List trackTimesLVList;
extern List TrackTitlesLVList;

// 0; -1 no gadget context; -2 a gadget failed; -3 no menu; -4 no window.
int32_t OpenDDBWindow(void);
void CloseDDBWindow(void); // tolerates a half-built window; a second call does nothing

// The event loop: returns the action result that ended it (anything but 1).
uint16_t HandleDDBIDCMP(void);
uint16_t DDBCloseWindow(void); // the close gadget: closes, returns 0
uint16_t DDBVanillaKey(uint16_t code);
uint16_t DDBRawKey(const IntuiMessage *event);

// Gadget and menu actions take these shapes in the gadgets' and items' user data.
using GadgetAction = uint16_t (*)(uint16_t code);
using MenuAction = uint16_t (*)(void);
inline void *GadgetUserData(GadgetAction action)
{
    return reinterpret_cast<void *>(action);
}
