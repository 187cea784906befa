// Disc images for the virtual drive: a TOC file or a cue sheet turned into
// the table of contents of one audio disc.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_text.h"

// Frame addresses count from the very start of the disc, the 150-frame
// lead-in included, as a drive reports them.
struct VirtualDisc {
    uint8_t firstTrack = 1;
    uint8_t lastTrack = 0;
    std::vector<uint32_t> trackStarts; // one per track, in disc order
    std::vector<uint8_t> trackControl; // Q sub-channel control nibble (4 = data track)
    uint32_t leadOut = 0;
    std::vector<uint8_t> cdText; // the READ TOC format 5 reply; empty: the disc has no CD-TEXT
    // The image's own text where the packs had to replace characters.
    std::optional<ImageText> imageText;
    // What the Q sub-channel carries: the catalogue number (13 digits) and
    // each track's ISRC (one per track, empty where there is none).
    std::string catalog;
    std::vector<std::string> isrcs;
};

// The catalogue number, or the ISRC of the track with this number; empty
// when the image gives none.
std::string_view DiscCatalogNumber(const VirtualDisc &disc);
std::string_view TrackIsrc(const VirtualDisc &disc, uint8_t track);

// The highest address an MSF byte triple can carry (255:59:74).
inline constexpr uint32_t kMaxDiscFrames = (255u * 60u + 59u) * 75u + 74u;

// Each returns true with the disc filled in, or false with a one-line problem.
bool ParseTocText(std::string_view text, VirtualDisc *disc, std::string *problem);
bool LoadCueSheet(const char *path, VirtualDisc *disc, std::string *problem);
// A cdrdao TOC file; names of data files are taken from `directory` (empty
// or ending in '/') unless absolute. Files are opened only for lengths the
// text does not give.
bool ParseCdrdaoToc(std::string_view text, const std::string &directory, VirtualDisc *disc,
                    std::string *problem);
// Either kind of TOC file, told apart by its content.
bool ParseTocFile(std::string_view text, const std::string &directory, VirtualDisc *disc,
                  std::string *problem);
// Picks the reader by the name: ".cue" (any case) is a cue sheet, anything
// else a TOC file of either kind. A raw CD-TEXT file beside it (see
// CdTextFileFor) is served as the disc's CD-TEXT, in place of what the image
// says.
bool LoadDiscImage(const char *path, VirtualDisc *disc, std::string *problem);
// The two steps of LoadDiscImage: the image alone, and then the CD-TEXT file
// beside it, which a drive reads only once the disc's text is asked for.
bool LoadDiscTable(const char *path, VirtualDisc *disc, std::string *problem);
void ServeCdTextFile(const char *path, VirtualDisc *disc);
// Checks what both readers produce: track count and numbers, rising starts,
// lead-out after the last start, every address representable.
bool CheckDisc(const VirtualDisc &disc, std::string *problem);
