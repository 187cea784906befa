// Drive initialisation without a window: the requester then counts as its
// leftmost button, CONTINUE!.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/err_msg.h"
#include "drive/drive_init.h"
#include "drive/drive_state.h"
#include "support/drive_fixture.h"

namespace
{

using drivetest::DriveTest;

// Runs initializeDevice against the virtual drive and checks its return code, the sector buffer
// and its size, the open flag and the commands sent. The cases share the globals CDSectorBuffer,
// SectorSize, openedCDDevice and ErrMsg, so a loop whose cases succeed frees the buffer, nulls the
// pointer and closes the device before its next round. Failures are injected through seams that
// stay set until they are reset. The last test needs no drive and only formats a question into
// ErrMsg.
TEST_F(DriveTest, ReadyDriveGetsASectorBuffer)
{
    struct Case {
        const char *name;
        VirtualTray tray;
        uint32_t blockLength;
        // A block length of 2352 is kept, while 4096 falls back to 2048. With the tray open the
        // size is 2048 although the virtual drive is set to 2352.
        uint32_t expectedSize;
    };
    const Case cases[] = {
        {"disc in", VirtualTray::ClosedWithDisc, 2352, 2352},
        {"no disc at start-up", VirtualTray::Open, 2352, 2048},
        {"odd block length", VirtualTray::ClosedWithDisc, 4096, 2048},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveSetTray(c.tray);
        VirtualDriveSetBlockLength(c.blockLength);
        // Captured only to keep the log quiet. Each capture must be ended before the next case,
        // since googletest allows one at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(initializeDevice(drivetest::threeTracks().c_str(), 0), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_NE(CDSectorBuffer, nullptr);
        EXPECT_EQ(openedCDDevice, 1);
        EXPECT_EQ(SectorSize, c.expectedSize);
        FreeVec(CDSectorBuffer);
        // Without this a stale pointer would satisfy the not-null check of the next case.
        CDSectorBuffer = nullptr;
        closeCDDevice();
        out.take();
    }
}

TEST_F(DriveTest, InitializeSendsInquiryThenReadCapacity)
{
    EXPECT_EQ(initializeDevice(drivetest::threeTracks().c_str(), 0), 0);
    const auto sent = blocks();
    // An assertion that ends the test, because the next lines index both entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 0x12);
    EXPECT_EQ(sent[1][0], 0x25);
}

TEST_F(DriveTest, InitializeFailures)
{
    struct Case {
        const char *name;
        bool failOpen;
        uint32_t blockLength;
        bool failAllocation;
        int32_t expected;
        // Only a refused open leaves the device closed. When the buffer fails, 103 is returned
        // with the device still open, so the caller has to close it.
        bool stillOpen;
        const char *stderrText;
    };
    const Case cases[] = {
        {"open refused", true, 2048, false, 20, false, ""},
        {"block length 0", false, 0, false, 103, true, "Sector Buffer sized 0 is just plain wrong!\n"},
        {"no memory", false, 2048, true, 103, true, "Could NOT allocate Sector Buffer sized 2048!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamFailDeviceOpen(c.failOpen);
        VirtualDriveSetBlockLength(c.blockLength);
        VirtualDriveClearLog();
        testing::internal::CaptureStderr();
        // 0 makes the next allocation fail and -1 switches the seam off. It is armed just before
        // the call and disarmed right after it.
        SeamFailAllocationAfter(c.failAllocation ? 0 : -1);
        const int32_t result = initializeDevice(drivetest::threeTracks().c_str(), 0);
        SeamFailAllocationAfter(-1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(CDSectorBuffer, nullptr);
        EXPECT_EQ(openedCDDevice, c.stillOpen ? 1 : 0);
        // The log was cleared at the start of the case, so an entry here could only come from this
        // call.
        if (!c.stillOpen) {
            EXPECT_TRUE(VirtualDriveCommandLog().empty()) << "no command without a drive";
        }
        closeCDDevice();
        SeamFailDeviceOpen(false);
    }
}

TEST_F(DriveTest, NotACdRomContinuesWithoutAWindow)
{
    struct Case {
        const char *name;
        bool failInquiry;
        uint8_t byte0;
    };
    const Case cases[] = {{"disk drive", false, 0x00}, {"INQUIRY fails", true, 0x05}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveSetInquiryByte0(c.byte0);
        // Byte 0 of 0x05 means a CD-ROM, so in this case only the failing INQUIRY can bring up the
        // question.
        if (c.failInquiry)
            VirtualDriveFailCommand(0x12, 0x02, drivetest::fixedSense(4, 0x44, 0), 45, 1);
        // Emptied so that a text left by the case before cannot pass the comparison.
        ErrMsg[0] = '\0';
        EXPECT_EQ(initializeDevice(drivetest::threeTracks().c_str(), 3), 0);
        EXPECT_STREQ(ErrMsg,
                     ("Device '" + drivetest::threeTracks() +
                      "' Unit 3 says it is NOT a CDROM!\n(if it is a DVD, DVD_CDRW or CDRW, press 'CONTINUE' "
                      "anyway).\nContinue or Abort?")
                         .c_str());
        EXPECT_NE(CDSectorBuffer, nullptr);
        FreeVec(CDSectorBuffer);
        CDSectorBuffer = nullptr;
        closeCDDevice();
        out.take();
    }
}

TEST(NotACdRomQuestion, LongNamesAreShortenedToFit)
{
    struct Case {
        const char *name;
        // The excess over the longest name that fits, not the length of the name itself.
        size_t nameLength;
    };
    const Case cases[] = {{"fits exactly", 0}, {"one too long", 1}, {"far too long", 5000}};
    // The text around the name, with a one-digit unit.
    ErrMsg[0] = '\0';
    FormatNotCDROMQuestion("", 7);
    const size_t around = std::strlen(ErrMsg);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name(kErrMsgSize - 1 - around + c.nameLength, 'n');
        // Leaves no terminator in the buffer, so the formatter must write its own.
        std::memset(ErrMsg, 'X', kErrMsgSize);
        FormatNotCDROMQuestion(name.c_str(), 7);
        const std::string text(ErrMsg);
        ASSERT_LT(text.size(), kErrMsgSize);
        EXPECT_TRUE(text.ends_with("Continue or Abort?")) << "the question survives";
        EXPECT_TRUE(text.starts_with("Device 'nnn"));
        if (c.nameLength == 0) {
            EXPECT_EQ(text.size(), kErrMsgSize - 1);
            EXPECT_EQ(text.find("..."), std::string::npos);
        } else {
            // A shortened text still fills the buffer to its last usable character.
            EXPECT_EQ(text.size(), kErrMsgSize - 1);
            EXPECT_NE(text.find("nnn...' Unit 7"), std::string::npos);
        }
    }
}

} // namespace
