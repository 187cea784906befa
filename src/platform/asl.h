// asl: file, font and screen-mode requesters configured from tag lists.
#pragma once
#include <cstdint>

#include "platform/graphics.h"
#include "platform/intuition.h"

inline constexpr uint32_t ASL_FileRequest = 0;
inline constexpr uint32_t ASL_FontRequest = 1;
inline constexpr uint32_t ASL_ScreenModeRequest = 2;

inline constexpr Tag ASL_TB = TAG_USER + 0x80000 + 0x10000;
inline constexpr Tag ASLFR_Window = ASL_TB + 2;
inline constexpr Tag ASLFR_InitialLeftEdge = ASL_TB + 3;
inline constexpr Tag ASLFR_InitialTopEdge = ASL_TB + 4;
inline constexpr Tag ASLFR_InitialWidth = ASL_TB + 5;
inline constexpr Tag ASLFR_InitialHeight = ASL_TB + 6;
inline constexpr Tag ASLFR_TitleText = ASL_TB + 1;
inline constexpr Tag ASLFR_PositiveText = ASL_TB + 18;
inline constexpr Tag ASLFR_NegativeText = ASL_TB + 19;
inline constexpr Tag ASLFR_InitialFile = ASL_TB + 8;
inline constexpr Tag ASLFR_InitialDrawer = ASL_TB + 9;
inline constexpr Tag ASLFR_InitialPattern = ASL_TB + 10;
inline constexpr Tag ASLFR_Flags1 = ASL_TB + 20;
inline constexpr Tag ASLFR_Flags2 = ASL_TB + 22;
inline constexpr Tag ASLFR_SleepWindow = ASL_TB + 43;
inline constexpr Tag ASLFR_PrivateIDCMP = ASL_TB + 42;

// FRF_DOPATTERNS and FRF_DOSAVEMODE belong in ASLFR_Flags1, FRF_REJECTICONS in ASLFR_Flags2.
inline constexpr uint32_t FRF_DOPATTERNS = 1;
inline constexpr uint32_t FRF_DOSAVEMODE = 32;
inline constexpr uint32_t FRF_REJECTICONS = 4;

inline constexpr Tag ASLFO_TitleText = ASL_TB + 1;
inline constexpr Tag ASLFO_Window = ASL_TB + 2;
inline constexpr Tag ASLFO_Screen = ASL_TB + 40;
inline constexpr Tag ASLFO_InitialName = ASL_TB + 10;
inline constexpr Tag ASLFO_InitialSize = ASL_TB + 11;
inline constexpr Tag ASLSM_TitleText = ASL_TB + 1;
inline constexpr Tag ASLSM_Window = ASL_TB + 2;
inline constexpr Tag ASLSM_Screen = ASL_TB + 40;

struct FileRequester {
    const char *fr_File;   // the chosen file name (may be empty)
    const char *fr_Drawer; // the chosen drawer
    void *fr_Platform;
};

struct FontRequester {
    TextAttr fo_Attr; // the chosen font
    void *fo_Platform;
};

struct ScreenModeRequester {
    uint32_t sm_DisplayID; // the chosen screen
    void *sm_Platform;
};

// A request of the type, set up from the tags; null on failure.
void *AllocAslRequest(uint32_t type, const TagItem *tags);
// Shows it (modal); true when the user accepted. The result fields stay
// valid until the next AslRequest or FreeAslRequest.
bool AslRequest(void *request, const TagItem *tags);
void FreeAslRequest(void *request); // null is allowed
