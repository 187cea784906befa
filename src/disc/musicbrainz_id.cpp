// The MusicBrainz identifier: a hash over the audio session's table of contents.
#include "disc/musicbrainz_id.h"

#include <cstdio>

#include "platform/digest.h"

namespace
{
// Lead-out, lead-in and pregap between the two sessions of an Enhanced CD.
constexpr uint32_t kSessionGapFrames = 11400;
} // namespace

// *toc is written only on success; on false the caller's value is unchanged.
bool MusicBrainzTocOf(const DiscOffsets &offsets, MusicBrainzToc *toc)
{
    const int32_t n = offsets.tracks;
    if (n < 1 || n > kMaxTracks || toc == nullptr)
        return false;
    MusicBrainzToc result;
    result.first = offsets.firstTrack;
    int32_t audio = n;
    uint32_t leadOut = offsets.start[static_cast<size_t>(n)];
    // Only the last track is tested. A data track in any other place, such as the first, is
    // counted like an audio track.
    if (offsets.data[static_cast<size_t>(n - 1)]) {
        if (n == 1)
            return false;
        audio = n - 1;
        const uint32_t dataStart = offsets.start[static_cast<size_t>(n - 1)];
        // A data track at frame 200000 puts the lead-out at 188600. The comparison keeps the
        // unsigned subtraction from wrapping when the start is below the gap.
        leadOut = dataStart > kSessionGapFrames ? dataStart - kSessionGapFrames : 0;
    }
    // Track numbers index offsets, so the last one must stay within 99 even when the disc's first
    // track is not 1.
    if (result.first < 1 || result.first + audio - 1 > kMaxTracks)
        return false;
    result.last = result.first + audio - 1;
    result.offsets[0] = leadOut;
    for (int32_t d = 0; d < audio; ++d)
        result.offsets[static_cast<size_t>(result.first + d)] = offsets.start[static_cast<size_t>(d)];
    *toc = result;
    return true;
}

std::string MusicBrainzDiscId(const MusicBrainzToc &toc)
{
    // 2 + 2 + 100 x 8 hexadecimal digits.
    char text[2 + 2 + kTrackTableSize * 8 + 1];
    size_t at = 0;
    at +=
        static_cast<size_t>(std::snprintf(text + at, sizeof text - at, "%02X%02X",
                                          static_cast<unsigned>(toc.first), static_cast<unsigned>(toc.last)));
    // Absent tracks are hashed as eight zeros, so the text has 804 characters for any disc. The
    // count leaves out the terminating zero, which must not enter the hash.
    for (uint32_t offset : toc.offsets)
        at += static_cast<size_t>(
            std::snprintf(text + at, sizeof text - at, "%08X", static_cast<unsigned>(offset)));
    Sha1Digest digest{};
    std::string id;
    if (!DigestSha1(text, at, &digest) || !DigestBase64(digest.data(), digest.size(), &id))
        return {};
    // The three characters replaced have meanings of their own in a URL, and the identifier goes
    // into the submission link as it is.
    for (char &c : id)
        c = c == '+' ? '.' : c == '/' ? '_' : c == '=' ? '-' : c;
    return id;
}

std::string MusicBrainzSubmissionUrl(const MusicBrainzToc &toc, const std::string &id)
{
    std::string url = "https://musicbrainz.org/cdtoc/attach?id=" + id +
                      "&tracks=" + std::to_string(toc.last - toc.first + 1) +
                      "&toc=" + std::to_string(toc.first) + "+" + std::to_string(toc.last) + "+" +
                      std::to_string(toc.offsets[0]);
    for (int32_t k = toc.first; k <= toc.last; ++k)
        url += "+" + std::to_string(toc.offsets[static_cast<size_t>(k)]);
    return url;
}
