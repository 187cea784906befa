// utility tag lists: lookup through the control tags.
#include <gtest/gtest.h>

#include <string>

#include "platform/utility.h"

namespace
{

// Counting up from TAG_USER keeps these tags clear of the control values such as TAG_SKIP and
// TAG_MORE.
constexpr Tag kA = TAG_USER + 1;
constexpr Tag kB = TAG_USER + 2;
constexpr Tag kC = TAG_USER + 3;

// Defined before kList, which stores its address as the data of TAG_MORE.
const TagItem kTail[] = {{kC, 30}, {TAG_DONE, 0}};
// The cases below point at items by index, so inserting or moving a row here means changing them
// too. No TAG_DONE is needed, because TAG_MORE leaves this list for good.
const TagItem kList[] = {
    {TAG_IGNORE, kB}, // an ignored item is never a match, whatever its data
    {kA, 10},
    {TAG_SKIP, 1}, // hides the next item
    {kB, 99},
    {kB, 20},
    {kA, 11}, // a later duplicate: the first one wins
    {TAG_MORE, reinterpret_cast<uintptr_t>(kTail)},
    {kC, 77}, // after TAG_MORE: never reached
};

struct Case {
    const char *label;
    const TagItem *list;
    Tag tag;
    // The exact item, not its value, so that a hit on a duplicate or a hidden item cannot pass.
    // For kB, index 0 is ignored, the skip at 2 hides 3, and the match is index 4.
    const TagItem *expected;
};

class FindTag : public ::testing::TestWithParam<Case>
{
};

TEST_P(FindTag, FollowsControlTags)
{
    EXPECT_EQ(FindTagItem(GetParam().tag, GetParam().list), GetParam().expected);
}

// The kA item behind the end is bait: a search that ran past the end would return it instead of
// null.
const TagItem kMoreToNull[] = {{TAG_MORE, 0}, {kA, 1}};
const TagItem kEmpty[] = {{TAG_DONE, 0}, {kA, 1}};

INSTANTIATE_TEST_SUITE_P(PlatformBaseTags, FindTag,
                         ::testing::Values(Case{"first_of_duplicates", kList, kA, &kList[1]},
                                           Case{"skipped_item_hidden", kList, kB, &kList[4]},
                                           Case{"found_through_more", kList, kC, &kTail[0]},
                                           Case{"absent", kList, TAG_USER + 9, nullptr},
                                           Case{"null_list", nullptr, kA, nullptr},
                                           Case{"more_to_null_ends", kMoreToNull, kA, nullptr},
                                           Case{"done_ends", kEmpty, kA, nullptr}),
                         [](const auto &row) { return std::string(row.param.label); });

// The lookup obeys the same control tags: kB gives 20, not the hidden 99. A missing tag and a null
// list both give the default of 5.
TEST(PlatformBaseTags, GetTagDataGivesValueOrDefault)
{
    EXPECT_EQ(GetTagData(kB, 5, kList), 20u);
    EXPECT_EQ(GetTagData(TAG_USER + 9, 5, kList), 5u);
    EXPECT_EQ(GetTagData(kA, 5, nullptr), 5u);
}

} // namespace
