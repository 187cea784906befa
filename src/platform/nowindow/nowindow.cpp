// The windowing services for programs without a display (the command-line
// companion). No backend registers, so the windowing libraries never open;
// every call answers as if nothing could be shown: null, false, 0 or nothing.
#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/table_window.h"
#include "platform/test_seams.h"

namespace
{

// The fall-back font stays describable without a display.
const TextFont kTopaz = {.tf_Name = "topaz.font",
                         .tf_YSize = 8,
                         .tf_XSize = 8,
                         .tf_Baseline = 6,
                         .tf_Style = FS_NORMAL,
                         .tf_Flags = FPF_ROMFONT,
                         .tf_Platform = nullptr};

} // namespace

// ---- intuition -------------------------------------------------------------

Screen *LockPubScreen(const char *)
{
    // A caller that stops on a null screen goes no further, and UnlockPubScreen ignores both
    // arguments, so passing the null back is harmless.
    return nullptr;
}
void UnlockPubScreen(const char *, Screen *) {}
uint32_t LockIBase(uint32_t)
{
    // The 0 stands for no lock held. UnlockIBase ignores its argument, so a lock and unlock pair
    // still balances.
    return 0;
}
void UnlockIBase(uint32_t) {}
Window *IntuitionActiveWindow(void)
{
    return nullptr;
}
Screen *IntuitionActiveScreen(void)
{
    return nullptr;
}
bool ActivateGadget(Gadget *, Window *, Requester *)
{
    return false;
}
bool FieldIsActive(Window *)
{
    return false;
}
void SetTabOrder(Window *, Gadget *const *, int32_t) {}
MenuItem *ItemAddress(const Menu *, uint16_t)
{
    return nullptr;
}
bool SetMenuStrip(Window *, Menu *)
{
    return false;
}
void ClearMenuStrip(Window *) {}
Window *OpenWindowTagList(const void *, const TagItem *)
{
    // The tags are not read. The other window calls here ignore their Window argument, so this
    // null can be passed on to CloseWindow.
    return nullptr;
}
void CloseWindow(Window *) {}
bool ModifyIDCMP(Window *, uint32_t)
{
    return false;
}
void SetWindowTitles(Window *, const char *, const char *) {}
int32_t EasyRequest(Window *, const EasyStruct *, uint32_t *)
{
    // The uint32_t pointer is left untouched, so a variable the caller passes keeps the value it
    // had before the call.
    return 0;
}
void PrintIText(RastPort *, const IntuiText *, int16_t, int16_t) {}
int16_t IntuiTextLength(const IntuiText *)
{
    // The width is 0 even for non-empty text, while DefaultTextFont still reports an 8 by 8 font.
    // Sizes worked out from the font stay non-zero, and sizes measured from text do not.
    return 0;
}

// ---- graphics and diskfont -------------------------------------------------

TextFont *OpenDiskFont(const TextAttr *)
{
    return nullptr;
}
void CloseFont(TextFont *) {}
const TextFont *DefaultTextFont(void)
{
    // The font is a constant with static storage, so the pointer stays valid for the whole run. It
    // must not be freed, and CloseFont does nothing with it.
    return &kTopaz;
}
void Move(RastPort *, int16_t, int16_t) {}
void Draw(RastPort *, int16_t, int16_t) {}
void DrawEllipse(RastPort *, int16_t, int16_t, int16_t, int16_t) {}
void SetAPen(RastPort *, uint8_t) {}

// ---- gadtools --------------------------------------------------------------

void *GetVisualInfoA(Screen *, const TagItem *)
{
    return nullptr;
}
void FreeVisualInfo(void *) {}
Gadget *CreateContext(Gadget **glist)
{
    // The list head is cleared even though no context is made, so a caller that hands it to
    // FreeGadgets afterwards passes null and not an uninitialised pointer. A null glist is
    // accepted.
    if (glist != nullptr)
        *glist = nullptr;
    return nullptr;
}
Gadget *CreateGadgetA(uint32_t, Gadget *, const NewGadget *, const TagItem *)
{
    return nullptr;
}
void FreeGadgets(Gadget *) {}
void GT_SetGadgetAttrsA(Gadget *, Window *, Requester *, const TagItem *) {}
const char *GT_GetString(Gadget *)
{
    // An empty literal and not null, so the result can be read as a string straight away.
    return "";
}
int32_t GT_GetInteger(Gadget *)
{
    return 0;
}
Menu *CreateMenusA(const NewMenu *, const TagItem *)
{
    return nullptr;
}
bool LayoutMenusA(Menu *, void *, const TagItem *)
{
    return false;
}
void FreeMenus(Menu *) {}
IntuiMessage *GT_GetIMsg(MsgPort *)
{
    // Null ends a loop that drains the message port on its first pass.
    return nullptr;
}
void GT_ReplyIMsg(IntuiMessage *) {}
void GT_BeginRefresh(Window *) {}
void GT_EndRefresh(Window *, bool) {}
void GT_RefreshWindow(Window *, Requester *) {}

// ---- asl -------------------------------------------------------------------

void *AllocAslRequest(uint32_t, const TagItem *)
{
    return nullptr;
}
bool AslRequest(void *, const TagItem *)
{
    return false;
}
void FreeAslRequest(void *) {}

// ---- table windows ---------------------------------------------------------

TableWindow *OpenTableWindow(const TableWindowLayout *)
{
    return nullptr;
}
bool AddTableRow(TableWindow *, const char *const *, const char *)
{
    return false;
}
void AddTableRowProblems(TableWindow *, int32_t, const char *) {}
bool PumpTableWindow(TableWindow *)
{
    return false;
}
int32_t RunTableWindow(TableWindow *)
{
    // Unlike the other integer answers here this is not 0, so a caller can tell it from a result
    // of 0.
    return -1;
}
void CloseTableWindow(TableWindow *) {}

// ---- test seams ------------------------------------------------------------

void SeamSetScreenMetrics(const SeamScreenMetrics *) {}
void SeamPostEvent(Window *, uint32_t, uint16_t, uint16_t, void *) {}
void SeamAnswerEasy(int32_t) {}
void SeamAnswerFile(bool, const char *, const char *) {}
void SeamAnswerFont(bool, const char *, uint16_t, uint8_t, uint8_t) {}
void SeamAnswerScreenMode(bool, uint32_t) {}
void SeamSetResponderStrict(bool) {}
const std::vector<SeamRequest> &SeamRequests(void)
{
    // The function returns a reference, so the empty list must outlive the call; a plain local
    // would leave the reference dangling.
    static const std::vector<SeamRequest> none;
    return none;
}
void SeamAnswerTable(const SeamTableAnswer &) {}
const std::vector<SeamTableShown> &SeamTables(void)
{
    static const std::vector<SeamTableShown> none;
    return none;
}
SeamGadgetState SeamGadget(Gadget *)
{
    // The state starts value-initialised, and visible is then set outright, so the answer does not
    // hang on a default in the struct.
    SeamGadgetState state{};
    state.visible = false;
    return state;
}
void SeamResetWindowing(void) {}
