// The codes a disc carries in its Q sub-channel, beside the identifiers
// computed from its table of contents: the media catalogue number (MCN, the
// release's UPC/EAN barcode) and each audio track's ISRC. Drives report them
// carelessly, so only checked values are kept.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc_info.h"

struct DiscCodes {
    std::string mcn; // 13 digits, empty when the disc gave no valid one
    // One per track of the disc, [k] for the k-th track (0-based, as TTITLEk);
    // empty where the track gave no valid ISRC.
    std::vector<std::string> isrcs;
};

// 13 digits, not all zeros, whose last digit is the GTIN check digit
// (weights 1, 3, 1, 3 ... from the left).
bool ValidMcn(std::string_view text);
// The ISRC with '-' and blanks removed when it then reads CCXXXYYNNNNN (two
// letters, three letters or digits, seven digits); empty otherwise.
std::string CheckedIsrc(std::string_view text);
// Empties every ISRC that appears on two or more tracks: drives latch the
// previous track's code, so neither track's is to be trusted.
void DropRepeatedIsrcs(std::vector<std::string> &isrcs);

// The longest the drive is asked for ISRCs before the asking stops.
inline constexpr uint32_t kDiscCodesBudgetMs = 10000;

// Asks the open drive now: READ SUB-CHANNEL format 02h once, then 03h for
// each audio track of offsets in turn. Quiet (nothing on standard error);
// a refusal ends the asking (no second command), as does the first audio
// track without an ISRC and, before the next track, budgetMs spent.
DiscCodes ReadDiscCodesFromDrive(const DiscOffsets &offsets, uint32_t budgetMs);

// The checked codes of the disc read in last (discInfo), for whatever shows
// or uses them: Disc IDs.., the companion's --mcn/--isrc, ENTRYIDS=YES and
// the online lookup's choice of the release whose barcode equals the MCN.
// The drive is asked the first time this is called after a read, and only
// then; later calls answer from memory until the next read. A plain read
// never asks. Empty codes without a disc read in, or with READIDS=NO.
const DiscCodes &CodesOfReadDisc(void);
// Forgets the codes, so that the next CodesOfReadDisc asks again; every read
// of a disc calls it.
void ForgetDiscCodes(void);
