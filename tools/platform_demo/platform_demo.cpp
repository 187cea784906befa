// The windowing layer by eye: one gadget of each kind, a menu with a disabled
// item and separator bars, the easy and file requesters, and a line on
// standard output for every event. Ends with the close button or Quit.
#include <array>
#include <cstdio>

#include "platform/asl.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

namespace
{

// Works in three stages: main locks the public screen, build puts gadgets, menu and window on it,
// and run takes messages from the window's port until one of them ends the loop. The Demo object
// holds the pointers these stages share, so main can release whatever build got done, even when it
// stopped halfway. run prints each message first and then hands some of them to askSomething or
// chooseFile, which print their results too. The GadgetId values double as indexes into the gadget
// tables, so their order must match the order in which build lists its gadgets.
enum GadgetId : uint16_t { Artist, Year, Id, ReadIn, Ask, Titles, Entry, Genres, GadgetCount };

const TextAttr kGadgetFont = {.ta_Name = "Bitstream Vera Sans Bold.font",
                              .ta_YSize = 14,
                              .ta_Style = FS_NORMAL,
                              .ta_Flags = FPF_DISKFONT | FPF_PROPORTIONAL | FPF_DESIGNED};

// The null entry ends the list, and a label's position is its choice number. The character after
// an underscore is the shortcut, so "C_ountry" answers to o while "_Classical" has c.
const char *const kGenres[] = {"_Blues", "_Classical", "C_ountry", "D_ata", "_Folk", "_Jazz", nullptr};

// These numbers count positions in kMenu from zero, and a bar counts like any other item: Save
// To.. is 1 and Requester is 3. Adding or moving a row in kMenu shifts the items after it, and run
// would then act on the wrong choice until these are changed too.
constexpr uint16_t kMenuRequester = FULLMENUNUM(0, 3, NOSUB);
constexpr uint16_t kMenuSaveTo = FULLMENUNUM(0, 1, NOSUB);
constexpr uint16_t kMenuQuit = FULLMENUNUM(0, 4, NOSUB); // the bar is item 2

const std::array<NewMenu, 7> kMenu = {{
    {NM_TITLE, "PROJECT", nullptr, 0, 0, nullptr},
    {NM_ITEM, "Open..", "O", NM_ITEMDISABLED, 0, nullptr},
    {NM_ITEM, "Save To..", "T", 0, 0, nullptr},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "Requester", "R", 0, 0, nullptr},
    {NM_ITEM, "Quit", "Q", 0, 0, nullptr},
    {NM_END, nullptr, nullptr, 0, 0, nullptr},
}};

// Compares the whole value, not single bits, because a message carries one class even though the
// window asks for several joined together.
const char *className(uint32_t c)
{
    switch (c) {
    case IDCMP_GADGETUP:
        return "GADGETUP";
    case IDCMP_GADGETDOWN:
        return "GADGETDOWN";
    case IDCMP_MENUPICK:
        return "MENUPICK";
    case IDCMP_CLOSEWINDOW:
        return "CLOSEWINDOW";
    case IDCMP_RAWKEY:
        return "RAWKEY";
    case IDCMP_VANILLAKEY:
        return "VANILLAKEY";
    case IDCMP_MOUSEBUTTONS:
        return "MOUSEBUTTONS";
    case IDCMP_REFRESHWINDOW:
        return "REFRESHWINDOW";
    case IDCMP_ACTIVEWINDOW:
        return "ACTIVEWINDOW";
    case IDCMP_INACTIVEWINDOW:
        return "INACTIVEWINDOW";
    default:
        return "OTHER";
    }
}

// Owns the text and list nodes that the gadgets are given by address, so it must stay in place and
// outlive the window. Pointers start out null, which lets main tell how far build came.
struct Demo {
    Screen *screen = nullptr;
    // Head of the gadget chain, filled in through CreateContext; freeing it releases the gadgets
    // created on it.
    Gadget *list = nullptr;
    std::array<Gadget *, GadgetCount> gadgets{};
    Menu *menu = nullptr;
    Window *window = nullptr;
    List titles{};
    std::array<Node, 4> nodes{};
    std::array<char[32], 4> rows{};
    char id[16] = "13029403";
};

// Returns false at the first step that fails and releases nothing itself: what was made so far
// stays in d for main to free. Needs d.screen to be locked already.
bool build(Demo &d)
{
    // Height of the title bar, added to the vertical positions below. With a top border of 3 and a
    // font 14 high it is 18, so the Artist field, given as 12, starts at 30.
    const int16_t top = static_cast<int16_t>(d.screen->WBorTop + d.screen->Font->ta_YSize + 1);
    NewList(&d.titles);
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        // Row 0 becomes the heading, whose format takes no number, so the extra argument is
        // ignored; the others become "1: ", "2: " and "3: ".
        std::snprintf(d.rows[i], sizeof d.rows[i], i == 0 ? "Track Titles" : "%zu: ", i);
        d.nodes[i].ln_Name = d.rows[i];
        AddTail(&d.titles, &d.nodes[i]);
    }
    struct DemoGadget {
        uint32_t kind;
        NewGadget ng;
        std::array<TagItem, 5> tags;
    };
    const auto at = [&](int16_t l, int16_t t, int16_t w, int16_t h, const char *label, uint16_t id,
                        uint32_t flags) {
        return NewGadget{.ng_LeftEdge = l,
                         .ng_TopEdge = static_cast<int16_t>(top + t),
                         .ng_Width = w,
                         .ng_Height = h,
                         .ng_GadgetText = label,
                         .ng_TextAttr = &kGadgetFont,
                         .ng_GadgetID = id,
                         .ng_Flags = flags,
                         .ng_VisualInfo = nullptr,
                         .ng_UserData = nullptr};
    };
    // One entry for each GadgetId, in the same order. Each tag list must end with TAG_DONE and fit
    // in five places, which the last entry fills completely. Its active choice 5 is "_Jazz",
    // counted from zero.
    const std::array<DemoGadget, GadgetCount> demoGadgets = {{
        {STRING_KIND,
         at(130, 12, 290, 20, "_Artist Name:", Artist, PLACETEXT_LEFT | NG_HIGHLABEL),
         {{{GTST_MaxChars, 256}, {GT_Underscore, '_'}, {TAG_DONE, 0}}}},
        {INTEGER_KIND,
         at(130, 42, 70, 20, "_Year", Year, PLACETEXT_LEFT | NG_HIGHLABEL),
         {{{GTIN_Number, 1900}, {GTIN_MaxChars, 6}, {GT_Underscore, '_'}, {TAG_DONE, 0}}}},
        {TEXT_KIND,
         at(260, 42, 120, 20, "ID:", Id, PLACETEXT_LEFT),
         {{{GTTX_Text, reinterpret_cast<uintptr_t>(d.id)}, {GTTX_Border, 1}, {TAG_DONE, 0}}}},
        {BUTTON_KIND,
         at(450, 12, 129, 20, "_Read in CD!", ReadIn, PLACETEXT_IN),
         {{{GT_Underscore, '_'}, {TAG_DONE, 0}}}},
        {BUTTON_KIND,
         at(450, 42, 129, 20, "Re_quester", Ask, PLACETEXT_IN),
         {{{GT_Underscore, '_'}, {TAG_DONE, 0}}}},
        {LISTVIEW_KIND,
         at(20, 102, 300, 150, "Track Titles:", Titles, PLACETEXT_ABOVE | NG_HIGHLABEL),
         {{{GTLV_Labels, reinterpret_cast<uintptr_t>(&d.titles)}, {LAYOUTA_Spacing, 2}, {TAG_DONE, 0}}}},
        {STRING_KIND, at(20, 258, 300, 20, nullptr, Entry, 0), {{{GTST_MaxChars, 256}, {TAG_DONE, 0}}}},
        {MX_KIND,
         at(450, 102, 17, 9, nullptr, Genres, PLACETEXT_RIGHT),
         {{{GTMX_Labels, reinterpret_cast<uintptr_t>(kGenres)},
           {GTMX_Active, 5},
           {GTMX_Spacing, 3},
           {GT_Underscore, '_'},
           {TAG_DONE, 0}}}},
    }};
    Gadget *previous = CreateContext(&d.list);
    // Each gadget is linked behind the one before it, so a failed creation ends the loop. Testing
    // previous afterwards covers a failed context as well as a failed gadget.
    for (size_t i = 0; i < demoGadgets.size() && previous != nullptr; ++i) {
        previous =
            CreateGadgetA(demoGadgets[i].kind, previous, &demoGadgets[i].ng, demoGadgets[i].tags.data());
        d.gadgets[i] = previous;
    }
    if (previous == nullptr)
        return false;
    // Ties the entry field to the list view so that it shows the selected row. This can't be in
    // the list view's own tags, because the entry field is created after it. No window is passed
    // as none is open yet.
    GT_SetGadgetAttrs(d.gadgets[Titles], nullptr, nullptr, GTLV_ShowSelected, d.gadgets[Entry], TAG_DONE);
    d.menu = CreateMenusA(kMenu.data(), nullptr);
    if (d.menu == nullptr)
        return false;
    // The border sizes are added to the inner area, 640 wide and 300 high below the title bar, so
    // the gadget positions fit whatever borders the screen has.
    d.window = OpenWindowTags(
        nullptr, WA_Left, 100, WA_Top, 80, WA_Width, 640 + d.screen->WBorLeft + d.screen->WBorRight,
        WA_Height, top + 300 + d.screen->WBorBottom, WA_IDCMP,
        IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MENUPICK | IDCMP_CLOSEWINDOW | IDCMP_RAWKEY |
            IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS | IDCMP_REFRESHWINDOW,
        WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE, WA_Gadgets, d.list,
        WA_Title, "Platform demo", WA_PubScreen, d.screen, TAG_DONE);
    if (d.window == nullptr)
        return false;
    SetMenuStrip(d.window, d.menu);
    IntuiText note{2, 0, JAM2, 450, static_cast<int16_t>(top + 258), &kGadgetFont, "Drawn text", nullptr};
    PrintIText(d.window->RPort, &note, 0, 0);
    SetAPen(d.window->RPort, 1);
    Move(d.window->RPort, 450, static_cast<int16_t>(top + 282));
    Draw(d.window->RPort, 600, static_cast<int16_t>(top + 282));
    // GadTools needs this once after a window opens with its gadgets, to finish drawing them.
    GT_RefreshWindow(d.window, nullptr);
    return true;
}

// Blocks until a button is chosen, so run handles no other event meanwhile. The buttons count from
// the left starting at 1, except that the rightmost gives 0: LEFT is 1, MIDDLE 2 and RIGHT 0.
void askSomething(Window *window)
{
    const EasyStruct easy{
        sizeof(EasyStruct),  0,       "A question", "100% plain text: <b>not bold</b>\nSecond line",
        "LEFT|MIDDLE|RIGHT", nullptr, nullptr};
    std::printf("requester answered %d\n", static_cast<int>(EasyRequest(window, &easy, nullptr)));
}

// Only prints the chosen drawer and file; nothing is written to disk, although the requester is in
// save mode.
void chooseFile(Window *window)
{
    // The pattern "#?" matches every name, so the list starts unfiltered apart from the icon files
    // that the second flag leaves out.
    const TagItem tags[] = {{ASLFR_Window, reinterpret_cast<uintptr_t>(window)},
                            {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Save the entry as")},
                            {ASLFR_PositiveText, reinterpret_cast<uintptr_t>("SAVE")},
                            {ASLFR_NegativeText, reinterpret_cast<uintptr_t>("CANCEL")},
                            {ASLFR_InitialDrawer, reinterpret_cast<uintptr_t>("~")},
                            {ASLFR_InitialPattern, reinterpret_cast<uintptr_t>("#?")},
                            {ASLFR_Flags1, FRF_DOSAVEMODE},
                            {ASLFR_Flags2, FRF_REJECTICONS},
                            {TAG_DONE, 0}};
    auto *request = static_cast<FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    if (request == nullptr)
        return;
    if (AslRequest(request, nullptr))
        std::printf("file requester: drawer \"%s\" file \"%s\"\n", request->fr_Drawer, request->fr_File);
    else
        std::printf("file requester cancelled\n");
    // Comes after the printing because the drawer and file names belong to the request. Both the
    // chosen and the cancelled path pass here.
    FreeAslRequest(request);
}

// Expects a Demo that build completed, since it uses the window and the gadget table without
// checking them.
void run(Demo &d)
{
    for (bool running = true; running;) {
        IntuiMessage *m = GT_GetIMsg(d.window->UserPort);
        if (m == nullptr) {
            // Sleeps only when the port is empty. One signal can stand for several messages, so
            // the loop goes back and empties the port before it waits again.
            Wait(1u << d.window->UserPort->mp_SigBit);
            continue;
        }
        // Once replied to, a message belongs to its sender again and may be reused, so the fields
        // needed below are copied first.
        const IntuiMessage copy = *m;
        GT_ReplyIMsg(m);
        const auto *g = static_cast<const Gadget *>(copy.IAddress);
        std::printf("%-14s code 0x%04x qualifier 0x%04x gadget %d mouse (%d, %d)\n", className(copy.Class),
                    copy.Code, copy.Qualifier, g != nullptr ? g->GadgetID : -1, copy.MouseX, copy.MouseY);
        // Makes each line appear at once even when the output goes to a pipe or file, where it
        // would otherwise be held back.
        std::fflush(stdout);
        if (copy.Class == IDCMP_CLOSEWINDOW || (copy.Class == IDCMP_MENUPICK && copy.Code == kMenuQuit))
            running = false;
        else if ((copy.Class == IDCMP_GADGETUP && g != nullptr && g->GadgetID == Ask) ||
                 (copy.Class == IDCMP_MENUPICK && copy.Code == kMenuRequester))
            askSomething(d.window);
        else if (copy.Class == IDCMP_MENUPICK && copy.Code == kMenuSaveTo)
            chooseFile(d.window);
        else if (copy.Class == IDCMP_GADGETUP && g != nullptr && g->GadgetID == Artist)
            ActivateGadget(d.gadgets[Year], d.window, nullptr);
        else if (copy.Class == IDCMP_GADGETUP && g != nullptr && g->GadgetID == Year)
            std::printf("year %d, artist \"%s\"\n", static_cast<int>(GT_GetInteger(d.gadgets[Year])),
                        GT_GetString(d.gadgets[Artist]));
    }
}

} // namespace

// Returns 0 after a normal run, and 20 when the library, the screen or any step of build fails.
int main()
{
    Library *intuition = OpenLibrary("intuition.library", 50);
    if (intuition == nullptr)
        return 20;
    Demo d;
    d.screen = LockPubScreen("Workbench");
    int result = 0;
    if (d.screen != nullptr && build(d))
        run(d);
    else
        result = 20;
    // A failed build comes through here too, possibly without a window. The order matters: the
    // strip is detached before the window closes, and the window closes before the menu and
    // gadgets it uses are freed. The screen is unlocked once nothing is left open on it.
    if (d.window != nullptr) {
        ClearMenuStrip(d.window);
        CloseWindow(d.window);
    }
    FreeMenus(d.menu);
    FreeGadgets(d.list);
    UnlockPubScreen(nullptr, d.screen);
    CloseLibrary(intuition);
    return result;
}
