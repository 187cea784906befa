// The one DiscInfo of the run. Only the application's task touches it.
#include "disc/disc_info.h"

namespace
{
constexpr DiscInfo StartUpDiscInfo(void)
{
    DiscInfo info{};
    info.trackOffsets[0] = kLeadInFrames;
    return info;
}
} // namespace

DiscInfo discInfo = StartUpDiscInfo();

void ResetDiscInfo(void)
{
    discInfo = StartUpDiscInfo();
}
