// exec memory: zero fill and the allocation seam.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/exec.h"
#include "support/base_fixture.h"

namespace
{

using PlatformBaseMemory = basetest::BaseTest;

// The sizes sit on both sides of the 16-byte step, where rounding and clearing would most easily
// miss the last bytes, and run up to 100000. A fill that stopped at 16 would leave the last byte
// of a 17-byte block as 0xa5.
TEST_F(PlatformBaseMemory, ClearedBlocksAreZeroEvenWhereMemoryWasDirtied)
{
    // Dirty freed memory first, so that zeros cannot come from a fresh heap.
    for (uint32_t size : {1u, 15u, 16u, 17u, 4096u, 100000u}) {
        void *dirty = AllocVec(size, MEMF_ANY);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xa5, size);
        FreeVec(dirty);
        auto *block = static_cast<unsigned char *>(AllocVec(size, MEMF_CLEAR));
        ASSERT_NE(block, nullptr) << size;
        // The block must suit an object of any ordinary type, so anything kept in front of it has
        // to preserve the full alignment.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        for (uint32_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << "size " << size << " byte " << i;
        std::memset(block, 0xff, size); // the whole block is writable
        FreeVec(block);
    }
}

TEST_F(PlatformBaseMemory, SizeZeroAndNullAreHandled)
{
    EXPECT_EQ(AllocVec(0, MEMF_CLEAR), nullptr);
    FreeVec(nullptr);
}

TEST_F(PlatformBaseMemory, SeamLetsCountAllocationsSucceedThenFailsUntilTurnedOff)
{
    // With a count of 2, got[0] and got[1] succeed. Both later calls fail, because the seam keeps
    // failing rather than failing once.
    SeamFailAllocationAfter(2);
    std::vector<void *> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(AllocVec(32, MEMF_CLEAR));
    EXPECT_NE(got[0], nullptr);
    EXPECT_NE(got[1], nullptr);
    EXPECT_EQ(got[2], nullptr);
    EXPECT_EQ(got[3], nullptr);
    SeamFailAllocationAfter(-1);
    void *again = AllocVec(32, MEMF_ANY);
    EXPECT_NE(again, nullptr);
    got.push_back(again);
    // got holds five entries, two of them null, so this loop also relies on FreeVec accepting
    // null.
    for (void *block : got)
        FreeVec(block);
}

TEST_F(PlatformBaseMemory, SeamAtZeroFailsTheVeryNextAllocation)
{
    // Zero allows no further success. The second allocation then shows that SeamResetBase turns
    // the seam off as well, without a call with -1.
    SeamFailAllocationAfter(0);
    EXPECT_EQ(AllocVec(8, MEMF_ANY), nullptr);
    SeamResetBase();
    void *block = AllocVec(8, MEMF_ANY);
    EXPECT_NE(block, nullptr);
    FreeVec(block);
}

} // namespace
