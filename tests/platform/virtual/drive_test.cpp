// The virtual drive through the device interface: its answers, byte for
// byte, and its fault injection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "platform/exec.h"
#include "platform/scsidisk.h"
#include "platform/test_seams.h"
#include "platform/virtual/disc_stack.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/drive_support.h"
#include "support/hang_guard.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// The reply and outcome of one command.
struct Reply {
    // This is what DoIO returned, which send() also checks against the request's io_Error. It is
    // kept apart from the SCSI status because a failure such as HFERR_SelTimeout can come with no
    // failing status.
    int8_t ioError;
    uint8_t status;
    Bytes data;  // scsi_Actual bytes
    Bytes sense; // scsi_SenseActual bytes
};

// The device is reached only through one message port and one IOStdReq, as a real caller would do
// it. The injected faults live outside the fixture, behind free functions, so they would leak from
// one test into the next if they were not reset on both sides.
class VirtualDrive : public testing::Test
{
  protected:
    void SetUp() override
    {
        VirtualDriveResetFaults();
        SeamResetBase();
        port_ = CreateMsgPort();
        request_ = CreateIORequest(port_, sizeof(IOStdReq));
        ASSERT_NE(request_, nullptr);
    }
    void TearDown() override
    {
        // Tests that expect a refused open never set open_, so CloseDevice is not called for a
        // device that was not opened.
        if (open_)
            CloseDevice(request_);
        // The request was created on the port, so it goes first and the port after it.
        DeleteIORequest(request_);
        DeleteMsgPort(port_);
        VirtualDriveResetFaults();
    }
    // An ASSERT in a helper leaves only the helper. When the open fails, open_ stays false, the
    // test body carries on, and TearDown still does the right thing.
    void openImage(const std::string &path)
    {
        ASSERT_EQ(OpenDevice(path.c_str(), 0, request_, 0), 0);
        open_ = true;
    }
    void openThreeTracks() { openImage(drivetest::discsDir() + "/three-tracks.toc"); }

    // Runs one command block synchronously and copies out just the bytes the drive says it wrote,
    // so the size of Reply::data or Reply::sense is itself something a test can check. The length
    // of cdb becomes the command length, which lets a test send a block too short for its opcode.
    Reply send(Bytes cdb, uint32_t dataLength = 255, uint16_t senseLength = 20)
    {
        // Both buffers are 16 bytes longer than the command is told and are filled with 0xEE. A
        // drive that writes past the stated length changes one of those bytes, and the loops below
        // notice.
        std::vector<uint8_t> data(dataLength + 16, 0xEE);
        std::vector<uint8_t> sense(senseLength + 16, 0xEE);
        SCSICmd cmd{};
        // A length of 0 goes with a null pointer, the shape of a command that moves no data. The
        // log test relies on this for its hasData checks.
        cmd.scsi_Data = dataLength ? data.data() : nullptr;
        cmd.scsi_Length = dataLength;
        cmd.scsi_Command = cdb.data();
        cmd.scsi_CmdLength = static_cast<uint16_t>(cdb.size());
        cmd.scsi_Flags = SCSIF_READ | SCSIF_AUTOSENSE;
        cmd.scsi_SenseData = sense.data();
        cmd.scsi_SenseLength = senseLength;
        request_->io_Command = HD_SCSICMD;
        // The request points at a local, which is sound because DoIO returns only once the command
        // is finished. A test that calls DoIO itself must set io_Data again first.
        request_->io_Data = &cmd;
        request_->io_Length = sizeof cmd;
        const int8_t error = DoIO(request_);
        EXPECT_EQ(error, request_->io_Error);
        // Nothing lands beyond the lengths the command gave.
        for (size_t i = dataLength; i < data.size(); ++i)
            EXPECT_EQ(data[i], 0xEE) << "data byte " << i;
        for (size_t i = senseLength; i < sense.size(); ++i)
            EXPECT_EQ(sense[i], 0xEE) << "sense byte " << i;
        return Reply{error, cmd.scsi_Status, Bytes(data.begin(), data.begin() + cmd.scsi_Actual),
                     Bytes(sense.begin(), sense.begin() + cmd.scsi_SenseActual)};
    }

    MsgPort *port_ = nullptr;
    IOStdReq *request_ = nullptr;
    bool open_ = false;
};

// Builds 18 bytes of fixed-format sense: response code 70h, the key in byte 2, and the two
// additional codes in bytes 12 and 13. Byte 7 counts what follows it, so 8 + 10 = 18. The tests
// compare whole vectors, so the zero bytes are checked too.
Bytes fixedSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    return {0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, asc, ascq, 0, 0, 0, 0};
}

const Bytes kTestUnitReady = {0x00, 0, 0, 0, 0, 0};
// Bit 1 of byte 1 asks for minute, second and frame addresses. The allocation length 0324h is 804
// = 4 + 100 * 8, room for a header, 99 tracks and the lead-out, so with an 804-byte buffer nothing
// is cut.
const Bytes kReadTocMsf = {0x43, 0x02, 0x00, 0, 0, 0, 0x00, 0x03, 0x24, 0x00};

TEST_F(VirtualDrive, InquiryReportsACdRomDrive)
{
    openThreeTracks();
    // The block allows 28h = 40 bytes, but the drive has 36 to give. Byte 4 agrees with that: 31
    // bytes follow the first five.
    Reply r = send({0x12, 0, 0, 0, 0x28, 0});
    ASSERT_EQ(r.ioError, 0);
    EXPECT_EQ(r.status, 0x00);
    ASSERT_EQ(r.data.size(), 36u);
    EXPECT_EQ(r.data[0], 0x05) << "peripheral device type 5";
    EXPECT_EQ(r.data[1], 0x80) << "removable";
    EXPECT_EQ(r.data[4], 31) << "additional length";
    EXPECT_EQ(std::string(r.data.begin() + 8, r.data.begin() + 16), "TRKWRGHT");
    EXPECT_EQ(std::string(r.data.begin() + 16, r.data.begin() + 32), "VIRTUAL CD-ROM  ");
    EXPECT_TRUE(r.sense.empty());

    // The allocation length bounds the reply, as does the buffer.
    EXPECT_EQ(send({0x12, 0, 0, 0, 5, 0}).data.size(), 5u);
    // Here the block allows 40 bytes and the buffer holds 8. The smaller of the two limits
    // decides.
    EXPECT_EQ(send({0x12, 0, 0, 0, 0x28, 0}, 8).data.size(), 8u);
}

TEST_F(VirtualDrive, TestUnitReadyFollowsTheTray)
{
    struct Case {
        const char *name;
        VirtualTray tray;
        uint8_t status;
        int8_t ioError;
        Bytes sense;
    };
    // Sense key 2 is "not ready" and code 3Ah is "medium not present". The qualifier tells an open
    // tray (02h) from a closed empty one (01h), so a caller can know whether a load could help.
    const Case cases[] = {
        {"disc in", VirtualTray::ClosedWithDisc, 0x00, 0, {}},
        {"tray open", VirtualTray::Open, 0x02, HFERR_BadStatus, fixedSense(2, 0x3A, 0x02)},
        {"closed, empty", VirtualTray::ClosedEmpty, 0x02, HFERR_BadStatus, fixedSense(2, 0x3A, 0x01)},
    };
    openThreeTracks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The tray is moved by the test hook and not by a command, so each expected answer depends
        // on the tray state alone.
        VirtualDriveSetTray(c.tray);
        Reply r = send(kTestUnitReady);
        EXPECT_EQ(r.ioError, c.ioError);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.sense, c.sense);
        EXPECT_TRUE(r.data.empty());
    }
}

TEST_F(VirtualDrive, AutosenseIsCutToTheSenseArea)
{
    openThreeTracks();
    VirtualDriveSetTray(VirtualTray::Open);
    const Bytes full = fixedSense(2, 0x3A, 0x02);
    // The full sense is 18 bytes. An area of 8 gets the first 8, an area of 0 gets none, and an
    // area of 20 gets 18 with scsi_SenseActual saying so, not 20.
    EXPECT_EQ(send(kTestUnitReady, 255, 8).sense, Bytes(full.begin(), full.begin() + 8));
    EXPECT_EQ(send(kTestUnitReady, 255, 0).sense, Bytes{});
    EXPECT_EQ(send(kTestUnitReady, 255, 20).sense, full);
}

TEST_F(VirtualDrive, ReadCapacityInBothForms)
{
    openThreeTracks();
    // Last block: lead-out 49720 - 150 - 1 = 49569 = 0000C1A1h; 2048 bytes a block.
    const Bytes expected = {0x00, 0x00, 0xC1, 0xA1, 0x00, 0x00, 0x08, 0x00};
    EXPECT_EQ(send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}).data, expected);
    EXPECT_EQ(send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).data, expected);
    // The opcode is known but the block is shorter than the 10 bytes it needs. The answer is
    // illegal request with "invalid field" (5/24/00) and not "unknown opcode" (5/20/00).
    Reply tooShort = send({0x25, 0, 0, 0, 0, 0});
    EXPECT_EQ(tooShort.status, 0x02);
    EXPECT_EQ(tooShort.sense, fixedSense(5, 0x24, 0x00));
    VirtualDriveSetTray(VirtualTray::Open);
    EXPECT_EQ(send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).sense, fixedSense(2, 0x3A, 0x02));
}

TEST_F(VirtualDrive, ReadTocGivesTheMmcLayout)
{
    openThreeTracks();
    // The first two bytes count what comes after them: 2 + 4 * 8 = 34, for a reply of 36 bytes.
    // The addresses include the two-second lead-in, so 16612 frames is 3 * 4500 + 41 * 75 + 37, or
    // 03:41:37. Track number AAh stands for the lead-out.
    const Bytes msf = {
        0x00, 0x22, 0x01, 0x03,                         // 34 bytes follow; tracks 1 to 3
        0x00, 0x10, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, // track 1 at 00:02:00
        0x00, 0x10, 0x02, 0x00, 0x00, 0x03, 0x29, 0x25, // track 2 at 03:41:37
        0x00, 0x10, 0x03, 0x00, 0x00, 0x07, 0x0F, 0x02, // track 3 at 07:15:02
        0x00, 0x10, 0xAA, 0x00, 0x00, 0x0B, 0x02, 0x46, // lead-out at 11:02:70
    };
    EXPECT_EQ(send(kReadTocMsf, 804).data, msf);

    struct Case {
        const char *name;
        Bytes cdb;
        Bytes expected;
    };
    // Cutting by allocation length leaves the length field alone: the 12-byte and 20-byte replies
    // still say 34 bytes follow. Starting at a later track does shrink it, to 2 + 2 * 8 = 18 from
    // track 3 and 2 + 8 = 10 for the lead-out, while the header keeps naming tracks 1 to 3.
    const Case cases[] = {
        {"allocation length cuts the reply",
         {0x43, 0x02, 0, 0, 0, 0, 0, 0x00, 0x0C, 0},
         Bytes(msf.begin(), msf.begin() + 12)},
        {"from track 3",
         {0x43, 0x02, 0, 0, 0, 0, 3, 0x03, 0x24, 0},
         {0x00, 0x12, 0x01, 0x03, 0x00, 0x10, 0x03, 0x00, 0x00, 0x07,
          0x0F, 0x02, 0x00, 0x10, 0xAA, 0x00, 0x00, 0x0B, 0x02, 0x46}},
        {"lead-out only",
         {0x43, 0x02, 0, 0, 0, 0, 0xAA, 0x03, 0x24, 0},
         {0x00, 0x0A, 0x01, 0x03, 0x00, 0x10, 0xAA, 0x00, 0x00, 0x0B, 0x02, 0x46}},
        {"logical block addresses",
         {0x43, 0x00, 0, 0, 0, 0, 0, 0x00, 0x14, 0},
         {0x00, 0x22, 0x01, 0x03, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x10, 0x02, 0x00, 0x00, 0x00, 0x40, 0x4E}}, // 16612 - 150 = 404Eh
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = send(c.cdb, 804);
        EXPECT_EQ(r.ioError, 0);
        EXPECT_EQ(r.data, c.expected);
    }
}

TEST_F(VirtualDrive, ReadTocRefusesWhatItCannotAnswer)
{
    openThreeTracks();
    struct Case {
        const char *name;
        Bytes cdb;
        Bytes sense;
    };
    // The disc ends at track 3, so a start at 4 is refused although AAh, a higher number, is
    // accepted as the lead-out. All three refusals share one sense because the opcode itself is
    // supported.
    const Case cases[] = {
        {"track after the last", {0x43, 0x02, 0, 0, 0, 0, 4, 0x03, 0x24, 0}, fixedSense(5, 0x24, 0)},
        {"another format", {0x43, 0x02, 0x01, 0, 0, 0, 0, 0x03, 0x24, 0}, fixedSense(5, 0x24, 0)},
        {"six-byte block", {0x43, 0x02, 0, 0, 0, 0}, fixedSense(5, 0x24, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = send(c.cdb, 804);
        EXPECT_EQ(r.ioError, HFERR_BadStatus);
        EXPECT_EQ(r.status, 0x02);
        EXPECT_EQ(r.sense, c.sense);
        EXPECT_TRUE(r.data.empty());
    }
}

TEST_F(VirtualDrive, StartStopUnitMovesTheTray)
{
    openThreeTracks();
    // In byte 4, bit 1 asks for the tray to move and bit 0 picks the direction: 02h ejects, 03h
    // loads and 00h is a plain stop. The tray is read back through the hook, so the command's
    // effect is checked apart from its reply.
    EXPECT_EQ(send({0x1B, 0, 0, 0, 0x02, 0}, 0).ioError, 0);
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
    EXPECT_EQ(send(kReadTocMsf, 804).sense, fixedSense(2, 0x3A, 0x02));
    EXPECT_EQ(send({0x1B, 0, 0, 0, 0x03, 0}, 0).ioError, 0);
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), 36u);
    // Start and stop alone leave the tray; a load into a closed empty drive finds nothing.
    EXPECT_EQ(send({0x1B, 0, 0, 0, 0x00, 0}, 0).ioError, 0);
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
    VirtualDriveSetTray(VirtualTray::ClosedEmpty);
    // The result is not checked; what matters is that the load does not make a disc appear.
    send({0x1B, 0, 0, 0, 0x03, 0}, 0);
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedEmpty);
}

TEST_F(VirtualDrive, RequestSenseReportsTheLastFailure)
{
    openThreeTracks();
    // An allocation of 255 exceeds the 18 bytes of sense, so the replies come uncut. Sense fetched
    // this way arrives as data with a good status, which is why these checks read data and not
    // sense.
    const Bytes requestSense = {0x03, 0, 0, 0, 0xFF, 0};
    EXPECT_EQ(send(requestSense).data, fixedSense(0, 0, 0)) << "nothing failed yet";

    send({0xA8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // READ (12): not for this drive
    Reply r = send(requestSense);
    EXPECT_EQ(r.ioError, 0);
    EXPECT_EQ(r.status, 0x00);
    EXPECT_EQ(r.data, fixedSense(5, 0x20, 0x00));
    EXPECT_EQ(send(requestSense).data, fixedSense(0, 0, 0)) << "taken by the first REQUEST SENSE";

    send({0xA8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // This command succeeds, and it still wipes the pending sense of the failed READ before it. A
    // caller must ask for sense directly after the failure.
    send(kTestUnitReady);
    EXPECT_EQ(send(requestSense).data, fixedSense(0, 0, 0)) << "gone after the next command";

    // No command has failed since the tray was moved, so there is no stored sense to hand out. The
    // drive makes it up from its present state instead.
    VirtualDriveSetTray(VirtualTray::Open);
    EXPECT_EQ(send(requestSense).data, fixedSense(2, 0x3A, 0x02)) << "the drive's current condition";
    EXPECT_EQ(send({0x03, 0, 0, 0, 8, 0}).data.size(), 8u) << "allocation length";
}

TEST_F(VirtualDrive, UnknownCommandsAndBadRequests)
{
    openThreeTracks();
    // Well-formed blocks that this drive does not implement, and an opcode of FFh. They must be
    // refused as unknown opcodes (5/20/00), since a caller tells "not supported" from "badly
    // asked" by that code.
    for (const Bytes &cdb : {Bytes{0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0},
                             Bytes{0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 0xFF, 0}, Bytes{0xFF, 0, 0, 0, 0, 0}}) {
        Reply r = send(cdb);
        EXPECT_EQ(r.ioError, HFERR_BadStatus);
        EXPECT_EQ(r.sense, fixedSense(5, 0x20, 0x00)) << "opcode " << int(cdb[0]);
    }
    // INQUIRY is known, but the bit in byte 1 asks for a vital product data page. The field is at
    // fault, so the code is 24h and not 20h.
    Reply evpd = send({0x12, 0x01, 0x80, 0, 0xFF, 0});
    EXPECT_EQ(evpd.sense, fixedSense(5, 0x24, 0x00));

    // From here on the requests go out by hand, because send() always builds a valid one. These
    // are refused at the device level with an IOERR code, before there is a SCSI command that
    // could fail.
    request_->io_Command = 2; // CMD_READ
    EXPECT_EQ(DoIO(request_), IOERR_NOCMD);
    request_->io_Command = HD_SCSICMD;
    request_->io_Data = nullptr;
    EXPECT_EQ(DoIO(request_), IOERR_BADADDRESS);
    // A zeroed SCSICmd has a valid address but a command length of 0, which is what separates this
    // case from the null pointer above.
    SCSICmd empty{};
    request_->io_Data = &empty;
    EXPECT_EQ(DoIO(request_), IOERR_BADLENGTH);
}

// A caller that found a regular file at the name spares the open its own
// look; the virtual drive still checks what it opened, so a name that is a
// pipe or a folder by then is refused at once, neither read nor handed to
// the SG_IO backend.
TEST_F(VirtualDrive, ANameTakenForAFileIsCheckedAtTheOpen)
{
    // Opening a FIFO for reading normally waits until somebody opens it for writing. If the open
    // ever did that here, the test would stall rather than fail, hence the guard.
    testsupport::HangGuard guard;
    drivetest::ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe.toc").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.toc").c_str(), 0700), 0);
    for (const std::string name : {"pipe.toc", "folder.toc"}) {
        const std::string path = dir.file(name);
        testing::internal::CaptureStderr();
        // The flag says the caller already saw a regular file at this name, which is untrue for
        // both names. The open must find that out for itself.
        EXPECT_NE(OpenDevice(path.c_str(), 0, request_, kOpenDeviceRegularFile), 0) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and leaves the rest of the wording free.
        EXPECT_EQ(err.rfind("Disc image '" + path + "' ", 0), 0u) << err;
        EXPECT_EQ(request_->io_Device, nullptr);
    }
    const std::string image = dir.write("disc.toc", "1 3 49720 150 16612 32298\n");
    // The same request is used again after two refusals, so a failed open must leave it fit for
    // another try.
    ASSERT_EQ(OpenDevice(image.c_str(), 0, request_, kOpenDeviceRegularFile), 0);
    // This open bypassed openImage(), so the flag has to be set by hand or TearDown would not
    // close the device.
    open_ = true;
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), 36u) << "three tracks and the lead-out";
}

TEST_F(VirtualDrive, BrokenImageIsRefusedWithOneLine)
{
    drivetest::ScratchDir dir;
    const std::string path = dir.write("broken.toc", "1 3 49720 150 16612\n");
    testing::internal::CaptureStderr();
    EXPECT_NE(OpenDevice(path.c_str(), 0, request_, 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The whole of standard error is compared, so a second message would fail the test as well.
    // Tracks 1 to 3 need three offsets; after the lead-out 49720 the line has only 150 and 16612.
    EXPECT_EQ(err, "Disc image '" + path + "' tracks 1 to 3 need 3 offsets, the line has 2\n");
    EXPECT_EQ(request_->io_Device, nullptr);
}

// ---- Fault injection ----------------------------------------------------------

TEST_F(VirtualDrive, FailingCommandCarriesTheGivenSense)
{
    openThreeTracks();
    // These 22 bytes are deliberately longer than the 20-byte area send() offers, so the last two,
    // EFh and 01h, show whether the cut happens on autosense and not on the stored copy.
    const Bytes sense = {0xF0, 0,    0x03, 0, 0, 0, 0, 10,   0,    0,    0,
                         0,    0x11, 0x05, 0, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x01};
    // The fault is tied to opcode 43h and used up after two hits. The REQUEST SENSE sent in
    // between passes through untouched and does not consume it.
    VirtualDriveFailCommand(0x43, 0x02, sense, HFERR_BadStatus, 2);
    for (int i = 0; i < 2; ++i) {
        Reply r = send(kReadTocMsf, 804);
        EXPECT_EQ(r.ioError, HFERR_BadStatus);
        EXPECT_EQ(r.status, 0x02);
        EXPECT_EQ(r.sense, Bytes(sense.begin(), sense.begin() + 20)) << "cut to the 20-byte area";
        EXPECT_TRUE(r.data.empty());
    }
    EXPECT_EQ(send({0x03, 0, 0, 0, 0xFF, 0}).data, sense) << "REQUEST SENSE hands over all of it";
    EXPECT_EQ(send(kReadTocMsf, 804).ioError, 0) << "two failures, then the drive answers";

    VirtualDriveFailCommand(0x00, 0x08, {}, HFERR_BadStatus); // BUSY, no sense
    Reply busy = send(kTestUnitReady);
    EXPECT_EQ(busy.status, 0x08);
    EXPECT_TRUE(busy.sense.empty());
    // The status is 00h and yet the command fails: a selection timeout means the drive never
    // answered, so the error can be seen only in io_Error.
    VirtualDriveFailCommand(0x00, 0x00, {}, HFERR_SelTimeout);
    EXPECT_EQ(send(kTestUnitReady).ioError, HFERR_SelTimeout);
}

TEST_F(VirtualDrive, DeviceTypeBlockLengthAndTocReply)
{
    openThreeTracks();
    // The low five bits still say device type 5; the bits above them are changed. A caller that
    // compares the whole byte with 05h sees a different value.
    VirtualDriveSetInquiryByte0(0x25);
    EXPECT_EQ(send({0x12, 0, 0, 0, 0x28, 0}).data[0], 0x25);
    VirtualDriveSetBlockLength(2352);
    Bytes cap = send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}).data;
    // Only the second half of the reply is the block length: 2352 is 0930h.
    EXPECT_EQ(Bytes(cap.begin() + 4, cap.end()), (Bytes{0x00, 0x00, 0x09, 0x30}));
    // The header still claims 34 more bytes while the reply stops after 6, so a caller that trusts
    // the length field would read past what arrived.
    const Bytes shortReply = {0x00, 0x22, 0x01, 0x03, 0x00, 0x10};
    VirtualDriveSetTOCReply(shortReply);
    EXPECT_EQ(send(kReadTocMsf, 804).data, shortReply);
    // An empty reply is not sent as such; it takes the override away and the real table of
    // contents returns.
    VirtualDriveSetTOCReply({});
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), 36u);
}

// READ SUB-CHANNEL with SubQ: the catalogue number and each track's ISRC in
// the MMC layout, from a cdrdao file's CATALOG and ISRC lines.
TEST_F(VirtualDrive, ReadSubChannelGivesTheCodesInTheMmcLayout)
{
    drivetest::ScratchDir dir;
    // Only the first track has an ISRC, so the second can show the answer for a missing code. The
    // image names no catalogue or ISRC in the one-line format, hence the cdrdao form here.
    openImage(dir.write("codes.toc", "CD_DA\nCATALOG \"5029343070452\"\n"
                                     "TRACK AUDIO\nISRC \"GBAYE0601498\"\nSILENCE 01:00:00\n"
                                     "TRACK AUDIO\nSILENCE 01:00:00\n"));
    // Byte 2 with 40h asks for the Q sub-channel data, byte 3 picks the format (02h catalogue
    // number, 03h ISRC) and byte 6 the track. A full answer is 24 bytes: a 4-byte header and 20
    // bytes of data.
    auto ask = [&](uint8_t format, uint8_t track) {
        return send({0x42, 0x00, 0x40, format, 0, 0, track, 0, 24, 0}, 24);
    };
    Reply mcn = ask(0x02, 0);
    ASSERT_EQ(mcn.ioError, 0);
    ASSERT_EQ(mcn.data.size(), 24u);
    // Byte 3 gives the 20 bytes after the header, byte 4 repeats the format, and the top bit of
    // byte 8 says that the code is valid. The 13 digits start at byte 9.
    EXPECT_EQ(Bytes(mcn.data.begin(), mcn.data.begin() + 9), (Bytes{0, 0x15, 0, 20, 0x02, 0, 0, 0, 0x80}));
    EXPECT_EQ(std::string(mcn.data.begin() + 9, mcn.data.begin() + 22), "5029343070452");

    Reply isrc = ask(0x03, 1);
    ASSERT_EQ(isrc.data.size(), 24u);
    EXPECT_EQ(Bytes(isrc.data.begin(), isrc.data.begin() + 9),
              (Bytes{0, 0x15, 0, 20, 0x03, 0x10, 1, 0, 0x80}));
    EXPECT_EQ(std::string(isrc.data.begin() + 9, isrc.data.begin() + 21), "GBAYE0601498");
    Reply none = ask(0x03, 2);
    EXPECT_EQ(none.data[8], 0x00) << "a track without an ISRC: the valid bit clear";
    EXPECT_EQ(none.data[6], 2);

    EXPECT_EQ(send({0x42, 0x00, 0x40, 0x02, 0, 0, 0, 0, 4, 0}, 24).data.size(), 4u)
        << "the allocation bounds it";
    EXPECT_EQ(send({0x42, 0x00, 0x00, 0x02, 0, 0, 0, 0, 24, 0}, 24).data, (Bytes{0, 0x15, 0, 0}))
        << "SubQ clear: the header alone";
    // The disc has two tracks, so track 3 is too high and track 0 is no track for an ISRC. Format
    // 05h is refused whatever the track.
    for (const auto &[format, track] : {std::pair<uint8_t, uint8_t>{0x03, 3}, {0x03, 0}, {0x05, 0}}) {
        Reply refused = ask(format, track);
        EXPECT_EQ(refused.ioError, HFERR_BadStatus);
        EXPECT_EQ(refused.sense, fixedSense(5, 0x24, 0x00)) << int{format} << " track " << int{track};
    }
    // The same question that was answered above now fails as "not ready": without a disc there is
    // no code to report on.
    VirtualDriveSetTray(VirtualTray::ClosedEmpty);
    EXPECT_EQ(ask(0x02, 0).sense, fixedSense(2, 0x3A, 0x01));
}

// The faults the drive side of the codes is tested against.
TEST_F(VirtualDrive, ReadSubChannelFaults)
{
    drivetest::ScratchDir dir;
    // The two ISRCs differ in the last digit only, 8 against 9. That is enough to show whose code
    // came back when the drive latches the first.
    openImage(dir.write("codes.toc", "CD_DA\nCATALOG \"5029343070452\"\n"
                                     "TRACK AUDIO\nISRC \"GBAYE0601498\"\nSILENCE 01:00:00\n"
                                     "TRACK AUDIO\nISRC \"GBAYE0601499\"\nSILENCE 01:00:00\n"));
    struct Case {
        const char *name;
        VirtualCodeFault fault;
        uint8_t format, track;
        uint8_t validByte;
        std::string code; // empty: refused with 5/24/00
    };
    // Garbage overwrites the third to fifth characters with 01h, a question mark and FFh while the
    // valid bit stays set. The string literals are split after \xff because a hex escape would
    // otherwise swallow the digits that follow.
    const Case cases[] = {
        {"valid bit clear, digits sent", VirtualCodeFault::ValidBitClear, 0x02, 0, 0x00, "5029343070452"},
        {"valid bit clear on an ISRC", VirtualCodeFault::ValidBitClear, 0x03, 1, 0x00, "GBAYE0601498"},
        {"thirteen zeros", VirtualCodeFault::ZeroCatalog, 0x02, 0, 0x80, "0000000000000"},
        {"garbage in the number", VirtualCodeFault::Garbage, 0x02, 0, 0x80,
         "50\x01?\xff"
         "43070452"},
        {"garbage in an ISRC", VirtualCodeFault::Garbage, 0x03, 2, 0x80,
         "GB\x01?\xff"
         "0601499"},
        {"the first track's code latched", VirtualCodeFault::LatchedIsrc, 0x03, 2, 0x80, "GBAYE0601498"},
        {"the first track unchanged", VirtualCodeFault::LatchedIsrc, 0x03, 1, 0x80, "GBAYE0601498"},
        {"refused", VirtualCodeFault::Refused, 0x02, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One fault is set per round with no reset between, so each row relies on the new setting
        // replacing the one before.
        VirtualDriveSetCodeFault(c.fault);
        Reply r = send({0x42, 0x00, 0x40, c.format, 0, 0, c.track, 0, 24, 0}, 24);
        if (c.code.empty()) {
            EXPECT_EQ(r.status, 0x02);
            EXPECT_EQ(r.sense, fixedSense(5, 0x24, 0x00));
            continue;
        }
        ASSERT_EQ(r.data.size(), 24u);
        // The valid byte and the characters are checked apart, since a drive with the valid bit
        // clear still sends a plausible code.
        EXPECT_EQ(r.data[8], c.validByte);
        EXPECT_EQ(std::string(r.data.begin() + 9, r.data.begin() + 9 + static_cast<long>(c.code.size())),
                  c.code);
    }
}

TEST_F(VirtualDrive, SlowDriveSpinsUpOnItsOwnClock)
{
    openThreeTracks();
    VirtualDriveUseManualClock(true);
    VirtualDriveSetSpinUp(5000);
    // With the manual clock, each command moves time on by these 10 ms and is judged by the time
    // at its end. That is how the second TEST UNIT READY, sent at 4990, is answered for 5000.
    VirtualDriveSetCommandTime(10);
    // The tray must be open first: a load into a closed drive changes nothing, so no spin-up would
    // begin.
    VirtualDriveSetTray(VirtualTray::Open);
    send({0x1B, 0, 0, 0, 0x03, 0}, 0); // load at 10 ms: ready at 5010
    EXPECT_EQ(send(kTestUnitReady).sense, fixedSense(2, 0x04, 0x01)) << "becoming ready";
    VirtualDriveAdvanceClock(4970); // 4990 now; this command ends at 5000
    EXPECT_EQ(send(kTestUnitReady).ioError, HFERR_BadStatus);
    VirtualDriveAdvanceClock(10);
    EXPECT_EQ(send(kTestUnitReady).ioError, 0);
    // Four commands of 10 ms and the two advances of 4970 and 10 add up to 5020, so nothing else
    // has moved the clock.
    EXPECT_EQ(VirtualDriveClock(), 5020u);
}

// ---- Disc after disc -----------------------------------------------------------

const Bytes kEject = {0x1B, 0, 0, 0, 0x02, 0};
const Bytes kLoad = {0x1B, 0, 0, 0, 0x03, 0};
constexpr size_t kThreeTrackToc = 4 + 4 * 8; // header, three tracks and the lead-out
// Header, two tracks and the lead-out make 28 bytes against 36 for three tracks. The tests below
// tell which disc is in by the reply size alone.
constexpr size_t kTwoTrackToc = 4 + 3 * 8;

TEST_F(VirtualDrive, AQueuedDiscGoesInOnlyAfterTheTrayOpened)
{
    drivetest::ScratchDir dir;
    openThreeTracks();
    std::string problem;
    // Queuing only parks the image; the disc in the drive stays until an eject and a load have
    // both happened.
    ASSERT_TRUE(VirtualDriveQueueImage(dir.write("two.toc", "1 2 30000 150 15000\n").c_str(), &problem))
        << problem;
    // A load into a closed drive changes nothing: nobody could have swapped the disc.
    send(kLoad, 0);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kThreeTrackToc);
    send(kEject, 0);
    send(kLoad, 0);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kTwoTrackToc);
    // With nothing queued the same disc comes back in.
    send(kEject, 0);
    send(kLoad, 0);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kTwoTrackToc);
    // An image that cannot be read is refused and queues nothing.
    EXPECT_FALSE(VirtualDriveQueueImage(dir.write("bad.toc", "1 3 49720 150\n").c_str(), &problem));
    EXPECT_FALSE(problem.empty());
    send(kEject, 0);
    send(kLoad, 0);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kTwoTrackToc);
}

TEST_F(VirtualDrive, AnOpenTrayClosesByItselfOnlyWithADiscToPutIn)
{
    drivetest::ScratchDir dir;
    openThreeTracks();
    VirtualDriveUseManualClock(true);
    // No command time is set, so commands take none and only the advances count. The tray is still
    // open at 999 ms and closes at exactly 1000.
    VirtualDriveSetTrayOpenTime(1000);
    std::string problem;
    ASSERT_TRUE(VirtualDriveQueueImage(dir.write("two.toc", "1 2 30000 150 15000\n").c_str(), &problem));
    send(kEject, 0); // opened at 0
    VirtualDriveAdvanceClock(999);
    EXPECT_EQ(send(kTestUnitReady).sense, fixedSense(2, 0x3A, 0x02)) << "still open";
    VirtualDriveAdvanceClock(1);
    // No load was sent: the tray closed because its time had run out and a disc was waiting.
    EXPECT_EQ(send(kTestUnitReady).ioError, 0);
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kTwoTrackToc);
    // The queue is used up: the tray stays open however long one waits.
    send(kEject, 0);
    VirtualDriveAdvanceClock(60000);
    EXPECT_EQ(send(kTestUnitReady).sense, fixedSense(2, 0x3A, 0x02));
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::Open);
}

TEST_F(VirtualDrive, ADiscStackFeedsItsImagesInOrder)
{
    drivetest::ScratchDir dir;
    dir.write("one.toc", "1 3 49720 150 16612 32627\n");
    // This path is absolute and gets blanks and a carriage return around it in the list below,
    // while one.toc is relative. Both forms must resolve.
    const std::string two = dir.write("two.toc", "1 2 30000 150 15000\n");
    // Relative names are the stack's folder's; comments and blank lines are skipped.
    openImage(dir.write("shelf.discs", "# the shelf\none.toc\n\n  " + two + "  \r\n"));
    VirtualDriveUseManualClock(true);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kThreeTrackToc);
    send(kEject, 0);
    EXPECT_NE(send(kTestUnitReady).ioError, 0);
    // The test sets no tray time of its own, so the stack has to bring this one along when it is
    // opened.
    VirtualDriveAdvanceClock(kStackTrayOpenMs);
    EXPECT_EQ(send(kTestUnitReady).ioError, 0);
    EXPECT_EQ(send(kReadTocMsf, 804).data.size(), kTwoTrackToc);
}

TEST_F(VirtualDrive, ABadDiscStackIsRefusedWithOneLine)
{
    drivetest::ScratchDir dir;
    struct Case {
        const char *name;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"lists nothing", "# nothing yet\n\n", "is a disc stack that lists no disc image"},
        {"a missing image", "gone.toc\n", "lists " + dir.path() + "/gone.toc, which cannot be read"},
        {"a broken image", "broken.toc\n", "lists " + dir.path() + "/broken.toc, which tracks 1 to 3 need"},
    };
    // Only the third row lists this file. The missing image must really be absent, so gone.toc is
    // written nowhere.
    dir.write("broken.toc", "1 3 49720 150 16612\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("bad.discs", c.text);
        testing::internal::CaptureStderr();
        EXPECT_NE(OpenDevice(path.c_str(), 0, request_, 0), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("Disc image '" + path + "' " + c.says, 0), 0u) << err;
        // The first line break found is also the last character, so the message is one complete
        // line and nothing follows it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
    }
}

TEST_F(VirtualDrive, LogHoldsEveryBlockAsReceivedOnlyWhileAskedFor)
{
    openThreeTracks();
    send({0x00, 0, 0, 0, 0, 0}, 0, 20);
    EXPECT_TRUE(VirtualDriveCommandLog().empty()) << "a drive nobody asked keeps no log";
    VirtualDriveKeepLog(true);
    send({0x12, 0, 0, 0, 0x28, 0}, 255, 20);
    send({0x1B, 0, 0, 0, 0x02, 0}, 0, 20);
    // The tray was opened by the command before, so this one fails, and it is logged all the same.
    send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 255, 18);
    const auto &log = VirtualDriveCommandLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].block, (Bytes{0x12, 0, 0, 0, 0x28, 0}));
    EXPECT_TRUE(log[0].hasData);
    EXPECT_EQ(log[0].dataLength, 255u);
    EXPECT_EQ(log[0].flags, SCSIF_READ | SCSIF_AUTOSENSE);
    EXPECT_FALSE(log[1].hasData);
    EXPECT_EQ(log[1].dataLength, 0u);
    EXPECT_EQ(log[2].block.size(), 12u);
    EXPECT_EQ(log[2].senseLength, 18);
    VirtualDriveClearLog();
    EXPECT_TRUE(VirtualDriveCommandLog().empty());
    VirtualDriveKeepLog(false);
    send({0x00, 0, 0, 0, 0, 0}, 0, 20);
    EXPECT_TRUE(VirtualDriveCommandLog().empty());
    // The pair of resets around KeepLog(true) shows that a reset switches the keeping off and does
    // not merely empty the log. Otherwise the next command would be recorded.
    VirtualDriveResetFaults();
    VirtualDriveKeepLog(true);
    VirtualDriveResetFaults();
    send({0x00, 0, 0, 0, 0, 0}, 0, 20);
    EXPECT_TRUE(VirtualDriveCommandLog().empty()) << "a reset drive keeps none again";
}

} // namespace
