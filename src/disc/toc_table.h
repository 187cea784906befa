// The table step of reading a disc: a READ TOC reply becomes the
// track count, the per-track lengths, the frame values and the disc length.
#pragma once
#include <array>
#include <cstdint>

#include "disc/disc_info.h"

// Where a descriptor starts in the reply, and where its minutes byte is.
inline constexpr int32_t kTOCHeaderSize = 4;
inline constexpr int32_t kTOCDescriptorSize = 8;
inline constexpr int32_t kDescriptorMinutes = 5;

// Outcome of checking a reply before any table is touched.
struct TOCReplyCheck {
    int32_t tracks;      // n when the reply is usable, else 0
    const char *problem; // null when usable; otherwise one line naming the problem
};

// Checks the header and descriptors of a reply: at least one and at most 99
// tracks, a data length that covers the n + 1 descriptors, addresses that
// never decrease, and track lengths that fit the minutes byte. Reads nothing
// outside the buffer.
TOCReplyCheck CheckTOCReply(const TOCReply &reply);

// The address of descriptor d of the reply in frames; 0 for a d outside 0 .. 99.
uint32_t TOCAddressFrames(const TOCReply &reply, int32_t descriptor);
// The same address in whole seconds (M x 60 + S).
uint32_t TOCAddressSeconds(const TOCReply &reply, int32_t descriptor);

// The offsets of a reply that CheckTOCReply accepts; tracks 0 for any other.
DiscOffsets DiscOffsetsOf(const TOCReply &reply);

// Fills numberOfTracks, trackInfo and offsets of info from reply, then calls
// computeTrackSizes; returns n. A reply that CheckTOCReply rejects gives 0,
// one line on standard error, and leaves every part of info as it was.
int32_t read_TOC_table(const TOCReply &reply, DiscInfo &info);

// From trackInfo entries 0 to n - 1 of info: trackOffsets entries 1 to n - 1
// and totalDiskLength. Entry 0 keeps its 150. n above 99 counts as 99.
void computeTrackSizes(DiscInfo &info, uint32_t n);
