// utility: tag lists.
#pragma once
#include <cstdint>
#include <type_traits>

using Tag = uint32_t;

// One option of a tag list. The value is wide enough for a pointer.
struct TagItem {
    Tag ti_Tag;
    uintptr_t ti_Data;
};

inline constexpr Tag TAG_DONE = 0; // ends a list
inline constexpr Tag TAG_END = 0;
inline constexpr Tag TAG_IGNORE = 1; // item is skipped
inline constexpr Tag TAG_MORE = 2;   // ti_Data points to the list that continues this one
inline constexpr Tag TAG_SKIP = 3;   // skip this and the next ti_Data items
inline constexpr Tag TAG_USER = 0x80000000u;

// The first item with the given tag, following TAG_MORE/TAG_SKIP/TAG_IGNORE;
// null when the list is null or has none.
TagItem *FindTagItem(Tag tag, const TagItem *list);

// The value of the tag, or the default when the list has none.
uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem *list);

// Builds a tag list from (tag, value, tag, value, ...) arguments for the
// variadic calls (OpenWindowTags, GT_SetGadgetAttrs, ...). Values may be
// integers or pointers.
namespace tagdetail
{
template <class T> constexpr uintptr_t ToData(T v)
{
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(v);
    else
        return static_cast<uintptr_t>(v);
}
} // namespace tagdetail
