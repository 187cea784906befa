// Device connection and SCSI command transport.
#include "drive/scsi_transport.h"

#include "catalog/catalog.h"
#include "drive/drive_commands.h"
#include "drive/drive_output.h"
#include "drive/drive_state.h"

MsgPort *cdPort = nullptr;
IOStdReq *cdIOR = nullptr;
uint16_t openedCDDevice = 0;

SCSICmd scsiCmd;
uint8_t SenseData[kSenseDataSize];
uint8_t DataBuf[kDataBufSize];
int32_t lastCommandError = 0;

namespace
{
constexpr int32_t kOpenNoResources = 20;
constexpr int32_t kOpenRefused = 218;
} // namespace

// Acquires the port, the request and the device in that order, since each needs the one before. It
// expects the closed state, because it assigns cdPort and cdIOR without looking at their old
// values.
int32_t openCDDevice(const char *name, int32_t unit, uint32_t openFlags)
{
    cdPort = CreateMsgPort();
    if (!cdPort)
        return kOpenNoResources;
    // The request is as large as this platform's IOStdReq, not a fixed 48 bytes.
    cdIOR = CreateIORequest(cdPort, sizeof(IOStdReq));
    if (!cdIOR) {
        closeCDDevice();
        return kOpenNoResources;
    }
    if (OpenDevice(name, static_cast<uint32_t>(unit), cdIOR, openFlags) != 0) {
        // Must be 0 before the clean-up, or closeCDDevice would call CloseDevice on a request that
        // was never opened.
        openedCDDevice = 0;
        closeCDDevice();
        return kOpenRefused;
    }
    openedCDDevice = 1;
    return 0;
}

// Releases in the reverse order of opening. Each step tests its own state, so this also serves a
// half-finished open, and a second call does nothing.
void closeCDDevice(void)
{
    if (openedCDDevice == 1) {
        CloseDevice(cdIOR);
        openedCDDevice = 0;
    }
    if (cdIOR) {
        DeleteIORequest(cdIOR);
        cdIOR = nullptr;
    }
    if (cdPort) {
        DeleteMsgPort(cdPort);
        cdPort = nullptr;
    }
}

namespace
{
// One request of the open drive, waited for; its device error code.
int32_t SendRequest(uint16_t command, void *data, uint32_t length)
{
    cdIOR->io_Error = 0;
    cdIOR->io_Command = command;
    cdIOR->io_Flags |= IOF_QUICK;
    cdIOR->io_Length = length;
    cdIOR->io_Data = data;
    DoIO(cdIOR);
    return cdIOR->io_Error;
}

int32_t Issue(SCSICmd *command, bool reportFailure)
{
    // A command without an open drive would reach no device at all.
    if (openedCDDevice != 1 || !cdIOR)
        return lastCommandError = IOERR_OPENFAIL;
    // The request carries the command record itself, so the length is that of the record; the
    // drive's data goes through scsi_Data.
    SendRequest(HD_SCSICMD, command, sizeof(SCSICmd));
    if (cdIOR->io_Error != 0 && reportFailure)
        printSenseData();
    // Quiet sends are recorded too, so LastCommandError covers them.
    return lastCommandError = cdIOR->io_Error;
}
} // namespace

bool ReadImageText(ImageText *text)
{
    if (openedCDDevice != 1 || !cdIOR || text == nullptr)
        return false;
    // Bypasses Issue, which leaves lastCommandError and scsiCmd as the last SCSI command set them.
    return SendRequest(TW_CMD_IMAGE_TEXT, text, sizeof(ImageText)) == 0;
}

int32_t issueCommand(SCSICmd *command)
{
    return Issue(command, true);
}

void printSenseData(void)
{
    FILE *out = DriveOutput();
    size_t n = scsiCmd.scsi_SenseActual;
    if (n > kSenseDataSize)
        n = kSenseDataSize;
    std::fputs(CMsg(MSG_SENSE_DATA_HEAD), out);
    for (size_t i = 0; i < n; ++i) {
        std::fprintf(out, "%02X ", SenseData[i]);
        // Breaks the dump after byte 8 and byte 16, giving a first row of nine bytes and a second
        // of eight.
        if (i == 8 || i == 16)
            std::fputc('\n', out);
    }
    std::fputs(CMsg(MSG_SENSE_DATA_END), out);
}

namespace
{
void FillCommand(uint8_t *block, uint16_t blockLength, uint8_t *data, uint32_t dataLength)
{
    scsiCmd.scsi_Data = data;
    // A command without a buffer, such as the tray command, must not announce a length.
    scsiCmd.scsi_Length = data ? dataLength : 0;
    scsiCmd.scsi_Command = block;
    scsiCmd.scsi_CmdLength = blockLength;
    scsiCmd.scsi_Flags = SCSIF_READ | SCSIF_AUTOSENSE;
    scsiCmd.scsi_SenseData = SenseData;
    scsiCmd.scsi_SenseLength = kSenseDataSize;
    // Cleared before each send, so that a failure without sense is not explained with the bytes of
    // an earlier command.
    scsiCmd.scsi_SenseActual = 0;
}
} // namespace

int32_t SendSCSICommand(uint8_t *block, uint16_t blockLength, uint8_t *data, uint32_t dataLength)
{
    FillCommand(block, blockLength, data, dataLength);
    return issueCommand(&scsiCmd);
}

// Differs from SendSCSICommand only in not dumping sense on failure. Both store the block and data
// pointers in scsiCmd, so the two must stay valid while it refers to them.
int32_t SendSCSICommandQuietly(uint8_t *block, uint16_t blockLength, uint8_t *data, uint32_t dataLength)
{
    FillCommand(block, blockLength, data, dataLength);
    return Issue(&scsiCmd, false);
}
