// The screen side of the main window: the gadget font, the screen the
// windows open on, and its drawing information.
#include "common/layout.h"
#include "common/requesters.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

TextAttr Bitstream_Vera_Sans_Bold14 = {
    .ta_Name = "Bitstream Vera Sans Bold.font",
    .ta_YSize = 14,
    .ta_Style = FS_NORMAL,
    .ta_Flags = FPF_DISKFONT | FPF_PROPORTIONAL | FPF_DESIGNED,
};
Screen *DDBScr = nullptr;
void *VisualInfo = nullptr;
TextAttr *Font = nullptr;
FontRecord CFont = {};

namespace
{

TextFont *DDBFont = nullptr; // the gadget font, held open for the run
const char *PubScreenName = "Workbench";
uint16_t UnlockFlag = 0; // 1 when DDBScr is a lock we must release
TextAttr Attr = {};

} // namespace

int32_t OpenDDBScreen(void)
{
    Screen *active = GetActiveScreen();

    // Opened for the whole run so that every gadget finds it in memory.
    DDBFont = OpenDiskFont(&Bitstream_Vera_Sans_Bold14);
    if (DDBFont == nullptr)
        return -5;
    Font = &Attr;

    DDBScr = LockPubScreen(PubScreenName);
    if (DDBScr == nullptr)
        return -1;
    // Open where the user started us: keep the lock only when that is the
    // public screen itself.
    if (active == nullptr || active == DDBScr) {
        UnlockFlag = 1;
    } else {
        UnlockPubScreen(nullptr, DDBScr);
        DDBScr = active;
        UnlockFlag = 0;
    }

    ComputeFont(DDBScr, Font, &CFont, 0, 0);

    VisualInfo = GetVisualInfoA(DDBScr, nullptr);
    if (VisualInfo == nullptr)
        return -2;
    return 0;
}

void CloseDDBScreen(void)
{
    if (VisualInfo != nullptr) {
        FreeVisualInfo(VisualInfo);
        VisualInfo = nullptr;
    }
    if (UnlockFlag == 1 && DDBScr != nullptr)
        UnlockPubScreen(nullptr, DDBScr);
    // A borrowed active screen is forgotten as well, so a second call finds nothing.
    DDBScr = nullptr;
    UnlockFlag = 0;
    if (DDBFont != nullptr) {
        CloseFont(DDBFont);
        DDBFont = nullptr;
    }
}
