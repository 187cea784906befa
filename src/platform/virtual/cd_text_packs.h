// CD-TEXT for the virtual drive: the READ TOC format 5 reply of a disc image,
// made from a cue sheet's PERFORMER and TITLE lines or a cdrdao file's
// CD_TEXT blocks, or read from a raw CD-TEXT file beside the image.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_text.h"

using CueTexts = ImageText;

// One block as its packs carry it: the character code of its size
// information (00h ISO-8859-1, 01h ASCII, 80h MS-JIS), its language, and
// for each pack type 80h to 8Eh the strings of the disc ([0]) and of each
// track, as bytes in the block's code. Types without a string are left out.
struct CdTextBlock {
    uint8_t charset = 0x00;
    uint8_t language = 0x09; // English
    std::array<std::vector<std::string>, 15> strings;
};

// The reply with its header: each block's packs (up to eight blocks), then
// its three size-information packs, all with correct CRCs; empty when no
// block holds a string.
std::vector<uint8_t> EncodeCdTextBlocks(const std::vector<CdTextBlock> &blocks, uint8_t firstTrack,
                                        uint8_t lastTrack);

// Puts a block's UTF-8 strings into its code as a disc would carry them:
// ISO-8859-1 when every string has that form, else MS-JIS (Shift_JIS, the
// Japanese block) when every string has that, else ISO-8859-1 with '?' for
// each character it lacks. True when nothing was replaced.
bool EncodeUtf8Block(CdTextBlock &block);

struct SheetCdText {
    std::vector<uint8_t> reply; // empty when every text is empty
    bool exact = true;          // false: the packs replaced characters
};
// One block from the sheet's UTF-8 texts (see EncodeUtf8Block).
SheetCdText EncodeSheetText(const CueTexts &texts, uint8_t firstTrack);
std::vector<uint8_t> EncodeCdTextReply(const CueTexts &texts, uint8_t firstTrack);

// The raw CD-TEXT file that goes with a disc image: its name with the
// extension replaced by ".cdt" ("disc.cue" -> "disc.cdt").
std::string CdTextFileFor(const std::string &imagePath);

// What a drive answers for such a file: the READ TOC reply it holds, or, for
// a file of bare packs as libcdio, cdrdao and cdrecord keep them (no 4-byte
// header, sometimes one trailing NUL), those packs behind a header. The pack
// CRCs decide which form it is; where they cannot, its size does.
std::vector<uint8_t> CdTextFileReply(const std::vector<uint8_t> &file);
