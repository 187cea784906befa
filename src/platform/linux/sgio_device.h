// The SG_IO backend: a real drive behind a Linux device node. The backend
// itself is reached through SgioBackend() (platform/devices.h); this header
// holds the pieces its tests drive directly and the system-call seam.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <scsi/sg.h>

#include "platform/exec.h"

// ---- Result mapping ---------------------------------------------------------

// What one SG_IO exchange produced, as the kernel reported it.
struct SgioOutcome {
    bool ioctlFailed = false;  // the ioctl itself returned -1
    int ioctlErrno = 0;        // its errno then
    uint8_t status = 0;        // the drive's status byte
    uint8_t maskedStatus = 0;  // the kernel's status >> 1
    uint16_t hostStatus = 0;   // DID_* of the host adapter
    uint16_t driverStatus = 0; // DRIVER_* of the mid-level driver (DRIVER_SENSE 08h)
};

// The device error code of one exchange (0, 45, or a pass-through error).
int8_t SgioDeviceError(const SgioOutcome &outcome);

// ---- Exchange parameters ----------------------------------------------------

// SG_DXFER_FROM_DEV for SCSIF_READ with a buffer and a length, SG_DXFER_NONE
// without data, SG_DXFER_TO_DEV otherwise.
int SgioDirection(uint8_t scsiFlags, const uint8_t *data, uint32_t length);
// The kernel's timeout for a command, in milliseconds.
uint32_t SgioTimeoutMs(const uint8_t *command, uint16_t commandLength);
// Bytes of a GOOD reply that count as carried: the kernel's count, cut to the
// command's allocation length and to the reply's own length field where the
// command has them (drives report a residual of 0 even when they sent less).
uint32_t SgioCarried(const uint8_t *command, uint16_t commandLength, const uint8_t *data, uint32_t length,
                     int32_t resid);

// ---- Device names -------------------------------------------------------------

// The node a configured name stands for: a path as given, any other name the
// unit-th optical drive.
std::string SgioNodePath(std::string_view deviceName, uint32_t unit);

// ---- System-call seam (tests only) -------------------------------------------

// open(2) and ioctl(2) as the backend calls them. A test installs its own to
// play a kernel; null restores the real calls.
using SgioOpenFn = int (*)(const char *path, int flags);
using SgioIoctlFn = int (*)(int fd, unsigned long request, void *argument);
void SgioSetSystemCalls(SgioOpenFn openFn, SgioIoctlFn ioctlFn);
