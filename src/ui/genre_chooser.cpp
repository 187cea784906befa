// The genre chooser: eleven radio buttons, a heading and DONE!, in a modal
// window on the main screen. Module state lives only while it is open,
// except DiskCategory.
#include <array>
#include <cstddef>

#include "catalog/catalog.h"
#include "common/event_loop.h"
#include "common/layout.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
#include "dbfile/genres.h"
#include "ui/gadget_layout.h"
#include "ui/genre_chooser.h"
#include "ui/key_labels.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

IntuiMessage DBCMsg = {};
const char *MX_0Lbls[kGenreCount + 1] = {};
// The layout size of the inner area: gadget coordinates are given for it.
const uint16_t DBCWidth = 305;
const uint16_t DBCHeight = 295;
// How far the contents sit right of their layout place in a frame widened for its title.
int32_t titleShift = 0;

// The radio column, in the genres' order.
struct ChooserEntry {
    CatalogMessage label; // radio-button label with its underscore
    char key;             // fixed: a translated label does not move it
};

constexpr auto kEntries = std::to_array<ChooserEntry>({
    {.label = MSG_LABEL_BLUES, .key = 'B'},
    {.label = MSG_LABEL_CLASSICAL, .key = 'C'},
    {.label = MSG_LABEL_COUNTRY, .key = 'O'},
    {.label = MSG_LABEL_DATA, .key = 'A'},
    {.label = MSG_LABEL_FOLK, .key = 'F'},
    {.label = MSG_LABEL_JAZZ, .key = 'J'},
    {.label = MSG_LABEL_MISC, .key = 'M'},
    {.label = MSG_LABEL_NEWAGE, .key = 'N'},
    {.label = MSG_LABEL_REGGAE, .key = 'G'},
    {.label = MSG_LABEL_ROCK, .key = 'R'},
    {.label = MSG_LABEL_SOUNDTRACK, .key = 'S'},
});
static_assert(kEntries.size() == size_t{kGenreCount}, "one radio entry for each genre");
constexpr char kDoneKey = 'D';
constexpr uint16_t kContinue = 1;
constexpr uint16_t kFinished = 2;

// Gadget records, in gadget order; labels and the active entry are filled at set-up.
NewGadget DBCNGad[2] = {
    {.ng_LeftEdge = 110,
     .ng_TopEdge = 47,
     .ng_Width = 17,
     .ng_Height = 9,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = 0,
     .ng_Flags = PLACETEXT_RIGHT,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(DiskCategoryMXClicked)},
    {.ng_LeftEdge = 99,
     .ng_TopEdge = 246,
     .ng_Width = 91,
     .ng_Height = 22,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = 1,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(DoneBtClicked)},
};
constexpr uint32_t DBCGTypes[2] = {MX_KIND, BUTTON_KIND};
constexpr size_t kActiveTag = 1; // index of GTMX_Active in DBCGTags
TagItem DBCGTags[] = {
    {GTMX_Labels, 0}, {GTMX_Active, kJazzIndex}, {GTMX_Spacing, 3}, {GT_Underscore, '_'},
    {TAG_DONE, 0},    {GT_Underscore, '_'},      {TAG_DONE, 0},
};

IntuiText DBCIT = {
    .FrontPen = 2,
    .BackPen = 0,
    .DrawMode = JAM2,
    .LeftEdge = 59,
    .TopEdge = 27,
    .ITextFont = nullptr,
    .IText = nullptr,
    .NextText = nullptr,
};

// The chooser's own catalog step: its texts are fetched afresh at every set-up.
void SetupChooserCatalog(void)
{
    DBCWdt = CMsg(MSG_CHOOSER_TITLE);
    DBCIT.IText = CMsg(MSG_CHOOSER_HEADING);
    for (size_t i = 0; i < kEntries.size(); ++i)
        MX_0Lbls[i] = CMsg(kEntries[i].label);
    MX_0Lbls[kGenreCount] = nullptr;
    DBCNGad[0].ng_GadgetText = "";
    DBCNGad[1].ng_GadgetText = CMsg(MSG_LABEL_DONE);
}

} // namespace

Window *DBCWnd = nullptr;
Gadget *DBCGList = nullptr;
Gadget *DBCGadgets[2] = {};
const char *DBCWdt = nullptr;

int32_t getDiskCategory(Window *owner)
{
    const int32_t setup = SetupGUI();
    if (setup != 0)
        return setup;
    SetNotifyWindow(DBCWnd);
    char kept[kDiskCategorySize];
    StringNCopy(kept, DiskCategory, kDiskCategorySize);
    const uint16_t result = HandleDBCIDCMP();
    SetNotifyWindow(owner);
    CloseDBCWindow();
    if (result == kFinished)
        return 0;
    // Closed or Escape: the genre clicked meanwhile is not kept either.
    StringNCopy(DiskCategory, kept, kDiskCategorySize);
    return kGenreChooserCancelled;
}

int32_t SetupGUI(void)
{
    SetupChooserCatalog();
    if (OpenDBCWindow() != 0) {
        CloseDBCWindow();
        return 321;
    }
    return 0;
}

int32_t OpenDBCWindow(void)
{
    if (DDBScr == nullptr)
        return -4; // the main screen is not open
    WindowFrame frame = CentredWindowFrame(DBCWidth, DBCHeight);
    titleShift = WidenFrameForTitle(frame, DBCWdt);
    CFont.leftOffset = static_cast<uint16_t>(CFont.leftOffset + titleShift);

    Gadget *previous = CreateContext(&DBCGList);
    if (previous == nullptr)
        return -1;

    // Open on what the user already has, so DONE! keeps it.
    DBCGTags[0].ti_Data = reinterpret_cast<uintptr_t>(MX_0Lbls);
    DBCGTags[kActiveTag].ti_Data = static_cast<uintptr_t>(GenreIndexOf(DiskCategory));

    if (!CreateGadgetTable(previous, DBCNGad, DBCGTypes, DBCGTags, 2, DBCGadgets))
        return -2;

    DBCWnd = OpenWindowTags(
        nullptr, WA_Left, frame.left, WA_Top, frame.top, WA_Width, frame.width, WA_Height, frame.height,
        WA_IDCMP,
        IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY |
            IDCMP_RAWKEY,
        WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE | WFLG_RMBTRAP,
        WA_AutoAdjust, 1, WA_Gadgets, DBCGList, WA_Title, DBCWdt, WA_CustomScreen, DDBScr, TAG_DONE);
    if (DBCWnd == nullptr)
        return -4;

    IntuiTextRender();
    GT_RefreshWindow(DBCWnd, nullptr);
    return 0;
}

void CloseDBCWindow(void)
{
    if (DBCWnd != nullptr) {
        CloseWindow(DBCWnd);
        DBCWnd = nullptr;
    }
    if (DBCGList != nullptr) {
        FreeGadgets(DBCGList);
        DBCGList = nullptr;
    }
    DBCGadgets[0] = DBCGadgets[1] = nullptr;
}

void IntuiTextRender(void)
{
    if (DBCWnd == nullptr)
        return;
    ComputeFont(DDBScr, Font, &CFont, DBCWidth, DBCHeight);
    IntuiText heading = DBCIT;
    heading.ITextFont = GadgetFont();
    heading.LeftEdge = static_cast<int16_t>(Scaled(CFont, DBCIT.LeftEdge));
    heading.TopEdge = static_cast<int16_t>(Scaled(CFont, ComputeY(CFont.fontHeight, 27)) + CFont.topOffset -
                                           Font->ta_YSize / 2);
    PrintIText(DBCWnd->RPort, &heading, static_cast<int16_t>(titleShift), 0);
}

uint16_t HandleDBCIDCMP(void)
{
    uint16_t running = kContinue;
    while (running == kContinue) {
        if (!NextWindowEvent(DBCWnd, DBCMsg))
            return 0;

        switch (DBCMsg.Class) {
        case IDCMP_CLOSEWINDOW:
            running = DBCCloseWindow();
            break;
        case IDCMP_GADGETUP:
        case IDCMP_GADGETDOWN: {
            const Gadget *gadget = static_cast<const Gadget *>(DBCMsg.IAddress);
            if (gadget != nullptr && gadget->UserData != nullptr)
                running = reinterpret_cast<GadgetAction>(gadget->UserData)(DBCMsg.Code);
            break;
        }
        case IDCMP_VANILLAKEY:
            running = DBCVanillaKey(DBCMsg.Code);
            break;
        case IDCMP_RAWKEY:
            // Escape leaves the chooser as its close button does: the save is cancelled.
            if (DBCMsg.Code == RAWKEY_ESCAPE)
                running = DBCCloseWindow();
            break;
        case IDCMP_REFRESHWINDOW:
            GT_BeginRefresh(DBCWnd);
            IntuiTextRender();
            GT_EndRefresh(DBCWnd, true);
            break;
        default:
            break;
        }
    }
    return running;
}

uint16_t DiskCategoryMXClicked(uint16_t index)
{
    if (index >= kEntries.size())
        return kContinue; // no such entry: nothing to store
    GT_SetGadgetAttrs(DBCGadgets[0], DBCWnd, nullptr, GTMX_Active, index, TAG_DONE);
    StringNCopy(DiskCategory, GenreNameAt(index), kDiskCategorySize);
    return kContinue;
}

uint16_t DoneBtClicked(uint16_t)
{
    return kFinished;
}

uint16_t DBCVanillaKey(uint16_t code)
{
    uint16_t key = code;
    if (key >= 'a' && key <= 'z')
        key = static_cast<uint16_t>(key - 'a' + 'A');
    if (key == kDoneKey)
        return DoneBtClicked(0);
    for (size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].key == key)
            return DiskCategoryMXClicked(static_cast<uint16_t>(i));
    }
    return kContinue;
}

uint16_t DBCCloseWindow(void)
{
    CloseDBCWindow();
    return 0;
}

std::vector<KeyLabel> GenreChooserKeyLabels(void)
{
    std::vector<KeyLabel> labels;
    for (const ChooserEntry &entry : kEntries)
        labels.push_back(KeyLabel{.text = entry.label, .key = entry.key, .shortcut = false});
    labels.push_back(KeyLabel{.text = MSG_LABEL_DONE, .key = kDoneKey, .shortcut = false});
    return labels;
}
