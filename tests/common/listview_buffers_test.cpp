/*
 * Checks the text buffer behind a list view: Guarded_AllocLV reserves a record, its nodes and one
 * block of equally wide rows, SetupList links a node to each row, and Guarded_FreeLV releases the
 * whole. The outcome of an allocation is left in the global LVMError: 0 for success, 1 for a bad
 * size, 2 for no memory. The tests therefore set it to another value beforehand where a stale one
 * could pass. Memory shortage is forced through a seam.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/listview_buffers.h"
#include "platform/test_seams.h"

namespace
{

class ListViewBuffers : public ::testing::Test
{
  protected:
    void TearDown() override { SeamResetBase(); }
};

TEST_F(ListViewBuffers, SizesBelowOneAreRefused)
{
    struct Case {
        const char *name;
        int32_t rows, width;
    };
    const Case cases[] = {
        {"no rows", 0, 32}, {"no width", 100, 0}, {"negative rows", -1, 32}, {"negative width", 1, -5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0 makes sure that the 1 comes from this call and not from the case before.
        LVMError = 0;
        EXPECT_EQ(Guarded_AllocLV(c.rows, c.width), nullptr);
        EXPECT_EQ(LVMError, 1);
    }
}

TEST_F(ListViewBuffers, FreshBufferIsZeroFilled)
{
    // A stale value, to show that success resets it to 0.
    LVMError = 7;
    ListViewMem *buffer = Guarded_AllocLV(100, 32);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(LVMError, 0);
    EXPECT_EQ(buffer->rowCount, 100);
    EXPECT_EQ(buffer->rowWidth, 32);
    for (int32_t i = 0; i < 3200; ++i)
        ASSERT_EQ(buffer->textBlock[i], 0) << "byte " << i;
    // Rows lie end to end: row 99 starts at 99 * 32 = 3168 of the 3200 bytes.
    EXPECT_EQ(ListViewRow(buffer, 99), reinterpret_cast<char *>(buffer->textBlock) + 3168);
    Guarded_FreeLV(buffer);
}

// The list in order from its head, with each node's priority.
struct Walk {
    std::vector<char *> names;
    std::vector<int> priorities;
};
// The walk ends at a null successor and takes in each node on the way. The callers' count check
// thus also shows that no extra end node is linked in.
Walk walk(const List &list)
{
    Walk result;
    for (Node *node = list.lh_Head; node != nullptr; node = node->ln_Succ) {
        result.names.push_back(node->ln_Name);
        result.priorities.push_back(node->ln_Pri);
    }
    return result;
}

TEST_F(ListViewBuffers, SetupListKeepsRowOrderAndPriorities)
{
    struct Case {
        const char *name;
        int32_t rows;
        int firstPriority, lastPriority;
    };
    // Up to 255 rows the priorities fall from rows - 129 down to -128: 100 rows start at -29, 255
    // rows at 126. Higher priorities stand first, so falling values keep the row order. For 300
    // rows a signed byte has too few values, hence priority 0 and plain appending.
    const Case cases[] = {
        {"100 rows, enqueued by priority", 100, -29, -128},
        {"255 rows, the most by priority", 255, 126, -128},
        {"300 rows, appended with priority 0", 300, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListViewMem *buffer = Guarded_AllocLV(c.rows, 32);
        ASSERT_NE(buffer, nullptr);
        List list{};
        SetupList(&list, buffer);
        const Walk w = walk(list);
        ASSERT_EQ(static_cast<int32_t>(w.names.size()), c.rows);
        for (int32_t i = 0; i < c.rows; ++i) {
            // Compares addresses, not text: the node's name is the row itself.
            ASSERT_EQ(w.names[i], ListViewRow(buffer, i)) << "row " << i;
            ASSERT_EQ(buffer->nodeArray[i].ln_Type, NT_USER);
        }
        EXPECT_EQ(w.priorities.front(), c.firstPriority);
        EXPECT_EQ(w.priorities.back(), c.lastPriority);
        EXPECT_EQ(list.lh_TailPred, &buffer->nodeArray[c.rows - 1]);
        Guarded_FreeLV(buffer);
    }
}

TEST_F(ListViewBuffers, WhatARowHoldsIsWhatItsNodeNames)
{
    ListViewMem *buffer = Guarded_AllocLV(3, 16);
    ASSERT_NE(buffer, nullptr);
    List list{};
    SetupList(&list, buffer);
    // Written after SetupList, yet the list shows it, because the node points into the row.
    // Changing a text needs no new setup.
    std::snprintf(ListViewRow(buffer, 1), 16, "%s", "1: Intro");
    EXPECT_STREQ(list.lh_Head->ln_Succ->ln_Name, "1: Intro");
    Guarded_FreeLV(buffer);
}

TEST_F(ListViewBuffers, NullArgumentsAreHarmless)
{
    List list{};
    // A null buffer leaves the list as it was, so its head is still null below.
    SetupList(&list, nullptr);
    SetupList(nullptr, nullptr);
    Guarded_FreeLV(nullptr);
    EXPECT_EQ(list.lh_Head, nullptr);
}

// The leak checker of the sanitizer build sees anything left behind.
TEST_F(ListViewBuffers, AllocationFailingAtEachStepReleasesWhatWasReserved)
{
    struct Case {
        const char *name;
        int32_t successes; // allocations that still succeed
    };
    // The number of successes selects the step that fails: with 1 the record is had and the nodes
    // are refused, so the record must be released.
    const Case cases[] = {{"record", 0}, {"nodes", 1}, {"rows", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamFailAllocationAfter(c.successes);
        LVMError = 0;
        EXPECT_EQ(Guarded_AllocLV(100, 256), nullptr);
        EXPECT_EQ(LVMError, 2);
        SeamFailAllocationAfter(-1);
    }
}

TEST_F(ListViewBuffers, ProductBeyondTheAllocatorIsOutOfMemory)
{
    // 65536 * 65537 is 4295032832. Cut to 32 bits that would be 65536, a block easily had, so the
    // size must not wrap before it reaches the allocator.
    EXPECT_EQ(Guarded_AllocLV(0x10000, 0x10001), nullptr);
    EXPECT_EQ(LVMError, 2);
}

} // namespace
