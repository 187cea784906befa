// The 32-bit CDDB disc identifier of a READ TOC reply.
#pragma once
#include <cstdint>

#include "disc/disc_info.h"

// Sum of the decimal digits of x; 0 for x <= 0.
int32_t computeCDDBSum(int32_t x);

// (digit sums of the n track start seconds mod 255) << 24 | (lead-out seconds
// - first track seconds) << 8 | n. 0 without tracks, and for more than 99,
// which no accepted reply has.
uint32_t ComputeDiskID(const DiscOffsets &offsets);
