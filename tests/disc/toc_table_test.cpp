/*
 * Checks how a drive's table-of-contents reply becomes the track lengths, offsets and total length
 * of a disc. The tests put a reply into the global discInfo and have read_TOC_table fill the same
 * structure from it; the result is the number of tracks, or 0 for a refused reply. Accepted
 * replies are checked by worked values and by a sum that must reach the lead-out. Refused ones are
 * read after a good disc, whose tables must stay as they were. The global is shared, so the
 * fixture resets it before each test.
 */
#include "disc/toc_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "disc/disc_info.h"
#include "support/toc_replies.h"

namespace
{

class TocTableTest : public ::testing::Test
{
  protected:
    void SetUp() override { ResetDiscInfo(); }
};

void ExpectLength(int32_t k, uint8_t minutes, uint8_t seconds, uint8_t frames)
{
    const TrackTime &t = discInfo.trackInfo[k];
    EXPECT_EQ(t.minutes, minutes) << "entry " << k;
    EXPECT_EQ(t.seconds, seconds) << "entry " << k;
    EXPECT_EQ(t.frames, frames) << "entry " << k;
}

TEST_F(TocTableTest, ThreeTrackDiscGivesTheWorkedTables)
{
    discInfo.TOCBuf = ThreeTrackReply();
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    EXPECT_EQ(discInfo.numberOfTracks, 3);
    // A length is the distance to the next address: entry 1 runs from frame 16612 to 32627, which
    // is 16015 frames, or 3:33:40 at 75 frames a second.
    ExpectLength(0, 3, 41, 37);
    ExpectLength(1, 3, 33, 40);
    ExpectLength(2, 3, 47, 68);
    EXPECT_EQ(discInfo.trackOffsets[0], 150u);
    // For entries 1 and 2 the value is the whole seconds of the entry's length times 75, with the
    // odd frames dropped: 3:33 is 213 seconds, so 15975, and 3:47 gives 17025.
    EXPECT_EQ(discInfo.trackOffsets[1], 15975u);
    EXPECT_EQ(discInfo.trackOffsets[2], 17025u);
    EXPECT_EQ(discInfo.totalDiskLength, 662u);
    // Entry 0 covers the lead-in: two seconds longer than track 1 itself, and
    // the lengths add up to the lead-out address.
    EXPECT_EQ(FramesOf(discInfo.trackInfo[0]) - (16612u - 150u), 150u);
    EXPECT_EQ(FramesOf(discInfo.trackInfo[0]) + FramesOf(discInfo.trackInfo[1]) +
                  FramesOf(discInfo.trackInfo[2]),
              49720u);
}

TEST_F(TocTableTest, OneTrackDiscFillsOnlyTheFirstEntries)
{
    discInfo.trackOffsets[1] = 12345; // left by an earlier disc, never read
    discInfo.TOCBuf = MakeReply(1, 1, {{0, 2, 0}, {45, 30, 10}});
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 1);
    ExpectLength(0, 45, 30, 10);
    EXPECT_EQ(FramesOf(discInfo.trackInfo[0]), 204760u);
    EXPECT_EQ(discInfo.totalDiskLength, 2730u);
    EXPECT_EQ(discInfo.trackOffsets[0], 150u);
    EXPECT_EQ(discInfo.trackOffsets[1], 12345u);
}

TEST_F(TocTableTest, TrackNumberingDoesNotChangeTheTables)
{
    discInfo.TOCBuf = ThreeTrackReply(1);
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    const DiscInfo fromOne = discInfo;
    ResetDiscInfo();
    discInfo.TOCBuf = ThreeTrackReply(2);
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    EXPECT_EQ(std::memcmp(&fromOne.trackInfo, &discInfo.trackInfo, sizeof fromOne.trackInfo), 0);
    EXPECT_EQ(fromOne.trackOffsets, discInfo.trackOffsets);
    EXPECT_EQ(fromOne.totalDiskLength, discInfo.totalDiskLength);
}

TEST_F(TocTableTest, ReadingTheSameReplyTwiceGivesIdenticalTables)
{
    discInfo.TOCBuf = ThreeTrackReply();
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    const DiscInfo once = discInfo;
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    // Compares the whole structure, reply buffer included, so the second read may neither add to
    // the results of the first nor alter the reply.
    EXPECT_EQ(std::memcmp(&once, &discInfo, sizeof once), 0);
}

struct AcceptedReply {
    const char *name;
    std::array<uint8_t, kTOCBufSize> reply;
    int32_t tracks;
};

std::array<uint8_t, kTOCBufSize> NinetyNineTracks(void)
{
    std::vector<Msf> addresses;
    // Runs to 99 inclusive: 99 tracks and the lead-out make 100 descriptors of 8 bytes, which with
    // the 4-byte header fill the 804 bytes of the buffer.
    for (uint32_t d = 0; d <= 99; ++d)
        addresses.push_back(MsfOfFrames(150 + d * 30 * 75 + d)); // half a minute and a frame apart
    return MakeReply(1, 99, addresses);
}

std::array<uint8_t, kTOCBufSize> LongerDataLength(void)
{
    auto reply = ThreeTrackReply();
    reply[0] = 0x03; // drives may pad the reply; more data than needed is fine
    // 0x0322 is 802, the whole buffer less the two length bytes, where three tracks need just 34.
    reply[1] = 0x22;
    return reply;
}

std::array<uint8_t, kTOCBufSize> LongestTrack(void)
{
    // 255:59:74 from 00:00:00 is the longest length the minutes byte holds.
    return MakeReply(1, 1, {{0, 2, 0}, {255, 59, 74}});
}

class AcceptedReplyTest : public TocTableTest, public ::testing::WithParamInterface<AcceptedReply>
{
};

TEST_P(AcceptedReplyTest, LengthsAddUpToTheLeadOut)
{
    const AcceptedReply &row = GetParam();
    discInfo.TOCBuf = row.reply;
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), row.tracks);
    uint32_t sum = 0;
    for (int32_t k = 0; k < row.tracks; ++k) {
        const TrackTime &t = discInfo.trackInfo[k];
        // The sum alone would accept 3:61:00 in place of 4:01:00, so the fields are held to their
        // ranges too.
        EXPECT_LT(t.seconds, 60) << "entry " << k;
        EXPECT_LT(t.frames, 75) << "entry " << k;
        sum += FramesOf(t);
    }
    // Entry 0 counts from frame 0 and each later entry from the end of the one before, so the
    // lengths add up to the address at index row.tracks, the lead-out.
    EXPECT_EQ(sum, TOCAddressFrames(row.reply, row.tracks));
    EXPECT_EQ(discInfo.totalDiskLength, sum / 75);
}

// In TrackOfNoLength both tracks start at 0:02:00, so entry 0 is just the two seconds before them:
// equal addresses are accepted. TrackNumbersUpTo99 has 99 as both first and last number, which
// makes one track.
INSTANTIATE_TEST_SUITE_P(
    Replies, AcceptedReplyTest,
    ::testing::Values(
        AcceptedReply{"NinetyNineTracksFillTheBuffer", NinetyNineTracks(), 99},
        AcceptedReply{"TrackOfNoLength", MakeReply(1, 2, {{0, 2, 0}, {0, 2, 0}, {10, 0, 0}}), 2},
        AcceptedReply{"FirstTrackNotAtTwoSeconds", MakeReply(1, 2, {{0, 3, 12}, {4, 0, 0}, {9, 0, 0}}), 2},
        AcceptedReply{"PaddedDataLength", LongerDataLength(), 3},
        AcceptedReply{"LongestStorableTrack", LongestTrack(), 1},
        AcceptedReply{"TrackNumbersUpTo99", MakeReply(99, 99, {{0, 2, 0}, {20, 0, 0}}), 1}),
    [](const auto &row) { return std::string(row.param.name); });

struct RejectedReply {
    const char *name;
    std::array<uint8_t, kTOCBufSize> reply;
    const char *problem; // a word of the line on standard error
};

std::array<uint8_t, kTOCBufSize> WithDataLength(uint16_t length)
{
    auto reply = ThreeTrackReply();
    reply[0] = static_cast<uint8_t>(length >> 8);
    reply[1] = static_cast<uint8_t>(length);
    return reply;
}

std::array<uint8_t, kTOCBufSize> WithHeader(uint8_t first, uint8_t last)
{
    // A hundred tracks and a lead-out would take 4 + 101 * 8 = 812 bytes, more than the buffer
    // holds, so the count has to be refused before the descriptors are looked up.
    auto reply = NinetyNineTracks();
    reply[2] = first;
    reply[3] = last;
    return reply;
}

class RejectedReplyTest : public TocTableTest, public ::testing::WithParamInterface<RejectedReply>
{
};

TEST_P(RejectedReplyTest, LeavesTheTablesOfThePreviousDisc)
{
    discInfo.TOCBuf = ThreeTrackReply();
    ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 3);
    // The reply buffer is replaced below, which is why the fields are compared one by one and not
    // the structure as a whole.
    const DiscInfo previous = discInfo;

    const RejectedReply &row = GetParam();
    discInfo.TOCBuf = row.reply;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find(row.problem), std::string::npos) << err;
    // On an empty string the next check would pass, because find gives npos and size() - 1 wraps
    // to the same value.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(discInfo.numberOfTracks, previous.numberOfTracks);
    EXPECT_EQ(std::memcmp(&discInfo.trackInfo, &previous.trackInfo, sizeof previous.trackInfo), 0);
    EXPECT_EQ(discInfo.trackOffsets, previous.trackOffsets);
    EXPECT_EQ(discInfo.totalDiskLength, previous.totalDiskLength);
    EXPECT_EQ(discInfo.outputDiskID, previous.outputDiskID);
}

// Three tracks and the lead-out need a data length of 2 + 4 * 8 = 34, so 33 is the closest
// refusal. A lead-out at 4:59:74 is one frame before the track at 5:00:00, and 255:60:00 is one
// frame more than the longest length accepted. In LaterTrackOf256Minutes entry 0 is fine and entry
// 1 is not, so no table may change until all lengths have been checked.
INSTANTIATE_TEST_SUITE_P(
    Replies, RejectedReplyTest,
    ::testing::Values(
        RejectedReply{"LastBelowFirst", MakeReply(3, 1, {{0, 2, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}),
                      "below its first"},
        RejectedReply{"NoTracks", MakeReply(2, 1, {{0, 2, 0}}), "below its first"},
        RejectedReply{"HundredTracks", WithHeader(1, 100), "more than 99"},
        RejectedReply{"TracksZeroTo255", WithHeader(0, 255), "more than 99"},
        RejectedReply{"DataLengthOneByteShort", WithDataLength(2 + 4 * 8 - 1), "data length"},
        RejectedReply{"DataLengthMissesTheLeadOut", WithDataLength(2 + 3 * 8), "data length"},
        RejectedReply{"DataLengthZero", WithDataLength(0), "data length"},
        RejectedReply{"TrackBeforeThePreviousOne",
                      MakeReply(1, 3, {{0, 2, 0}, {7, 15, 2}, {3, 41, 37}, {11, 2, 70}}), "decrease"},
        RejectedReply{"LeadOutBeforeTheLastTrack", MakeReply(1, 2, {{0, 2, 0}, {5, 0, 0}, {4, 59, 74}}),
                      "decrease"},
        RejectedReply{"FirstTrackAfterTheSecond", MakeReply(1, 2, {{0, 5, 0}, {0, 4, 74}, {9, 0, 0}}),
                      "decrease"},
        RejectedReply{"TrackOf256Minutes", MakeReply(1, 1, {{0, 2, 0}, {255, 60, 0}}), "255 minutes"},
        RejectedReply{"LaterTrackOf256Minutes", MakeReply(1, 2, {{0, 2, 0}, {0, 2, 0}, {255, 255, 255}}),
                      "255 minutes"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
