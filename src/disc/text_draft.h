// The first draft of an entry from the disc's text, in the convention CD
// database readers split on: a track whose performer is not the disc's is
// titled "performer / title", and a compilation's artist is "Various".
#pragma once
#include <array>
#include <string>

#include "disc/cd_text.h"

// The artist CD database entries give a disc of several artists.
inline constexpr const char *kVariousArtists = "Various";

struct TextDraft {
    std::string artist, title;
    std::array<std::string, kTrackTableSize> trackTitles; // by track number
};

// Tracks whose performer is empty or the disc's keep their bare titles.
// When some track names another performer, the artist is the disc's
// performer if at least one track names that performer, else "Various"
// (also when the disc names none).
TextDraft DraftFromDiscText(const DiscText &text);
