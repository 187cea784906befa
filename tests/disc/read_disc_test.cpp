// Reading a disc in: readiness, loading and the 6-second wait, READ TOC and
// its failures, the identifier, the sector buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "disc/cd_text.h"
#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "drive/drive_state.h"
#include "support/drive_fixture.h"

#include "disc/cd_text_builder.h"

namespace
{

using drivetest::Bytes;
using drivetest::DriveTest;

std::vector<uint32_t> delays;
// Notes the requested wait without moving the drive's clock, for tests that just ask whether and
// how long the program waited.
void recordDelay(uint32_t ticks)
{
    delays.push_back(ticks);
}
// The drive's clock runs while the program waits.
void advanceDriveClock(uint32_t ticks)
{
    delays.push_back(ticks);
    // A tick is 20 ms, so a wait of 300 ticks moves the virtual clock on by 6000 ms.
    VirtualDriveAdvanceClock(ticks * 20);
}

// The three-track disc in the tables.
void expectThreeTracks()
{
    EXPECT_EQ(discInfo.numberOfTracks, 3);
    // 3:41:37 is 221 * 75 + 37 = 16612 frames, the point where track 2 starts.
    EXPECT_EQ(discInfo.trackInfo[0].minutes, 3);
    EXPECT_EQ(discInfo.trackInfo[0].seconds, 41);
    EXPECT_EQ(discInfo.trackInfo[0].frames, 37);
    // These values are lengths in frames with the odd frames dropped. Track 2 runs from 3:41:37 to
    // 7:15:02, which is 3:33:40, so 213 s * 75 = 15975. Track 3 runs 17093 frames to the lead-out,
    // which is 227 s and 68 frames, so 17025.
    EXPECT_EQ(discInfo.trackOffsets[1], 15975u);
    EXPECT_EQ(discInfo.trackOffsets[2], 17025u);
    // Whole seconds up to the lead-out: 49720 / 75 is 662, with the remainder dropped.
    EXPECT_EQ(discInfo.totalDiskLength, 662u);
}

class ReadDisc : public DriveTest
{
  protected:
    void TearDown() override
    {
        DriveTest::TearDown();
        ResetDiscInfo();
    }
    // discInfo and delays are globals that outlive a test, so both are emptied before the disc is
    // opened. The base SetUp runs first, and a test that needs the drive's clock to run replaces
    // the hook installed here.
    void SetUp() override
    {
        DriveTest::SetUp();
        ResetDiscInfo();
        delays.clear();
        SeamSetDelayHook(recordDelay);
        openThreeTracks();
    }
    // A first good read of the three-track disc, then a second disc whose
    // read fails in the way the case sets up.
    void readThreeTracksFirst()
    {
        ASSERT_EQ(generateCDInformation("ignored", 9), 0);
        ASSERT_EQ(discInfo.outputDiskID, 0x13029403u);
        delays.clear();
        blocks();
        // Output of the good read is thrown away, so that a later check for empty output sees just
        // the failing read.
        out.take();
    }
};

TEST_F(ReadDisc, ReadyDriveNeitherLoadsNorWaits)
{
    EXPECT_EQ(generateCDInformation("ignored", 9), 0);
    EXPECT_EQ(discInfo.outputDiskID, 0x13029403u);
    expectThreeTracks();
    EXPECT_TRUE(delays.empty());
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 3u) << "TEST UNIT READY, READ TOC, the CD-TEXT length the drive refuses";
    EXPECT_EQ(sent[0], (Bytes{0x00, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1][0], 0x43);
    // Format 5 in byte 2 asks for CD-TEXT, and the allocation length of 4 in bytes 7 and 8 fetches
    // just the header, which tells how much text there is.
    EXPECT_EQ(sent[2], (Bytes{0x43, 0, 5, 0, 0, 0, 0, 0, 4, 0}));
    EXPECT_FALSE(LastDiscText().present);
    EXPECT_EQ(out.take(), "") << "a disc without CD-TEXT is no error";
}

TEST_F(ReadDisc, NoDiscLoadsAndWaitsSixSeconds)
{
    VirtualDriveSetTray(VirtualTray::Open);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    // A single wait of 300 ticks follows the load. The recording hook leaves the drive's clock
    // alone, and the disc is readable at once because no spin-up time is set.
    EXPECT_EQ(delays, std::vector<uint32_t>{300});
    EXPECT_EQ(VirtualDriveTray(), VirtualTray::ClosedWithDisc);
    EXPECT_EQ(discInfo.outputDiskID, 0x13029403u);
    expectThreeTracks();
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 5u) << "TEST UNIT READY, its REQUEST SENSE, the load, READ TOC, CD-TEXT";
    EXPECT_EQ(sent[0][0], 0x00);
    EXPECT_EQ(sent[1][0], 0x03);
    // START STOP UNIT with 0x03 in byte 4 sets both the load and the start bit, so the tray closes
    // and the disc spins up.
    EXPECT_EQ(sent[2], (Bytes{0x1B, 0, 0, 0, 0x03, 0}));
    EXPECT_EQ(sent[3][0], 0x43);
    const std::string text = out.take();
    EXPECT_NE(text.find("SCSI Status:  Check Condition!\n"), std::string::npos);
    EXPECT_NE(text.find("Device Not Ready!\n"), std::string::npos);
}

TEST_F(ReadDisc, SpinUpAgainstTheWait)
{
    struct Case {
        const char *name;
        uint32_t spinUpMs;
        uint32_t expectedId;
    };
    // The wait is 300 ticks of 20 ms: a disc ready within 6 seconds is read.
    const Case cases[] = {{"ready in 5 s", 5000, 0x13029403u},
                          {"ready just in time", 6000, 0x13029403u},
                          {"ready in 7 s", 7000, 0u}};
    // With this hook the wait itself uses up the spin-up time, so the cases turn on whether 6000
    // ms are enough. Exactly 6000 still counts as ready.
    SeamSetDelayHook(advanceDriveClock);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualDriveUseManualClock(false);
        VirtualDriveUseManualClock(true);
        VirtualDriveSetSpinUp(c.spinUpMs);
        VirtualDriveSetTray(VirtualTray::Open);
        delays.clear();
        // The result is 0 even for the disc that is not ready in time. Callers learn of a failed
        // read from an outputDiskID of 0, not from this value.
        EXPECT_EQ(generateCDInformation("ignored", 0), 0);
        EXPECT_EQ(delays, std::vector<uint32_t>{300}) << "one wait, no second readiness test";
        EXPECT_EQ(discInfo.outputDiskID, c.expectedId);
        out.take();
    }
}

TEST_F(ReadDisc, FailedReadKeepsTheTablesAndClearsTheIdentifier)
{
    struct Case {
        const char *name;
        void (*arrange)();
        bool diagnostics; // the three diagnostics of a failed command
    };
    const Case cases[] = {
        {"READ TOC fails", [] { VirtualDriveFailCommand(0x43, 0x02, drivetest::fixedSense(3, 0x11, 0x05)); },
         true},
        {"still no disc after loading", [] { VirtualDriveSetTray(VirtualTray::ClosedEmpty); }, true},
        {"last track below first",
         [] {
             // The length field 12h matches the 20 bytes sent (18 + 2), so the track range 3 to 1
             // is the one reason to reject this reply.
             VirtualDriveSetTOCReply(
                 {0x00, 0x12, 0x03, 0x01, 0, 0x10, 3, 0, 0, 0, 2, 0, 0, 0x10, 0xAA, 0, 0, 5, 0, 0});
         },
         false},
        {"reply shorter than its header",
         [] {
             // The header announces 22h = 34 bytes after the length field, enough for three tracks
             // and the lead-out, but just two descriptors follow. Reading on to the announced end
             // would pass the 20 bytes received.
             VirtualDriveSetTOCReply(
                 {0x00, 0x22, 0x01, 0x03, 0, 0x10, 1, 0, 0, 0, 2, 0, 0, 0x10, 2, 0, 0, 3, 0, 0});
         },
         false},
        {"header only",
         [] {
             // A length of 2 covers the two track numbers and nothing else, so track 1 has no
             // descriptor although the range 1 to 1 is valid.
             VirtualDriveSetTOCReply({0x00, 0x02, 0x01, 0x01});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case arranged, since the good first read would otherwise fail.
        VirtualDriveResetFaults();
        readThreeTracksFirst();
        const auto trackInfoBefore = discInfo.trackInfo;
        const auto offsetsBefore = discInfo.trackOffsets;
        c.arrange();
        // A rejected reply is reported on stderr, while failed commands print through the
        // program's own output, so the two are collected apart.
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_TOC(), 0);
        // A value no read would leave behind: finding 0 afterwards proves that
        // generateCDInformation cleared the identifier itself, rather than that it was still 0
        // from before.
        discInfo.outputDiskID = 0xDEADBEEF;
        EXPECT_EQ(generateCDInformation("ignored", 0), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(discInfo.outputDiskID, 0u);
        expectThreeTracks();
        EXPECT_EQ(std::memcmp(discInfo.trackInfo.data(), trackInfoBefore.data(), sizeof trackInfoBefore), 0);
        EXPECT_EQ(discInfo.trackOffsets, offsetsBefore);
        const std::string text = out.take();
        if (c.diagnostics) {
            EXPECT_NE(text.find("SCSI Status:  Check Condition!\nSense Data is:"), std::string::npos) << text;
            EXPECT_NE(text.find("errorCode = 70"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "") << "the command itself went well";
            EXPECT_NE(err.find("READ TOC reply rejected"), std::string::npos) << err;
        }
    }
}

TEST_F(ReadDisc, ReadingTwiceGivesTheSameAndFreesTheBufferOnce)
{
    // generateCDInformation frees a sector buffer left from earlier work and sets the pointer to
    // null. The null is what keeps the second call from freeing the same memory again.
    CDSectorBuffer = static_cast<uint8_t *>(AllocVec(2048, MEMF_CLEAR));
    ASSERT_NE(CDSectorBuffer, nullptr);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    EXPECT_EQ(CDSectorBuffer, nullptr);
    const DiscInfo first = discInfo;
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    EXPECT_EQ(CDSectorBuffer, nullptr);
    EXPECT_EQ(std::memcmp(&first, &discInfo, sizeof first), 0);
}

TEST_F(ReadDisc, FirstTrackNotOneAndALongDisc)
{
    // SetUp has already opened the three-track disc, so it must be closed before another image
    // takes its place.
    closeCDDevice();
    drivetest::ScratchDir dir;
    // Tracks 5 to 7; the last runs past 90 minutes.
    const std::string toc = dir.write("late.toc", "5 7 420000 150 16612 300000\n");
    ASSERT_EQ(openCDDevice(toc.c_str(), 0), 0);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    // The count comes from the range, 7 - 5 + 1, and not from the last track number.
    EXPECT_EQ(discInfo.numberOfTracks, 3);
    EXPECT_EQ(discInfo.totalDiskLength, 420000u / 75);
    // Digit sums 2 + 5 + (4000: 4) = 11; 5600 - 2 = 5598 s = 15DEh.
    EXPECT_EQ(discInfo.outputDiskID, 0x0B15DE03u);
}

} // namespace

namespace
{

// The three-track disc as a cue sheet with the given lines after FILE.
std::string cueWithText(const drivetest::ScratchDir &dir, const std::string &discLines)
{
    // Cue times leave out the 150 lead-in frames: 03:39:37 is 16462, and with 150 added 16612, the
    // same start as on the three-track disc. The 49570 frames of the file likewise put the
    // lead-out at 49720. Track 3 has no TITLE, so tests can check for an empty one.
    dir.sparse("three.bin", 49570);
    return dir.write("three.cue", discLines + "FILE \"three.bin\" BINARY\n"
                                              "  TRACK 01 AUDIO\n"
                                              "    TITLE \"Opening\"\n"
                                              "    INDEX 01 00:00:00\n"
                                              "  TRACK 02 AUDIO\n"
                                              "    TITLE \"Caf\xC3\xA9 Song\"\n"
                                              "    INDEX 01 03:39:37\n"
                                              "  TRACK 03 AUDIO\n"
                                              "    INDEX 01 07:13:02\n");
}

TEST_F(ReadDisc, CdTextIsReadWithTwoMoreCommandsAndNoOutput)
{
    closeCDDevice();
    drivetest::ScratchDir dir;
    const std::string cue = cueWithText(dir, "PERFORMER \"The Band\"\nTITLE \"First Album\"\n");
    ASSERT_EQ(openCDDevice(cue.c_str(), 0), 0);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    EXPECT_EQ(discInfo.outputDiskID, 0x13029403u);
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2], (Bytes{0x43, 0, 5, 0, 0, 0, 0, 0, 4, 0}));
    ASSERT_EQ(sent[3].size(), 10u);
    EXPECT_EQ(sent[3][2], 5);
    const uint32_t asked = static_cast<uint32_t>(sent[3][7] << 8 | sent[3][8]);
    // The second CD-TEXT command asks for the 4 header bytes plus packs of 18 bytes, with the
    // length in bytes 7 and 8, high byte first.
    EXPECT_EQ((asked - 4) % 18, 0u) << "whole packs";
    EXPECT_TRUE(LastDiscText().present);
    EXPECT_EQ(LastDiscText().performer, "The Band");
    EXPECT_EQ(LastDiscText().title, "First Album");
    EXPECT_EQ(LastDiscText().trackTitles[1], "Opening");
    EXPECT_EQ(LastDiscText().trackTitles[2], "Caf\xC3\xA9 Song");
    EXPECT_EQ(LastDiscText().trackTitles[3], "");
    EXPECT_EQ(out.take(), "");
}

TEST_F(ReadDisc, AFailedReadLeavesNoTextOfThePreviousDisc)
{
    closeCDDevice();
    drivetest::ScratchDir dir;
    const std::string cue = cueWithText(dir, "TITLE \"First Album\"\n");
    ASSERT_EQ(openCDDevice(cue.c_str(), 0), 0);
    ASSERT_EQ(generateCDInformation("ignored", 0), 0);
    ASSERT_TRUE(LastDiscText().present);
    blocks();
    // The fault is set by operation code, and 0x43 serves both the table of contents and the
    // CD-TEXT, so neither can be read. The text present before must then be gone, or it would be
    // shown for the wrong disc.
    VirtualDriveFailCommand(0x43, 0x02, drivetest::fixedSense(0x5, 0x24, 0x00));
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    EXPECT_EQ(discInfo.outputDiskID, 0u) << "the table of contents failed too";
    EXPECT_FALSE(LastDiscText().present) << "a failed read leaves no text of the previous disc";
    out.take();
}

// A raw CD-TEXT file beside the image, as disc tools write them: a Japanese
// block in Shift_JIS, then an English one in ISO-8859-1 with a TAB, one pack
// whose CRC fails and the three size-information packs each.
TEST_F(ReadDisc, RawCdTextFileWithTwoBlocksShiftJisTabAndABadPack)
{
    using namespace cdtexttest;
    TextBlock japanese;
    japanese.block = 0;
    japanese.charset = 0x80;
    japanese.language = 0x69;
    // Entry 0 is the disc's title and entry k that of track k. A lone TAB repeats the previous
    // track's text; in a double-byte block it takes two TABs.
    japanese.titles = {"\x93\xFA\x96\x7B", "\x89\xB9\x8A\x79", "\t\t", "x"};
    TextBlock english;
    english.block = 1;
    english.titles = {"Caf\xE9 Album", "Opening Number", "\t", "Last Track Of All"};
    english.performers = {"The Band"};
    std::vector<Pack> packs = cdtexttest::blocks({japanese, english});
    // Block 1's third title pack carries the end of "Last Track Of All".
    const size_t firstEnglish = static_cast<size_t>(
        std::find_if(packs.begin(), packs.end(), [](const Pack &p) { return (p[3] >> 4 & 7) == 1; }) -
        packs.begin());
    // Byte 16 is the first of the two CRC bytes, so the text stays intact and the check alone
    // fails. The English titles take 11 + 15 + 2 + 18 = 46 bytes, at 12 a pack four packs; the one
    // at index 3 holds bytes 36 to 45, "ck Of All" and its terminator.
    packs[firstEnglish + 3][16] ^= 0x5A;
    const Bytes reply = replyOf(packs);

    closeCDDevice();
    drivetest::ScratchDir dir;
    const std::string toc = dir.write("disc.toc", "1 3 49720 150 16612 32627\n");
    dir.write("disc.cdt", std::string(reply.begin(), reply.end()));
    ASSERT_EQ(openCDDevice(toc.c_str(), 0), 0);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    ASSERT_TRUE(LastDiscText().present);
    // The English block wins although the Japanese one comes first.
    EXPECT_EQ(LastDiscText().title, "Caf\xC3\xA9 Album");
    EXPECT_EQ(LastDiscText().performer, "The Band");
    EXPECT_EQ(LastDiscText().trackTitles[1], "Opening Number");
    EXPECT_EQ(LastDiscText().trackTitles[2], "Opening Number");
    // The intact pack before still holds "Last Tra", but a title that lacks its end is dropped
    // whole rather than shown cut off.
    EXPECT_EQ(LastDiscText().trackTitles[3], "") << "its last piece was in the damaged pack";
    EXPECT_EQ(out.take(), "");

    // Without the English block, the first one, in Shift_JIS.
    const Bytes japaneseOnly = replyOf(cdtexttest::blocks({japanese}));
    closeCDDevice();
    // The text file is found by sharing its base name with disc.toc, so replacing it and opening
    // the same image again is enough to change the text.
    dir.write("disc.cdt", std::string(japaneseOnly.begin(), japaneseOnly.end()));
    ASSERT_EQ(openCDDevice(toc.c_str(), 0), 0);
    EXPECT_EQ(generateCDInformation("ignored", 0), 0);
    EXPECT_EQ(LastDiscText().title, "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(LastDiscText().trackTitles[2], "\xE9\x9F\xB3\xE6\xA5\xBD");
}

} // namespace
