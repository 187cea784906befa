// The string-input dialog: fixed pixel geometry, the parent screen's font.
#include "common/string_input_dialog.h"

#include "common/event_loop.h"
#include "common/requesters.h"
#include "common/string_functions.h"

// Runs a modal prompt whose window, gadgets and result live in these globals. GetUserString opens
// the window, lets HandleGUSIDCMP pass events to the handlers, and returns the text left in GUS.
// Handlers answer 1 to go on, 2 for accepted and 0 for cancelled; one that ends the dialog copies
// the text first if it accepts it, then closes the window itself.
char GUS[kGUSSize];
Window *GUSWnd = nullptr;
Gadget *GUSGList = nullptr;
Gadget *GUSGadgets[GUS_GadgetCount] = {};
void *GUSVisualInfo = nullptr;

namespace
{

using GUSHandler = uint16_t (*)(uint16_t);

void *HandlerData(GUSHandler handler)
{
    // The pointer travels in the gadget's UserData, and HandleGUSIDCMP casts it back to the same
    // type before calling it.
    return reinterpret_cast<void *>(handler);
}

// The field's label survives between calls; a caller's non-empty label replaces it.
const char *GUSLabel = "Please Enter a String:";

struct GUSGadgetDescription {
    uint32_t kind;
    NewGadget gadget;
    GUSHandler handler;
};

// Templates only: OpenGUSWindow copies each entry and fills in font, drawing information and
// handler. The order must follow GUSGadgetNumber, because the index also selects the slot in
// GUSGadgets.
const GUSGadgetDescription GUSNGad[GUS_GadgetCount] = {
    {.kind = STRING_KIND,
     .gadget = {.ng_LeftEdge = 17,
                .ng_TopEdge = 48,
                .ng_Width = 400,
                .ng_Height = 20,
                .ng_GadgetText = nullptr,
                .ng_TextAttr = nullptr,
                .ng_GadgetID = GUS_UserString,
                .ng_Flags = PLACETEXT_ABOVE | NG_HIGHLABEL,
                .ng_VisualInfo = nullptr,
                .ng_UserData = nullptr},
     .handler = UserStringClicked},
    {.kind = BUTTON_KIND,
     .gadget = {.ng_LeftEdge = 17,
                .ng_TopEdge = 80,
                .ng_Width = 80,
                .ng_Height = 20,
                .ng_GadgetText = "_OKAY!",
                .ng_TextAttr = nullptr,
                .ng_GadgetID = GUS_OkayBt,
                .ng_Flags = PLACETEXT_IN,
                .ng_VisualInfo = nullptr,
                .ng_UserData = nullptr},
     .handler = OkayBtClicked},
    {.kind = BUTTON_KIND,
     .gadget = {.ng_LeftEdge = 337,
                .ng_TopEdge = 80,
                .ng_Width = 80,
                .ng_Height = 20,
                .ng_GadgetText = "_CANCEL!",
                .ng_TextAttr = nullptr,
                .ng_GadgetID = GUS_CancelBt,
                .ng_Flags = PLACETEXT_IN,
                .ng_VisualInfo = nullptr,
                .ng_UserData = nullptr},
     .handler = CancelBtClicked},
};

const TagItem kStringTags[] = {{GTST_MaxChars, kGUSSize}, {GTST_String, 0}, {TAG_DONE, 0}};
// The underscore marks the shortcut letter in the label; the key itself is handled by
// GUSVanillaKey.
const TagItem kButtonTags[] = {{GT_Underscore, '_'}, {TAG_DONE, 0}};

const char *FieldText(void)
{
    // The string belongs to the gadget, so callers must copy it before CloseGUSWindow frees the
    // gadget list.
    return GUSGadgets[GUS_UserString] != nullptr ? GT_GetString(GUSGadgets[GUS_UserString]) : nullptr;
}

} // namespace

char *GetUserString(Window *parent, const char *label, const char *title)
{
    // Only the pointer is kept, so the label's text must stay valid for later calls as well.
    if (StringLength(label) > 0)
        GUSLabel = label;
    if (OpenGUSWindow(parent, title) != 0) {
        // A failed opening leaves behind what it had already created; this releases it.
        CloseGUSWindow();
        return nullptr;
    }
    // Requesters raised through Handle_Problem attach to the dialog while it is up, and to the
    // parent afterwards.
    SetNotifyWindow(GUSWnd);
    const uint16_t result = HandleGUSIDCMP();
    SetNotifyWindow(parent);
    CloseGUSWindow(); // the handlers closed it already; this only makes sure
    return result == 2 ? GUS : nullptr;
}

int32_t OpenGUSWindow(Window *parent, const char *title)
{
    if (parent == nullptr)
        return 10;
    Screen *screen = parent->WScreen;
    GUSVisualInfo = screen != nullptr ? GetVisualInfoA(screen, nullptr) : nullptr;
    if (GUSVisualInfo == nullptr)
        return 20;
    // Centres the window: on a screen 1920 wide, (1920 - 435) / 2 gives 742.
    const int16_t left = static_cast<int16_t>((screen->Width - kGUSWidth) / 2);
    const int16_t top = static_cast<int16_t>((screen->Height - kGUSHeight) / 2);

    Gadget *previous = CreateContext(&GUSGList);
    if (previous == nullptr)
        return -1;
    for (int32_t i = 0; i < GUS_GadgetCount; ++i) {
        NewGadget gadget = GUSNGad[i].gadget;
        if (i == GUS_UserString)
            gadget.ng_GadgetText = GUSLabel;
        gadget.ng_VisualInfo = GUSVisualInfo;
        gadget.ng_TextAttr = screen->Font;
        gadget.ng_UserData = HandlerData(GUSNGad[i].handler);
        const TagItem *tags = GUSNGad[i].kind == STRING_KIND ? kStringTags : kButtonTags;
        // Each gadget is linked behind the previous one, starting from the context, so GUSGList
        // reaches them all.
        previous = CreateGadgetA(GUSNGad[i].kind, previous, &gadget, tags);
        if (previous == nullptr)
            return -2;
        GUSGadgets[i] = previous;
    }

    GUSWnd = OpenWindowTags(nullptr, WA_Left, left, WA_Top, top, WA_Width, kGUSWidth, WA_Height, kGUSHeight,
                            WA_IDCMP, IDCMP_GADGETUP | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY, WA_Flags,
                            WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE | WFLG_RMBTRAP, WA_Gadgets,
                            GUSGList, WA_Title, title, WA_CustomScreen, screen, TAG_DONE);
    if (GUSWnd == nullptr)
        return -4;
    // GadTools needs this call once after the window opens to finish drawing its gadgets.
    GT_RefreshWindow(GUSWnd, nullptr);
    return 0;
}

void CloseGUSWindow(void)
{
    // The window goes first because it still uses the gadgets, and they in turn use the drawing
    // information. Clearing each pointer makes a second call harmless and lets a half-finished
    // opening be undone.
    if (GUSWnd != nullptr) {
        CloseWindow(GUSWnd);
        GUSWnd = nullptr;
    }
    if (GUSGList != nullptr) {
        FreeGadgets(GUSGList);
        GUSGList = nullptr;
    }
    // These pointed into the freed list; FieldText relies on null to tell that no field exists.
    for (Gadget *&gadget : GUSGadgets)
        gadget = nullptr;
    if (GUSVisualInfo != nullptr) {
        FreeVisualInfo(GUSVisualInfo);
        GUSVisualInfo = nullptr;
    }
}

uint16_t HandleGUSIDCMP(void)
{
    uint16_t running = 1;
    // A handler that ends the dialog closes the window, so the port is only
    // read while the window is open.
    IntuiMessage event = {};
    while (running == 1 && NextWindowEvent(GUSWnd, event)) {
        const uint16_t code = event.Code;
        auto *sender = static_cast<Gadget *>(event.IAddress);
        switch (event.Class) {
        case IDCMP_GADGETUP:
            // The handler's answer becomes the loop state, so anything but 1 ends the loop before
            // GUSWnd is used again.
            if (sender != nullptr && sender->UserData != nullptr)
                running = reinterpret_cast<GUSHandler>(sender->UserData)(code);
            break;
        case IDCMP_VANILLAKEY:
            running = GUSVanillaKey(code);
            break;
        case IDCMP_REFRESHWINDOW:
            // The begin and end pair is needed even with no drawing of our own, or the damaged
            // area would stay pending.
            GT_BeginRefresh(GUSWnd);
            GT_EndRefresh(GUSWnd, true);
            break;
        default:
            break;
        }
    }
    // Still 1 means the events ended without a decision, which counts as cancelled.
    return running == 1 ? 0 : running;
}

uint16_t UserStringClicked(uint16_t code)
{
    (void)code;
    const char *text = FieldText();
    // Confirming an empty field keeps the dialog open, whereas OKAY on an empty field closes it as
    // cancelled.
    if (StringLength(text) == 0)
        return 1;
    StringNCopy(GUS, text, kGUSSize);
    CloseGUSWindow();
    return 2;
}

uint16_t OkayBtClicked(uint16_t code)
{
    (void)code;
    const char *text = FieldText();
    uint16_t result = 0;
    if (StringLength(text) > 0) {
        // The copy must come before the close, which frees the gadget that owns the text.
        StringNCopy(GUS, text, kGUSSize);
        result = 2;
    }
    CloseGUSWindow();
    return result;
}

uint16_t CancelBtClicked(uint16_t code)
{
    (void)code;
    CloseGUSWindow();
    return 0;
}

uint16_t GUSVanillaKey(uint16_t character)
{
    switch (character) {
    case 'O':
    case 'o':
        return OkayBtClicked(character);
    case 'C':
    case 'c':
        return CancelBtClicked(character);
    // Other keys leave the dialog running.
    default:
        return 1;
    }
}
