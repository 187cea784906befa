// The disc's own text (CD-TEXT): the performer and titles the label wrote
// into the lead-in, decoded from a READ TOC format 5 reply.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "disc/disc_info.h"
#include "platform/image_text.h"

// The kinds of text a block carries, in the order of their pack types
// (80h to 86h, then 8Eh: the disc's UPC/EAN or a track's ISRC).
enum class CdTextKind : uint8_t { Title, Performer, Songwriter, Composer, Arranger, Message, DiscId, Code };
inline constexpr size_t kCdTextKinds = 8;

struct DiscText {
    bool present = false;  // the disc had a usable block of titles or performers
    std::string performer; // the disc's, UTF-8; empty when absent
    std::string title;
    std::array<std::string, kTrackTableSize> trackTitles;     // by track number, UTF-8
    std::array<std::string, kTrackTableSize> trackPerformers; // the same
    // The other kinds, from songwriter on, by track number (0 the disc).
    std::array<std::array<std::string, kTrackTableSize>, kCdTextKinds - 2> others;
};

// The text of one kind for the disc (track 0) or a track; empty when absent.
const std::string &CdTextOf(const DiscText &text, CdTextKind kind, size_t track);

// The text of the last disc read in; empty (present = false) when the disc
// had none, the drive could not read it, or the read failed. Made the first
// time it is asked for: a run that reads no text never builds (and never
// destroys) its eight hundred strings.
DiscText &LastDiscText();
// Whether LastDiscText() has been made (until then there is nothing to empty).
bool LastDiscTextMade();

// CRC-16 (polynomial 1021h, initial value 0) of the first 16 bytes of a
// pack, inverted, as it is stored big-endian in the pack's bytes 16-17.
uint16_t CdTextPackCrc(const uint8_t *pack);

// The disc's text from a disc image's own (UTF-8) text, for what its packs
// could not carry: tracks in disc order from `firstTrack`, control
// characters as spaces, leading and trailing blanks removed.
void TakeImageText(DiscText &text, const ImageText &image, int32_t firstTrack);

// Decodes a reply: the 4-byte header (its data length bounds the packs),
// then 18-byte packs. Packs whose CRC fails are dropped (an all-zero CRC
// field counts as unchecked); of the blocks, the first in English is taken,
// else the first. Texts come out as UTF-8 without control characters.
// Reads nothing outside reply[0 .. size).
DiscText DecodeCdText(const uint8_t *reply, size_t size);
