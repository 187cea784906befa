// The match list. Built like the genre chooser from a gadget table on the
// main screen; its state lives only while it is open.
#include "ui/match_chooser.h"

#include <algorithm>
#include <cstdio>

#include "catalog/catalog.h"
#include "common/event_loop.h"
#include "common/layout.h"
#include "common/requesters.h"
#include "platform/exec.h"
#include "ui/gadget_layout.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace
{

// Shows the rows in a modal window and returns the index picked. ChooseMatch calls Open, which
// builds the list, gadgets and window, then Run, which feeds each event to a handler until one
// returns something other than kContinue, and last Close. The handlers share one chooser record:
// clicks and cursor keys change its selected row, while the buttons and keys only say whether to
// load or cancel. The pick has to be read before Close, which resets that record.
constexpr uint16_t kWidth = 620;
constexpr uint16_t kHeight = 270;
constexpr uint16_t kContinue = 1;
constexpr uint16_t kLoad = 2;
constexpr uint16_t kCancel = 3;
constexpr uint16_t kRawReturn = 0x44;
constexpr uint16_t kRawEnter = 0x43;
constexpr uint16_t kRawEscape = 0x45;

enum : int { GAD_LIST = 0, GAD_LOAD_BT, GAD_CANCEL_BT, GAD_COUNT };

// Module state while the window is open.
struct ChooserState {
    Window *window = nullptr;
    Gadget *gadgetList = nullptr;
    Gadget *gadgets[GAD_COUNT] = {};
    List rows{};
    // The nodes linked into rows. The vector must have its final size before the first AddTail,
    // because growing it later would move the nodes and leave the list pointing at freed memory.
    std::vector<Node> nodes;
    // Owns the text of the last line, which its node only points to.
    std::string leftOut;
    int32_t count = 0; // the rows that can be picked
    // Stays below count once rows are shown, since Select and ListClicked both refuse other rows.
    int32_t selected = 0;
    char loadLabel[64] = "";
    char cancelLabel[64] = "";
};
ChooserState chooser;

void Select(int32_t row);

uint16_t ListClicked(uint16_t row)
{
    // The last line that counts the rows left out is no match: the pick stays.
    if (row < chooser.count)
        chooser.selected = row;
    else
        Select(chooser.selected);
    return kContinue;
}
uint16_t LoadClicked(uint16_t)
{
    return kLoad;
}
uint16_t CancelClicked(uint16_t)
{
    return kCancel;
}

// In the order of the GAD_ values, as gadgetKinds is, because Open fills in the labels by that
// index. The texts are null here since they come from the catalog at run time.
NewGadget gadgetTable[GAD_COUNT] = {
    {.ng_LeftEdge = 20,
     .ng_TopEdge = 20,
     .ng_Width = 580,
     .ng_Height = 190,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_LIST,
     .ng_Flags = PLACETEXT_ABOVE,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(ListClicked)},
    {.ng_LeftEdge = 20,
     .ng_TopEdge = 225,
     .ng_Width = 140,
     .ng_Height = 24,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_LOAD_BT,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(LoadClicked)},
    {.ng_LeftEdge = 460,
     .ng_TopEdge = 225,
     .ng_Width = 140,
     .ng_Height = 24,
     .ng_GadgetText = nullptr,
     .ng_TextAttr = nullptr,
     .ng_GadgetID = GAD_CANCEL_BT,
     .ng_Flags = PLACETEXT_IN,
     .ng_VisualInfo = nullptr,
     .ng_UserData = GadgetUserData(CancelClicked)},
};
constexpr uint32_t gadgetKinds[GAD_COUNT] = {LISTVIEW_KIND, BUTTON_KIND, BUTTON_KIND};
// One run per gadget in table order, each closed by TAG_DONE. Open writes the list's address into
// element 0, so GTLV_Labels must stay first.
TagItem gadgetTags[] = {
    {GTLV_Labels, 0},     {GTLV_ShowSelected, 0}, {GTLV_Selected, 0},   {TAG_DONE, 0},
    {GT_Underscore, '_'}, {TAG_DONE, 0},          {GT_Underscore, '_'}, {TAG_DONE, 0},
};

// "_Load|_Cancel" split into the two labels.
void SplitLabels(void)
{
    const char *labels = CMsg(MSG_LOOKUP_LIST_BUTTONS);
    size_t i = 0, k = 0;
    // The k + 1 keeps a byte free for the terminator.
    while (labels[i] != '\0' && labels[i] != '|' && k + 1 < sizeof chooser.loadLabel)
        chooser.loadLabel[k++] = labels[i++];
    chooser.loadLabel[k] = '\0';
    // Skips what is left of a first label too long for its buffer, so that the second one still
    // starts after the bar. Without a bar the cancel label ends up empty.
    while (labels[i] != '\0' && labels[i] != '|')
        ++i;
    if (labels[i] == '|')
        ++i;
    k = 0;
    while (labels[i] != '\0' && k + 1 < sizeof chooser.cancelLabel)
        chooser.cancelLabel[k++] = labels[i++];
    chooser.cancelLabel[k] = '\0';
}

// The underlined letter of a label, upper case; 0 when it has none.
char MarkedKey(const char *label)
{
    // "_Load" gives 'L'. An underscore at the very end marks nothing.
    for (const char *c = label; *c != '\0'; ++c)
        if (*c == '_' && c[1] != '\0')
            return (c[1] >= 'a' && c[1] <= 'z') ? static_cast<char>(c[1] - 'a' + 'A') : c[1];
    return 0;
}

void Select(int32_t row)
{
    // Cursor up on the first row or down on the last one ends here, so the selection stops at the
    // ends and does not wrap.
    if (row < 0 || row >= chooser.count)
        return;
    chooser.selected = row;
    GT_SetGadgetAttrs(chooser.gadgets[GAD_LIST], chooser.window, nullptr, GTLV_Selected, row,
                      GTLV_MakeVisible, row, TAG_DONE);
}

void Close(void)
{
    // The window goes first because it still uses the gadgets. Both checks let this clean up after
    // an Open that stopped halfway.
    if (chooser.window != nullptr)
        CloseWindow(chooser.window);
    if (chooser.gadgetList != nullptr)
        FreeGadgets(chooser.gadgetList);
    chooser = ChooserState{};
}

bool Open(const std::vector<std::string> &rows, const char *title)
{
    if (DDBScr == nullptr)
        return false;
    // No one reads through more; the list's row numbers stay within what its events carry.
    const size_t shown = std::min(rows.size(), static_cast<size_t>(kMatchListLongest));
    // Sized once, with one node more for the last line if rows are cut: 1200 rows give 1000 nodes
    // plus one that reports 200 left out.
    chooser.nodes.resize(shown + (shown < rows.size() ? 1 : 0));
    NewList(&chooser.rows);
    for (size_t i = 0; i < shown; ++i) {
        chooser.nodes[i] = Node{};
        // The node borrows the caller's string, so rows must stay unchanged until Close.
        chooser.nodes[i].ln_Name = const_cast<char *>(rows[i].c_str());
        AddTail(&chooser.rows, &chooser.nodes[i]);
    }
    if (shown < rows.size()) {
        chooser.leftOut = MatchListLeftOutLine(rows.size() - shown);
        chooser.nodes[shown] = Node{};
        chooser.nodes[shown].ln_Name = chooser.leftOut.data();
        AddTail(&chooser.rows, &chooser.nodes[shown]);
    }
    // Leaves out the extra last line, which is how that line becomes unpickable.
    chooser.count = static_cast<int32_t>(shown);
    SplitLabels();
    gadgetTable[GAD_LIST].ng_GadgetText = "";
    gadgetTable[GAD_LOAD_BT].ng_GadgetText = chooser.loadLabel;
    gadgetTable[GAD_CANCEL_BT].ng_GadgetText = chooser.cancelLabel;
    // Must be set before the gadgets are created from these tags.
    gadgetTags[0].ti_Data = reinterpret_cast<uintptr_t>(&chooser.rows);

    const WindowFrame frame = CentredWindowFrame(kWidth, kHeight);
    Gadget *previous = CreateContext(&chooser.gadgetList);
    // What was already created is left for Close, which ChooseMatch calls when Open fails.
    if (previous == nullptr ||
        !CreateGadgetTable(previous, gadgetTable, gadgetKinds, gadgetTags, GAD_COUNT, chooser.gadgets))
        return false;
    chooser.window = OpenWindowTags(
        nullptr, WA_Left, frame.left, WA_Top, frame.top, WA_Width, frame.width, WA_Height, frame.height,
        WA_IDCMP, IDCMP_GADGETUP | IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY | IDCMP_RAWKEY,
        WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE | WFLG_RMBTRAP,
        WA_AutoAdjust, 1, WA_Gadgets, chooser.gadgetList, WA_Title,
        title != nullptr ? title : CMsg(MSG_LOOKUP_LIST_TITLE), WA_CustomScreen, DDBScr, TAG_DONE);
    if (chooser.window == nullptr)
        return false;
    GT_RefreshWindow(chooser.window, nullptr);
    // Comes last, as it needs both the list gadget and the window.
    Select(0);
    return true;
}

uint16_t Key(uint16_t code)
{
    uint16_t key = code;
    if (key >= 'a' && key <= 'z')
        key = static_cast<uint16_t>(key - 'a' + 'A');
    // Letters were folded to upper case above to match MarkedKey, so with "_Load" both 'l' and 'L'
    // load. Load is tested first and wins if both labels mark the same letter.
    if (key == '\r' || key == '\n' || key == static_cast<unsigned char>(MarkedKey(chooser.loadLabel)))
        return kLoad;
    if (key == 27 || key == static_cast<unsigned char>(MarkedKey(chooser.cancelLabel)))
        return kCancel;
    return kContinue;
}

// Return, Enter and Escape are handled here as well as in Key, so they work whichever event class
// delivers them.
uint16_t RawKey(uint16_t code)
{
    switch (code) {
    case kRawReturn:
    case kRawEnter:
        return kLoad;
    case kRawEscape:
        return kCancel;
    case RAWKEY_CURSORUP:
        Select(chooser.selected - 1);
        return kContinue;
    case RAWKEY_CURSORDOWN:
        Select(chooser.selected + 1);
        return kContinue;
    default:
        return kContinue;
    }
}

uint16_t Run(void)
{
    uint16_t running = kContinue;
    while (running == kContinue) {
        IntuiMessage event{};
        // With no further event to wait for, the loop ends as a cancel and nothing is loaded.
        if (!NextWindowEvent(chooser.window, event))
            return kCancel;
        switch (event.Class) {
        case IDCMP_CLOSEWINDOW:
            running = kCancel;
            break;
        case IDCMP_GADGETUP: {
            const Gadget *gadget = static_cast<const Gadget *>(event.IAddress);
            // The table stored each gadget's handler in UserData; its return value decides whether
            // the loop goes on.
            if (gadget != nullptr && gadget->UserData != nullptr)
                running = reinterpret_cast<GadgetAction>(gadget->UserData)(event.Code);
            break;
        }
        case IDCMP_VANILLAKEY:
            running = Key(event.Code);
            break;
        case IDCMP_RAWKEY:
            running = RawKey(event.Code);
            break;
        case IDCMP_REFRESHWINDOW:
            // Intuition needs this pair in answer to a refresh event even though nothing is drawn
            // in between.
            GT_BeginRefresh(chooser.window);
            GT_EndRefresh(chooser.window, true);
            break;
        default:
            break;
        }
    }
    return running;
}

} // namespace

std::string MatchListLeftOutLine(size_t leftOut)
{
    char line[256];
    // The cast gives the variadic call one fixed argument type, as size_t differs between
    // platforms. Text beyond 255 characters is cut.
    std::snprintf(line, sizeof line, CMsg(MSG_MATCH_LIST_LEFT_OUT), static_cast<unsigned long>(leftOut));
    return line;
}

int32_t ChooseMatch(const std::vector<std::string> &rows, const char *title)
{
    if (rows.empty())
        return -1;
    if (!Open(rows, title)) {
        Close();
        return -1;
    }
    SetNotifyWindow(chooser.window);
    const uint16_t result = Run();
    // Copied now because Close sets selected back to 0.
    const int32_t picked = chooser.selected;
    // Handed back to the main window while the chooser's own window still exists.
    SetNotifyWindow(DDBWnd);
    Close();
    return result == kLoad ? picked : -1;
}
