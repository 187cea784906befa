// Editing single values of tag lists, and the file requester's option list.
#pragma once
#include <cstdint>

#include "platform/utility.h"

inline constexpr int32_t kFileTagCount = 16;
extern TagItem FileTags[kFileTagCount];

void SetTagItem(TagItem *list, Tag tag, uintptr_t value);
TagItem *SetTagPair(TagItem *item, Tag tag, uintptr_t value);
