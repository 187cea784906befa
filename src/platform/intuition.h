// intuition: screens, windows, gadgets, menus, events, requesters.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/utility.h"

struct Window;
struct Requester;

// ---- Screens ---------------------------------------------------------------

struct Screen {
    int16_t LeftEdge, TopEdge;
    int16_t Width, Height;                           // available geometry in pixels
    int8_t WBorLeft, WBorTop, WBorRight, WBorBottom; // window borders
    uint8_t BarHeight;
    TextAttr *Font;      // the screen font; Font->ta_YSize is its height
    ::RastPort RastPort; // the screen's drawing area
    void *sc_Platform;
};

// "Workbench" (or null) is the primary screen. Null when no display is open.
Screen *LockPubScreen(const char *name);
void UnlockPubScreen(const char *name, Screen *screen);

// The global state of the windowing system, read between LockIBase and UnlockIBase.
uint32_t LockIBase(uint32_t dontKnow);
void UnlockIBase(uint32_t lock);
Window *IntuitionActiveWindow(void); // the active window of this program, or null
Screen *IntuitionActiveScreen(void); // the screen of the active window, else the primary

// ---- Gadgets ---------------------------------------------------------------

struct Gadget {
    Gadget *NextGadget;
    int16_t LeftEdge, TopEdge, Width, Height;
    uint16_t Flags; // GFLG_*
    uint16_t Activation;
    uint16_t GadgetType;
    uint16_t GadgetID;
    void *UserData;
    void *gg_Platform; // the backend's record
};

inline constexpr uint16_t GFLG_SELECTED = 0x0080; // a string or integer field: the user is typing in it
inline constexpr uint16_t GFLG_DISABLED = 0x0100;

// Makes a string or integer field active for typing.
bool ActivateGadget(Gadget *gadget, Window *window, Requester *requester);
// True while one of the window's string or integer fields is active for typing.
bool FieldIsActive(Window *window);

// The code of a string or integer field's gadget-up event says how the entry
// ended. Return and Enter give 0. Tab and Shift+Tab (the keyboard moves on to
// the next or previous gadget of the window's tab order) and leaving the
// field otherwise (a click elsewhere, a menu pick, an arrow key, the window
// losing the keyboard) give their code with FIELDEND_TYPED added when the
// user changed the text since the program last set it. Escape leaves the
// field with the text it had when it became active, and sends nothing.
inline constexpr uint16_t FIELDEND_RETURN = 0;
inline constexpr uint16_t FIELDEND_TAB = 9;
inline constexpr uint16_t FIELDEND_LEFT = 0x100;
inline constexpr uint16_t FIELDEND_TYPED = 0x200;
// The order in which Tab (forward) and Shift+Tab (backward) move the keyboard
// among a window's fields and buttons; a focused button is pressed with
// Return, Enter or Space. Replaces the window's earlier order.
void SetTabOrder(Window *window, Gadget *const *gadgets, int32_t count);

// ---- Menus -----------------------------------------------------------------

struct IntuiText {
    uint8_t FrontPen, BackPen;
    uint8_t DrawMode; // JAM1, JAM2
    int16_t LeftEdge, TopEdge;
    const TextAttr *ITextFont;
    const char *IText;
    IntuiText *NextText;
};

struct MenuItem {
    MenuItem *NextItem;
    int16_t LeftEdge, TopEdge, Width, Height;
    uint16_t Flags;  // ITEMTEXT, COMMSEQ, ITEMENABLED, CHECKED, ...
    void *ItemFill;  // an IntuiText for a text item
    uint8_t Command; // shortcut letter
    MenuItem *SubItem;
    void *UserData;
};

struct Menu {
    Menu *NextMenu;
    int16_t LeftEdge, TopEdge, Width, Height;
    uint16_t Flags; // MENUENABLED
    const char *MenuName;
    MenuItem *FirstItem;
    void *UserData;
};

inline constexpr uint16_t MENUENABLED = 0x0001;
inline constexpr uint16_t CHECKIT = 0x0001;
inline constexpr uint16_t ITEMTEXT = 0x0002;
inline constexpr uint16_t COMMSEQ = 0x0004;
inline constexpr uint16_t ITEMENABLED = 0x0010;
inline constexpr uint16_t CHECKED = 0x0100;

// Menu numbers: menu | item << 5 | sub-item << 11; MENUNULL for none.
inline constexpr uint16_t MENUNULL = 0xFFFF;
inline constexpr uint16_t NOITEM = 0x3F;
inline constexpr uint16_t NOSUB = 0x1F;
constexpr uint16_t MENUNUM(uint16_t n)
{
    return n & 0x1F;
}
constexpr uint16_t ITEMNUM(uint16_t n)
{
    return (n >> 5) & 0x3F;
}
constexpr uint16_t SUBNUM(uint16_t n)
{
    return (n >> 11) & 0x1F;
}
constexpr uint16_t FULLMENUNUM(uint16_t menu, uint16_t item, uint16_t sub)
{
    return static_cast<uint16_t>((menu & 0x1F) | ((item & 0x3F) << 5) | ((sub & 0x1F) << 11));
}

// The item (or sub-item) that the number names; null for MENUNULL or none.
MenuItem *ItemAddress(const Menu *strip, uint16_t menuNumber);
bool SetMenuStrip(Window *window, Menu *strip); // the strip becomes the window's menu bar
void ClearMenuStrip(Window *window);

// ---- Windows and events ----------------------------------------------------

struct Window {
    int16_t LeftEdge, TopEdge;
    int16_t Width, Height; // outer size: inner size + borders + the top strip
    int8_t BorderLeft, BorderTop, BorderRight, BorderBottom;
    uint32_t Flags;      // WFLG_*
    uint32_t IDCMPFlags; // the current event-class set
    MsgPort *UserPort;   // where its events arrive
    RastPort *RPort;
    Screen *WScreen;
    const char *Title;
    void *UserData;
    void *wd_Platform;
};

// An event. Class is one IDCMP_* value; IAddress is the sending gadget for
// gadget events.
struct IntuiMessage {
    Message ExecMessage;
    uint32_t Class;
    uint16_t Code;
    uint16_t Qualifier;
    void *IAddress;
    int16_t MouseX, MouseY;
    uint32_t Seconds, Micros;
    Window *IDCMPWindow;
};

inline constexpr uint32_t IDCMP_SIZEVERIFY = 0x00000001;
inline constexpr uint32_t IDCMP_NEWSIZE = 0x00000002;
inline constexpr uint32_t IDCMP_REFRESHWINDOW = 0x00000004;
inline constexpr uint32_t IDCMP_MOUSEBUTTONS = 0x00000008;
inline constexpr uint32_t IDCMP_MOUSEMOVE = 0x00000010;
inline constexpr uint32_t IDCMP_GADGETDOWN = 0x00000020;
inline constexpr uint32_t IDCMP_GADGETUP = 0x00000040;
inline constexpr uint32_t IDCMP_REQSET = 0x00000080;
inline constexpr uint32_t IDCMP_MENUPICK = 0x00000100;
inline constexpr uint32_t IDCMP_CLOSEWINDOW = 0x00000200;
inline constexpr uint32_t IDCMP_RAWKEY = 0x00000400;
inline constexpr uint32_t IDCMP_REQVERIFY = 0x00000800;
inline constexpr uint32_t IDCMP_REQCLEAR = 0x00001000;
inline constexpr uint32_t IDCMP_MENUVERIFY = 0x00002000;
inline constexpr uint32_t IDCMP_NEWPREFS = 0x00004000;
inline constexpr uint32_t IDCMP_ACTIVEWINDOW = 0x00040000;
inline constexpr uint32_t IDCMP_INACTIVEWINDOW = 0x00080000;
inline constexpr uint32_t IDCMP_VANILLAKEY = 0x00200000;
inline constexpr uint32_t IDCMP_INTUITICKS = 0x00400000;

inline constexpr uint32_t WFLG_SIZEGADGET = 0x00000001;
inline constexpr uint32_t WFLG_DRAGBAR = 0x00000002;
inline constexpr uint32_t WFLG_DEPTHGADGET = 0x00000004;
inline constexpr uint32_t WFLG_CLOSEGADGET = 0x00000008;
inline constexpr uint32_t WFLG_SMART_REFRESH = 0x00000000;
inline constexpr uint32_t WFLG_SIMPLE_REFRESH = 0x00000040;
inline constexpr uint32_t WFLG_BACKDROP = 0x00000100;
inline constexpr uint32_t WFLG_BORDERLESS = 0x00000800;
inline constexpr uint32_t WFLG_ACTIVATE = 0x00001000;
inline constexpr uint32_t WFLG_RMBTRAP = 0x00010000;
inline constexpr uint32_t WFLG_NOCAREREFRESH = 0x00020000;
inline constexpr uint32_t WFLG_NEWLOOKMENUS = 0x00200000;
inline constexpr uint32_t WFLG_HASZOOM = 0x20000000;

// Raw key codes (a key release adds IECODE_UP_PREFIX).
inline constexpr uint16_t RAWKEY_CURSORUP = 0x4C;
inline constexpr uint16_t RAWKEY_CURSORDOWN = 0x4D;
inline constexpr uint16_t RAWKEY_CURSORRIGHT = 0x4E;
inline constexpr uint16_t RAWKEY_CURSORLEFT = 0x4F;
inline constexpr uint16_t RAWKEY_ESCAPE = 0x45;
inline constexpr uint16_t RAWKEY_F10 = 0x59;
inline constexpr uint16_t RAWKEY_HELP = 0x5F;
inline constexpr uint16_t IECODE_UP_PREFIX = 0x80;

// Window tags.
inline constexpr Tag WA_Dummy = TAG_USER + 99;
inline constexpr Tag WA_Left = WA_Dummy + 1;
inline constexpr Tag WA_Top = WA_Dummy + 2;
inline constexpr Tag WA_Width = WA_Dummy + 3;
inline constexpr Tag WA_Height = WA_Dummy + 4;
inline constexpr Tag WA_IDCMP = WA_Dummy + 7;
inline constexpr Tag WA_Flags = WA_Dummy + 8;
inline constexpr Tag WA_Gadgets = WA_Dummy + 9;
inline constexpr Tag WA_Title = WA_Dummy + 11;
inline constexpr Tag WA_ScreenTitle = WA_Dummy + 12;
inline constexpr Tag WA_CustomScreen = WA_Dummy + 13;
inline constexpr Tag WA_InnerWidth = WA_Dummy + 19;
inline constexpr Tag WA_InnerHeight = WA_Dummy + 20;
inline constexpr Tag WA_PubScreen = WA_Dummy + 22;
inline constexpr Tag WA_Zoom = WA_Dummy + 29; // pointer to four int16_t: left, top, width, height
inline constexpr Tag WA_AutoAdjust = WA_Dummy + 34;
inline constexpr Tag WA_NewLookMenus = WA_Dummy + 48;

// Opens a window from a tag list; null on failure. No text field is active
// when it opens. The gadget list, when given, is shown with it.
Window *OpenWindowTagList(const void *newWindow, const TagItem *tags);
template <class... A> Window *OpenWindowTags(const void *newWindow, A... args)
{
    static_assert(sizeof...(A) % 2 == 1, "tag, value pairs ending with TAG_DONE");
    const uintptr_t words[] = {tagdetail::ToData(args)...};
    TagItem tags[sizeof...(A) / 2 + 1];
    for (unsigned i = 0; i < sizeof...(A) / 2; ++i)
        tags[i] = TagItem{static_cast<Tag>(words[2 * i]), words[2 * i + 1]};
    tags[sizeof...(A) / 2] = TagItem{TAG_DONE, 0};
    return OpenWindowTagList(newWindow, tags);
}
void CloseWindow(Window *window); // queued messages go with it
// Installs a new event-class set; messages of classes outside it are no
// longer queued.
bool ModifyIDCMP(Window *window, uint32_t idcmpFlags);
// A title of reinterpret_cast<const char *>(-1) leaves that title unchanged.
void SetWindowTitles(Window *window, const char *windowTitle, const char *screenTitle);

// ---- Requesters and text ---------------------------------------------------

struct EasyStruct {
    uint32_t es_StructSize;
    uint32_t es_Flags;
    const char *es_Title;
    const char *es_TextFormat;   // shown as plain text, no formatting
    const char *es_GadgetFormat; // "LEFT|MIDDLE|RIGHT"
    Screen *es_Screen;
    TagItem *es_TagList;
};

// es_Flags: the rightmost button is destructive (quits, replaces, discards),
// so Escape and the close button answer the leftmost instead.
inline constexpr uint32_t EASYF_SAFE_ESCAPE = 1u << 0;
// es_Flags: the text can be selected and copied, and a line too long for the
// box wraps (inside a word where it must) instead of being shortened.
inline constexpr uint32_t EASYF_SELECTABLE = 1u << 1;

// A modal message box on the window. Return picks the leftmost button,
// Escape and the close button the rightmost (the leftmost with
// EASYF_SAFE_ESCAPE). Result: 1, 2, ... for the leftmost and middle
// buttons, 0 for the rightmost.
int32_t EasyRequest(Window *window, const EasyStruct *easy, uint32_t *idcmpPtr);

void PrintIText(RastPort *rp, const IntuiText *text, int16_t left, int16_t top);
int16_t IntuiTextLength(const IntuiText *text); // pixel width of the text in its font
