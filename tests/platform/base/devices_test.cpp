// exec devices: the backend registry, a test device end to end, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/devices.h"
#include "platform/exec.h"
#include "platform/scsidisk.h"
#include "support/base_fixture.h"

namespace
{

// A device that answers any SCSI command by filling the data buffer with
// the command's opcode, and keeps a log of what happened to it.
struct TestDevice {
    // Static because the backend consists of plain functions without an object. Each event ends in
    // a semicolon, so a test can compare the whole course of events as one string; SetUp clears
    // it.
    static inline std::string log;
    // Only the address is used: open puts it into the request as the unit, and close checks that
    // the same unit comes back.
    static inline int openUnitState = 0;

    static bool accepts(const char *name) { return std::strncmp(name, "test:", 5) == 0; }
    static int8_t open(const char *name, uint32_t unit, IOStdReq *request)
    {
        log += std::string("open ") + name + " " + std::to_string(unit) + ";";
        // Refused only after the attempt was logged, so a test can tell that the backend was
        // asked. The unit is left unset, as nothing was opened.
        if (std::strcmp(name, "test:broken") == 0)
            return TDERR_BadUnitNum;
        request->io_Unit = reinterpret_cast<Unit *>(&openUnitState);
        return 0;
    }
    static void close(IOStdReq *request)
    {
        log += "close;";
        EXPECT_EQ(request->io_Unit, reinterpret_cast<Unit *>(&openUnitState));
    }
    static void beginIO(IOStdReq *request)
    {
        log += "io " + std::to_string(request->io_Command) + ";";
        // Any other command is answered with an error in the request, and its data pointer is not
        // touched, since it need not point to a SCSICmd.
        if (request->io_Command != HD_SCSICMD) {
            request->io_Error = IOERR_NOCMD;
            return;
        }
        auto *cmd = static_cast<SCSICmd *>(request->io_Data);
        // Fills the whole buffer with the first command byte. A caller that finds its own opcode
        // in the data knows that both the command and the buffer arrived.
        std::memset(cmd->scsi_Data, cmd->scsi_Command[0], cmd->scsi_Length);
        cmd->scsi_Actual = cmd->scsi_Length;
        cmd->scsi_Status = 0;
        request->io_Error = 0;
    }
    // The registry takes the address of this object for adding and for removing, so there is one
    // static instance with a fixed address.
    static constexpr DeviceBackend backend{"test", accepts, open, close, beginIO};
};

// Takes every name, to show that the newest backend is asked first.
struct GreedyDevice {
    static inline int opens = 0;
    static bool accepts(const char *) { return true; }
    static int8_t open(const char *, uint32_t, IOStdReq *)
    {
        ++opens;
        return 0;
    }
    static void close(IOStdReq *) {}
    // TestDevice never gives this error, so the result of DoIO tells which of the two backends
    // answered.
    static void beginIO(IOStdReq *request) { request->io_Error = HFERR_SelTimeout; }
    static constexpr DeviceBackend backend{"greedy", accepts, open, close, beginIO};
};

// Gives each test a message port and a closed request tied to it. Tests add the backends they
// need, and TearDown removes both whether or not they were added.
class PlatformBaseDevices : public basetest::BaseTest
{
  protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        TestDevice::log.clear();
        GreedyDevice::opens = 0;
        port = CreateMsgPort();
        ASSERT_NE(port, nullptr);
        request = CreateIORequest(port, 48);
        ASSERT_NE(request, nullptr);
    }
    void TearDown() override
    {
        // The order matters: closing needs the request and the backend that opened it, and the
        // request refers to the port. So close comes first, then request, port and backends. On a
        // request that was not opened the close does nothing.
        CloseDevice(request);
        DeleteIORequest(request);
        DeleteMsgPort(port);
        RemDeviceBackend(&TestDevice::backend);
        RemDeviceBackend(&GreedyDevice::backend);
        BaseTest::TearDown();
    }
    MsgPort *port = nullptr;
    IOStdReq *request = nullptr;
};

TEST_F(PlatformBaseDevices, RequestIsZeroFilledAndKnowsItsReplyPort)
{
    EXPECT_EQ(request->io_Message.mn_ReplyPort, port);
    EXPECT_EQ(request->io_Device, nullptr);
    EXPECT_EQ(request->io_Error, 0);
    EXPECT_EQ(request->io_Data, nullptr);
    EXPECT_EQ(CreateIORequest(nullptr, 48), nullptr);
}

TEST_F(PlatformBaseDevices, TestDeviceOpensRunsACommandAndCloses)
{
    AddDeviceBackend(&TestDevice::backend);
    ASSERT_EQ(OpenDevice("test:drive", 3, request, 0), 0);
    uint8_t data[16] = {};
    // Byte 0 is the opcode that must come back in the data, and byte 4 is the length of the
    // buffer, 16.
    uint8_t cdb[6] = {0x12, 0, 0, 0, sizeof data, 0};
    uint8_t sense[20] = {};
    // The status starts as 0xff and the actual length as 0, so the values checked after DoIO must
    // have been written by the device.
    SCSICmd cmd{data,  sizeof data,  0, cdb, sizeof cdb, 0, SCSIF_READ | SCSIF_AUTOSENSE, 0xff,
                sense, sizeof sense, 0};
    request->io_Command = HD_SCSICMD;
    request->io_Data = &cmd;
    request->io_Length = sizeof cmd;
    EXPECT_EQ(DoIO(request), 0);
    EXPECT_TRUE(std::all_of(std::begin(data), std::end(data), [](uint8_t b) { return b == 0x12; }));
    EXPECT_EQ(cmd.scsi_Actual, sizeof data);
    EXPECT_EQ(cmd.scsi_Status, 0);

    // Sent on the same open request: a failed command is reported through DoIO and leaves the
    // device open, as the close in the log shows.
    request->io_Command = 99;
    EXPECT_EQ(DoIO(request), IOERR_NOCMD);
    CloseDevice(request);
    EXPECT_EQ(request->io_Device, nullptr);
    CloseDevice(request); // a second close does nothing
    EXPECT_EQ(TestDevice::log, "open test:drive 3;io 28;io 99;close;");
}

TEST_F(PlatformBaseDevices, BackendsAreAskedNewestFirst)
{
    AddDeviceBackend(&TestDevice::backend);
    AddDeviceBackend(&GreedyDevice::backend);
    ASSERT_EQ(OpenDevice("test:drive", 0, request, 0), 0);
    // Both backends accept this name. The one added last was opened, and the empty log shows that
    // the older one was not called.
    EXPECT_EQ(GreedyDevice::opens, 1);
    EXPECT_EQ(TestDevice::log, "");
    EXPECT_EQ(DoIO(request), HFERR_SelTimeout);
    CloseDevice(request);

    RemDeviceBackend(&GreedyDevice::backend);
    // With the newer backend gone the same name reaches the older one.
    ASSERT_EQ(OpenDevice("test:drive", 0, request, 0), 0);
    EXPECT_EQ(TestDevice::log, "open test:drive 0;");
}

TEST_F(PlatformBaseDevices, BackendRefusalIsPassedOnAndLeavesTheRequestClosed)
{
    AddDeviceBackend(&TestDevice::backend);
    EXPECT_EQ(OpenDevice("test:broken", 0, request, 0), TDERR_BadUnitNum);
    EXPECT_EQ(request->io_Device, nullptr);
    // A request whose open failed gets an error from DoIO itself; the backend's log stays without
    // an "io" entry.
    EXPECT_EQ(DoIO(request), IOERR_OPENFAIL);
    CloseDevice(request);
    EXPECT_EQ(TestDevice::log, "open test:broken 0;"); // never closed, never sent
}

TEST_F(PlatformBaseDevices, SeamRefusesEveryDevice)
{
    AddDeviceBackend(&TestDevice::backend);
    // While this is set the open fails before any backend hears of it, hence the empty log. It has
    // to be switched off again for the last open to succeed.
    SeamFailDeviceOpen(true);
    EXPECT_NE(OpenDevice("test:drive", 0, request, 0), 0);
    EXPECT_EQ(TestDevice::log, "");
    SeamFailDeviceOpen(false);
    EXPECT_EQ(OpenDevice("test:drive", 0, request, 0), 0);
}

TEST_F(PlatformBaseDevices, NameNoBackendServesIsRefusedWithOneLine)
{
    struct Case {
        const char *label;
        const char *name;
    };
    // The built-in backends may or may not be there; either way the open
    // fails and says why in one line.
    for (const Case &c : {Case{"empty_name", ""}, Case{"missing_node", "/nonexistent/tw-base/sr9"}}) {
        // Captured anew for each name, so the count of lines belongs to one open.
        testing::internal::CaptureStderr();
        EXPECT_NE(OpenDevice(c.name, 0, request, 0), 0) << c.label;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(request->io_Device, nullptr) << c.label;
        ASSERT_FALSE(err.empty()) << c.label;
        // One newline in all, and as the last character: together the two checks mean exactly one
        // complete line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.label << ": " << err;
        EXPECT_EQ(err.back(), '\n') << c.label;
    }
}

} // namespace
