// Tests of menu and gadget state, and the menu search.
#include "common/other_helpers.h"

#include "common/string_functions.h"

uint16_t IsMenuChecked(const MenuItem *item)
{
    // A null item counts as unchecked.
    return item != nullptr && (item->Flags & CHECKED) != 0 ? 1 : 0;
}

uint16_t IsGadgetSelected(const Gadget *gadget)
{
    return gadget != nullptr && (gadget->Flags & GFLG_SELECTED) != 0 ? 1 : 0;
}

namespace
{

// An item's text is that of its text record; image items have none.
const char *ItemText(const MenuItem *item)
{
    // ItemFill is untyped, so the flag must be tested before the cast below: only with ITEMTEXT
    // set does it point to an IntuiText.
    if ((item->Flags & ITEMTEXT) == 0 || item->ItemFill == nullptr)
        return nullptr;
    return static_cast<const IntuiText *>(item->ItemFill)->IText;
}

bool Named(const char *text, const char *name)
{
    // Entries without text never match, not even an empty name.
    return text != nullptr && StringComp(text, name) == 0;
}

} // namespace

// The result may be a Menu or a MenuItem and nothing in it tells which, so the caller must know
// what kind of entry the name belongs to. A null strip gives null.
void *CFFindMenuPtr(Menu *strip, const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (Menu *menu = strip; menu != nullptr; menu = menu->NextMenu) {
        if (Named(menu->MenuName, name))
            return menu;
        for (MenuItem *item = menu->FirstItem; item != nullptr; item = item->NextItem) {
            if (Named(ItemText(item), name))
                return item;
            for (MenuItem *sub = item->SubItem; sub != nullptr; sub = sub->NextItem)
                if (Named(ItemText(sub), name))
                    return sub;
        }
    }
    return nullptr;
}
