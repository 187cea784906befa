/*
 * Checks two small editors of tag lists and the initial contents of the global FileTags list for a
 * file requester. SetTagItem searches a list up to its terminator and changes the data of one
 * item, while SetTagPair overwrites a single item it is handed. The FileTags test reads the global
 * as it stands, so it relies on nothing in the process having edited the list before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/tag_editing.h"
#include "platform/asl.h"

namespace
{

// With the tag present twice, the search stops at the first match: the second item becomes 99 and
// the third keeps 3.
TEST(SetTagItem, ChangesOnlyTheFirstItemWithTheTag)
{
    TagItem list[] = {{ASLFR_TitleText, 1}, {ASLFR_InitialWidth, 2}, {ASLFR_InitialWidth, 3}, {TAG_DONE, 0}};
    SetTagItem(list, ASLFR_InitialWidth, 99);
    EXPECT_EQ(list[0].ti_Data, 1u);
    EXPECT_EQ(list[1].ti_Data, 99u);
    EXPECT_EQ(list[2].ti_Data, 3u);
}

TEST(SetTagItem, AbsentTagLeavesTheListUnchanged)
{
    TagItem list[] = {{ASLFR_TitleText, 1}, {TAG_DONE, 0}, {ASLFR_InitialWidth, 5}};
    TagItem before[3];
    std::memcpy(before, list, sizeof(list));
    SetTagItem(list, ASLFR_InitialWidth, 99); // lies after the terminator: not reached
    SetTagItem(list, ASLFR_Flags2, 7);
    SetTagItem(nullptr, ASLFR_TitleText, 7);
    // The comparison spans the whole array, including the item behind TAG_DONE, so a search
    // running past the terminator would be caught.
    EXPECT_EQ(std::memcmp(before, list, sizeof(list)), 0);
}

TEST(SetTagItem, ControlItemsAreNotFollowed)
{
    TagItem more[] = {{ASLFR_InitialWidth, 5}, {TAG_DONE, 0}};
    // TAG_MORE normally continues a list at the address in its data. Here the search treats it as
    // an ordinary item, so the tag in the second list is not found.
    TagItem list[] = {{TAG_MORE, reinterpret_cast<uintptr_t>(more)}, {TAG_DONE, 0}};
    SetTagItem(list, ASLFR_InitialWidth, 99);
    EXPECT_EQ(more[0].ti_Data, 5u);
}

// Tag and data are both replaced, and the item's own address is returned.
TEST(SetTagPair, WritesBothWordsAndToleratesNull)
{
    TagItem item = {ASLFR_TitleText, 1};
    EXPECT_EQ(SetTagPair(&item, ASLFR_Flags1, 42), &item);
    EXPECT_EQ(item.ti_Tag, ASLFR_Flags1);
    EXPECT_EQ(item.ti_Data, 42u);
    EXPECT_EQ(SetTagPair(nullptr, ASLFR_Flags1, 42), nullptr);
}

TEST(FileTags, InitialItemsInOrder)
{
    struct Row {
        Tag tag;
        const char *text; // null: a number
        uintptr_t number;
    };
    // The order is part of the check, since each row is compared with the item at the same index.
    // More rows than kFileTagCount would not compile.
    const Row expected[kFileTagCount] = {
        {ASLFR_Window, nullptr, 0},
        {ASLFR_TitleText, "Obtain a filename...", 0},
        {ASLFR_InitialHeight, nullptr, 400},
        {ASLFR_InitialWidth, nullptr, 500},
        {ASLFR_InitialTopEdge, nullptr, 16},
        {ASLFR_InitialLeftEdge, nullptr, 100},
        {ASLFR_PositiveText, " OKAY! ", 0},
        {ASLFR_NegativeText, " CANCEL! ", 0},
        {ASLFR_InitialPattern, "#?", 0},
        {ASLFR_InitialFile, "", 0},
        {ASLFR_InitialDrawer, "RAM:", 0},
        {ASLFR_Flags1, nullptr, FRF_DOPATTERNS},
        {ASLFR_Flags2, nullptr, FRF_REJECTICONS},
        {ASLFR_SleepWindow, nullptr, 1},
        {ASLFR_PrivateIDCMP, nullptr, 1},
        {TAG_DONE, nullptr, 0},
    };
    for (int32_t i = 0; i < kFileTagCount; ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(FileTags[i].ti_Tag, expected[i].tag);
        // Text items hold an address in their data, so they are compared by content; the empty
        // file name is still a text row because its pointer is not null.
        if (expected[i].text != nullptr)
            EXPECT_STREQ(reinterpret_cast<const char *>(FileTags[i].ti_Data), expected[i].text);
        else
            EXPECT_EQ(FileTags[i].ti_Data, expected[i].number);
    }
}

} // namespace
