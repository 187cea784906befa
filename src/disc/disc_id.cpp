// The CDDB identifier, from the start times of the tracks in whole seconds.
#include "disc/disc_id.h"

#include "disc/disc_info.h"
#include "disc/toc_table.h"

int32_t computeCDDBSum(int32_t x)
{
    int32_t sum = 0;
    while (x > 0) {
        sum += x % 10;
        x /= 10;
    }
    return sum;
}

uint32_t ComputeDiskID(const TOCReply &reply, uint32_t n)
{
    if (n == 0 || n > static_cast<uint32_t>(kMaxTracks))
        return 0;
    uint32_t s = 0;
    for (uint32_t d = 0; d < n; ++d)
        s += static_cast<uint32_t>(
            computeCDDBSum(static_cast<int32_t>(TOCAddressSeconds(reply, static_cast<int32_t>(d)))));
    const uint32_t t = TOCAddressSeconds(reply, static_cast<int32_t>(n)) - TOCAddressSeconds(reply, 0);
    return ((s % 255) << 24) | (t << 8) | n;
}
