// CD-TEXT for the virtual drive: the READ TOC format 5 reply of a disc image,
// made from a cue sheet's PERFORMER and TITLE lines or read from a raw
// CD-TEXT file beside the image.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CueTexts {
    std::string performer, title;                          // the disc's
    std::vector<std::string> trackPerformers, trackTitles; // one per track, in disc order
};

// One block of English ISO-8859-1 text (UTF-8 input is converted where it
// can be), with the three size-information packs and correct CRCs; empty
// when every text is empty.
std::vector<uint8_t> EncodeCdTextReply(const CueTexts &texts, uint8_t firstTrack);

// The raw CD-TEXT file that goes with a disc image: its name with the
// extension replaced by ".cdt" ("disc.cue" -> "disc.cdt").
std::string CdTextFileFor(const std::string &imagePath);
