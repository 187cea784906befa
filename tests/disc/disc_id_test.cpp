/*
 * Checks the decimal digit sum and the 32-bit disc identifier built on it. Each DiscIdTest row
 * puts a raw reply into the global discInfo, lets read_TOC_table fill the tables from it, then
 * computes the identifier from the reply and, after a successful read, from the tables too, so
 * both routes must agree. SetUp resets discInfo first because the rows share it.
 */
#include "disc/disc_id.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "disc/disc_info.h"
#include "disc/toc_table.h"
#include "support/toc_replies.h"

namespace
{

struct DigitSum {
    const char *name;
    int32_t value;
    int32_t sum;
};

class DigitSumTest : public ::testing::TestWithParam<DigitSum>
{
};

TEST_P(DigitSumTest, SumsDecimalDigits)
{
    EXPECT_EQ(computeCDDBSum(GetParam().value), GetParam().sum);
}

// Values below zero must give 0, including INT32_MIN, which cannot be negated within int32_t.
// INT32_MAX is 2147483647, whose digits add up to 46.
INSTANTIATE_TEST_SUITE_P(Values, DigitSumTest,
                         ::testing::Values(DigitSum{"Zero", 0, 0}, DigitSum{"Negative", -221, 0},
                                           DigitSum{"MostNegative", INT32_MIN, 0}, DigitSum{"LeadIn", 2, 2},
                                           DigitSum{"Thousand", 1000, 1}, DigitSum{"NineNineNine", 999, 27},
                                           DigitSum{"Largest", INT32_MAX, 46}),
                         [](const auto &row) { return std::string(row.param.name); });

std::vector<Msf> AtSeconds(std::initializer_list<uint32_t> seconds)
{
    std::vector<Msf> addresses;
    for (uint32_t s : seconds)
        addresses.push_back(MsfOfFrames(s * 75));
    return addresses;
}

struct DiscIdCase {
    const char *name;
    std::array<uint8_t, kTOCBufSize> reply;
    uint32_t id;
};

class DiscIdTest : public ::testing::TestWithParam<DiscIdCase>
{
  protected:
    void SetUp() override { ResetDiscInfo(); }
};

TEST_P(DiscIdTest, IdentifierOfTheReadReply)
{
    discInfo.TOCBuf = GetParam().reply;
    const int32_t n = read_TOC_table(discInfo.TOCBuf, discInfo);
    EXPECT_EQ(ComputeDiskID(DiscOffsetsOf(discInfo.TOCBuf)), GetParam().id);
    // When the reply is turned down, n is not positive and the tables hold nothing of it to
    // compare.
    if (n > 0) {
        EXPECT_EQ(ComputeDiskID(discInfo.offsets), GetParam().id) << "the tables hold the reply's offsets";
    }
    // A second run on the same reply changes nothing.
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), n);
    EXPECT_EQ(ComputeDiskID(DiscOffsetsOf(discInfo.TOCBuf)), GetParam().id);
}

// Track starts whose digit sums add up to 255: 2 + 18 + 19 + ... + 26 + 27 + 27 + 1.
constexpr std::initializer_list<uint32_t> kSum255 = {2,   99,  199, 299, 399,  499,   599,
                                                     699, 799, 899, 999, 1899, 10000, 10100};

// The identifier is the digit sum modulo 255 in the top byte, the length in seconds in the middle
// two and the track count in the lowest. OneTrack: the start at 2 s sums to 2, the lead-out at
// 2730 s less 2 is 2728 (AA8h), and one track gives 020AA801h.
INSTANTIATE_TEST_SUITE_P(
    Discs, DiscIdTest,
    ::testing::Values(DiscIdCase{"ThreeTracks", ThreeTrackReply(), 0x13029403u},
                      DiscIdCase{"ThreeTracksNumberedFromTwo", ThreeTrackReply(2), 0x13029403u},
                      DiscIdCase{"OneTrack", MakeReply(1, 1, {{0, 2, 0}, {45, 30, 10}}), 0x020AA801u},
                      DiscIdCase{"DigitSum255WrapsToZero", MakeReply(1, 13, AtSeconds(kSum255)), 0x0027720Du},
                      DiscIdCase{"DigitSum256WrapsToOne",
                                 MakeReply(1, 13,
                                           AtSeconds({2, 99, 199, 299, 399, 499, 599, 699, 799, 899, 999,
                                                      1899, 10001, 10100})),
                                 0x0127720Du},
                      DiscIdCase{"RejectedReplyGivesZero", MakeReply(3, 1, {{0, 2, 0}, {1, 0, 0}}), 0u}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DiscIdBounds, NoTracksOrTooManyGiveZero)
{
    DiscOffsets offsets = DiscOffsetsOf(ThreeTrackReply());
    // The offsets themselves stay valid, so the track count alone must bring about the 0.
    for (const int32_t tracks : {0, 100, -1}) {
        offsets.tracks = tracks;
        EXPECT_EQ(ComputeDiskID(offsets), 0u) << tracks << " tracks";
    }
}

} // namespace
