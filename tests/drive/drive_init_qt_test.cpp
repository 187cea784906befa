// The not-a-CD-ROM question with a window to ask on: both answers.
#include <gtest/gtest.h>

#include <string>

#include "common/requesters.h"
#include "drive/drive_commands.h"
#include "drive/drive_init.h"
#include "drive/drive_output.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/drive_support.h"
#include "support/window_fixture.h"

namespace
{

class NotACdRom : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        VirtualDriveResetFaults();
        VirtualDriveKeepLog(true);
        SetDriveOutput(out.stream());
        SetNotifyWindow(parent);
    }
    void TearDown() override
    {
        closeCDDevice();
        FreeVec(CDSectorBuffer);
        CDSectorBuffer = nullptr;
        // The captured output belongs to this fixture, so the drive code has to let go of its
        // stream before the fixture is destroyed.
        SetDriveOutput(nullptr);
        VirtualDriveResetFaults();
        SetReqButtons(nullptr);
        WindowTest::TearDown();
    }
    drivetest::CapturedOutput out;
};

TEST_F(NotACdRom, AnswerDecides)
{
    struct Case {
        const char *name;
        int32_t rawButton;
        int32_t expected;
        bool buffer;
    };
    // Raw button 1 is CONTINUE!, which gives 0 and a sector buffer; 0 is ABORT!, which gives 10
    // and no buffer.
    const Case cases[] = {{"CONTINUE!", 1, 0, true}, {"ABORT!", 0, 10, false}};
    const std::string device = drivetest::discsDir() + "/three-tracks.toc";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 0x00 is the type of a direct-access disk, not a CD-ROM's 0x05, and this is what brings
        // up the question.
        VirtualDriveSetInquiryByte0(0x00);
        VirtualDriveClearLog();
        // Set beforehand, because the question is asked and answered within initializeDevice.
        SeamAnswerEasy(c.rawButton);
        EXPECT_EQ(initializeDevice(device.c_str(), 2), c.expected);
        EXPECT_EQ(openedCDDevice, 1) << "the drive stays open either way";
        EXPECT_EQ(CDSectorBuffer != nullptr, c.buffer);
        const SeamRequest &asked = lastRequest();
        EXPECT_EQ(asked.window, parent);
        EXPECT_EQ(asked.title, "Invalid ToolType??");
        EXPECT_EQ(asked.buttons, "CONTINUE!|ABORT!");
        EXPECT_EQ(asked.body,
                  "Device '" + device +
                      "' Unit 2 says it is NOT a CDROM!\n(if it is a DVD, DVD_CDRW or CDRW, press "
                      "'CONTINUE' anyway).\nContinue or Abort?");
        // ABORT! sends nothing after the INQUIRY.
        EXPECT_EQ(VirtualDriveCommandLog().size(), c.buffer ? 2u : 1u);
        // The first row leaves an open drive and a buffer. Without this the second would find
        // CDSectorBuffer still set and fail its check for null.
        closeCDDevice();
        FreeVec(CDSectorBuffer);
        CDSectorBuffer = nullptr;
    }
    // One question for each row, none of them repeated.
    EXPECT_EQ(SeamRequests().size(), 2u);
}

TEST_F(NotACdRom, ACdRomIsNotAsked)
{
    const std::string device = drivetest::discsDir() + "/three-tracks.toc";
    // No device type is forced on the drive here, so it answers as a CD-ROM and the set-up goes
    // through without a question.
    EXPECT_EQ(initializeDevice(device.c_str(), 0), 0);
    EXPECT_TRUE(SeamRequests().empty());
}

} // namespace
