// The device connection and the command transport.
#include <gtest/gtest.h>

#include <cstring>

#include "drive/drive_state.h"
#include "support/drive_fixture.h"

namespace
{

using drivetest::Bytes;
using drivetest::DriveTest;

// Checks the connection state and the command path of the drive layer. Opening and closing change
// cdPort, cdIOR and openedCDDevice together, and the closed state means both pointers null and the
// flag 0. A command is described in scsiCmd and issued on cdIOR; when it fails, its sense bytes
// land in SenseData and are printed. The dump takes its length from scsiCmd.scsi_SenseActual, so
// the layout test sets these globals directly and sends no command.
void expectClosed()
{
    EXPECT_EQ(cdPort, nullptr);
    EXPECT_EQ(cdIOR, nullptr);
    EXPECT_EQ(openedCDDevice, 0);
}

TEST_F(DriveTest, OpenAndCloseInEveryState)
{
    // Closing is allowed before any open and more than once; each extra call leaves the closed
    // state as it is.
    closeCDDevice();
    closeCDDevice();
    expectClosed();

    ASSERT_EQ(openCDDevice(drivetest::threeTracks().c_str(), 0), 0);
    EXPECT_NE(cdPort, nullptr);
    EXPECT_NE(cdIOR, nullptr);
    EXPECT_EQ(openedCDDevice, 1);
    EXPECT_EQ(cdIOR->io_Message.mn_ReplyPort, cdPort);
    closeCDDevice();
    expectClosed();
    closeCDDevice();
    expectClosed();
}

TEST_F(DriveTest, RefusedOpenHoldsNothing)
{
    struct Case {
        const char *name;
        std::string device;
        // Off for the broken image, which must fail by itself; on for the good image, which would
        // open otherwise.
        bool failSeam;
    };
    drivetest::ScratchDir dir;
    const Case cases[] = {
        {"broken image", dir.write("bad.toc", "not a toc\n"), false},
        {"every open fails", drivetest::threeTracks(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamFailDeviceOpen(c.failSeam);
        testing::internal::CaptureStderr();
        // Both causes give the same code, 218, and neither leaves a port or request behind.
        EXPECT_EQ(openCDDevice(c.device.c_str(), 0), 218);
        testing::internal::GetCapturedStderr();
        expectClosed();
        EXPECT_TRUE(VirtualDriveCommandLog().empty());
    }
}

TEST_F(DriveTest, IssueCommandFillsTheRequest)
{
    openThreeTracks();
    cdIOR->io_Flags = 0x80; // bits Trackwright does not own stay as they are
    // A stale value, so that the 0 expected below proves the command wrote the field.
    cdIOR->io_Error = 99;
    Bytes block = {0x00, 0, 0, 0, 0, 0};
    scsiCmd = SCSICmd{};
    scsiCmd.scsi_Command = block.data();
    scsiCmd.scsi_CmdLength = 6;
    EXPECT_EQ(issueCommand(&scsiCmd), 0);
    EXPECT_EQ(cdIOR->io_Command, 28);
    EXPECT_EQ(cdIOR->io_Flags, 0x81);
    EXPECT_EQ(cdIOR->io_Data, &scsiCmd);
    EXPECT_EQ(cdIOR->io_Error, 0);
    EXPECT_EQ(out.take(), "") << "a good command prints nothing";
}

TEST_F(DriveTest, FailingCommandDumpsItsSense)
{
    openThreeTracks();
    VirtualDriveSetTray(VirtualTray::Open);
    Bytes block = {0x00, 0, 0, 0, 0, 0};
    // The return value 45 is the device error; the drive's own answer is the status 0x02, kept
    // apart in scsiCmd.
    EXPECT_EQ(SendSCSICommand(block.data(), 6, DataBuf, kDataBufSize), 45);
    EXPECT_EQ(scsiCmd.scsi_Status, 0x02);
    // Eight header bytes plus the ten that the additional length 0x0A announces.
    EXPECT_EQ(scsiCmd.scsi_SenseActual, 18);
    EXPECT_EQ(Bytes(SenseData, SenseData + 18), drivetest::fixedSense(2, 0x3A, 0x02));
    EXPECT_EQ(
        out.take(),
        "Sense Data is:\n\t70 00 02 00 00 00 00 0A 00 \n00 00 00 3A 02 00 00 00 \n00 <EOF SenseData!>\n");
}

TEST_F(DriveTest, CommandWithoutAnOpenDriveReachesNothing)
{
    Bytes block = {0x00, 0, 0, 0, 0, 0};
    EXPECT_EQ(SendSCSICommand(block.data(), 6, DataBuf, kDataBufSize), -1);
    EXPECT_TRUE(VirtualDriveCommandLog().empty());
}

TEST_F(DriveTest, SenseDumpLayouts)
{
    struct Case {
        const char *name;
        uint16_t count;
        const char *expected;
    };
    // The first row holds nine bytes and later rows eight. A full row ends its line before the end
    // mark: 17 is 9 + 8, so the mark stands alone, while 20 is 9 + 8 + 3 and the mark follows the
    // last three. A count of 255 prints the same as 20.
    const Case cases[] = {
        {"none", 0, "Sense Data is:\n\t<EOF SenseData!>\n"},
        {"nine", 9, "Sense Data is:\n\t00 01 02 03 04 05 06 07 08 \n<EOF SenseData!>\n"},
        {"ten", 10, "Sense Data is:\n\t00 01 02 03 04 05 06 07 08 \n09 <EOF SenseData!>\n"},
        {"seventeen", 17,
         "Sense Data is:\n\t00 01 02 03 04 05 06 07 08 \n09 0A 0B 0C 0D 0E 0F 10 \n<EOF SenseData!>\n"},
        {"twenty", 20,
         "Sense Data is:\n\t00 01 02 03 04 05 06 07 08 \n09 0A 0B 0C 0D 0E 0F 10 \n11 12 13 <EOF "
         "SenseData!>\n"},
        {"more than twenty", 255,
         "Sense Data is:\n\t00 01 02 03 04 05 06 07 08 \n09 0A 0B 0C 0D 0E 0F 10 \n11 12 13 <EOF "
         "SenseData!>\n"},
    };
    // Each byte holds its own index, so a skipped or repeated byte shows in the dump.
    for (size_t i = 0; i < kSenseDataSize; ++i)
        SenseData[i] = static_cast<uint8_t>(i);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scsiCmd.scsi_SenseActual = c.count;
        printSenseData();
        EXPECT_EQ(out.take(), c.expected);
    }
    SenseData[0] = 0xF0;
    SenseData[1] = 0xab;
    scsiCmd.scsi_SenseActual = 2;
    printSenseData();
    EXPECT_EQ(out.take(), "Sense Data is:\n\tF0 AB <EOF SenseData!>\n") << "upper-case hexadecimal";
}

} // namespace
