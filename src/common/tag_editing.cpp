// Tag-list editing, and the file requester's option list.
#include "common/tag_editing.h"

#include "platform/asl.h"

namespace
{
// Texts the list points at before start-up installs the catalog's.
char kInitialFile[] = "";
} // namespace

// Configured once here; start-up and Save To change single values in place,
// no item is ever added or removed.
TagItem FileTags[kFileTagCount] = {
    {ASLFR_Window, 0},
    {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Obtain a filename...")},
    {ASLFR_InitialHeight, 400},
    {ASLFR_InitialWidth, 500},
    {ASLFR_InitialTopEdge, 16},
    {ASLFR_InitialLeftEdge, 100},
    {ASLFR_PositiveText, reinterpret_cast<uintptr_t>(" OKAY! ")},
    {ASLFR_NegativeText, reinterpret_cast<uintptr_t>(" CANCEL! ")},
    {ASLFR_InitialPattern, reinterpret_cast<uintptr_t>("#?")},
    {ASLFR_InitialFile, reinterpret_cast<uintptr_t>(kInitialFile)},
    {ASLFR_InitialDrawer, reinterpret_cast<uintptr_t>("RAM:")},
    {ASLFR_Flags1, FRF_DOPATTERNS},
    {ASLFR_Flags2, FRF_REJECTICONS},
    {ASLFR_SleepWindow, 1},
    {ASLFR_PrivateIDCMP, 1},
    {TAG_DONE, 0},
};

void SetTagItem(TagItem *list, Tag tag, uintptr_t value)
{
    if (list == nullptr)
        return;
    // Plain items only: TAG_MORE, TAG_SKIP and TAG_IGNORE are not followed,
    // and an absent tag is not added.
    for (TagItem *item = list;; ++item) {
        if (item->ti_Tag == tag) {
            item->ti_Data = value;
            return;
        }
        if (item->ti_Tag == TAG_DONE)
            return;
    }
}

TagItem *SetTagPair(TagItem *item, Tag tag, uintptr_t value)
{
    if (item == nullptr)
        return item;
    item->ti_Tag = tag;
    item->ti_Data = value;
    return item;
}
