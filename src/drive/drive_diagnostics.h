// Error, sense and status reporting: the device error code, the SCSI status
// byte and the sense data in words, on the drive output.
#pragma once
#include <array>
#include <cstdint>

#include "catalog/messages.h"

struct DeviceErrorText {
    int32_t code;
    CatalogMessage message;
};
struct StatusText {
    uint8_t status;
    CatalogMessage message;
};

extern const std::array<DeviceErrorText, 32> kDeviceErrorTexts;
extern const std::array<StatusText, 10> kSCSIStatusTexts;
extern const std::array<CatalogMessage, 16> kSenseKeyTexts; // by sense key

// The text for a device error code; MSG_ERR_UNKNOWN for codes not in the table.
const char *translateErrNumber(int32_t code);
// Sends REQUEST SENSE into DataBuf and dumps the sense bytes; its device error code.
int32_t requestSense(void);
// Decodes the fixed-format sense reply in DataBuf.
void displaySenseInfo(void);
// Names the status byte of the last command.
void displaySCSIStatus(void);
// After a failed command: its status byte, then REQUEST SENSE, its bytes and
// their decoding.
void PrintDiagnostics(void);
