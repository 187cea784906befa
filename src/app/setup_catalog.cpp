// Installs the catalog's texts into the main window's static tables, the
// file requester's options and the tool-type keys, before any is used.
#include <array>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "common/string_functions.h"
#include "common/tag_editing.h"
#include "config/config.h"
#include "platform/asl.h"
#include "ui/main_window.h"

namespace
{
// Ties a row of DDBNGad to the message that labels it.
struct GadgetLabel {
    DDBGadgetIndex gadget;
    CatalogMessage message;
};
// The title entry field (gadget 5) has no label.
constexpr std::array kGadgetLabels = {
    GadgetLabel{.gadget = GAD_TRACK_TIMES, .message = MSG_LABEL_TRACK_TIMES},
    GadgetLabel{.gadget = GAD_ARTIST, .message = MSG_LABEL_ARTIST},
    GadgetLabel{.gadget = GAD_DISK_TITLE, .message = MSG_LABEL_DISK_TITLE},
    GadgetLabel{.gadget = GAD_TOTALS, .message = MSG_LABEL_TOTALS},
    GadgetLabel{.gadget = GAD_TRACK_TITLES, .message = MSG_LABEL_TRACK_TITLES},
    GadgetLabel{.gadget = GAD_EJECT, .message = MSG_LABEL_EJECT},
    GadgetLabel{.gadget = GAD_READ_IN, .message = MSG_LABEL_READ_IN},
    GadgetLabel{.gadget = GAD_LOAD, .message = MSG_LABEL_LOAD},
    GadgetLabel{.gadget = GAD_YEAR, .message = MSG_LABEL_YEAR},
    GadgetLabel{.gadget = GAD_ID, .message = MSG_LABEL_ID},
};
// Ten labels for DDB_CNT - 1 gadgets: a new gadget without a label stops the build. Only the count
// is checked, so a gadget listed twice in place of another would pass.
static_assert(kGadgetLabels.size() == DDB_CNT - 1);

// One row of DDBNMenu with its texts; the row is stored, so rows 4 and 7, which have no entry
// here, are left untouched.
struct MenuLabel {
    int entry; // row of DDBNMenu
    CatalogMessage label;
    CatalogMessage shortcut;
};
// Recognised by its null text; the number -1 is never looked up, because SetupCatalog tests the
// text before it calls CMsg.
constexpr CatalogMessage kNoShortcut = {-1, nullptr};
constexpr std::array kMenuLabels = {
    MenuLabel{.entry = 0, .label = MSG_MENU_PROJECT, .shortcut = kNoShortcut},
    MenuLabel{.entry = 1, .label = MSG_MENU_OPEN, .shortcut = MSG_MENU_OPEN_KEY},
    MenuLabel{.entry = 2, .label = MSG_MENU_SAVE, .shortcut = MSG_MENU_SAVE_KEY},
    MenuLabel{.entry = 3, .label = MSG_MENU_SAVETO, .shortcut = MSG_MENU_SAVETO_KEY},
    MenuLabel{.entry = 5, .label = MSG_MENU_ABOUT, .shortcut = MSG_MENU_ABOUT_KEY},
    MenuLabel{.entry = 6, .label = MSG_MENU_HELP, .shortcut = MSG_MENU_HELP_KEY},
    MenuLabel{.entry = 8, .label = MSG_MENU_QUIT, .shortcut = MSG_MENU_QUIT_KEY},
    // After Quit, so that the items before keep their numbers.
    MenuLabel{.entry = 9, .label = MSG_MENU_DISC_IDS, .shortcut = kNoShortcut},
    MenuLabel{.entry = 10, .label = MSG_MENU_SUBMIT, .shortcut = MSG_MENU_SUBMIT_KEY},
    MenuLabel{.entry = 11, .label = MSG_MENU_NEXT_DISC, .shortcut = MSG_MENU_NEXT_DISC_KEY},
    MenuLabel{.entry = 12, .label = MSG_MENU_COLLECTION, .shortcut = kNoShortcut},
};

struct ToolKey {
    char *buffer;
    CatalogMessage message;
};
// Each buffer must hold kToolKeySize bytes, the one limit SetupCatalog copies with.
const std::array kToolKeys = {
    ToolKey{.buffer = DeviceName, .message = MSG_KEY_DEVICENAME},
    ToolKey{.buffer = UnitNumber, .message = MSG_KEY_UNITNUMBER},
    ToolKey{.buffer = DBasePathName, .message = MSG_KEY_DBASEPATHNAME},
    ToolKey{.buffer = HelpViewer, .message = MSG_KEY_HELPVIEWER},
    ToolKey{.buffer = HelpFile, .message = MSG_KEY_HELPFILE},
};

// Tag data is an integer, so the pointer itself is stored and no text is copied: the text must
// outlive the use of the tag list.
uintptr_t TagText(const char *text)
{
    return reinterpret_cast<uintptr_t>(text);
}
} // namespace

// Stores pointers that CMsg returns, so it has to run after OpenTrackwrightCatalog and before the
// screen and window are opened. Texts from a catalog last only until it is closed, which is why
// ShutdownProgram closes the window and screen first.
void SetupCatalog(void)
{
    ScrTitle = CMsg(MSG_SCREEN_TITLE);
    DDBWdt = CMsg(MSG_WINDOW_TITLE);
    // SetupProgram later hands both headers to AttachList, which copies them into row 0 with a
    // limit of 32 characters for the times and 256 for the titles.
    LV_0Lbls[0] = CMsg(MSG_HEADER_TRACK_TIMES);
    LV_4Lbls[0] = CMsg(MSG_HEADER_TRACK_TITLES);
    for (const GadgetLabel &entry : kGadgetLabels)
        DDBNGad[entry.gadget].ng_GadgetText = CMsg(entry.message);

    for (const MenuLabel &entry : kMenuLabels) {
        DDBNMenu[entry.entry].nm_Label = CMsg(entry.label);
        // Without a shortcut nm_CommKey keeps the value the table already has.
        if (entry.shortcut.text != nullptr)
            DDBNMenu[entry.entry].nm_CommKey = CMsg(entry.shortcut);
    }

    // The drawer is not set here: main adds ASLFR_InitialDrawer once the settings are read and the
    // drive is open.
    SetTagItem(FileTags, ASLFR_TitleText, TagText(CMsg(MSG_FILEREQ_TITLE)));
    SetTagItem(FileTags, ASLFR_PositiveText, TagText(CMsg(MSG_FILEREQ_OKAY)));
    SetTagItem(FileTags, ASLFR_NegativeText, TagText(CMsg(MSG_FILEREQ_CANCEL)));

    // Keys of a settings file are identifiers: an icon works under every
    // language, so the built-in names are used and never a catalog's.
    for (const ToolKey &key : kToolKeys)
        StringNCopy(key.buffer, key.message.text, static_cast<int32_t>(kToolKeySize));
}
