// The SG_IO backend: each HD_SCSICMD request is one synchronous SG_IO ioctl on
// the drive's node (/dev/sr*, /dev/sg*, or a link to one). Other device
// commands are refused; it interprets no SCSI command itself.
#include "platform/linux/sgio_device.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/base_internal.h"
#include "platform/devices.h"
#include "platform/scsidisk.h"

namespace
{

// ---- System calls, replaceable by tests ---------------------------------------

int RealOpen(const char *path, int flags)
{
    return ::open(path, flags);
}
int RealIoctl(int fd, unsigned long request, void *argument)
{
    return ::ioctl(fd, request, argument);
}

// Module state: the calls in use; set only by the test seam, single task.
SgioOpenFn sgioOpen = RealOpen;
SgioIoctlFn sgioIoctl = RealIoctl;

// ---- Per-opening state ----------------------------------------------------------

// What open() hangs on io_Unit: the open node.
struct SgioUnit {
    int fd = -1;
};

SgioUnit *UnitOf(IOStdReq *request)
{
    return reinterpret_cast<SgioUnit *>(request->io_Unit);
}

// The sg driver's version 3 interface (sg_io_hdr) is the oldest one SG_IO has.
constexpr int kOldestSgVersion = 30000;

// The longest command block a CD drive takes (MMC uses 6, 10 and 12 bytes).
constexpr uint16_t kLongestCommandBlock = 16;

bool IsNode(const char *name)
{
    struct stat st {
    };
    return stat(name, &st) == 0 && (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode));
}

// Who may use a node that refused us: its group, when that is not root's
// (udev gives optical drives to "cdrom").
std::string AccessHint(const char *node)
{
    struct stat st {
    };
    const std::string need = std::string(": you need read and write access to ") + node;
    if (stat(node, &st) != 0 || st.st_gid == 0)
        return need;
    const group *owner = getgrgid(st.st_gid);
    if (owner == nullptr || owner->gr_name == nullptr)
        return need;
    return std::string(" (members of the group \"") + owner->gr_name + "\" may use it)" + need;
}

// ---- Command tables -------------------------------------------------------------

struct TimeoutRule {
    uint8_t opcode;
    uint32_t ms;
};
constexpr uint32_t kDefaultTimeoutMs = 10'000;
constexpr std::array kTimeouts{
    // A tray moves and a disc spins up or down: several seconds on real drives.
    TimeoutRule{.opcode = 0x1B, .ms = 60'000}, // START STOP UNIT (SBC-3 5.25)
    // The first READ TOC after a load waits for the disc to spin up.
    TimeoutRule{.opcode = 0x43, .ms = 30'000}, // READ TOC/PMA/ATIP (MMC-5 6.33)
};

uint32_t Be16(const uint8_t *p)
{
    return (uint32_t{p[0]} << 8) | p[1];
}

// Where a command keeps its allocation length, and how its reply states its
// own length: a 1- or 2-byte big-endian field at fieldAt that counts the
// bytes after it.
enum class AllocAt : uint8_t { None, Byte4, Bytes3To4, Bytes7To8 };
struct ReplyRule {
    uint8_t opcode;
    AllocAt alloc;
    uint32_t fixedLength; // replies of one size; 0 when the reply says its size
    uint8_t fieldAt, fieldBytes;
};
constexpr std::array kReplies{
    ReplyRule{.opcode = 0x00,
              .alloc = AllocAt::None,
              .fixedLength = 0,
              .fieldAt = 0,
              .fieldBytes = 0}, // TEST UNIT READY: no data (SPC-4 6.47)
    ReplyRule{.opcode = 0x03,
              .alloc = AllocAt::Byte4,
              .fixedLength = 0,
              .fieldAt = 7,
              .fieldBytes = 1}, // REQUEST SENSE: additional sense length (SPC-4 4.5.3)
    ReplyRule{.opcode = 0x12,
              .alloc = AllocAt::Bytes3To4,
              .fixedLength = 0,
              .fieldAt = 4,
              .fieldBytes = 1}, // INQUIRY: additional length (SPC-4 6.4.2)
    ReplyRule{.opcode = 0x1B,
              .alloc = AllocAt::None,
              .fixedLength = 0,
              .fieldAt = 0,
              .fieldBytes = 0}, // START STOP UNIT: no data
    ReplyRule{.opcode = 0x25,
              .alloc = AllocAt::None,
              .fixedLength = 8,
              .fieldAt = 0,
              .fieldBytes = 0}, // READ CAPACITY: address and block length (SBC-3 5.15)
    ReplyRule{.opcode = 0x42,
              .alloc = AllocAt::Bytes7To8,
              .fixedLength = 0,
              .fieldAt = 2,
              .fieldBytes =
                  2}, // READ SUB-CHANNEL: sub-channel data length (MMC-5, "Sub-channel Data Header")
    ReplyRule{.opcode = 0x43,
              .alloc = AllocAt::Bytes7To8,
              .fixedLength = 0,
              .fieldAt = 0,
              .fieldBytes = 2}, // READ TOC: TOC data length (MMC-5 6.33.3)
};

const ReplyRule *FindReply(uint8_t opcode)
{
    for (const ReplyRule &rule : kReplies)
        if (rule.opcode == opcode)
            return &rule;
    return nullptr;
}

uint32_t AllocationLength(const ReplyRule &rule, const uint8_t *command, uint16_t commandLength)
{
    switch (rule.alloc) {
    case AllocAt::None:
        return rule.fixedLength;
    case AllocAt::Byte4:
        return commandLength > 4 ? command[4] : 0;
    case AllocAt::Bytes3To4:
        return commandLength > 4 ? Be16(command + 3) : 0;
    case AllocAt::Bytes7To8:
        return commandLength > 8 ? Be16(command + 7) : 0;
    }
    return 0;
}

// ---- The backend ----------------------------------------------------------------

bool SgioAccepts(const char *deviceName)
{
    // A regular file is a disc image for the virtual drive; every other name
    // is ours, and a name that is no drive is refused with its reason on open.
    return deviceName != nullptr && !twbase::IsRegularFile(deviceName);
}

int8_t SgioOpen(const char *deviceName, uint32_t unit, IOStdReq *request)
{
    const std::string path = SgioNodePath(deviceName ? deviceName : "", unit);
    const char *node = path.c_str();

    // O_NONBLOCK lets a drive without a disc open. Write access is only a
    // preference: some kernels want it for START STOP UNIT, none for reading.
    int fd = sgioOpen(node, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = sgioOpen(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        twbase::NoteDeviceOpenProblem("%s: cannot open the drive: %s%s", node, std::strerror(err),
                                      err == EACCES || err == EPERM ? AccessHint(node).c_str() : "");
        twbase::NoteDeviceOpenError(err);
        return IOERR_OPENFAIL;
    }

    int version = 0;
    if (sgioIoctl(fd, SG_GET_VERSION_NUM, &version) != 0) {
        const int err = errno;
        twbase::NoteDeviceOpenProblem("%s: not a drive that answers SG_IO: %s", node, std::strerror(err));
        ::close(fd);
        return IOERR_OPENFAIL;
    }
    if (version < kOldestSgVersion) {
        twbase::NoteDeviceOpenProblem("%s: SCSI generic driver version %d is too old for SG_IO", node,
                                      version);
        ::close(fd);
        return IOERR_OPENFAIL;
    }

    auto *state = new SgioUnit{.fd = fd};
    request->io_Unit = reinterpret_cast<Unit *>(state);
    return 0;
}

void SgioClose(IOStdReq *request)
{
    SgioUnit *state = UnitOf(request);
    if (state == nullptr)
        return;
    if (state->fd >= 0)
        ::close(state->fd);
    delete state;
    request->io_Unit = nullptr;
}

void SgioBeginIO(IOStdReq *request)
{
    request->io_Actual = 0;
    SgioUnit *state = UnitOf(request);
    if (request->io_Command != HD_SCSICMD) {
        request->io_Error = IOERR_NOCMD;
        return;
    }
    auto *cmd = static_cast<SCSICmd *>(request->io_Data);
    if (cmd == nullptr || state == nullptr) {
        request->io_Error = IOERR_BADADDRESS;
        return;
    }
    // The record is shared by every command: nothing of the last one may
    // survive into this one's results.
    cmd->scsi_Actual = 0;
    cmd->scsi_CmdActual = 0;
    cmd->scsi_Status = 0;
    cmd->scsi_SenseActual = 0;
    if (cmd->scsi_Command == nullptr || cmd->scsi_CmdLength == 0 ||
        cmd->scsi_CmdLength > kLongestCommandBlock) {
        request->io_Error = IOERR_BADLENGTH;
        return;
    }

    const int direction = SgioDirection(cmd->scsi_Flags, cmd->scsi_Data, cmd->scsi_Length);
    // Sense is fetched into the record only when it asks for it.
    const bool hasSense = (cmd->scsi_Flags & SCSIF_AUTOSENSE) != 0 && cmd->scsi_SenseData != nullptr &&
                          cmd->scsi_SenseLength > 0;

    sg_io_hdr_t hdr{};
    hdr.interface_id = 'S';
    hdr.dxfer_direction = direction;
    hdr.cmd_len = static_cast<unsigned char>(cmd->scsi_CmdLength);
    hdr.cmdp = cmd->scsi_Command;
    if (direction != SG_DXFER_NONE) {
        hdr.dxferp = cmd->scsi_Data;
        hdr.dxfer_len = cmd->scsi_Length;
    }
    if (hasSense) {
        hdr.sbp = cmd->scsi_SenseData;
        hdr.mx_sb_len = static_cast<unsigned char>(std::min<uint16_t>(cmd->scsi_SenseLength, 255));
    }
    hdr.timeout = SgioTimeoutMs(cmd->scsi_Command, cmd->scsi_CmdLength);

    SgioOutcome outcome;
    if (sgioIoctl(state->fd, SG_IO, &hdr) != 0) {
        outcome.ioctlFailed = true;
        outcome.ioctlErrno = errno;
        request->io_Error = SgioDeviceError(outcome);
        return;
    }
    outcome.status = hdr.status;
    outcome.maskedStatus = hdr.masked_status;
    outcome.hostStatus = hdr.host_status;
    outcome.driverStatus = hdr.driver_status;
    request->io_Error = SgioDeviceError(outcome);

    cmd->scsi_CmdActual = cmd->scsi_CmdLength;
    // Older kernels filled only the shifted form of the status byte.
    cmd->scsi_Status = hdr.status != 0 ? hdr.status : static_cast<uint8_t>(hdr.masked_status << 1);
    if (hasSense)
        cmd->scsi_SenseActual = std::min<uint16_t>(hdr.sb_len_wr, hdr.mx_sb_len);
    // A failed command's buffer may hold bytes of an earlier one (sg keeps its
    // own buffer), so only a successful reply counts as carried.
    if (request->io_Error == 0) {
        if (direction == SG_DXFER_FROM_DEV)
            cmd->scsi_Actual = SgioCarried(cmd->scsi_Command, cmd->scsi_CmdLength, cmd->scsi_Data,
                                           cmd->scsi_Length, hdr.resid);
        else if (direction == SG_DXFER_TO_DEV)
            cmd->scsi_Actual = cmd->scsi_Length - static_cast<uint32_t>(std::clamp<int32_t>(
                                                      hdr.resid, 0, static_cast<int32_t>(cmd->scsi_Length)));
        request->io_Actual = request->io_Length;
    }
}

constexpr DeviceBackend kSgioBackend{
    .name = "sgio",
    .accepts = SgioAccepts,
    .open = SgioOpen,
    .close = SgioClose,
    .beginIO = SgioBeginIO,
};

} // namespace

const DeviceBackend *SgioBackend(void)
{
    return &kSgioBackend;
}

int SgioDirection(uint8_t scsiFlags, const uint8_t *data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return SG_DXFER_NONE;
    return (scsiFlags & SCSIF_READ) != 0 ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV;
}

uint32_t SgioTimeoutMs(const uint8_t *command, uint16_t commandLength)
{
    if (command == nullptr || commandLength == 0)
        return kDefaultTimeoutMs;
    for (const TimeoutRule &rule : kTimeouts)
        if (rule.opcode == command[0])
            return rule.ms;
    return kDefaultTimeoutMs;
}

uint32_t SgioCarried(const uint8_t *command, uint16_t commandLength, const uint8_t *data, uint32_t length,
                     int32_t resid)
{
    if (data == nullptr || length == 0)
        return 0;
    // The kernel's own count: a negative or oversized residual means nothing.
    uint32_t carried = length;
    if (resid > 0)
        carried = static_cast<uint32_t>(resid) >= length ? 0 : length - static_cast<uint32_t>(resid);
    if (command == nullptr || commandLength == 0)
        return carried;
    const ReplyRule *rule = FindReply(command[0]);
    if (rule == nullptr)
        return carried;

    const uint32_t allocation = AllocationLength(*rule, command, commandLength);
    carried = std::min(carried, allocation);
    const uint32_t header = uint32_t{rule->fieldAt} + rule->fieldBytes;
    if (rule->fieldBytes > 0 && carried >= header) {
        const uint8_t *field = data + rule->fieldAt;
        const uint32_t own = (rule->fieldBytes == 2 ? Be16(field) : field[0]) + header;
        carried = std::min(carried, own);
    }
    return carried;
}

std::string SgioNodePath(std::string_view deviceName, uint32_t unit)
{
    const std::string name(deviceName);
    if (name.find('/') != std::string::npos || (!name.empty() && IsNode(name.c_str())))
        return name;
    return "/dev/sr" + std::to_string(unit);
}

void SgioSetSystemCalls(SgioOpenFn openFn, SgioIoctlFn ioctlFn)
{
    sgioOpen = openFn != nullptr ? openFn : RealOpen;
    sgioIoctl = ioctlFn != nullptr ? ioctlFn : RealIoctl;
}
