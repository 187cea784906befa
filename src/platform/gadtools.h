// gadtools: gadgets of the standard kinds, menus from a table, event messages.
#pragma once
#include <cstdint>

#include "platform/intuition.h"

inline constexpr uint32_t GENERIC_KIND = 0;
inline constexpr uint32_t BUTTON_KIND = 1;
inline constexpr uint32_t CHECKBOX_KIND = 2;
inline constexpr uint32_t INTEGER_KIND = 3;
inline constexpr uint32_t LISTVIEW_KIND = 4;
inline constexpr uint32_t MX_KIND = 5;
inline constexpr uint32_t NUMBER_KIND = 6;
inline constexpr uint32_t CYCLE_KIND = 7;
inline constexpr uint32_t STRING_KIND = 12;
inline constexpr uint32_t TEXT_KIND = 13;

struct NewGadget {
    int16_t ng_LeftEdge, ng_TopEdge; // pixels of the window, top strip included
    int16_t ng_Width, ng_Height;
    const char *ng_GadgetText; // label; "_" marks the next letter
    const TextAttr *ng_TextAttr;
    uint16_t ng_GadgetID;
    uint32_t ng_Flags; // PLACETEXT_*, NG_HIGHLABEL
    void *ng_VisualInfo;
    void *ng_UserData;
};

inline constexpr uint32_t PLACETEXT_LEFT = 0x0001;
inline constexpr uint32_t PLACETEXT_RIGHT = 0x0002;
inline constexpr uint32_t PLACETEXT_ABOVE = 0x0004;
inline constexpr uint32_t PLACETEXT_BELOW = 0x0008;
inline constexpr uint32_t PLACETEXT_IN = 0x0010;
inline constexpr uint32_t NG_HIGHLABEL = 0x0020;

// Creation options and attributes.
inline constexpr Tag GT_TagBase = TAG_USER + 0x80000;
inline constexpr Tag GTCB_Checked = GT_TagBase + 4;
inline constexpr Tag GTLV_Top = GT_TagBase + 5;
inline constexpr Tag GTLV_Labels = GT_TagBase + 6; // a List*, or ~0 to detach
inline constexpr Tag GTLV_ReadOnly = GT_TagBase + 7;
inline constexpr Tag GTLV_ScrollWidth = GT_TagBase + 8;
inline constexpr Tag GTMX_Labels = GT_TagBase + 9; // null-terminated array of labels
inline constexpr Tag GTMX_Active = GT_TagBase + 10;
inline constexpr Tag GTTX_Text = GT_TagBase + 11; // shown from the pointer
inline constexpr Tag GTTX_CopyText = GT_TagBase + 12;
inline constexpr Tag GTNM_Number = GT_TagBase + 13;
inline constexpr Tag GTST_String = GT_TagBase + 45;
inline constexpr Tag GTST_MaxChars = GT_TagBase + 46;
inline constexpr Tag GTIN_Number = GT_TagBase + 47;
inline constexpr Tag GTIN_MaxChars = GT_TagBase + 48;
inline constexpr Tag GTMN_FrontPen = GT_TagBase + 50;
inline constexpr Tag GTLV_ShowSelected = GT_TagBase + 53; // a string gadget, or null
inline constexpr Tag GTLV_Selected = GT_TagBase + 54;
inline constexpr Tag GTTX_Border = GT_TagBase + 57;
inline constexpr Tag GTMX_Spacing = GT_TagBase + 61;
inline constexpr Tag GT_Underscore = GT_TagBase + 64; // the marker character, e.g. '_'
inline constexpr Tag GTLV_MakeVisible = GT_TagBase + 78;
// A string field's note, shown beside it when it refuses characters at its
// limit (a text pointer the program keeps; null: none). An extension of this layer.
inline constexpr Tag GTST_LimitNote = GT_TagBase + 200;
// A field's text is shown as a draft (not confirmed) while set. An extension of this layer.
inline constexpr Tag GTST_Draft = GT_TagBase + 201;
inline constexpr Tag LAYOUTA_Spacing = TAG_USER + 0x38002; // extra pixels between list rows

inline constexpr uintptr_t GTLV_NoList = ~static_cast<uintptr_t>(0);

// Drawing information for a screen; null when there is none.
void *GetVisualInfoA(Screen *screen, const TagItem *tags);
void FreeVisualInfo(void *visualInfo); // null is allowed

// Starts a gadget list in *glist; returns the context gadget to create the
// first gadget after. Null on failure.
Gadget *CreateContext(Gadget **glist);
// Creates a gadget of the kind after the previous one; null when the
// previous one is null or creation fails.
Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *newGadget, const TagItem *tags);
void FreeGadgets(Gadget *glist); // the whole list; null is allowed

// Sets attributes (GTTX_Text, GTST_String, GTST_MaxChars, GTST_LimitNote,
// GTST_Draft, GTIN_Number, GTLV_Labels, GTLV_Selected, GTLV_MakeVisible,
// GTLV_ShowSelected, GTMX_Active); shown at once.
void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, Requester *requester, const TagItem *tags);
template <class... A> void GT_SetGadgetAttrs(Gadget *gadget, Window *window, Requester *requester, A... args)
{
    static_assert(sizeof...(A) % 2 == 1, "tag, value pairs ending with TAG_DONE");
    const uintptr_t words[] = {tagdetail::ToData(args)...};
    TagItem tags[sizeof...(A) / 2 + 1];
    for (unsigned i = 0; i < sizeof...(A) / 2; ++i)
        tags[i] = TagItem{static_cast<Tag>(words[2 * i]), words[2 * i + 1]};
    tags[sizeof...(A) / 2] = TagItem{TAG_DONE, 0};
    GT_SetGadgetAttrsA(gadget, window, requester, tags);
}

// What a field holds now: the text of a string field (valid until the field
// changes), the value of an integer field (0 when it holds no number).
const char *GT_GetString(Gadget *gadget);
int32_t GT_GetInteger(Gadget *gadget);

// Menus from a table.
struct NewMenu {
    uint8_t nm_Type;        // NM_TITLE, NM_ITEM, NM_SUB, NM_END
    const char *nm_Label;   // or NM_BARLABEL for a separator bar
    const char *nm_CommKey; // shortcut letter, or null
    uint16_t nm_Flags;      // NM_MENUDISABLED, NM_ITEMDISABLED
    int32_t nm_MutualExclude;
    void *nm_UserData; // lands in the Menu or MenuItem's UserData
};

inline constexpr uint8_t NM_END = 0;
inline constexpr uint8_t NM_TITLE = 1;
inline constexpr uint8_t NM_ITEM = 2;
inline constexpr uint8_t NM_SUB = 3;
inline const char *const NM_BARLABEL = reinterpret_cast<const char *>(-1);
inline constexpr uint16_t NM_MENUDISABLED = 0x0001;
inline constexpr uint16_t NM_ITEMDISABLED = 0x0010;

Menu *CreateMenusA(const NewMenu *table, const TagItem *tags); // null on failure
bool LayoutMenusA(Menu *strip, void *visualInfo, const TagItem *tags);
void FreeMenus(Menu *strip); // null is allowed

// Events of a window's port: the oldest message or null; replying frees it.
IntuiMessage *GT_GetIMsg(MsgPort *port);
void GT_ReplyIMsg(IntuiMessage *message);
void GT_BeginRefresh(Window *window);
void GT_EndRefresh(Window *window, bool complete);
void GT_RefreshWindow(Window *window, Requester *requester);
