// The one connection to the CD drive and the one command record through
// which every SCSI command travels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/exec.h"
#include "platform/scsidisk.h"

inline constexpr size_t kSenseDataSize = 20;
inline constexpr size_t kDataBufSize = 255;

// The connection and the command record are the drive layer's own state:
// drive/drive_state.h.

// 0 opened; 20 port or request could not be made; 218 the device refused.
// openFlags go to OpenDevice.
int32_t openCDDevice(const char *name, int32_t unit, uint32_t openFlags = 0);
// Safe in any state, any number of times.
void closeCDDevice(void);
// Sends the record and waits; prints the sense bytes when it failed.
// Returns the device error code (-1 without sending when the drive is not open).
int32_t issueCommand(SCSICmd *command);
// Dumps scsi_SenseActual (at most 20) bytes of SenseData.
void printSenseData(void);

// Fills every field a command sets (read direction with autosense, the
// 20-byte sense area) and sends it through issueCommand.
int32_t SendSCSICommand(uint8_t *block, uint16_t blockLength, uint8_t *data, uint32_t dataLength);
// The same, printing nothing when it fails: for optional commands that many
// drives refuse as a matter of course.
int32_t SendSCSICommandQuietly(uint8_t *block, uint16_t blockLength, uint8_t *data, uint32_t dataLength);
