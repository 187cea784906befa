// The text a disc image carries in a form no CD-TEXT character code holds
// (a cue sheet in UTF-8 with both accents and CJK, say). A drive serves
// CD-TEXT packs only; the virtual drive answers this device command as well,
// so that the reader of the disc can take the image's own text instead of
// packs that had to replace characters. Other drives refuse it (IOERR_NOCMD).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// io_Data points to an ImageText, io_Length is its size.
inline constexpr uint16_t TW_CMD_IMAGE_TEXT = 0x7701;

struct ImageText {
    std::string performer, title;                          // the disc's, UTF-8
    std::vector<std::string> trackPerformers, trackTitles; // one per track, in disc order
};
