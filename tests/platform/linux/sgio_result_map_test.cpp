// The device error code of every kind of SG_IO outcome, one row per mapping.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/exec.h"
#include "platform/linux/sgio_device.h"
#include "platform/scsidisk.h"

namespace
{

// Names each parameterised case after its row.
struct RowName {
    // GoogleTest calls this once for each instantiated row and appends the result to the test's
    // name. It accepts a parameter type that has a name member, so both suites below share it. The
    // names have to be unique within a suite and made of letters, digits and underscores, or
    // GoogleTest rejects the instantiation.
    template <class Param> std::string operator()(const testing::TestParamInfo<Param> &row) const
    {
        return row.param.name;
    }
};

// One expectation: the outcome handed to SgioDeviceError and the code that must come back. The
// codes mix IOERR_ constants with plain numbers, both held as int8_t.
struct MapCase {
    const char *name;
    SgioOutcome outcome;
    int8_t expected;
};

// The failure flag is set together with the errno because the outcome carries them as separate
// fields.
SgioOutcome Errno(int err)
{
    return SgioOutcome{.ioctlFailed = true, .ioctlErrno = err};
}
// Leaves the other fields at their defaults, so a row built here reports trouble from the host
// stage alone.
SgioOutcome Host(uint16_t host)
{
    return SgioOutcome{.hostStatus = host};
}
SgioOutcome Driver(uint16_t driver)
{
    return SgioOutcome{.driverStatus = driver};
}
// Fills both forms of the drive's status. The masked form is the raw byte shifted right by one, so
// 0x02 becomes 0x01 and 0x18 becomes 0x0c. The cast is needed because the shift yields an int,
// which braces would refuse to narrow.
SgioOutcome Status(uint8_t status)
{
    return SgioOutcome{.status = status, .maskedStatus = static_cast<uint8_t>(status >> 1)};
}

// Written from the documented mapping, not from the code's table.
const MapCase kMapCases[] = {
    {"Good", SgioOutcome{}, 0},
    // ioctl errno
    {"EinvalIsNoCommand", Errno(EINVAL), IOERR_NOCMD},
    {"EnottyIsNoCommand", Errno(ENOTTY), IOERR_NOCMD},
    {"EpermIsInvalidState", Errno(EPERM), 37},
    {"EaccesIsInvalidState", Errno(EACCES), 37},
    {"EnomemIsNoMemory", Errno(ENOMEM), 31},
    {"EfaultIsDma", Errno(EFAULT), 41},
    {"EioIsBadLength", Errno(EIO), IOERR_BADLENGTH},
    {"EmsgsizeIsBadLength", Errno(EMSGSIZE), IOERR_BADLENGTH},
    {"EbusyIsUnitBusy", Errno(EBUSY), IOERR_UNITBUSY},
    {"EagainIsUnitBusy", Errno(EAGAIN), IOERR_UNITBUSY},
    {"EintrIsAborted", Errno(EINTR), IOERR_ABORTED},
    {"EnodevIsSelectTimeout", Errno(ENODEV), 44},
    {"EnxioIsSelectTimeout", Errno(ENXIO), 44},
    {"OtherErrnoIsUnspecified", Errno(ETXTBSY), 20},
    // host adapter
    {"NoConnectIsSelectTimeout", Host(0x01), 44},
    {"BadTargetIsSelectTimeout", Host(0x04), 44},
    {"TransportFailfastIsSelectTimeout", Host(0x0f), 44},
    {"BusBusyIsUnitBusy", Host(0x02), IOERR_UNITBUSY},
    {"ImmRetryIsUnitBusy", Host(0x0c), IOERR_UNITBUSY},
    {"RequeueIsUnitBusy", Host(0x0d), IOERR_UNITBUSY},
    {"TransportDisruptedIsUnitBusy", Host(0x0e), IOERR_UNITBUSY},
    {"TimeOutIsAborted", Host(0x03), IOERR_ABORTED},
    {"AbortIsAborted", Host(0x05), IOERR_ABORTED},
    {"ResetIsAborted", Host(0x08), IOERR_ABORTED},
    {"ParityIsParity", Host(0x06), 43},
    {"ErrorIsPhase", Host(0x07), 42},
    {"BadIntrIsPhase", Host(0x09), 42},
    {"AllocFailureIsNoMemory", Host(0x12), 31},
    {"OtherHostIsUnspecified", Host(0x0b), 20},
    // mid-level driver
    {"DriverBusyIsUnitBusy", Driver(0x01), IOERR_UNITBUSY},
    {"DriverInvalidIsNoCommand", Driver(0x05), IOERR_NOCMD},
    {"DriverTimeoutIsAborted", Driver(0x06), IOERR_ABORTED},
    {"OtherDriverIsUnspecified", Driver(0x04), 20},
    {"DriverSenseAloneIsBadStatus", Driver(0x08), 45},
    // the drive's status
    {"CheckConditionIsBadStatus", Status(0x02), 45},
    {"BusyIsBadStatus", Status(0x08), 45},
    {"ReservationConflictIsBadStatus", Status(0x18), 45},
};

// Empty on purpose: it gives this table a suite of its own, since an instantiation runs the TEST_P
// bodies of the suite it names.
class SgioMapping : public testing::TestWithParam<MapCase>
{
};

TEST_P(SgioMapping, GivesTheDocumentedCode)
{
    EXPECT_EQ(SgioDeviceError(GetParam().outcome), GetParam().expected);
}

// ValuesIn turns the array into one test per element, so a new row in the table is picked up
// without further code.
INSTANTIATE_TEST_SUITE_P(Rows, SgioMapping, testing::ValuesIn(kMapCases), RowName{});

// Outcomes that carry several reports at once: the earlier stage decides, and
// nothing that failed ever comes out as 0.
const MapCase kPrecedenceCases[] = {
    // An empty drive as the kernel reports it: CHECK CONDITION with sense.
    {"EmptyDriveCheckCondition", SgioOutcome{.status = 0x02, .maskedStatus = 0x01, .driverStatus = 0x08}, 45},
    {"FailedIoctlIgnoresStaleHeader",
     SgioOutcome{.ioctlFailed = true, .ioctlErrno = ENOMEM, .status = 0x02, .hostStatus = 0x07}, 31},
    {"HostProblemBeatsDriveStatus", SgioOutcome{.status = 0x02, .maskedStatus = 0x01, .hostStatus = 0x03},
     IOERR_ABORTED},
    {"HostProblemBeatsDriverProblem", SgioOutcome{.hostStatus = 0x06, .driverStatus = 0x06}, 43},
    {"DriverProblemBeatsSense", SgioOutcome{.status = 0x02, .driverStatus = 0x0e}, IOERR_ABORTED},
    // Old kernels put a suggestion in the driver byte's high bits.
    {"DriverSuggestionBitsIgnored", SgioOutcome{.driverStatus = 0x26}, IOERR_ABORTED},
    {"SenseWithGoodStatusIsNotGood", SgioOutcome{.driverStatus = 0x08}, 45},
    {"VendorStatusBitIsNotGood", SgioOutcome{.status = 0x01}, 45},
    {"OnlyMaskedStatusIsNotGood", SgioOutcome{.maskedStatus = 0x01}, 45},
};

// Kept apart from SgioMapping so that these rows run under their own test name.
class SgioPrecedence : public testing::TestWithParam<MapCase>
{
};

// Rows here combine reports whose single results differ. Host 0x06 alone gives 43 and driver 0x06
// alone gives IOERR_ABORTED; together they must give 43. Driver 0x26 has to act like 0x06, its low
// four bits, and 0x0e is 0x06 with the 0x08 sense bit added, which must not turn the result into
// 45.
TEST_P(SgioPrecedence, EarlierStageDecides)
{
    EXPECT_EQ(SgioDeviceError(GetParam().outcome), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgioPrecedence, testing::ValuesIn(kPrecedenceCases), RowName{});

} // namespace
