// The MusicBrainz disc identifier of a READ TOC reply and its submission link.
#pragma once
#include <cstdint>
#include <string>

#include "disc/disc_info.h"

// What the identifier is computed from: the first track, the last audio
// track, and offsets[0] the lead-out, offsets[k] the start of track k (frames
// counted with the 150-frame lead-in), 0 for absent track numbers.
struct MusicBrainzToc {
    int32_t first = 0;
    int32_t last = 0;
    std::array<uint32_t, kTrackTableSize> offsets{};
};

// From the disc's offsets: a trailing data track is left out, the lead-out
// then being its start less 11400 frames (the gap between the sessions of an
// Enhanced CD). False without tracks or for a disc of one data track.
bool MusicBrainzTocOf(const DiscOffsets &offsets, MusicBrainzToc *toc);

// The identifier: base64 (with ".", "_" and "-" for "+", "/" and "=") of the
// SHA-1 of the TOC in upper-case hexadecimal. Empty when the digest library
// cannot be loaded.
std::string MusicBrainzDiscId(const MusicBrainzToc &toc);

// https://musicbrainz.org/cdtoc/attach?id=<id>&tracks=<audio tracks>&toc=<first>+<last>+<lead-out>+<offsets>
std::string MusicBrainzSubmissionUrl(const MusicBrainzToc &toc, const std::string &id);
