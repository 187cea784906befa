// The disc's catalogue number and ISRCs: the checks of what drives report,
// the commands that ask for them (only on demand, quietly, bounded), and
// what the virtual drive's faults leave of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "disc/disc_codes.h"
#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "support/drive_fixture.h"

namespace
{

using drivetest::Bytes;
using drivetest::DriveTest;

// The operation code in byte 0 of a command block; subChannelAsks picks the commands of interest
// out of the log by it.
constexpr uint8_t kReadSubChannel = 0x42;

TEST(DiscCodeChecks, CatalogueNumbers)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // The check digit brings the digits, weighted 1 and 3 in turn, to a multiple of ten.
    // 509974953472 sums to 112, so 8 completes it to 120 and the 7 of the fourth case does not.
    const Case cases[] = {
        {"5099749534728", true},   {"5029343070452", true},  {"0731454797924", true},
        {"5099749534727", false},  // wrong check digit
        {"0000000000000", false},  // all zeros pass the check digit, but are no number
        {"509974953472", false},   // 12 digits
        {"50997495347280", false}, // 14 digits
        {"50997A9534728", false},  {"5099749 34728", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidMcn(c.text), c.valid) << c.text;
}

TEST(DiscCodeChecks, IsrcsAreTakenWithoutHyphensAndBlanks)
{
    struct Case {
        // A view with its own length, so that a case can hold a NUL that a plain C string would
        // end at.
        std::string_view text;
        const char *taken; // empty: refused
    };
    const Case cases[] = {
        {"GBAYE0601498", "GBAYE0601498"},
        {"GB-AYE-06-01498", "GBAYE0601498"},
        {" GB AYE 06 01498 ", "GBAYE0601498"},
        {"US1230600001", "US1230600001"},
        {"gbaye0601498", ""},                        // lower case
        {"G1AYE0601498", ""},                        // a digit in the country code
        {"GBA!E0601498", ""},                        // no letter or digit in the registrant code
        {"GBAYE06014A8", ""},                        // a letter in the designation
        {"GBAYE060149", ""},                         // eleven characters
        {"GBAYE06014980", ""},                       // thirteen
        {std::string_view("GBAYE060149\0", 12), ""}, // a NUL where the last digit belongs
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckedIsrc(c.text), c.taken) << c.text;
    // The literal is in two pieces because "\001" would be read as one octal escape. The length 12
    // takes seven characters, the NUL and "0149": the right length, so only the NUL in eighth
    // place can refuse it.
    EXPECT_EQ(CheckedIsrc(std::string_view("GBAYE06\0"
                                           "01498",
                                           12)),
              "");
}

TEST(DiscCodeChecks, AnIsrcOnTwoTracksIsDroppedFromBoth)
{
    struct Case {
        const char *name;
        // Both lists are by track: a dropped code becomes an empty string in its place, so the
        // codes after it keep their track.
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {"adjacent", {"AA", "AA", "BB"}, {"", "", "BB"}},
        {"apart", {"AA", "BB", "CC", "AA"}, {"", "BB", "CC", ""}},
        {"three times", {"AA", "AA", "AA", "BB"}, {"", "", "", "BB"}},
        {"gaps are no code", {"", "AA", "", "BB"}, {"", "AA", "", "BB"}},
        {"all different", {"AA", "BB"}, {"AA", "BB"}},
    };
    for (const Case &c : cases) {
        // DropRepeatedIsrcs changes the list it is given, and the cases are const.
        std::vector<std::string> isrcs = c.in;
        DropRepeatedIsrcs(isrcs);
        EXPECT_EQ(isrcs, c.out) << c.name;
    }
}

// A cdrdao TOC file of three audio tracks with the given codes (empty: none).
std::string CdrdaoDisc(const std::string &catalog, const std::vector<std::string> &isrcs,
                       const std::vector<bool> &data = {})
{
    std::ostringstream text;
    text << "CD_DA\n";
    if (!catalog.empty())
        text << "CATALOG \"" << catalog << "\"\n";
    for (size_t k = 0; k < isrcs.size(); ++k) {
        // Tracks beyond the end of data count as audio, so the default empty list gives an
        // all-audio disc.
        text << (k < data.size() && data[k] ? "TRACK MODE1\n" : "TRACK AUDIO\n");
        if (!isrcs[k].empty())
            text << "ISRC \"" << isrcs[k] << "\"\n";
        // Silence and zeros need no sample file beside the TOC file; each track lasts two minutes.
        text << (k < data.size() && data[k] ? "ZERO MODE1 02:00:00\n" : "SILENCE 02:00:00\n");
    }
    return text.str();
}

// Runs the code queries against the virtual drive. The disc read in, the remembered codes and
// TTReadIds are globals, so they are reset on both sides of each test.
class DiscCodesTest : public DriveTest
{
  protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        ResetDiscInfo();
        ForgetDiscCodes();
        TTReadIds = true;
    }
    void TearDown() override
    {
        DriveTest::TearDown();
        ResetDiscInfo();
        ForgetDiscCodes();
        // The last test switches this off; it must not stay off for tests that run later in the
        // same process.
        TTReadIds = true;
    }
    // Opens the image and reads the disc in as the window's button does.
    void readIn(const std::string &path)
    {
        // Closes the image of an earlier call first, as tests read several discs in a row.
        closeCDDevice();
        ASSERT_EQ(openCDDevice(path.c_str(), 0), 0);
        ASSERT_EQ(generateCDInformation("ignored", 0), 0);
        ASSERT_NE(discInfo.outputDiskID, 0u);
    }
    // Copies the sheet from the fixtures into the scratch directory, next to a bin file made
    // there, and returns the path of the copy.
    std::string nineteen()
    {
        std::ifstream in(std::string(TW_DISC_FIXTURES) + "/nineteen-codes.cue");
        std::stringstream text;
        text << in.rdbuf();
        dir.sparse("nineteen-codes.bin", 293207 - 150);
        return dir.write("nineteen-codes.cue", text.str());
    }
    // The READ SUB-CHANNEL blocks received since the last call (the log is emptied).
    std::vector<Bytes> subChannelAsks()
    {
        // The call to blocks() empties the whole log, so commands other than READ SUB-CHANNEL are
        // dropped too. Tests call blocks() alone to discard what came before.
        std::vector<Bytes> asks;
        for (const Bytes &block : blocks())
            if (!block.empty() && block[0] == kReadSubChannel)
                asks.push_back(block);
        return asks;
    }
    drivetest::ScratchDir dir;
};

TEST_F(DiscCodesTest, TheNineteenTrackSheetGivesItsNumberAndSeventeenIsrcsOnDemandOnce)
{
    readIn(nineteen());
    EXPECT_EQ(discInfo.numberOfTracks, 19);
    // This check also empties the log, so the twenty commands counted below come from
    // CodesOfReadDisc alone.
    EXPECT_TRUE(subChannelAsks().empty()) << "a plain read never asks for the codes";

    const DiscCodes &codes = CodesOfReadDisc();
    EXPECT_EQ(codes.mcn, "5099749534728");
    ASSERT_EQ(codes.isrcs.size(), 19u);
    for (size_t k = 0; k < 19; ++k) {
        char expected[16];
        // Track 1 gives GBTWR0700001: twelve characters and the NUL, which fit the sixteen bytes.
        std::snprintf(expected, sizeof expected, "GBTWR07%05d", static_cast<int>(k + 1));
        // Tracks 11 and 12 report the same code: it is taken for neither.
        EXPECT_EQ(codes.isrcs[k], k == 10 || k == 11 ? "" : expected) << "track " << k + 1;
    }
    const std::vector<Bytes> asks = subChannelAsks();
    // One ask for the catalogue number, then one for each of the 19 tracks.
    ASSERT_EQ(asks.size(), 20u);
    // Byte 2 asks for Q sub-channel data, byte 3 selects the catalogue number (02h) or an ISRC
    // (03h), byte 6 is the track, and bytes 7 and 8 hold the reply length, 24.
    EXPECT_EQ(asks[0], (Bytes{0x42, 0x00, 0x40, 0x02, 0, 0, 0, 0, 24, 0}));
    // The catalogue ask stands at index 0, so the track number is also the index of its ask.
    for (uint8_t track = 1; track <= 19; ++track)
        EXPECT_EQ(asks[track], (Bytes{0x42, 0x00, 0x40, 0x03, 0, 0, track, 0, 24, 0}));
    EXPECT_EQ(out.take(), "");

    // Asked again, the codes come from memory; the next read forgets them.
    CodesOfReadDisc();
    EXPECT_TRUE(subChannelAsks().empty());
    ASSERT_EQ(generateCDInformation("ignored", 0), 0);
    // Reading the disc again only forgets the codes; the twenty asks come with the next call that
    // wants them.
    EXPECT_TRUE(subChannelAsks().empty());
    EXPECT_EQ(CodesOfReadDisc().mcn, "5099749534728");
    EXPECT_EQ(subChannelAsks().size(), 20u);
}

// The companion's plain and batch runs read disc after disc as the window's
// button does: none of them sends READ SUB-CHANNEL.
TEST_F(DiscCodesTest, PlainAndBatchReadsSendNoSubChannelCommand)
{
    const std::string images[] = {nineteen(),
                                  dir.write("codes.toc", CdrdaoDisc("5029343070452", {"GBAYE0601498"})),
                                  drivetest::threeTracks()};
    for (const std::string &image : images) {
        SCOPED_TRACE(image);
        readIn(image);
        // Checked for each image, since the call empties the log and a failure is then traced to
        // its disc.
        EXPECT_TRUE(subChannelAsks().empty());
        closeCDDevice();
    }
}

TEST_F(DiscCodesTest, AskingStopsAtARefusalAndAtTheFirstAudioTrackWithoutAnIsrc)
{
    struct Case {
        const char *name;
        std::vector<std::string> isrcs;
        std::vector<bool> data;
        VirtualCodeFault fault;
        std::string mcn;
        std::vector<std::string> taken;
        // Tells a track that was asked and gave no usable code from one never asked; taken is
        // empty for both.
        std::vector<uint8_t> askedTracks; // the ISRC asks after the MCN's
        bool mcnAsked = true;
    };
    const std::vector<std::string> three = {"GBAYE0601498", "GBAYE0601499", "USRC17607839"};
    // Only a missing code ends the asking: with the valid bit clear, track 1 is the last one
    // asked. A code that is present but malformed does not, so the garbage case still asks all
    // three. With the latched fault track 2 repeats track 1's code, and the repeat rule empties
    // both while track 3 keeps its own.
    const Case cases[] = {
        {"every code", three, {}, VirtualCodeFault::None, "0731454797924", three, {1, 2, 3}},
        {"none after a track without",
         {"GBAYE0601498", "", "USRC17607839"},
         {},
         VirtualCodeFault::None,
         "0731454797924",
         {"GBAYE0601498", "", ""},
         {1, 2}},
        {"a data track is not asked",
         three,
         {false, true, false},
         VirtualCodeFault::None,
         "0731454797924",
         {"GBAYE0601498", "", "USRC17607839"},
         {1, 3}},
        {"valid bit clear", three, {}, VirtualCodeFault::ValidBitClear, "", {"", "", ""}, {1}},
        {"thirteen zeros", three, {}, VirtualCodeFault::ZeroCatalog, "", three, {1, 2, 3}},
        {"bytes that are no letters or digits",
         three,
         {},
         VirtualCodeFault::Garbage,
         "",
         {"", "", ""},
         {1, 2, 3}},
        {"the previous track's code latched",
         three,
         {},
         VirtualCodeFault::LatchedIsrc,
         "0731454797924",
         {"", "", "USRC17607839"},
         {1, 2, 3}},
        {"refused: no second ask", three, {}, VirtualCodeFault::Refused, "", {"", "", ""}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the fault that the previous case set, so that this disc is read in without one.
        VirtualDriveResetFaults();
        VirtualDriveKeepLog(true);
        ForgetDiscCodes();
        readIn(dir.write("disc.toc", CdrdaoDisc("0731454797924", c.isrcs, c.data)));
        // Set after the disc is read in, so the fault bears on the code queries and not on the
        // read.
        VirtualDriveSetCodeFault(c.fault);
        blocks();
        const DiscCodes codes = CodesOfReadDisc();
        EXPECT_EQ(codes.mcn, c.mcn);
        EXPECT_EQ(codes.isrcs, c.taken);
        const std::vector<Bytes> asks = subChannelAsks();
        // An assertion, because the lines below index asks by the expected count.
        ASSERT_EQ(asks.size(), 1 + c.askedTracks.size());
        EXPECT_EQ(asks[0][3], 0x02);
        for (size_t i = 0; i < c.askedTracks.size(); ++i) {
            EXPECT_EQ(asks[1 + i][3], 0x03);
            EXPECT_EQ(asks[1 + i][6], c.askedTracks[i]);
        }
        EXPECT_EQ(out.take(), "") << "asked quietly";
    }
}

TEST_F(DiscCodesTest, ASlowDriveIsAskedNoLongerThanTheBudget)
{
    readIn(nineteen());
    VirtualDriveSetCommandTime(40);
    blocks();
    // Called directly to pass a small budget. At 40 a command, the first ask leaves part of the 60
    // and the second goes past it, at 80; hence at least two asks and far fewer than twenty.
    const DiscCodes codes = ReadDiscCodesFromDrive(discInfo.offsets, 60);
    const size_t asked = subChannelAsks().size();
    EXPECT_GE(asked, 2u);
    EXPECT_LE(asked, 4u) << "the budget ends the asking, not the tracks";
    EXPECT_EQ(codes.mcn, "5099749534728");
    // The list has an entry for every track even when the budget ends the asking; tracks not
    // reached stay empty.
    EXPECT_EQ(codes.isrcs.size(), 19u);
    EXPECT_EQ(codes.isrcs[18], "");
}

TEST_F(DiscCodesTest, NothingIsAskedWithReadIdsOffOrWithoutADisc)
{
    EXPECT_TRUE(CodesOfReadDisc().mcn.empty()) << "no disc read in";
    // Drops whatever the call without a disc left in memory, so the next answer is for the disc
    // read in below.
    ForgetDiscCodes();
    readIn(nineteen());
    // Switched off after the read, so it is the request for the codes that must heed it.
    TTReadIds = false;
    blocks();
    const DiscCodes &codes = CodesOfReadDisc();
    EXPECT_TRUE(codes.mcn.empty());
    EXPECT_TRUE(
        std::all_of(codes.isrcs.begin(), codes.isrcs.end(), [](const std::string &s) { return s.empty(); }));
    // The log was emptied just before CodesOfReadDisc, so this covers that call: the empty codes
    // were not the result of asking.
    EXPECT_TRUE(subChannelAsks().empty());
}

} // namespace
