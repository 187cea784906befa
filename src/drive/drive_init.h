// Drive initialisation at start-up.
#pragma once
#include <cstdint>

inline constexpr int32_t kInitAborted = 10;
inline constexpr int32_t kInitOpenFailed = 20;
inline constexpr int32_t kInitNoMemory = 103;

// Opens the drive, checks it is a CD-ROM device (asking the user when it
// says otherwise), learns its sector size and reserves a sector buffer.
// 0 ready; 10 the user chose to abort; 20 opening failed; 103 no buffer.
// openFlags go to OpenDevice (kOpenDeviceRegularFile).
int32_t initializeDevice(const char *name, int32_t unit, uint32_t openFlags = 0);

// Formats the not-a-CD-ROM question into ErrMsg; a device name too long for
// the buffer is shortened so the question itself still shows.
void FormatNotCDROMQuestion(const char *name, int32_t unit);
