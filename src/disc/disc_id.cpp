// The CDDB identifier, from the start times of the tracks in whole seconds.
#include "disc/disc_id.h"

#include <cstddef>

#include "disc/disc_info.h"

int32_t computeCDDBSum(int32_t x)
{
    int32_t sum = 0;
    while (x > 0) {
        sum += x % 10;
        x /= 10;
    }
    return sum;
}

uint32_t ComputeDiskID(const DiscOffsets &offsets)
{
    const int32_t n = offsets.tracks;
    if (n <= 0 || n > kMaxTracks)
        return 0;
    // Whole seconds of an address: its frames part dropped, as M x 60 + S.
    auto seconds = [&offsets](int32_t d) {
        return offsets.start[static_cast<std::size_t>(d)] / kFramesPerSecond;
    };
    uint32_t s = 0;
    for (int32_t d = 0; d < n; ++d)
        s += static_cast<uint32_t>(computeCDDBSum(static_cast<int32_t>(seconds(d))));
    const uint32_t t = seconds(n) - seconds(0);
    return ((s % 255) << 24) | (t << 8) | static_cast<uint32_t>(n);
}
