// The main window's tables and its construction and tear-down.
#include "ui/main_window.h"

#include <iterator>

#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "platform/http.h"
#include "ui/disc_after_disc.h"
#include "ui/gadget_layout.h"
#include "ui/main_actions.h"
#include "ui/main_window_state.h"
#include "ui/save_entry.h"
#include "ui/submit_entry.h"
#include "ui/title_line.h"
#include "ui/unsaved_work.h"

namespace
{

// Menu counterpart of GadgetUserData. HandleDDBIDCMP casts the stored pointer back to MenuAction
// and calls it without arguments, so the typed parameter matters: it makes the compiler refuse a
// gadget action, which expects a code.
void *MenuUserData(MenuAction action)
{
    return reinterpret_cast<void *>(action);
}

// The zoom box the window flips to with its zoom gadget.
int16_t DDBZoom[4] = {200, 0, 300, 25};

// The layout size of the inner area: gadget coordinates are given for it.
const uint16_t DDBWidth = 875;
// Both sizes have to go on enclosing the gadget table: the lowest gadgets end at 419 + 20 = 439 of
// 460, the rightmost buttons at 778 + 80 = 858 of 875.
const uint16_t DDBHeight = 460;

} // namespace

// Null whenever no window is open. The event loop tests it after each event, before the ticks that
// work on the window.
Window *DDBWnd = nullptr;
// Head of the chain that owns the gadgets. FreeGadgets releases them through this pointer, so the
// entries of DDBGadgets are only borrowed.
Gadget *DDBGList = nullptr;
// Indexed by DDBGadgetIndex. Entries are null before the window is built and again after it is
// closed, which the readers below rely on.
Gadget *DDBGadgets[DDB_CNT] = {};
// Besides owning the menus, this is where the event loop starts when it turns a menu code into an
// item with ItemAddress.
Menu *DDBMenus = nullptr;
// Handed over when the window is opened, so the catalog text has to be installed before
// OpenDDBWindow runs.
const char *DDBWdt = nullptr;
const char *ScrTitle = nullptr;
int32_t currentItem = 1;

ListViewMem *ttimesLVM = nullptr;
// ReadTitleRow allows for this still being null and then reports no row.
ListViewMem *TrackTitlesLVM = nullptr;
List trackTimesLVList = {};
List TrackTitlesLVList = {};

const char *LV_0Lbls[2] = {nullptr, nullptr};
const char *LV_4Lbls[2] = {nullptr, nullptr};

// Labels start empty; start-up installs the catalog texts before the window opens.
NewGadget DDBNGad[DDB_CNT] = {
    {.ng_LeftEdge = 65,
     .ng_TopEdge = 105,
     .ng_Width = 252,
     .ng_Height = 308,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_TRACK_TIMES,
     .ng_Flags = PLACETEXT_ABOVE,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(trackTimesLVClicked)},
    {.ng_LeftEdge = 115,
     .ng_TopEdge = 27,
     .ng_Width = 350,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_ARTIST,
     .ng_Flags = PLACETEXT_LEFT | NG_HIGHLABEL,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(ArtistStrClicked)},
    {.ng_LeftEdge = 115,
     .ng_TopEdge = 56,
     .ng_Width = 350,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_DISK_TITLE,
     .ng_Flags = PLACETEXT_LEFT | NG_HIGHLABEL,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(DiskTitleStrClicked)},
    {.ng_LeftEdge = 65,
     .ng_TopEdge = 419,
     .ng_Width = 236,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_TOTALS,
     .ng_Flags = PLACETEXT_LEFT,
     .ng_VisualInfo = nullptr,
     .ng_UserData = nullptr},
    {.ng_LeftEdge = 328,
     .ng_TopEdge = 105,
     .ng_Width = 524,
     .ng_Height = 308,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_TRACK_TITLES,
     .ng_Flags = PLACETEXT_ABOVE | NG_HIGHLABEL,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(TrackTitlesLVClicked)},
    {.ng_LeftEdge = 328,
     .ng_TopEdge = 419,
     .ng_Width = 509,
     .ng_Height = 20,
     .ng_GadgetText = "",
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_TITLE_ENTRY,
     .ng_Flags = 0,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(TitleEntryStrClicked)},
    {.ng_LeftEdge = 778,
     .ng_TopEdge = 56,
     .ng_Width = 80,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_EJECT,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(EjectBtClicked)},
    {.ng_LeftEdge = 640,
     .ng_TopEdge = 27,
     .ng_Width = 129,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_READ_IN,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(ReadInBtClicked)},
    {.ng_LeftEdge = 778,
     .ng_TopEdge = 27,
     .ng_Width = 80,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_LOAD,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(LoadCDBtClicked)},
    {.ng_LeftEdge = 535,
     .ng_TopEdge = 56,
     .ng_Width = 70,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_YEAR,
     .ng_Flags = PLACETEXT_LEFT | NG_HIGHLABEL,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(YearIntClicked)},
    {.ng_LeftEdge = 535,
     .ng_TopEdge = 27,
     .ng_Width = 90,
     .ng_Height = 20,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_ID,
     .ng_Flags = PLACETEXT_LEFT,
     .ng_VisualInfo = nullptr,
     .ng_UserData = nullptr},
};

namespace
{

// Runs parallel to DDBNGad, DDBGTags and DDBGadgetIndex, so a gadget that is added or moved has to
// change place in all four. The kind also decides how a field may be read: GT_GetString suits the
// STRING_KIND entries, GT_GetInteger the INTEGER_KIND year.
const uint32_t DDBGTypes[DDB_CNT] = {
    LISTVIEW_KIND, STRING_KIND, STRING_KIND, TEXT_KIND,    LISTVIEW_KIND, STRING_KIND,
    BUTTON_KIND,   BUTTON_KIND, BUTTON_KIND, INTEGER_KIND, TEXT_KIND,
};

// One option list per gadget, in table order, each closed by its own TAG_DONE.
const TagItem DDBGTags[] = {
    {GTLV_ReadOnly, 1},     {LAYOUTA_Spacing, 2}, {TAG_DONE, 0},                       // 0 track times
    {GTST_MaxChars, 256},   {GT_Underscore, '_'}, {TAG_DONE, 0},                       // 1 artist
    {GTST_MaxChars, 256},   {GT_Underscore, '_'}, {TAG_DONE, 0},                       // 2 disc title
    {GTTX_Border, 0},       {TAG_DONE, 0},                                             // 3 totals
    {GTLV_ShowSelected, 0}, {LAYOUTA_Spacing, 2}, {TAG_DONE, 0},                       // 4 track titles
    {GTST_MaxChars, 256},   {TAG_DONE, 0},                                             // 5 title entry
    {GT_Underscore, '_'},   {TAG_DONE, 0},                                             // 6 eject
    {GT_Underscore, '_'},   {TAG_DONE, 0},                                             // 7 read in
    {GT_Underscore, '_'},   {TAG_DONE, 0},                                             // 8 load
    {GTIN_Number, 1900},    {GTIN_MaxChars, 4},   {GT_Underscore, '_'}, {TAG_DONE, 0}, // 9 year
    {GTTX_Border, 0},       {TAG_DONE, 0},                                             // 10 id
};

} // namespace

// A single title, so all the items hang in one menu, in this order. The event loop runs whatever
// action an item carries and skips items without one, such as the two separator bars. The NM_END
// entry has to stay last, since CreateMenusA reads on until it meets it; it counts towards
// kDDBMenuCount, as do the title and the bars.
NewMenu DDBNMenu[kDDBMenuCount] = {
    {.nm_Type = NM_TITLE,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = nullptr},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(OpenMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(SaveMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(SaveToMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = NM_BARLABEL,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = nullptr},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(AboutMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(HelpMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = NM_BARLABEL,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = nullptr},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(QuitMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(DiscIdsMI)},
    // Offered once the disc's entry is saved or loaded.
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = NM_ITEMDISABLED,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(SubmitMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(NextDiscMI)},
    {.nm_Type = NM_ITEM,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = MenuUserData(CollectionMI)},
    {.nm_Type = NM_END,
     .nm_Label = nullptr,
     .nm_CommKey = nullptr,
     .nm_Flags = 0,
     .nm_MutualExclude = 0,
     .nm_UserData = nullptr},
};

namespace
{

// The writer and the save commands read the user's data straight from the gadgets.
const char *ReadArtist(void)
{
    // Gives null, not an empty string, while there is no gadget, so a caller can tell a missing
    // window from a field left blank.
    return DDBGadgets[GAD_ARTIST] ? GT_GetString(DDBGadgets[GAD_ARTIST]) : nullptr;
}
const char *ReadDiskTitle(void)
{
    return DDBGadgets[GAD_DISK_TITLE] ? GT_GetString(DDBGadgets[GAD_DISK_TITLE]) : nullptr;
}
int32_t ReadYear(void)
{
    // The fallback equals the GTIN_Number the year field starts with, so without a gadget the year
    // reads like an untouched field.
    return DDBGadgets[GAD_YEAR] ? GT_GetInteger(DDBGadgets[GAD_YEAR]) : 1900;
}
char *ReadTitleRow(int32_t row)
{
    // Row 0 holds the list's header text, so titles start at row 1. The upper bound is exclusive:
    // with 100 rows, 1 to 99 pass, while 0 and 100 give null.
    if (TrackTitlesLVM == nullptr || row < 1 || row >= TrackTitlesLVM->rowCount)
        return nullptr;
    return ListViewRow(TrackTitlesLVM, row);
}

} // namespace

// Builds in order of dependence: gadgets, menus, the window that takes both, then the state that
// belongs to a fresh window. OpenDDBScreen has to have succeeded first, as DDBScr and VisualInfo
// come from there. A failing step returns at once and frees nothing; what exists by then stays in
// the globals, where CloseDDBWindow finds it.
int32_t OpenDDBWindow(void)
{
    if (DDBScr == nullptr)
        return -4; // no screen to open on
    const WindowFrame frame = CentredWindowFrame(DDBWidth, DDBHeight);

    // Has to come before any other gadget: it starts the list in DDBGList and returns the gadget
    // that the next one is linked behind.
    Gadget *previous = CreateContext(&DDBGList);
    if (previous == nullptr)
        return -1;

    // The tables are matched by position, and an option list ends only at its TAG_DONE. Dropping
    // one of those would hand every later gadget the options of its neighbour.
    if (!CreateGadgetTable(previous, DDBNGad, DDBGTypes, DDBGTags, DDB_CNT, DDBGadgets))
        return -2;

    const TagItem menuTags[] = {{GTMN_FrontPen, 0}, {TAG_DONE, 0}};
    DDBMenus = CreateMenusA(DDBNMenu, menuTags);
    if (DDBMenus == nullptr)
        return -3;
    // Gives the items their positions and sizes, so it has to run before SetMenuStrip attaches the
    // menus.
    LayoutMenusA(DDBMenus, VisualInfo, nullptr);

    // The event classes asked for here are the ones HandleDDBIDCMP can receive. IDCMP_INTUITICKS
    // matters even when the user does nothing: the ticks wake the loop, which then polls the disc
    // wait, the online lookup and the submission. Both key classes are needed, as characters
    // arrive as IDCMP_VANILLAKEY and the cursor and Help keys as IDCMP_RAWKEY.
    DDBWnd = OpenWindowTags(
        nullptr, WA_Left, frame.left, WA_Top, frame.top, WA_Width, frame.width, WA_Height, frame.height,
        WA_IDCMP,
        IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_GADGETDOWN | IDCMP_GADGETUP |
            IDCMP_MENUPICK | IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_VANILLAKEY | IDCMP_INTUITICKS,
        WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE | WFLG_HASZOOM, WA_Zoom,
        DDBZoom, WA_NewLookMenus, 1, WA_Gadgets, DDBGList, WA_Title, DDBWdt, WA_ScreenTitle, ScrTitle,
        WA_CustomScreen, DDBScr, TAG_DONE);
    if (DDBWnd == nullptr)
        return -4;

    SetMenuStrip(DDBWnd, DDBMenus);
    // Tab moves through the fields as they are filled in, then the buttons.
    Gadget *const tabOrder[] = {DDBGadgets[GAD_ARTIST],      DDBGadgets[GAD_DISK_TITLE], DDBGadgets[GAD_YEAR],
                                DDBGadgets[GAD_TITLE_ENTRY], DDBGadgets[GAD_READ_IN],    DDBGadgets[GAD_LOAD],
                                DDBGadgets[GAD_EJECT]};
    SetTabOrder(DDBWnd, tabOrder, static_cast<int32_t>(std::size(tabOrder)));
    // GadTools requires this call once after a window opens with its gadgets, to finish drawing
    // them.
    GT_RefreshWindow(DDBWnd, nullptr);
    // Installed only now that the gadgets exist; CloseDDBWindow withdraws the readers again before
    // it frees anything.
    discEntryReaders = DiscEntryReaders{ReadArtist, ReadDiskTitle, ReadYear, ReadTitleRow};
    NoteEntrySettled(); // a window opens with nothing typed
    ForgetTitleLine();
    // With true, Up and Down step on from the current row; false, as after a read, would make them
    // start on the row the list shows.
    NoteTitleRowEntered(true);
    // With lookups agreed to, the first one comes after the first read: the
    // HTTP library is mapped meanwhile, not while the user waits for it.
    if (CddbLookupEnabled() || MusicBrainzLookupEnabled())
        HttpLoadAhead();
    return 0;
}

// Takes things down in the reverse order of use: the menu strip leaves the window before the menus
// are freed, and the window closes before its gadgets are freed. Each pointer is tested and then
// cleared, which is what lets a partly built window pass through.
void CloseDDBWindow(void)
{
    discEntryReaders = DiscEntryReaders{};
    if (DDBMenus != nullptr) {
        // Menus can exist without a window, when OpenWindowTags failed; then there is no strip to
        // detach and they are only freed.
        if (DDBWnd != nullptr)
            ClearMenuStrip(DDBWnd);
        FreeMenus(DDBMenus);
        DDBMenus = nullptr;
    }
    if (DDBWnd != nullptr) {
        CloseWindow(DDBWnd);
        DDBWnd = nullptr;
    }
    if (DDBGList != nullptr) {
        // One call releases the whole chain, including the gadget made by CreateContext.
        FreeGadgets(DDBGList);
        DDBGList = nullptr;
    }
    // These entries still point at the gadgets just freed. Clearing them, by reference so that the
    // array itself changes, keeps the null tests in ReadArtist, ReadDiskTitle and ReadYear
    // truthful.
    for (Gadget *&gadget : DDBGadgets)
        gadget = nullptr;
    StopWaitingForDisc(); // nothing is left waiting on a window that is gone
}
