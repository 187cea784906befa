// exec lists: order, priorities, removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exec.h"

namespace
{

// Builds lists from small sets of one-letter nodes and compares the resulting order as a string.
// Each check of order reads the list by its successor links and, in nearly all cases, again by its
// predecessor links, since a wrong link in one direction can leave the other looking right. Nodes
// supplies the storage, and the list calls only link what it holds. Parameterised rows cover
// Enqueue and Remove, and single tests cover the ends, emptying and reuse of a list.
struct Item {
    char name;
    int8_t pri;
};

// Takes the first letter of each name and stops at a null successor, so an empty list gives an
// empty string.
std::string forward(const List &list)
{
    std::string names;
    for (Node *n = list.lh_Head; n; n = n->ln_Succ)
        names += n->ln_Name[0];
    return names;
}

// Walks from the tail but puts each letter in front: c, b, a becomes "abc". An intact list thus
// gives the same string as forward().
std::string backward(const List &list)
{
    std::string names;
    for (Node *n = list.lh_TailPred; n; n = n->ln_Pred)
        names.insert(names.begin(), n->ln_Name[0]);
    return names;
}

// Owns the nodes of one test.
struct Nodes {
    std::vector<Node> nodes;
    std::vector<std::string> names;
    // Both vectors get their final size before any pointer is taken. Each node points into its
    // string's buffer and lists point at the nodes, so growing either vector or copying the object
    // later could leave pointers to the wrong storage.
    explicit Nodes(const std::vector<Item> &items) : nodes(items.size()), names(items.size())
    {
        for (size_t i = 0; i < items.size(); ++i) {
            names[i] = std::string(1, items[i].name);
            nodes[i] = Node{nullptr, nullptr, NT_USER, items[i].pri, names[i].data()};
        }
    }
};

struct EnqueueCase {
    const char *label;
    std::vector<Item> items;
    const char *expected;
};

class EnqueueOrder : public ::testing::TestWithParam<EnqueueCase>
{
};

TEST_P(EnqueueOrder, HighestFirstTiesAfterEarlierNodes)
{
    Nodes owned(GetParam().items);
    List list;
    NewList(&list);
    for (Node &n : owned.nodes)
        Enqueue(&list, &n);
    EXPECT_EQ(forward(list), GetParam().expected);
    EXPECT_EQ(backward(list), GetParam().expected);
}

// In the negative row, a(-3) comes first, b(0) goes before it, c(-3) lands behind its equal a,
// d(127) takes the head and e(-128) the tail: "dbace". The last two are the limits of the int8_t
// priority.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseLists, EnqueueOrder,
    ::testing::Values(EnqueueCase{"all_equal_keep_insertion_order", {{'a', 0}, {'b', 0}, {'c', 0}}, "abc"},
                      EnqueueCase{"ascending_input_reversed", {{'a', 1}, {'b', 2}, {'c', 3}}, "cba"},
                      EnqueueCase{"tie_goes_behind_its_equal", {{'a', 5}, {'b', 1}, {'c', 5}}, "acb"},
                      EnqueueCase{"negative_priorities_last",
                                  {{'a', -3}, {'b', 0}, {'c', -3}, {'d', 127}, {'e', -128}},
                                  "dbace"},
                      EnqueueCase{"single_node", {{'a', 0}}, "a"}),
    [](const auto &row) { return std::string(row.param.label); });

TEST(PlatformBaseLists, AddHeadAndAddTailBuildBothEnds)
{
    // The list grows as "a", "ba", "bac", "dbac".
    Nodes owned({{'a', 0}, {'b', 0}, {'c', 0}, {'d', 0}});
    List list;
    NewList(&list);
    EXPECT_TRUE(IsListEmpty(&list));
    AddTail(&list, &owned.nodes[0]);
    AddHead(&list, &owned.nodes[1]);
    AddTail(&list, &owned.nodes[2]);
    AddHead(&list, &owned.nodes[3]);
    EXPECT_FALSE(IsListEmpty(&list));
    EXPECT_EQ(forward(list), "dbac");
    EXPECT_EQ(backward(list), "dbac");
    // The outer links must be null because the walks in both directions end on null.
    EXPECT_EQ(list.lh_Head->ln_Pred, nullptr);
    EXPECT_EQ(list.lh_TailPred->ln_Succ, nullptr);
}

struct RemoveCase {
    const char *label;
    size_t removeIndex;
    const char *expected;
};

class RemoveAnywhere : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(RemoveAnywhere, KeepsBothDirectionsLinked)
{
    Nodes owned({{'a', 0}, {'b', 0}, {'c', 0}});
    List list;
    NewList(&list);
    for (Node &n : owned.nodes)
        AddTail(&list, &n);
    Remove(&owned.nodes[GetParam().removeIndex]);
    EXPECT_EQ(forward(list), GetParam().expected);
    EXPECT_EQ(backward(list), GetParam().expected);
    // A node taken out once is in no list: removing it again changes nothing.
    Remove(&owned.nodes[GetParam().removeIndex]);
    EXPECT_EQ(forward(list), GetParam().expected);
}

// Taking out the first or last node must move the list's own head or tail pointer, while the
// middle one only joins its neighbours.
INSTANTIATE_TEST_SUITE_P(PlatformBaseLists, RemoveAnywhere,
                         ::testing::Values(RemoveCase{"first", 0, "bc"}, RemoveCase{"middle", 1, "ac"},
                                           RemoveCase{"last", 2, "ab"}),
                         [](const auto &row) { return std::string(row.param.label); });

TEST(PlatformBaseLists, RemHeadTakesNodesInOrderUntilEmpty)
{
    Nodes owned({{'a', 0}, {'b', 0}});
    List list;
    NewList(&list);
    EXPECT_EQ(RemHead(&list), nullptr);
    AddTail(&list, &owned.nodes[0]);
    AddTail(&list, &owned.nodes[1]);
    EXPECT_EQ(RemHead(&list), &owned.nodes[0]);
    EXPECT_EQ(RemHead(&list), &owned.nodes[1]);
    EXPECT_EQ(RemHead(&list), nullptr);
    EXPECT_TRUE(IsListEmpty(&list));
    // The tail must be cleared along with the head, or a backward walk would start at a node
    // already taken out.
    EXPECT_EQ(list.lh_TailPred, nullptr);
}

TEST(PlatformBaseLists, NodesOfAListEmptiedByNewListAreInNoList)
{
    Nodes owned({{'a', 0}, {'b', 0}, {'c', 0}});
    List list;
    NewList(&list);
    AddTail(&list, &owned.nodes[0]);
    AddTail(&list, &owned.nodes[1]);
    // Emptying must also release a and b. Remove gets only the node, so a leftover link or
    // membership in a would let the later call disturb a list that now holds just c.
    NewList(&list);
    AddTail(&list, &owned.nodes[2]);
    Remove(&owned.nodes[0]); // belonged to the list before it was emptied
    EXPECT_EQ(forward(list), "c");
    EXPECT_EQ(backward(list), "c");
}

} // namespace
