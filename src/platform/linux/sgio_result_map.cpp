// What the kernel said about one SG_IO exchange, turned into the device error
// code the drive logic reads. Everything is decided by the one table below.
#include <array>
#include <cerrno>

#include "platform/linux/sgio_device.h"
#include "platform/scsidisk.h"

namespace
{

// Host adapter codes (host_status) and mid-level driver codes (driver_status)
// of the Linux SCSI layer; the user-space headers do not carry them.
enum HostCode : int {
    DID_NO_CONNECT = 0x01,
    DID_BUS_BUSY = 0x02,
    DID_TIME_OUT = 0x03,
    DID_BAD_TARGET = 0x04,
    DID_ABORT = 0x05,
    DID_PARITY = 0x06,
    DID_ERROR = 0x07,
    DID_RESET = 0x08,
    DID_BAD_INTR = 0x09,
    DID_IMM_RETRY = 0x0c,
    DID_REQUEUE = 0x0d,
    DID_TRANSPORT_DISRUPTED = 0x0e,
    DID_TRANSPORT_FAILFAST = 0x0f,
    DID_ALLOC_FAILURE = 0x12,
};
enum DriverCode : int {
    DRIVER_BUSY = 0x01,
    DRIVER_INVALID = 0x05,
    DRIVER_TIMEOUT = 0x06,
    DRIVER_SENSE = 0x08,
};
constexpr uint16_t kDriverProblemMask = 0x07;

enum class When : uint8_t {
    IoctlErrno,    // the ioctl failed with exactly this errno
    IoctlOther,    // the ioctl failed with any other errno
    HostStatus,    // the host adapter reported exactly this code
    HostOther,     // the host adapter reported any other problem
    DriverStatus,  // the driver's problem bits are exactly this code
    DriverOther,   // the driver reported any other problem
    DriverSense,   // the driver delivered sense data
    StatusNotGood, // the drive answered, with a status other than GOOD
    Good,          // nothing went wrong
};

struct Rule {
    When when;
    int value;
    int8_t ioError;
};

// Tried top to bottom; the first row that matches decides. A failed ioctl
// comes first (nothing reached the drive), then the host adapter, then the
// driver, and only then the drive's own status.
constexpr std::array kRules{
    // The kernel refused the exchange: a command block it does not take, or
    // a node that does not speak SG_IO.
    Rule{.when = When::IoctlErrno, .value = EINVAL, .ioError = IOERR_NOCMD},
    Rule{.when = When::IoctlErrno, .value = ENOTTY, .ioError = IOERR_NOCMD},
    // The kernel keeps the command from a reader without write access, or
    // from a user without the privilege it needs.
    Rule{.when = When::IoctlErrno, .value = EPERM, .ioError = TDERR_InvalidState},
    Rule{.when = When::IoctlErrno, .value = EACCES, .ioError = TDERR_InvalidState},
    Rule{.when = When::IoctlErrno, .value = ENOMEM, .ioError = TDERR_NoMem},
    // The data could not be moved to or from the buffer.
    Rule{.when = When::IoctlErrno, .value = EFAULT, .ioError = HFERR_DMA},
    // A transfer longer than the drive's queue takes.
    Rule{.when = When::IoctlErrno, .value = EIO, .ioError = IOERR_BADLENGTH},
    Rule{.when = When::IoctlErrno, .value = EMSGSIZE, .ioError = IOERR_BADLENGTH},
    Rule{.when = When::IoctlErrno, .value = EBUSY, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::IoctlErrno, .value = EAGAIN, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::IoctlErrno, .value = EINTR, .ioError = IOERR_ABORTED},
    // The drive went away.
    Rule{.when = When::IoctlErrno, .value = ENODEV, .ioError = HFERR_SelTimeout},
    Rule{.when = When::IoctlErrno, .value = ENXIO, .ioError = HFERR_SelTimeout},
    Rule{.when = When::IoctlOther, .value = 0, .ioError = TDERR_NotSpecified},
    // The host adapter could not complete the command.
    Rule{.when = When::HostStatus, .value = DID_NO_CONNECT, .ioError = HFERR_SelTimeout},
    Rule{.when = When::HostStatus, .value = DID_BAD_TARGET, .ioError = HFERR_SelTimeout},
    Rule{.when = When::HostStatus, .value = DID_TRANSPORT_FAILFAST, .ioError = HFERR_SelTimeout},
    Rule{.when = When::HostStatus, .value = DID_BUS_BUSY, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::HostStatus, .value = DID_IMM_RETRY, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::HostStatus, .value = DID_REQUEUE, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::HostStatus, .value = DID_TRANSPORT_DISRUPTED, .ioError = IOERR_UNITBUSY},
    // The kernel gave up waiting, or the command was aborted or reset.
    Rule{.when = When::HostStatus, .value = DID_TIME_OUT, .ioError = IOERR_ABORTED},
    Rule{.when = When::HostStatus, .value = DID_ABORT, .ioError = IOERR_ABORTED},
    Rule{.when = When::HostStatus, .value = DID_RESET, .ioError = IOERR_ABORTED},
    Rule{.when = When::HostStatus, .value = DID_PARITY, .ioError = HFERR_Parity},
    Rule{.when = When::HostStatus, .value = DID_ERROR, .ioError = HFERR_Phase},
    Rule{.when = When::HostStatus, .value = DID_BAD_INTR, .ioError = HFERR_Phase},
    Rule{.when = When::HostStatus, .value = DID_ALLOC_FAILURE, .ioError = TDERR_NoMem},
    Rule{.when = When::HostOther, .value = 0, .ioError = TDERR_NotSpecified},
    // The mid-level driver reported a problem of its own.
    Rule{.when = When::DriverStatus, .value = DRIVER_BUSY, .ioError = IOERR_UNITBUSY},
    Rule{.when = When::DriverStatus, .value = DRIVER_INVALID, .ioError = IOERR_NOCMD},
    Rule{.when = When::DriverStatus, .value = DRIVER_TIMEOUT, .ioError = IOERR_ABORTED},
    Rule{.when = When::DriverOther, .value = 0, .ioError = TDERR_NotSpecified},
    // The drive answered.
    Rule{.when = When::DriverSense, .value = DRIVER_SENSE, .ioError = HFERR_BadStatus},
    Rule{.when = When::StatusNotGood, .value = 0, .ioError = HFERR_BadStatus},
    Rule{.when = When::Good, .value = 0, .ioError = 0},
};
static_assert(kRules.back().when == When::Good, "the last row must catch everything");

bool Matches(const Rule &rule, const SgioOutcome &o)
{
    const int driverProblem = o.driverStatus & kDriverProblemMask;
    switch (rule.when) {
    case When::IoctlErrno:
        return o.ioctlFailed && o.ioctlErrno == rule.value;
    case When::IoctlOther:
        return o.ioctlFailed;
    case When::HostStatus:
        return o.hostStatus == rule.value;
    case When::HostOther:
        return o.hostStatus != 0;
    case When::DriverStatus:
        return driverProblem == rule.value;
    case When::DriverOther:
        return driverProblem != 0;
    case When::DriverSense:
        return (o.driverStatus & rule.value) != 0;
    // Any non-zero byte is a failure: a vendor or reserved bit must not pass
    // for GOOD.
    case When::StatusNotGood:
        return o.status != 0 || o.maskedStatus != 0;
    case When::Good:
        return true;
    }
    return true;
}

} // namespace

int8_t SgioDeviceError(const SgioOutcome &outcome)
{
    for (const Rule &rule : kRules) {
        if (Matches(rule, outcome))
            return rule.ioError;
    }
    return TDERR_NotSpecified;
}
