// Reading a disc in: load it when needed, read its table of contents, and
// compute its identifier.
#pragma once
#include <cstdint>

// Ticks waited after loading the tray: 6 seconds at 50 ticks a second.
inline constexpr uint32_t kLoadWaitTicks = 300;

// The number of tracks, or 0 when READ TOC failed or its reply was rejected
// (the disc tables are then those of the previous disc).
int32_t read_TOC(void);
// Reads the disc in the drive opened at start-up; name and unit play no
// part. Always 0; discInfo.outputDiskID is 0 when nothing could be read.
int32_t generateCDInformation(const char *deviceName, int32_t unit);
