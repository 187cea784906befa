// Error, sense and status reporting.
#include <gtest/gtest.h>

#include <cstring>

#include "drive/drive_diagnostics.h"
#include "drive/drive_state.h"
#include "support/drive_fixture.h"

namespace
{

using drivetest::DriveTest;

struct ErrorCase {
    int32_t code;
    const char *text;
};

// The codes with a text of their own are -7 to -1, 20 to 37, 40 to 45 and 50. The rows after 50
// probe the gaps and the values beyond both ends, which must give the one fallback text. 0 belongs
// to them, so that text is also what a call without an error yields.
TEST(TranslateErrNumber, EveryCodeAndTheOthers)
{
    // The texts are compared character by character, so the trailing space in the rows for 21 and
    // 22 counts. INT32_MIN has no positive counterpart in 32 bits, so a lookup that negated the
    // code would overflow on it.
    const ErrorCase cases[] = {
        {-7, "Hardware failed self-test"},
        {-6, "Device opens ok, but unit is busy"},
        {-5, "Invalid address (IO_DATA misaligned)"},
        {-4, "Invalid length (IO_LENGTH/IO_OFFSET)"},
        {-3, "Command NOT supported by device"},
        {-2, "Request terminated early"},
        {-1, "Device/unit failed to open"},
        {20, "General unspecified error"},
        {21, "Could NOT even find a sector "},
        {22, "Sector looked wrong "},
        {23, "Sector looked wrong!"},
        {24, "Header had incorrect checksum"},
        {25, "Data had incorrect checksum"},
        {26, "Could NOT find enough sectors"},
        {27, "Another 'sector looked wrong'"},
        {28, "Cannot write to a protected disk"},
        {29, "No disk in the drive"},
        {30, "Could NOT find track 0"},
        {31, "Ran out of memory"},
        {32, "Asked for a unit > NUMUNITS"},
        {33, "Not a drive the device understands"},
        {34, "Someone else allocated the drive"},
        {35, "User hit reset; awaiting doom"},
        {36, "Data on disk is wrong type"},
        {37, "Invalid cmd under current conditions"},
        {40, "Cannot issue SCSI command to self"},
        {41, "DMA error"},
        {42, "Illegal or unexpected SCSI phase"},
        {43, "SCSI parity error"},
        {44, "Select timed out"},
        {45, "Status and/or sense error"},
        {50, "Open failed for non-existent board"},
        {0, "Unknown Error or NO ERROR at all!"},
        {19, "Unknown Error or NO ERROR at all!"},
        {38, "Unknown Error or NO ERROR at all!"},
        {39, "Unknown Error or NO ERROR at all!"},
        {46, "Unknown Error or NO ERROR at all!"},
        {51, "Unknown Error or NO ERROR at all!"},
        {-8, "Unknown Error or NO ERROR at all!"},
        {218, "Unknown Error or NO ERROR at all!"},
        {INT32_MIN, "Unknown Error or NO ERROR at all!"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_STREQ(translateErrNumber(c.code), c.text) << "code " << c.code;
}

TEST(DiagnosticTables, CarryTheirCatalogNumbers)
{
    // Numbers that do not follow the code order are the ones worth pinning.
    auto numberOf = [](int32_t code) {
        for (const DeviceErrorText &row : kDeviceErrorTexts)
            if (row.code == code)
                return row.message.number;
        // None of the numbers expected below is -1, so a code missing from the table shows up as a
        // plain mismatch.
        return -1;
    };
    // The negative codes count away from zero, from -1 at 84 to -7 at 90. 40 and 41 carry 110 and
    // 111 but 42 goes back to 109, so no single offset turns a code into its number.
    EXPECT_EQ(numberOf(-7), 90);
    EXPECT_EQ(numberOf(-1), 84);
    EXPECT_EQ(numberOf(40), 110);
    EXPECT_EQ(numberOf(41), 111);
    EXPECT_EQ(numberOf(42), 109);
    EXPECT_EQ(numberOf(50), 115);
    EXPECT_EQ(kSCSIStatusTexts.front().message.number, 136);
    EXPECT_EQ(kSCSIStatusTexts.back().message.number, 145);
    // Here the position does give the number, 119 plus the sense key, so key 2 has 121. A row
    // inserted in the middle would shift those after it.
    for (size_t key = 0; key < kSenseKeyTexts.size(); ++key)
        EXPECT_EQ(kSenseKeyTexts[key].number, static_cast<int32_t>(119 + key));
}

TEST_F(DriveTest, StatusByteInWords)
{
    struct Case {
        uint8_t status;
        const char *expected;
    };
    // A status without a text of its own gives just the prefix, with no newline, as the rows for
    // 0x01, 0x40 and 0xFF show.
    const Case cases[] = {
        {0x00, "SCSI Status:  Good!\n"},
        {0x02, "SCSI Status:  Check Condition!\n"},
        {0x04, "SCSI Status:  Condition Met!\n"},
        {0x08, "SCSI Status:  Busy!\n"},
        {0x10, "SCSI Status:  Intermediate!\n"},
        {0x14, "SCSI Status:  Intermediate Condition Met!\n"},
        {0x18, "SCSI Status:  Reservation Conflict!\n"},
        {0x22, "SCSI Status:  Command Terminated!\n"},
        {0x28, "SCSI Status:  Task Set Full!\n"},
        {0x30, "SCSI Status:  ACA Active!\n"},
        {0x01, "SCSI Status:  "},
        {0x40, "SCSI Status:  "},
        {0xFF, "SCSI Status:  "},
    };
    for (const Case &c : cases) {
        // No command has to run for this: displaySCSIStatus takes the status from the shared
        // scsiCmd, so setting the field is enough.
        scsiCmd.scsi_Status = c.status;
        displaySCSIStatus();
        // Taking the captured text also empties it, so each row sees just its own output.
        EXPECT_EQ(out.take(), c.expected) << "status " << int(c.status);
    }
}

// Fills in a sense reply by hand and has displaySenseInfo decode four of its bytes: the error code
// from byte 0, the sense key from byte 2 and the two additional codes from bytes 12 and 13. The
// key picks the sentence; the other three are printed in hex.
TEST_F(DriveTest, SenseReplyDecoded)
{
    struct Case {
        const char *name;
        uint8_t byte0, byte2, asc, ascq;
        const char *expected;
    };
    // 0xF0 loses its top bit and prints as 70. 0x26 and 0xEF keep just their low four bits, giving
    // keys 6 and 15. Key 0 is not silent: it prints the unknown-sense line.
    const Case cases[] = {
        {"no sense", 0x70, 0x00, 0x00, 0x00,
         "errorCode = 70, senseCode = 00, extended Sense = 00\nUnknown sense (NO_SENSE)!\n"},
        {"recovered", 0x70, 0x01, 0x17, 0x01,
         "errorCode = 70, senseCode = 17, extended Sense = 01\nRecovered Error!\n"},
        {"not ready", 0x70, 0x02, 0x3A, 0x00,
         "errorCode = 70, senseCode = 3A, extended Sense = 00\nDevice Not Ready!\n"},
        {"medium", 0x71, 0x03, 0x11, 0x05,
         "errorCode = 71, senseCode = 11, extended Sense = 05\nMedium/Media Error!\n"},
        {"hardware", 0x70, 0x04, 0x44, 0x00,
         "errorCode = 70, senseCode = 44, extended Sense = 00\nHardware Error!\n"},
        {"illegal", 0x70, 0x05, 0x20, 0x00,
         "errorCode = 70, senseCode = 20, extended Sense = 00\nIllegal Request!\n"},
        {"valid bit dropped", 0xF0, 0x06, 0x28, 0x00,
         "errorCode = 70, senseCode = 28, extended Sense = 00\nUnit Attention!\n"},
        {"flags above the key", 0x70, 0x26, 0x29, 0x00,
         "errorCode = 70, senseCode = 29, extended Sense = 00\nUnit Attention!\n"},
        {"data protect", 0x70, 0x07, 0x27, 0x00,
         "errorCode = 70, senseCode = 27, extended Sense = 00\nData Protect!\n"},
        {"blank check", 0x70, 0x08, 0x00, 0x00,
         "errorCode = 70, senseCode = 00, extended Sense = 00\nBlank Check failed!\n"},
        {"vendor", 0x70, 0x09, 0x80, 0x01,
         "errorCode = 70, senseCode = 80, extended Sense = 01\nVendor-Specific sense Key!\n"},
        {"copy aborted", 0x70, 0x0A, 0x00, 0x00,
         "errorCode = 70, senseCode = 00, extended Sense = 00\nCopy Aborted!\n"},
        {"aborted", 0x70, 0x0B, 0x47, 0x00,
         "errorCode = 70, senseCode = 47, extended Sense = 00\nAborted Command!\n"},
        {"equal", 0x70, 0x0C, 0x00, 0x00,
         "errorCode = 70, senseCode = 00, extended Sense = 00\nEqual (Obsolete sense Key)!\n"},
        {"overflow", 0x70, 0x0D, 0x00, 0x00,
         "errorCode = 70, senseCode = 00, extended Sense = 00\nVolume Overflow!\n"},
        {"miscompare", 0x70, 0x0E, 0x1D, 0x00,
         "errorCode = 70, senseCode = 1D, extended Sense = 00\nMis-Compare!\n"},
        {"reserved", 0x70, 0xEF, 0xFF, 0xFF,
         "errorCode = 70, senseCode = FF, extended Sense = FF\nReserved sense Key!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the other bytes of the shared buffer too, so that nothing from an earlier command
        // or row can take part in the decoding.
        std::memset(DataBuf, 0, sizeof DataBuf);
        DataBuf[0] = c.byte0;
        DataBuf[2] = c.byte2;
        DataBuf[12] = c.asc;
        DataBuf[13] = c.ascq;
        displaySenseInfo();
        EXPECT_EQ(out.take(), c.expected);
    }
}

TEST_F(DriveTest, RequestSenseFetchesAndDumps)
{
    openThreeTracks();
    // A drive without a disc has sense to report, yet the REQUEST SENSE that fetches it succeeds.
    // The fetched bytes land in DataBuf, while the dump shows the sense of the command itself,
    // which is empty.
    VirtualDriveSetTray(VirtualTray::ClosedEmpty);
    EXPECT_EQ(requestSense(), 0);
    // Key 2 with 3A 01 means not ready, no medium, tray closed; an open tray gives 3A 02 instead.
    EXPECT_EQ(drivetest::Bytes(DataBuf, DataBuf + 18), drivetest::fixedSense(2, 0x3A, 0x01));
    EXPECT_EQ(out.take(), "Sense Data is:\n\t<EOF SenseData!>\n");

    // A failing REQUEST SENSE shows its sense bytes twice: once from the
    // transport, once from requestSense itself.
    VirtualDriveFailCommand(0x03, 0x02, {0x70, 0x00, 0x04}, 45, 1);
    // The error number of the failed command is passed on as the result, and the dump stops after
    // the three sense bytes it came with.
    EXPECT_EQ(requestSense(), 45);
    const std::string dump = "Sense Data is:\n\t70 00 04 <EOF SenseData!>\n";
    EXPECT_EQ(out.take(), dump + dump);
}

} // namespace
