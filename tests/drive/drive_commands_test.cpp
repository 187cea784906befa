// The drive commands: their blocks on the wire and what they make of the replies.
#include <gtest/gtest.h>

#include <functional>

#include <array>

#include "drive/drive_commands.h"
#include "drive/drive_diagnostics.h"
#include "drive/drive_state.h"
#include "support/drive_fixture.h"

namespace
{

// At file scope so that the capture-free lambda in the command table can reach it.
std::array<uint8_t, kTOCBufSize> tocReply;

using drivetest::Bytes;
using drivetest::DriveTest;

// Sends each command twice and compares both entries in the virtual drive's log with the expected
// block, data phase and lengths. A command that left its block altered for the next send would
// show in the second entry.
TEST_F(DriveTest, EveryBlockOnTheWire)
{
    struct Case {
        const char *name;
        std::function<void()> send;
        Bytes block;
        bool hasData;
        uint32_t dataLength;
    };
    // The length inside a block and the length of the data buffer are separate: INQUIRY asks for
    // 0x28, 40 bytes, with a buffer of 255. In READ TOC they agree, as 0x03 0x24, high byte first,
    // is 804.
    const Case cases[] = {
        {"INQUIRY", [] { IsSCSI_OurDeviceType(5); }, {0x12, 0x00, 0x00, 0x00, 0x28, 0x00}, true, 255},
        {"START STOP UNIT load", [] { Eject_SCSI(1); }, {0x1B, 0x00, 0x00, 0x00, 0x03, 0x00}, false, 0},
        {"START STOP UNIT eject", [] { Eject_SCSI(0); }, {0x1B, 0x00, 0x00, 0x00, 0x02, 0x00}, false, 0},
        {"TEST UNIT READY", [] { testUnitReady(); }, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true, 255},
        {"READ CAPACITY", [] { getCDCapacity(); }, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 255},
        {"READ TOC",
         [] { scsiRead_TOC(tocReply.data(), kTOCBufSize, nullptr); },
         {0x43, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x24, 0x00},
         true,
         804},
        {"REQUEST SENSE", [] { requestSense(); }, {0x03, 0x00, 0x00, 0x00, 0xFF, 0x00}, true, 255},
    };
    openThreeTracks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveSetTray(VirtualTray::ClosedWithDisc);
        VirtualDriveClearLog();
        c.send();
        // Put back between the sends, since the eject row leaves the tray open and both sends must
        // meet the drive in the same state.
        VirtualDriveSetTray(VirtualTray::ClosedWithDisc);
        c.send(); // the bytes set before sending do not drift
        const auto &log = VirtualDriveCommandLog();
        ASSERT_EQ(log.size(), 2u);
        for (const VirtualCommand &cmd : log) {
            EXPECT_EQ(cmd.block, c.block);
            EXPECT_EQ(cmd.hasData, c.hasData);
            EXPECT_EQ(cmd.dataLength, c.dataLength);
            EXPECT_EQ(cmd.flags, 3);
            EXPECT_EQ(cmd.senseLength, 20);
        }
    }
}

TEST_F(DriveTest, DeviceTypeCheck)
{
    struct Case {
        const char *name;
        uint8_t byte0;
        int32_t asked;
        uint16_t expected;
    };
    // The low five bits of the first INQUIRY byte hold the device type and the top three a
    // qualifier: 0x25 & 0x1F is 5, so that row still counts as a CD-ROM.
    const Case cases[] = {
        {"CD-ROM", 0x05, 5, 1},
        {"qualifier ignored", 0x25, 5, 1},
        {"direct-access disk", 0x00, 5, 0},
        {"optical memory", 0x07, 5, 0},
        {"no device type", 0x1F, 5, 0},
        {"asked for another type", 0x05, 0, 0},
    };
    openThreeTracks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveSetInquiryByte0(c.byte0);
        EXPECT_EQ(IsSCSI_OurDeviceType(c.asked), c.expected);
    }
    VirtualDriveSetInquiryByte0(0x05);
    // The buffer already holds a CD-ROM's answer, so a check that read it without looking at the
    // command's result would say yes.
    DataBuf[0] = 0x05;
    VirtualDriveFailCommand(0x12, 0x02, drivetest::fixedSense(4, 0x44, 0), 45, 1);
    EXPECT_EQ(IsSCSI_OurDeviceType(5), 0) << "a failed INQUIRY is no CD-ROM";
}

TEST_F(DriveTest, EjectTakesOnlyTheLowByte)
{
    struct Case {
        int32_t argument;
        VirtualTray after;
    };
    // 256 is 0x100, whose low byte is 0, so it ejects just as 0 does. 0x1FF and -1 both end in
    // 0xFF, and a low byte other than 0 loads.
    const Case cases[] = {{1, VirtualTray::ClosedWithDisc},
                          {256, VirtualTray::Open},
                          {0, VirtualTray::Open},
                          {0x1FF, VirtualTray::ClosedWithDisc},
                          {-1, VirtualTray::ClosedWithDisc}};
    openThreeTracks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        // Starts from the opposite tray state, so a command that did nothing would fail the row.
        VirtualDriveSetTray(c.after == VirtualTray::Open ? VirtualTray::ClosedWithDisc : VirtualTray::Open);
        Eject_SCSI(c.argument);
        EXPECT_EQ(VirtualDriveTray(), c.after);
    }
}

TEST_F(DriveTest, SectorSizeRules)
{
    struct Case {
        const char *name;
        uint32_t blockLength;
        uint32_t expected;
    };
    // 3000 is the largest length kept as reported; above it the result is 2048. There is no lower
    // limit: 512 and even 0 come back unchanged, so a caller has to expect a sector size of 0.
    const Case cases[] = {
        {"data block", 2048, 2048},   {"audio block", 2352, 2352},
        {"largest kept", 3000, 3000}, {"one over", 3001, 2048},
        {"4096", 4096, 2048},         {"huge", 0xFFFFFFFF, 2048},
        {"small", 512, 512},          {"zero", 0, 0},
    };
    openThreeTracks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveSetBlockLength(c.blockLength);
        EXPECT_EQ(getSectorSize(), c.expected);
        EXPECT_EQ(SectorSize, c.expected);
    }
    EXPECT_EQ(out.take(), "") << "nothing to report";
}

TEST_F(DriveTest, FailedReadCapacityGives2048AndReportsTwice)
{
    openThreeTracks();
    VirtualDriveSetTray(VirtualTray::Open);
    // 2352 is what a successful read would give, so a result of 2048 shows that the failure path
    // was taken.
    VirtualDriveSetBlockLength(2352);
    testing::internal::CaptureStderr();
    EXPECT_EQ(getSectorSize(), 2048u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "getSectorSize() returned:\n\t'Status and/or sense error'\n");
    EXPECT_EQ(SectorSize, 2048u);

    // The failing command dumps its sense; each round of diagnostics then
    // names the status, sends a good REQUEST SENSE (so nothing to dump) and
    // decodes its reply. The second round's status is that REQUEST SENSE's.
    const std::string failedDump =
        "Sense Data is:\n\t70 00 02 00 00 00 00 0A 00 \n00 00 00 3A 02 00 00 00 \n00 <EOF SenseData!>\n";
    const std::string round = "Sense Data is:\n\t<EOF SenseData!>\n"
                              "errorCode = 70, senseCode = 3A, extended Sense = 02\nDevice Not Ready!\n";
    EXPECT_EQ(out.take(),
              failedDump + "SCSI Status:  Check Condition!\n" + round + "SCSI Status:  Good!\n" + round);
}

TEST_F(DriveTest, SectorBufferSizes)
{
    struct Case {
        const char *name;
        int32_t size;
        bool failAllocation;
        bool expectBlock;
        std::string message;
    };
    const Case cases[] = {
        {"a sector", 2048, false, true, ""},
        {"zero", 0, false, false, "Sector Buffer sized 0 is just plain wrong!\n"},
        {"negative", -2048, false, false, "Sector Buffer sized -2048 is just plain wrong!\n"},
        {"no memory", 2352, true, false, "Could NOT allocate Sector Buffer sized 2352!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 0 makes the next allocation fail and -1 lets it succeed. It is set on each pass so that
        // no row inherits the setting of the one before.
        SeamFailAllocationAfter(c.failAllocation ? 0 : -1);
        testing::internal::CaptureStderr();
        uint8_t *block = allocSectorBuffer(c.size);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(block != nullptr, c.expectBlock);
        if (block) {
            for (int32_t i = 0; i < c.size; ++i)
                ASSERT_EQ(block[i], 0) << "zero-filled";
        }
        // Also reached with null, in the rows that got no block.
        FreeVec(block);
    }
}

TEST_F(DriveTest, ReadTocFillsTheReplyBuffer)
{
    openThreeTracks();
    // 0xEE marks the bytes the drive did not write. The reply is 4 + 4 * 8 = 36 bytes, for three
    // tracks and the lead-out, so byte 36 must still hold the mark.
    tocReply.fill(0xEE);
    EXPECT_EQ(scsiRead_TOC(tocReply.data(), kTOCBufSize, nullptr), 0);
    const Bytes head(tocReply.begin(), tocReply.begin() + 8);
    EXPECT_EQ(head, (Bytes{0x00, 0x22, 0x01, 0x03, 0x00, 0x10, 0x01, 0x00}));
    // The third byte of a descriptor is its track number, and 0xAA stands for the lead-out.
    EXPECT_EQ(tocReply[4 + 3 * 8 + 2], 0xAA);
    EXPECT_EQ(tocReply[36], 0xEE) << "nothing beyond the reply";
}

TEST_F(DriveTest, CdTextAsksForTheLengthThenForWholePacks)
{
    struct Case {
        const char *name;
        Bytes cdt; // the raw CD-TEXT file beside the image; empty: none
        size_t commands;
        uint32_t received;
    };
    // The length field counts what follows it: 2 header bytes and two packs of 18 make 38, so the
    // whole reply is 40 bytes.
    Bytes twoPacks{0x00, 2 + 36, 0, 0};
    twoPacks.resize(4 + 36, 0x8F);
    Bytes extraByte = twoPacks;
    extraByte.push_back(0); // as some tools end their files
    // A drive that ignores the format answers with its table of contents.
    const Bytes tableOfContents{0x00, 0x12, 0x01, 0x01, 0,    0x14, 1, 0, 0,    0,
                                0,    0,    0,    0x14, 0xAA, 0,    0, 0, 0x9B, 0};
    // The first command fetches just the 4-byte header, and a second asks for the full size if
    // that header promises whole packs. The table of contents says 0x12, which leaves 16 bytes
    // after the 2 header bytes, not a multiple of 18; the empty reply leaves 0. Neither gets a
    // second command.
    const Case cases[] = {
        {"no CD-TEXT: the drive refuses", {}, 1, 0},   {"two packs", twoPacks, 2, 40},
        {"a byte beyond the packs", extraByte, 2, 40}, {"a table of contents instead", tableOfContents, 1, 0},
        {"an empty reply", {0x00, 0x02, 0, 0}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeCDDevice();
        // A new directory for each row keeps one row's disc.cdt from lying beside the next row's
        // image.
        drivetest::ScratchDir dir;
        const std::string toc = dir.write("disc.toc", "1 3 49720 150 16612 32627\n");
        if (!c.cdt.empty())
            dir.write("disc.cdt", std::string(c.cdt.begin(), c.cdt.end()));
        ASSERT_EQ(openCDDevice(toc.c_str(), 0), 0);
        std::vector<uint8_t> reply(kCdTextReplyMax);
        EXPECT_EQ(ReadCDText(reply.data(), static_cast<uint32_t>(reply.size())), c.received);
        const auto sent = blocks();
        // Has to end the test on a mismatch, because sent is indexed next.
        ASSERT_EQ(sent.size(), c.commands);
        EXPECT_EQ(sent[0], (Bytes{0x43, 0, 5, 0, 0, 0, 0, 0, 4, 0}));
        if (c.commands == 2) {
            EXPECT_EQ(sent[1], (Bytes{0x43, 0, 5, 0, 0, 0, 0, 0, 40, 0}));
        }
        EXPECT_EQ(out.take(), "") << "never a diagnostic";
    }
}

} // namespace
