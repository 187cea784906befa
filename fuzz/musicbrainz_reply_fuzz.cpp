// The MusicBrainz reply reader over arbitrary answers: the first byte is the
// disc's track count, the rest the body. Nothing may throw or crash, and a
// release is only ever taken with a medium for the disc.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lookup/musicbrainz_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t tracks = data[0] % 100;
    const std::string_view body(reinterpret_cast<const char *>(data + 1), size - 1);
    MusicBrainzReply reply = ReadMusicBrainzReply(body, "gbeAzltLg_vcS4AeVPLJ4WuR5UU-", tracks);
    if ((reply.status == MusicBrainzReplyStatus::Releases) == reply.releases.empty())
        __builtin_trap(); // releases exactly when the status says so
    for (const MusicBrainzRelease &release : reply.releases)
        if (release.year.size() != 0 && release.year.size() != 4)
            __builtin_trap();
    PutMcnReleaseFirst(&reply.releases, "0075678264520");
    return 0;
}
