// The SCSI commands Trackwright sends to the drive, each filling the shared
// command record and sending it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/image_text.h"

inline constexpr uint32_t kDefaultSectorSize = 2048;
inline constexpr uint32_t kLargestSectorSize = 3000;
inline constexpr int32_t kCDROMDeviceType = 5;

// 1 when INQUIRY succeeded and its peripheral device type equals type, else 0.
uint16_t IsSCSI_OurDeviceType(int32_t type);
// Non-zero low byte loads (closes the tray, starts the disc); zero ejects.
void Eject_SCSI(int32_t load);
int32_t testUnitReady(void);
// TEST UNIT READY without the diagnostics, for waiting on a disc, where
// "not ready" is the answer expected until one is in: the device error code.
int32_t PollUnitReady(void);
// Sets SectorSize from the reply (2048 when above 3000).
int32_t getCDCapacity(void);
// The sector size in bytes: SectorSize, or 2048 when READ CAPACITY failed.
uint32_t getSectorSize(void);
// A zero-filled block of size bytes, or null (with a line on standard error).
uint8_t *allocSectorBuffer(int32_t size);
// The READ TOC reply: a 4-byte header and up to 100 descriptors of 8 bytes.
inline constexpr int32_t kTOCBufSize = 804;
// READ TOC (MSF addresses) into reply, which holds size bytes; received, when
// not null, gets the number of bytes the drive delivered.
int32_t scsiRead_TOC(uint8_t *reply, uint32_t size, uint32_t *received);
// The largest CD-TEXT reply: 8 blocks of 256 packs of 18 bytes and the header.
inline constexpr uint32_t kCdTextPackSize = 18;
inline constexpr uint32_t kCdTextReplyMax = 4 + 8 * 256 * kCdTextPackSize;
// READ TOC format 5 into reply (size bytes): first 4 bytes to learn the
// length, then the whole reply. The number of bytes received (header and
// whole packs), or 0 when the drive refused or the disc has no CD-TEXT.
// Prints nothing either way.
uint32_t ReadCDText(uint8_t *reply, uint32_t size);
// The disc image's own text, for text its CD-TEXT packs could not carry
// (the virtual drive's device command); false from any other drive, or when
// the packs carry it all. Prints nothing.
bool ReadImageText(ImageText *text);
// READ SUB-CHANNEL (42h) of the Q sub-channel: the media catalogue number
// (format 02h) or the ISRC of one track (format 03h).
enum class SubChannelCodeKind : uint8_t {
    CatalogNumber = 0x02,
    Isrc = 0x03,
};
struct SubChannelCode {
    bool answered = false; // false: the command failed (refused, no drive)
    bool valid = false;    // the MCVal/TCVal bit, and a reply long enough to hold the code
    std::string text;      // the code's bytes as they came (13 or 12), unchecked
};
// One ask with room for the whole reply, printing nothing either way: many
// drives refuse the command, and a disc without codes is no fault. track
// counts for ISRCs only.
SubChannelCode ReadSubChannelCode(SubChannelCodeKind kind, uint8_t track);
// Releases the sector buffer initializeDevice reserved; safe when there is none.
void ReleaseSectorBuffer(void);
