// Arbitrary READ TOC replies (up to the 804 bytes of TOCBuf) through the
// table step and the identifier. Checks the invariants of an accepted reply
// and that a rejected one changes nothing; ASan watches the buffers.
#include <cstdint>
#include <cstring>

#include "disc/disc_id.h"
#include "disc/disc_info.h"
#include "disc/toc_table.h"
#include "fuzz_require.h"

namespace
{

// A disc read in before the fuzzed one, so that "unchanged" means something.
void LoadPreviousDisc(void)
{
    ResetDiscInfo();
    // The length field 0x0022 counts what follows it: 2 more header bytes plus 4 descriptors of 8
    // bytes, 34 in all. Tracks run from 1 to 3, and the fourth address is the lead-out.
    static constexpr uint8_t kHeader[] = {0x00, 0x22, 0x01, 0x03};
    static constexpr uint8_t kAddresses[4][3] = {{0, 2, 0}, {3, 41, 37}, {7, 15, 2}, {11, 2, 70}};
    std::memcpy(discInfo.TOCBuf.data(), kHeader, sizeof kHeader);
    for (int d = 0; d < 4; ++d)
        std::memcpy(&discInfo.TOCBuf[4 + 8 * d + 5], kAddresses[d], 3);
    Require(read_TOC_table(discInfo.TOCBuf, discInfo) == 3, "the previous disc reads in");
    discInfo.outputDiskID = ComputeDiskID(discInfo.offsets);
    // The starts are at 2, 221 and 435 seconds, whose digits sum to 2 + 5 + 12 = 19 (0x13).
    // Lead-out at 662 less 2 gives 660 (0x0294), and 3 tracks end the value.
    Require(discInfo.outputDiskID == 0x13029403u, "the previous disc's identifier");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LoadPreviousDisc();
    // Clearing first keeps the previous disc's reply from showing through behind a short input; a
    // longer input is cut to the buffer.
    discInfo.TOCBuf.fill(0);
    std::memcpy(discInfo.TOCBuf.data(), data, size < discInfo.TOCBuf.size() ? size : discInfo.TOCBuf.size());
    const DiscInfo before = discInfo;

    const int32_t n = read_TOC_table(discInfo.TOCBuf, discInfo);
    // Computed from the reply alone, so that it can be compared below with the identifier from the
    // filled tables.
    const uint32_t id = ComputeDiskID(DiscOffsetsOf(discInfo.TOCBuf));

    Require(n >= 0 && n <= kMaxTracks, "0 <= n <= 99");
    Require(std::memcmp(&discInfo.TOCBuf, &before.TOCBuf, sizeof before.TOCBuf) == 0,
            "the reply is only read");
    Require(discInfo.outputDiskID == before.outputDiskID, "the identifier is the caller's to store");
    Require(discInfo.trackOffsets[0] == kLeadInFrames, "trackOffsets[0] stays 150");
    if (n == 0) {
        Require(id == 0, "no tracks, identifier 0");
        Require(std::memcmp(&discInfo, &before, sizeof before) == 0, "a rejected reply changes nothing");
        return 0;
    }
    Require(discInfo.numberOfTracks == n, "numberOfTracks is n");
    uint32_t sum = 0;
    for (int32_t k = 0; k < n; ++k) {
        const TrackTime &length = discInfo.trackInfo[k];
        Require(length.seconds < 60 && length.frames < 75, "lengths are proper times");
        // The lengths include the lead-in. For the previous disc they would add up to 11:02:70,
        // which is 49720 frames, and not to 150 less.
        sum += FramesOf(length);
        if (k > 0)
            Require(discInfo.trackOffsets[k] == FramesOf(length) / 75 * 75, "frame values are whole seconds");
    }
    Require(sum == TOCAddressFrames(discInfo.TOCBuf, n), "lengths sum to the lead-out address");
    Require(discInfo.offsets.tracks == n && LeadOutFrames(discInfo.offsets) == sum,
            "the offsets end at the lead-out");
    Require(ComputeDiskID(discInfo.offsets) == id, "the tables' offsets give the reply's identifier");
    Require(discInfo.totalDiskLength == sum / 75, "the disc length is the sum in whole seconds");
    // Entries from n on must still hold what the previous disc left: after a one-track reply,
    // entries 1 and 2 keep their old values.
    for (int32_t k = n; k < kTrackTableSize; ++k) {
        Require(std::memcmp(&discInfo.trackInfo[k], &before.trackInfo[k], sizeof(TrackTime)) == 0,
                "trackInfo beyond n is untouched");
        Require(discInfo.trackOffsets[k] == before.trackOffsets[k], "trackOffsets beyond n is untouched");
    }
    Require((id & 0xFFu) == static_cast<uint32_t>(n), "the identifier's low byte is n");
    // The read must come before the identifier here, which && guarantees. It shows that the result
    // does not depend on what the tables held.
    Require(read_TOC_table(discInfo.TOCBuf, discInfo) == n && ComputeDiskID(discInfo.offsets) == id,
            "a second read gives the same");
    return 0;
}
