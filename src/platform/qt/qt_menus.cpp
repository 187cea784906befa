// Menus: the Menu and MenuItem records built from a NewMenu table, and the
// window's menu bar made from them. Separator bars take a place in the item
// numbering, as the program's menu numbers expect.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cctype>

#include "platform/qt/qt_private.h"

namespace
{

// Makes one item or sub-item with its text record, both released by FreeItems. The label itself is
// not copied: IText points at the table's string, which must outlive the menus.
MenuItem *NewItem(const NewMenu &entry)
{
    auto *item = new MenuItem{};
    auto *text = new IntuiText{};
    text->FrontPen = 0;
    text->DrawMode = JAM1;
    // A bar is recognised by the pointer value, not by its text, and gets "" so that IText can
    // still be read as a string.
    const bool bar = entry.nm_Label == NM_BARLABEL;
    text->IText = bar ? "" : entry.nm_Label;
    item->ItemFill = text;
    if (!bar) {
        // ITEMTEXT is the flag IsBar tests; a bar keeps no flags at all.
        item->Flags = ITEMTEXT;
        if ((entry.nm_Flags & NM_ITEMDISABLED) == 0)
            item->Flags |= ITEMENABLED;
        // The mask lets just these two table flags through, so other table bits cannot be mistaken
        // for item flags.
        item->Flags |= entry.nm_Flags & (CHECKIT | CHECKED);
        if (entry.nm_CommKey != nullptr && entry.nm_CommKey[0] != '\0') {
            item->Flags |= COMMSEQ;
            item->Command = static_cast<uint8_t>(entry.nm_CommKey[0]);
        }
    }
    item->UserData = entry.nm_UserData;
    return item;
}

void FreeItems(MenuItem *item)
{
    while (item != nullptr) {
        MenuItem *next = item->NextItem;
        // Sub-items go before their parent, while the pointer to them can still be read.
        FreeItems(item->SubItem);
        delete static_cast<IntuiText *>(item->ItemFill);
        delete item;
        item = next;
    }
}

// Walks the links by address, so an empty list and a filled one are handled alike: the null link
// found is the one overwritten. The member pointer lets it serve both Menu and MenuItem lists.
template <class T> void append(T **first, T *node, T *T::*next)
{
    while (*first != nullptr)
        first = &((*first)->*next);
    *first = node;
}

// Qt takes a single & as the mark of a shortcut letter; doubling it shows the character itself.
QString escaped(const char *label)
{
    return twqt::FromText(label).replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool IsBar(const MenuItem *item)
{
    return (item->Flags & ITEMTEXT) == 0;
}

const char *ItemText(const MenuItem *item)
{
    return static_cast<const IntuiText *>(item->ItemFill)->IText;
}

// Adds one level of items. itemNumber is -1 for a menu's own items, and for sub-items it is the
// position of their parent, so nesting ends after one sub-menu.
void AddItems(twqt::WindowRecord *record, QMenu *menu, MenuItem *first, uint16_t menuNumber, int itemNumber)
{
    int position = 0;
    // The position also advances past bars. With Open, a bar and Quit, Quit is item 2, the same
    // count ItemAddress uses.
    for (MenuItem *item = first; item != nullptr; item = item->NextItem, ++position) {
        if (IsBar(item)) {
            menu->addSeparator();
            continue;
        }
        if (item->SubItem != nullptr && itemNumber < 0) {
            QMenu *sub = menu->addMenu(escaped(ItemText(item)));
            sub->setEnabled((item->Flags & ITEMENABLED) != 0);
            AddItems(record, sub, item->SubItem, menuNumber, position);
            continue;
        }
        QAction *action = menu->addAction(escaped(ItemText(item)));
        action->setEnabled((item->Flags & ITEMENABLED) != 0);
        if (item->Flags & CHECKIT) {
            action->setCheckable(true);
            action->setChecked((item->Flags & CHECKED) != 0);
        }
        // Qt's key values for letters and digits equal their upper-case ASCII codes, so 'q'
        // becomes Ctrl+Q. Other command characters get no shortcut here, though the item keeps
        // them.
        if ((item->Flags & COMMSEQ) && std::isalnum(item->Command))
            action->setShortcut(QKeySequence(
                QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(std::toupper(item->Command)))));
        const uint16_t code = itemNumber < 0 ? FULLMENUNUM(menuNumber, static_cast<uint16_t>(position), NOSUB)
                                             : FULLMENUNUM(menuNumber, static_cast<uint16_t>(itemNumber),
                                                           static_cast<uint16_t>(position));
        // The handler holds plain pointers to the record and the item, so both must live as long
        // as the action. It stores the new check state before posting, so the program finds it in
        // the item's flags when the event arrives.
        QObject::connect(action, &QAction::triggered, [record, item, code](bool checked) {
            if (item->Flags & CHECKIT)
                item->Flags =
                    static_cast<uint16_t>(checked ? (item->Flags | CHECKED) : (item->Flags & ~CHECKED));
            // The field being typed in is stored before the item runs.
            twqt::EndActiveField(record);
            twqt::PostEvent(record, IDCMP_MENUPICK, code, 0, nullptr);
        });
    }
}

void BuildMenuBar(twqt::WindowRecord *record)
{
    // The old bar goes first, and with it the actions that point at the former strip's items.
    delete record->menuBar.data();
    if (record->strip == nullptr || record->widget == nullptr)
        return;
    auto *bar = new QMenuBar(record->widget);
    // A native bar could be placed outside the window, as on macOS; this one must fill the
    // window's top border.
    bar->setNativeMenuBar(false);
    bar->setGeometry(0, 0, record->widget->width(), record->window.BorderTop);
    uint16_t number = 0;
    for (Menu *menu = record->strip; menu != nullptr; menu = menu->NextMenu, ++number) {
        QMenu *qmenu = bar->addMenu(escaped(menu->MenuName));
        qmenu->setEnabled((menu->Flags & MENUENABLED) != 0);
        AddItems(record, qmenu, menu->FirstItem, number, -1);
    }
    bar->show();
    record->menuBar = bar;
}

} // namespace

Menu *CreateMenusA(const NewMenu *table, const TagItem *)
{
    if (table == nullptr)
        return nullptr;
    Menu *strip = nullptr;
    Menu *menu = nullptr;
    // The latest item of the current menu, to which NM_SUB entries are attached.
    MenuItem *item = nullptr;
    for (const NewMenu *entry = table; entry->nm_Type != NM_END; ++entry) {
        switch (entry->nm_Type) {
        case NM_TITLE:
            menu = new Menu{};
            menu->MenuName = entry->nm_Label;
            menu->Flags = (entry->nm_Flags & NM_MENUDISABLED) ? 0 : MENUENABLED;
            menu->UserData = entry->nm_UserData;
            append(&strip, menu, &Menu::NextMenu);
            // Otherwise a sub-item right after a new title would land under the last item of the
            // menu before.
            item = nullptr;
            break;
        case NM_ITEM:
            if (menu == nullptr) {
                // Everything built so far is released, so a failed call leaves the caller nothing
                // to free.
                FreeMenus(strip);
                return nullptr; // an item before any menu
            }
            item = NewItem(*entry);
            append(&menu->FirstItem, item, &MenuItem::NextItem);
            break;
        case NM_SUB:
            if (item == nullptr) {
                FreeMenus(strip);
                return nullptr; // a sub-item before any item
            }
            append(&item->SubItem, NewItem(*entry), &MenuItem::NextItem);
            break;
        // A skipped entry takes no place in the numbering, unlike a bar.
        default:
            break; // images and the rest are not offered
        }
    }
    return strip;
}

// Nothing is computed here, as Qt lays the menus out; the result only tells whether there is a
// strip.
bool LayoutMenusA(Menu *strip, void *, const TagItem *)
{
    return strip != nullptr;
}

void FreeMenus(Menu *strip)
{
    while (strip != nullptr) {
        Menu *next = strip->NextMenu;
        FreeItems(strip->FirstItem);
        delete strip;
        strip = next;
    }
}

// Turns a menu number back into its record by stepping along the links. A number past the end of a
// list gives null, and bars are counted, which matches the codes AddItems gives out.
MenuItem *ItemAddress(const Menu *strip, uint16_t number)
{
    if (number == MENUNULL)
        return nullptr;
    const Menu *menu = strip;
    for (uint16_t m = MENUNUM(number); menu != nullptr && m > 0; --m)
        menu = menu->NextMenu;
    if (menu == nullptr || ITEMNUM(number) == NOITEM)
        return nullptr;
    MenuItem *item = menu->FirstItem;
    for (uint16_t i = ITEMNUM(number); item != nullptr && i > 0; --i)
        item = item->NextItem;
    // An item without sub-items is named whatever its sub-item number says.
    if (item == nullptr || SUBNUM(number) == NOSUB || item->SubItem == nullptr)
        return item;
    MenuItem *sub = item->SubItem;
    for (uint16_t s = SUBNUM(number); sub != nullptr && s > 0; --s)
        sub = sub->NextItem;
    return sub;
}

// The strip is borrowed: the window keeps the pointer, and a strip it replaces is not freed.
bool SetMenuStrip(Window *window, Menu *strip)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr || strip == nullptr)
        return false;
    record->strip = strip;
    BuildMenuBar(record);
    return true;
}

void ClearMenuStrip(Window *window)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr)
        return;
    // Removes the actions that refer to the strip's items, so call this before FreeMenus; the
    // strip itself stays the caller's to free.
    delete record->menuBar.data();
    record->strip = nullptr;
}
