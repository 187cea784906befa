// Error, sense and status reporting.
#include "drive/drive_diagnostics.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "drive/drive_output.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"

// Device error codes: general I/O errors (negative), disk-device errors
// (20-37) and pass-through errors (40-50).
const std::array<DeviceErrorText, 32> kDeviceErrorTexts = {{
    {.code = -7, .message = MSG_ERR_SELFTEST},     {.code = -6, .message = MSG_ERR_UNITBUSY},
    {.code = -5, .message = MSG_ERR_BADADDRESS},   {.code = -4, .message = MSG_ERR_BADLENGTH},
    {.code = -3, .message = MSG_ERR_NOCMD},        {.code = -2, .message = MSG_ERR_ABORTED},
    {.code = -1, .message = MSG_ERR_OPENFAIL},     {.code = 20, .message = MSG_ERR_NOTSPECIFIED},
    {.code = 21, .message = MSG_ERR_NOSECHDR},     {.code = 22, .message = MSG_ERR_BADSECPREAMBLE},
    {.code = 23, .message = MSG_ERR_BADSECID},     {.code = 24, .message = MSG_ERR_BADHDRSUM},
    {.code = 25, .message = MSG_ERR_BADSECSUM},    {.code = 26, .message = MSG_ERR_TOOFEWSECS},
    {.code = 27, .message = MSG_ERR_BADSECHDR},    {.code = 28, .message = MSG_ERR_WRITEPROT},
    {.code = 29, .message = MSG_ERR_DISKCHANGED},  {.code = 30, .message = MSG_ERR_SEEKERROR},
    {.code = 31, .message = MSG_ERR_NOMEM},        {.code = 32, .message = MSG_ERR_BADUNITNUM},
    {.code = 33, .message = MSG_ERR_BADDRIVETYPE}, {.code = 34, .message = MSG_ERR_DRIVEINUSE},
    {.code = 35, .message = MSG_ERR_POSTRESET},    {.code = 36, .message = MSG_ERR_BADDATATYPE},
    {.code = 37, .message = MSG_ERR_INVALIDSTATE}, {.code = 40, .message = MSG_ERR_SELFUNIT},
    {.code = 41, .message = MSG_ERR_DMA},          {.code = 42, .message = MSG_ERR_PHASE},
    {.code = 43, .message = MSG_ERR_PARITY},       {.code = 44, .message = MSG_ERR_SELTIMEOUT},
    {.code = 45, .message = MSG_ERR_BADSTATUS},    {.code = 50, .message = MSG_ERR_NOBOARD},
}};

// SCSI status byte values (SAM, "Status codes" table).
const std::array<StatusText, 10> kSCSIStatusTexts = {{
    {.status = 0x00, .message = MSG_STATUS_GOOD},
    {.status = 0x02, .message = MSG_STATUS_CHECK_CONDITION},
    {.status = 0x04, .message = MSG_STATUS_CONDITION_MET},
    {.status = 0x08, .message = MSG_STATUS_BUSY},
    {.status = 0x10, .message = MSG_STATUS_INTERMEDIATE},
    {.status = 0x14, .message = MSG_STATUS_INTERMEDIATE_MET},
    {.status = 0x18, .message = MSG_STATUS_RESERVATION_CONFLICT},
    {.status = 0x22, .message = MSG_STATUS_COMMAND_TERMINATED},
    {.status = 0x28, .message = MSG_STATUS_TASK_SET_FULL},
    {.status = 0x30, .message = MSG_STATUS_ACA_ACTIVE},
}};

// Sense keys 0 to Fh (SPC, "Sense key descriptions" table), by key.
const std::array<CatalogMessage, 16> kSenseKeyTexts = {{
    MSG_SENSE_NO_SENSE,
    MSG_SENSE_RECOVERED,
    MSG_SENSE_NOT_READY,
    MSG_SENSE_MEDIUM,
    MSG_SENSE_HARDWARE,
    MSG_SENSE_ILLEGAL_REQUEST,
    MSG_SENSE_UNIT_ATTENTION,
    MSG_SENSE_DATA_PROTECT,
    MSG_SENSE_BLANK_CHECK,
    MSG_SENSE_VENDOR,
    MSG_SENSE_COPY_ABORTED,
    MSG_SENSE_ABORTED_COMMAND,
    MSG_SENSE_EQUAL,
    MSG_SENSE_VOLUME_OVERFLOW,
    MSG_SENSE_MISCOMPARE,
    MSG_SENSE_RESERVED,
}};

namespace
{

// REQUEST SENSE (SPC, "REQUEST SENSE command" table). Sent from a copy, so
// that the diagnostics never disturb the block of the command they explain.
constexpr std::array<uint8_t, 6> kRequestSenseBlock = {
    0x03,       // 0: operation code
    0x00,       // 1: DESC 0, fixed-format sense
    0x00, 0x00, // 2-3: reserved
    0xFF,       // 4: allocation length, the size of DataBuf
    0x00,       // 5: control
};
// The allocation length above and the length passed to SendSCSICommand must agree. Changing
// kDataBufSize alone stops the build here, so the drive is never offered more room than DataBuf
// has.
static_assert(kDataBufSize == 0xFF);

// Writable because the transport takes a non-const block, and static because scsiCmd goes on
// pointing at it after requestSense returns.
std::array<uint8_t, 6> requestSenseBlock;

} // namespace

// Searches the table row by row and hands back the catalog text of the match. Code 45 gives
// MSG_ERR_BADSTATUS. Code 0 has no row, so a success passed in here reads as the unknown error.
const char *translateErrNumber(int32_t code)
{
    // The codes are negative in part and have gaps (8 to 19, 38 and 39, 46 to 49), so they cannot
    // serve as an index.
    for (const DeviceErrorText &row : kDeviceErrorTexts)
        if (row.code == code)
            return CMsg(row.message);
    return CMsg(MSG_ERR_UNKNOWN);
}

int32_t requestSense(void)
{
    requestSenseBlock = kRequestSenseBlock;
    // This send uses the same scsiCmd as the command being explained. It replaces that command's
    // block pointer, lastCommandError and whatever reply DataBuf held, so a caller that still
    // needs those must take them first.
    int32_t error = SendSCSICommand(requestSenseBlock.data(), static_cast<uint16_t>(requestSenseBlock.size()),
                                    DataBuf, kDataBufSize);
    printSenseData();
    return error;
}

// Works on DataBuf, not on the autosense bytes in SenseData, so requestSense has to run just
// before it; any other command in between would have its reply decoded as sense.
void displaySenseInfo(void)
{
    FILE *out = DriveOutput();
    // Bit 7 is the valid flag of fixed-format sense, not part of the code: 0xF0 and 0x70 both give
    // 0x70.
    const unsigned errorCode = DataBuf[0] & 0x7F;
    // The upper four bits hold other flags. Masking them off also keeps the key within 0 to 15,
    // the exact range of kSenseKeyTexts: 0x25 gives 5, the illegal request text.
    const unsigned key = DataBuf[2] & 0x0F;
    char line[256];
    // The format comes from the catalog, so its text must take exactly these three unsigned values
    // in this order. A text longer than 255 characters is cut.
    std::snprintf(line, sizeof line, CMsg(MSG_SENSE_FIELDS), errorCode, static_cast<unsigned>(DataBuf[12]),
                  static_cast<unsigned>(DataBuf[13]));
    std::fputs(line, out);
    std::fputs(CMsg(kSenseKeyTexts[key]), out);
}

void displaySCSIStatus(void)
{
    FILE *out = DriveOutput();
    std::fputs(CMsg(MSG_STATUS_HEAD), out);
    for (const StatusText &row : kSCSIStatusTexts) {
        // A status byte without a row leaves the heading standing alone, with no text after it.
        if (row.status == scsiCmd.scsi_Status) {
            std::fputs(CMsg(row.message), out);
            return;
        }
    }
}

// The order matters: the status is printed first because REQUEST SENSE runs through scsiCmd and
// brings its own status, and the decoding comes last because it reads the reply that requestSense
// puts in DataBuf.
void PrintDiagnostics(void)
{
    displaySCSIStatus();
    requestSense();
    displaySenseInfo();
}
