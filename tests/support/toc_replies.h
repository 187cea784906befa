// Builds READ TOC replies (format 0, MSF) for the disc-table tests.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "disc/disc_info.h"

struct Msf {
    uint8_t minutes, seconds, frames;
};

inline Msf MsfOfFrames(uint32_t frames)
{
    return Msf{static_cast<uint8_t>(frames / 4500), static_cast<uint8_t>(frames / 75 % 60),
               static_cast<uint8_t>(frames % 75)};
}

// A reply with the given first and last track numbers and one descriptor per
// address (the tracks, then the lead-out); the data length covers exactly them.
inline std::array<uint8_t, kTOCBufSize> MakeReply(uint8_t first, uint8_t last,
                                                  const std::vector<Msf> &addresses)
{
    std::array<uint8_t, kTOCBufSize> reply{};
    const uint32_t dataLength = 2 + 8 * static_cast<uint32_t>(addresses.size());
    reply[0] = static_cast<uint8_t>(dataLength >> 8);
    reply[1] = static_cast<uint8_t>(dataLength);
    reply[2] = first;
    reply[3] = last;
    for (size_t d = 0; d < addresses.size() && d < 100; ++d) {
        uint8_t *descriptor = &reply[4 + 8 * d];
        descriptor[1] = 0x10; // audio, MSF address
        descriptor[2] = (d + 1 == addresses.size()) ? 0xAA : static_cast<uint8_t>(first + d);
        descriptor[5] = addresses[d].minutes;
        descriptor[6] = addresses[d].seconds;
        descriptor[7] = addresses[d].frames;
    }
    return reply;
}

// The made-up three-track disc: tracks at 00:02:00, 03:41:37, 07:15:02, lead-out 11:02:70.
inline std::array<uint8_t, kTOCBufSize> ThreeTrackReply(uint8_t first = 1)
{
    return MakeReply(first, static_cast<uint8_t>(first + 2),
                     {{0, 2, 0}, {3, 41, 37}, {7, 15, 2}, {11, 2, 70}});
}
