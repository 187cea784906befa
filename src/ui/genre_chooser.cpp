// The genre chooser: eleven radio buttons, a heading and DONE!, in a modal
// window on the main screen. Module state lives only while it is open,
// except DiskCategory.
#include <array>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "catalog/catalog.h"
#include "common/event_loop.h"
#include "common/layout.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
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

struct GenreEntry {
    CatalogMessage label; // radio-button label with its underscore
    char key;             // fixed: a translated label does not move it
    CatalogMessage name;  // what DiskCategory stores
    const char *folder;   // the readers' category folder
};

constexpr std::array<GenreEntry, kGenreCount> kGenres = {{
    {.label = MSG_LABEL_BLUES, .key = 'B', .name = MSG_GENRE_BLUES, .folder = "blues"},
    {.label = MSG_LABEL_CLASSICAL, .key = 'C', .name = MSG_GENRE_CLASSICAL, .folder = "classical"},
    {.label = MSG_LABEL_COUNTRY, .key = 'O', .name = MSG_GENRE_COUNTRY, .folder = "country"},
    {.label = MSG_LABEL_DATA, .key = 'A', .name = MSG_GENRE_DATA, .folder = "data"},
    {.label = MSG_LABEL_FOLK, .key = 'F', .name = MSG_GENRE_FOLK, .folder = "folk"},
    {.label = MSG_LABEL_JAZZ, .key = 'J', .name = MSG_GENRE_JAZZ, .folder = "jazz"},
    {.label = MSG_LABEL_MISC, .key = 'M', .name = MSG_GENRE_MISC, .folder = "misc"},
    {.label = MSG_LABEL_NEWAGE, .key = 'N', .name = MSG_GENRE_NEWAGE, .folder = "newage"},
    {.label = MSG_LABEL_REGGAE, .key = 'G', .name = MSG_GENRE_REGGAE, .folder = "reggae"},
    {.label = MSG_LABEL_ROCK, .key = 'R', .name = MSG_GENRE_ROCK, .folder = "rock"},
    {.label = MSG_LABEL_SOUNDTRACK, .key = 'S', .name = MSG_GENRE_SOUNDTRACK, .folder = "soundtrack"},
}};
constexpr int32_t kJazzIndex = 5;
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
    for (size_t i = 0; i < kGenres.size(); ++i)
        MX_0Lbls[i] = CMsg(kGenres[i].label);
    MX_0Lbls[kGenreCount] = nullptr;
    DBCNGad[0].ng_GadgetText = "";
    DBCNGad[1].ng_GadgetText = CMsg(MSG_LABEL_DONE);
}

bool SameGenre(const char *category, const char *name)
{
    return name != nullptr && std::strncmp(category, name, kDiskCategorySize - 1) == 0;
}

} // namespace

const char *GenreName(const CatalogMessage &genre)
{
    // The name becomes a directory under the database root: a translation
    // that would name another place (or none) is not used.
    const char *name = CMsg(genre);
    const size_t length = strnlen(name, kDiskCategorySize - 1);
    const std::string_view stored(name, length);
    if (length == 0 || stored == "." || stored == ".." || stored.find('/') != std::string_view::npos)
        return genre.text;
    return name;
}

Window *DBCWnd = nullptr;
Gadget *DBCGList = nullptr;
Gadget *DBCGadgets[2] = {};
const char *DBCWdt = nullptr;

int32_t GenreIndexOf(const char *name)
{
    if (name == nullptr)
        return kJazzIndex;
    for (size_t i = 0; i < kGenres.size(); ++i) {
        // DiskCategory holds a catalog name, or the built-in one it started with.
        if (SameGenre(name, GenreName(kGenres[i].name)) || SameGenre(name, kGenres[i].name.text))
            return static_cast<int32_t>(i);
    }
    return kJazzIndex;
}

const char *GenreNameAt(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= kGenres.size())
        return nullptr;
    return GenreName(kGenres[static_cast<size_t>(index)].name);
}

const char *GenreFolderName(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= kGenres.size())
        return nullptr;
    return kGenres[static_cast<size_t>(index)].folder;
}

int32_t GenreIndexOfFolder(const char *name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < kGenres.size(); ++i) {
        const GenreEntry &genre = kGenres[i];
        if (strcasecmp(name, GenreName(genre.name)) == 0 || strcasecmp(name, genre.name.text) == 0 ||
            strcasecmp(name, genre.folder) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t getDiskCategory(Window *owner)
{
    const int32_t setup = SetupGUI();
    if (setup != 0)
        return setup;
    SetNotifyWindow(DBCWnd);
    const uint16_t result = HandleDBCIDCMP();
    SetNotifyWindow(owner);
    CloseDBCWindow();
    return result == kFinished ? 0 : result;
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
        IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY,
        WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE | WFLG_RMBTRAP, WA_AutoAdjust, 1,
        WA_Gadgets, DBCGList, WA_Title, DBCWdt, WA_CustomScreen, DDBScr, TAG_DONE);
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
    heading.ITextFont = &Bitstream_Vera_Sans_Bold14;
    heading.TopEdge =
        static_cast<int16_t>(ComputeY(CFont.fontHeight, 27) + CFont.topOffset - Font->ta_YSize / 2);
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
    if (index >= kGenres.size())
        return kContinue; // no such entry: nothing to store
    GT_SetGadgetAttrs(DBCGadgets[0], DBCWnd, nullptr, GTMX_Active, index, TAG_DONE);
    StringNCopy(DiskCategory, GenreName(kGenres[index].name), kDiskCategorySize);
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
    for (size_t i = 0; i < kGenres.size(); ++i) {
        if (kGenres[i].key == key)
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
    for (const GenreEntry &genre : kGenres)
        labels.push_back(KeyLabel{.text = genre.label, .key = genre.key, .shortcut = false});
    labels.push_back(KeyLabel{.text = MSG_LABEL_DONE, .key = kDoneKey, .shortcut = false});
    return labels;
}
