// utility tag lists.
#include "platform/utility.h"

// Searches a tag list while obeying the control tags that end it, skip items or continue it in
// another array; GetTagData adds a default for a tag that is not found.
TagItem *FindTagItem(Tag tag, const TagItem *list)
{
    const TagItem *item = list;
    while (item) {
        switch (item->ti_Tag) {
        case TAG_DONE:
            return nullptr;
        case TAG_IGNORE:
            ++item;
            break;
        case TAG_MORE:
            item = reinterpret_cast<const TagItem *>(item->ti_Data);
            break;
        case TAG_SKIP:
            // A ti_Data of 2 moves on three items: this one and the two after it.
            item += item->ti_Data + 1;
            break;
        default:
            if (item->ti_Tag == tag)
                return const_cast<TagItem *>(item);
            ++item;
            break;
        }
    }
    return nullptr;
}

uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem *list)
{
    const TagItem *item = FindTagItem(tag, list);
    return item ? item->ti_Data : defaultValue;
}
