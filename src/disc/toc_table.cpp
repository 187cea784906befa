// The table step of read_TOC. A reply is checked as a whole before the first
// table entry is written, so a bad reply never leaves half a disc behind.
#include "disc/toc_table.h"

#include <cstdio>

namespace
{

// The control bit of a descriptor that marks a data track.
constexpr uint8_t kDataTrackControl = 0x04;

// A length whose minutes do not fit the byte of trackInfo (256 minutes).
constexpr uint32_t kFirstUnstorableLength = FramesOf(256, 0, 0);

int32_t ReplyDataLength(const TOCReply &reply)
{
    return (int32_t{reply[0]} << 8) | int32_t{reply[1]};
}

// The running-total rule turns c frames into minutes, seconds and frames.
TrackTime SplitLength(uint32_t c)
{
    const FrameSplit split = SplitFrames(c);
    return TrackTime{static_cast<uint8_t>(split.minutes), static_cast<uint8_t>(split.seconds),
                     static_cast<uint8_t>(split.frames)};
}

// Where the minutes byte of descriptor d is in the reply; -1 for a d
// outside 0 .. 99, which the buffer has no room for.
int32_t MinutesAt(int32_t descriptor)
{
    if (descriptor < 0 || descriptor >= kTrackTableSize)
        return -1;
    return kTOCHeaderSize + descriptor * kTOCDescriptorSize + kDescriptorMinutes;
}

} // namespace

uint32_t TOCAddressFrames(const TOCReply &reply, int32_t descriptor)
{
    const int32_t at = MinutesAt(descriptor);
    return at < 0 ? 0 : FramesOf(reply[at], reply[at + 1], reply[at + 2]);
}

uint32_t TOCAddressSeconds(const TOCReply &reply, int32_t descriptor)
{
    const int32_t at = MinutesAt(descriptor);
    return at < 0 ? 0 : uint32_t{reply[at]} * 60 + reply[at + 1];
}

TOCReplyCheck CheckTOCReply(const TOCReply &reply)
{
    const int32_t first = reply[2];
    const int32_t last = reply[3];
    if (last < first)
        return {0, "READ TOC reply rejected: its last track number is below its first"};
    const int32_t n = last - first + 1;
    if (n > kMaxTracks)
        return {0, "READ TOC reply rejected: it announces more than 99 tracks"};
    // The length field counts the first/last bytes and the n + 1 descriptors.
    if (ReplyDataLength(reply) < 2 + (n + 1) * kTOCDescriptorSize)
        return {0, "READ TOC reply rejected: its data length is too short for the tracks it announces"};
    uint32_t previous = TOCAddressFrames(reply, 0);
    for (int32_t d = 1; d <= n; ++d) {
        const uint32_t address = TOCAddressFrames(reply, d);
        if (address < previous)
            return {0, "READ TOC reply rejected: its track addresses decrease"};
        // Entry 0 runs from 00:00:00, every later one from the address before it.
        const uint32_t trackStart = d == 1 ? 0 : previous;
        if (address - trackStart >= kFirstUnstorableLength)
            return {0, "READ TOC reply rejected: a track is longer than 255 minutes"};
        previous = address;
    }
    return {n, nullptr};
}

namespace
{
// The offsets of a reply already checked to hold n tracks.
DiscOffsets CheckedOffsets(const TOCReply &reply, int32_t n)
{
    DiscOffsets offsets;
    if (n == 0)
        return offsets;
    offsets.firstTrack = reply[2];
    offsets.tracks = n;
    for (int32_t d = 0; d <= n; ++d)
        offsets.start[static_cast<size_t>(d)] = TOCAddressFrames(reply, d);
    for (int32_t d = 0; d < n; ++d)
        offsets.data[static_cast<size_t>(d)] =
            (reply[static_cast<size_t>(kTOCHeaderSize + d * kTOCDescriptorSize + 1)] & kDataTrackControl) !=
            0;
    return offsets;
}
} // namespace

DiscOffsets DiscOffsetsOf(const TOCReply &reply)
{
    return CheckedOffsets(reply, CheckTOCReply(reply).tracks);
}

int32_t read_TOC_table(const TOCReply &reply, DiscInfo &info)
{
    const TOCReplyCheck check = CheckTOCReply(reply);
    if (check.problem != nullptr) {
        std::fprintf(stderr, "%s\n", check.problem);
        return 0;
    }
    const int32_t n = check.tracks;
    info.numberOfTracks = n;
    uint32_t runningTotal = 0;
    for (int32_t k = 0; k < n; ++k) {
        const TrackTime length = SplitLength(TOCAddressFrames(reply, k + 1) - runningTotal);
        info.trackInfo[k] = length;
        runningTotal += FramesOf(length);
    }
    computeTrackSizes(info, static_cast<uint32_t>(n));
    info.offsets = CheckedOffsets(reply, n);
    return n;
}

void computeTrackSizes(DiscInfo &info, uint32_t n)
{
    if (n > static_cast<uint32_t>(kMaxTracks))
        n = kMaxTracks;
    uint32_t total = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t length = FramesOf(info.trackInfo[k]);
        if (k > 0)
            info.trackOffsets[k] = (length / kFramesPerSecond) * kFramesPerSecond;
        total += length;
    }
    info.totalDiskLength = total / kFramesPerSecond;
}
