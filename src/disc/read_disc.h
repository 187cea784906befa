// Reading a disc in: load it when needed, read its table of contents, and
// compute its identifier.
#pragma once
#include <cstdint>

// Ticks waited after loading the tray: 6 seconds at 50 ticks a second.
inline constexpr uint32_t kLoadWaitTicks = 300;

// The number of tracks, or 0 when READ TOC failed or its reply was rejected
// (the disc tables are then those of the previous disc).
int32_t read_TOC(void);
// After a read of tracks tracks (0: a failed read), the disc's CD-TEXT into
// LastDiscText(); empty when the read failed or the drive gave no text.
void ReadDiscText(int32_t tracks);
// Whether a read asks the drive for the disc's CD-TEXT (into LastDiscText()).
enum class ReadText { Yes, No };
// Reads the disc in the drive opened at start-up; name and unit play no
// part. Always 0; discInfo.outputDiskID is 0 when nothing could be read.
// Skipping the text leaves LastDiscText() empty.
int32_t generateCDInformation(const char *deviceName, int32_t unit, ReadText text = ReadText::Yes);
