// The main window's event loop and its two key tables.
#include <array>

#include "catalog/catalog.h"
#include "common/event_loop.h"
#include "ui/disc_after_disc.h"
#include "ui/disc_ids_action.h"
#include "ui/key_labels.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/online_lookup.h"
#include "ui/save_entry.h"
#include "ui/submit_entry.h"
#include "ui/title_line.h"
#include "ui/unsaved_work.h"

namespace
{

// A plain key either activates a field or runs an action (gadget actions get code 0).
struct VanillaKeyEntry {
    char key;   // upper case; lower case acts alike
    int gadget; // field to activate, or -1
    GadgetAction gadgetAction;
    MenuAction menuAction;
    CatalogMessage label; // the label that marks the key, or the menu shortcut
};

constexpr std::array<VanillaKeyEntry, 12> kVanillaKeys = {{
    {.key = 'A',
     .gadget = GAD_ARTIST,
     .gadgetAction = nullptr,
     .menuAction = nullptr,
     .label = MSG_LABEL_ARTIST},
    {.key = 'D',
     .gadget = GAD_DISK_TITLE,
     .gadgetAction = nullptr,
     .menuAction = nullptr,
     .label = MSG_LABEL_DISK_TITLE},
    {.key = 'Y', .gadget = GAD_YEAR, .gadgetAction = nullptr, .menuAction = nullptr, .label = MSG_LABEL_YEAR},
    {.key = 'E',
     .gadget = -1,
     .gadgetAction = EjectBtClicked,
     .menuAction = nullptr,
     .label = MSG_LABEL_EJECT},
    {.key = 'R',
     .gadget = -1,
     .gadgetAction = ReadInBtClicked,
     .menuAction = nullptr,
     .label = MSG_LABEL_READ_IN},
    {.key = 'L',
     .gadget = -1,
     .gadgetAction = LoadCDBtClicked,
     .menuAction = nullptr,
     .label = MSG_LABEL_LOAD},
    {.key = 'O', .gadget = -1, .gadgetAction = nullptr, .menuAction = OpenMI, .label = MSG_MENU_OPEN_KEY},
    {.key = 'S', .gadget = -1, .gadgetAction = nullptr, .menuAction = SaveMI, .label = MSG_MENU_SAVE_KEY},
    {.key = 'T', .gadget = -1, .gadgetAction = nullptr, .menuAction = SaveToMI, .label = MSG_MENU_SAVETO_KEY},
    {.key = 'I', .gadget = -1, .gadgetAction = nullptr, .menuAction = AboutMI, .label = MSG_MENU_ABOUT_KEY},
    {.key = 'H', .gadget = -1, .gadgetAction = nullptr, .menuAction = HelpMI, .label = MSG_MENU_HELP_KEY},
    {.key = 'Q', .gadget = -1, .gadgetAction = nullptr, .menuAction = QuitMI, .label = MSG_MENU_QUIT_KEY},
}};

IntuiMessage DDBMsg = {}; // copy of the event being handled

// A field left untouched (the keyboard went to a requester or the genre
// chooser, a click elsewhere) is no action of the user's: the note stays.
bool EndsANote(const Gadget *gadget, uint16_t code)
{
    for (int field : {GAD_ARTIST, GAD_DISK_TITLE, GAD_YEAR, GAD_TITLE_ENTRY})
        if (gadget == DDBGadgets[field])
            return (code & FIELDEND_LEFT) == 0 || (code & FIELDEND_TYPED) != 0;
    return true;
}

} // namespace

uint16_t DDBCloseWindow(void)
{
    // Unsaved typing is not lost to one click: the Quit question first.
    if (EntryHasUnsavedTyping() && QuitMI() != 0)
        return 1;
    CloseDDBWindow();
    return 0;
}

uint16_t DDBVanillaKey(uint16_t code)
{
    uint16_t key = code;
    if (key >= 'a' && key <= 'z')
        key = static_cast<uint16_t>(key - 'a' + 'A');
    for (const VanillaKeyEntry &entry : kVanillaKeys) {
        if (entry.key != key)
            continue;
        EndTitleNote();
        if (entry.gadget >= 0) {
            ActivateGadget(DDBGadgets[entry.gadget], DDBWnd, nullptr);
            return 1;
        }
        return entry.gadgetAction != nullptr ? entry.gadgetAction(0) : entry.menuAction();
    }
    return 1;
}

uint16_t DDBRawKey(const IntuiMessage *event)
{
    // Releases carry IECODE_UP_PREFIX and so match no entry (nor end a note).
    switch (event->Code) {
    case RAWKEY_CURSORUP:
        EndTitleNote();
        return MoveTitleRow(-1);
    case RAWKEY_CURSORDOWN:
        EndTitleNote();
        return MoveTitleRow(+1);
    case RAWKEY_HELP:
        EndTitleNote();
        return HelpMI();
    case RAWKEY_ESCAPE:
        EndTitleNote();
        CancelOnlineLookup();
        CancelSubmitEntry();
        StopWaitingForDisc();
        return 1;
    default:
        return 1;
    }
}

uint16_t HandleDDBIDCMP(void)
{
    uint16_t running = 1;
    while (running == 1) {
        if (!NextWindowEvent(DDBWnd, DDBMsg))
            return 0;

        switch (DDBMsg.Class) {
        case IDCMP_CLOSEWINDOW:
            EndTitleNote();
            running = DDBCloseWindow();
            break;
        case IDCMP_GADGETDOWN:
        case IDCMP_GADGETUP: {
            const Gadget *gadget = static_cast<const Gadget *>(DDBMsg.IAddress);
            if (gadget != nullptr && gadget->UserData != nullptr) {
                if (EndsANote(gadget, DDBMsg.Code))
                    EndTitleNote(); // a note holds until the next action
                running = reinterpret_cast<GadgetAction>(gadget->UserData)(DDBMsg.Code);
            }
            break;
        }
        case IDCMP_MENUPICK: {
            if (DDBMsg.Code == MENUNULL)
                break;
            // Only the item named by the code runs; further picks are ignored.
            const MenuItem *item = ItemAddress(DDBMenus, DDBMsg.Code);
            if (item != nullptr && item->UserData != nullptr) {
                EndTitleNote();
                running = reinterpret_cast<MenuAction>(item->UserData)();
            }
            break;
        }
        case IDCMP_VANILLAKEY:
            running = DDBVanillaKey(DDBMsg.Code);
            break;
        case IDCMP_RAWKEY:
            running = DDBRawKey(&DDBMsg);
            break;
        case IDCMP_INTUITICKS:
            // A help viewer's or link opener's late report never takes the
            // keyboard from a field being typed in.
            if (HelpViewerRunning() && !FieldIsActive(DDBWnd))
                ReportEndedHelpViewers();
            if (LinkOpenerRunning() && !FieldIsActive(DDBWnd))
                ReportEndedLinkOpeners();
            DiscWaitTick();
            break;
        case IDCMP_REFRESHWINDOW:
            GT_BeginRefresh(DDBWnd);
            GT_EndRefresh(DDBWnd, true);
            break;
        default:
            break; // mouse buttons, moves and timer ticks need no work
        }
        // The lookup's result is taken between events; ticks keep coming while it runs.
        if (running == 1 && DDBWnd != nullptr) {
            OnlineLookupTick();
            SubmitTick();
            ShowConfirmations();
        }
    }
    return running;
}

std::vector<KeyLabel> MainWindowKeyLabels(void)
{
    std::vector<KeyLabel> labels;
    for (const VanillaKeyEntry &entry : kVanillaKeys)
        labels.push_back(KeyLabel{.text = entry.label,
                                  .key = entry.key,
                                  .shortcut = entry.gadget < 0 && entry.menuAction != nullptr});
    return labels;
}
