// Disc images: TOC files and cue sheets as the virtual drive reads them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/virtual/disc_image.h"
#include "support/drive_support.h"
#include "support/hang_guard.h"

namespace
{

using drivetest::ScratchDir;

struct TocCase {
    const char *name;
    const char *text;
    uint8_t first, last;
    uint32_t leadOut;
    // The number of entries must equal last - first + 1. The test also derives from it how many
    // control bytes to expect.
    std::vector<uint32_t> starts;
};

class TocFileAccepted : public testing::TestWithParam<TocCase>
{
};

TEST_P(TocFileAccepted, GivesTheTracksAndLeadOut)
{
    const TocCase &c = GetParam();
    VirtualDisc disc;
    std::string problem;
    // The parser gets the text directly, so no file is involved and a failure here lies in the
    // parsing and not in the loading.
    ASSERT_TRUE(ParseTocText(c.text, &disc, &problem)) << problem;
    EXPECT_EQ(disc.firstTrack, c.first);
    EXPECT_EQ(disc.lastTrack, c.last);
    EXPECT_EQ(disc.leadOut, c.leadOut);
    EXPECT_EQ(disc.trackStarts, c.starts);
    // A table of contents line has no place for a track type, so each track is expected as plain
    // audio, with control 0.
    EXPECT_EQ(disc.trackControl, std::vector<uint8_t>(c.starts.size(), 0));
}

// The rows also sit on the edges: a disc that starts at track 2, a last line without a line break,
// and the highest lead-out. 1151999 is (255 * 60 + 59) * 75 + 74, the address 255:59:74. The row
// names become parts of test names, so they need to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Toc, TocFileAccepted,
    testing::Values(TocCase{"ThreeTracks", "1 3 49720 150 16612 32627\n", 1, 3, 49720, {150, 16612, 32627}},
                    TocCase{"CommentsAndBlankLinesFirst",
                            "# a disc\n\n   \n  # indented comment\n1 1 204760 150",
                            1,
                            1,
                            204760,
                            {150}},
                    TocCase{
                        "CrlfAndTabs", "2\t4  49720 150\t16612 32627\r\n", 2, 4, 49720, {150, 16612, 32627}},
                    TocCase{"LaterLinesIgnored", "1 1 1000 150\n1 2 oops\n", 1, 1, 1000, {150}},
                    TocCase{"LongestAddress", "99 99 1151999 150", 99, 99, 1151999, {150}}),
    [](const testing::TestParamInfo<TocCase> &row) { return row.param.name; });

struct BadTocCase {
    const char *name;
    const char *text;
    // Only a part of the message is fixed, so the wording around it may change without touching
    // the table.
    const char *problemPart;
};

class TocFileRefused : public testing::TestWithParam<BadTocCase>
{
};

TEST_P(TocFileRefused, NamesTheProblem)
{
    const BadTocCase &c = GetParam();
    VirtualDisc disc;
    // An arbitrary marker. If a refused parse had already written its lead-out to the disc, this
    // value would be gone.
    disc.leadOut = 4711;
    std::string problem;
    EXPECT_FALSE(ParseTocText(c.text, &disc, &problem));
    EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
    // The drive puts the problem text after the image name in a one-line message, so a line break
    // in it would split that message.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(disc.leadOut, 4711u) << "the disc is left alone";
}

// Several rows lie one step outside a limit: an offset of 149 where 150 is the first allowed, a
// lead-out of 1152000 where 1151999 is the last, and an equal offset where it must rise.
// HugeNumber does not fit in 32 bits and must be refused, not wrapped round to a smaller value.
INSTANTIATE_TEST_SUITE_P(
    Toc, TocFileRefused,
    testing::Values(
        BadTocCase{"Empty", "", "no table of contents line"},
        BadTocCase{"OnlyComments", "# nothing\n#\n", "no table of contents line"},
        BadTocCase{"Words", "one two three", "three numbers"},
        BadTocCase{"NegativeNumber", "1 1 -5 150", "three numbers"},
        BadTocCase{"FirstTrackZero", "0 2 49720 150 16612 32627", "1 to 99"},
        BadTocCase{"LastBelowFirst", "3 1 49720 150", "1 to 99"},
        BadTocCase{"Track100", "1 100 49720 150", "1 to 99"},
        BadTocCase{"TooFewOffsets", "1 3 49720 150 16612", "need 3 offsets, the line has 2"},
        BadTocCase{"TooManyOffsets", "1 2 49720 150 16612 32627", "need 2 offsets, the line has 3"},
        BadTocCase{"OffsetNotANumber", "1 2 49720 150 16x12", "'16x12' is not a number"},
        BadTocCase{"OffsetsNotRising", "1 3 49720 150 32627 16612", "track 3 does not start after track 2"},
        BadTocCase{"TrackInsideTheLeadIn", "1 2 49720 149 16612", "track 1 starts at 149, inside"},
        BadTocCase{"RepeatedOffset", "1 2 49720 150 150", "track 2 does not start after track 1"},
        BadTocCase{"LeadOutBeforeLastTrack", "1 2 16000 150 16612", "does not lie after"},
        BadTocCase{"LeadOutBeyondMsf", "1 1 1152000 150", "beyond 255:59:74"},
        BadTocCase{"HugeNumber", "1 1 99999999999 150", "three numbers"}),
    [](const testing::TestParamInfo<BadTocCase> &row) { return row.param.name; });

TEST(TocFile, SampleImagesRead)
{
    VirtualDisc disc;
    std::string problem;
    ASSERT_TRUE(LoadDiscImage((drivetest::discsDir() + "/three-tracks.toc").c_str(), &disc, &problem))
        << problem;
    EXPECT_EQ(disc.trackStarts, (std::vector<uint32_t>{150, 16612, 32627}));
    // The same disc object is loaded a second time, so the 12 starts also show that the old three
    // are replaced and not added to.
    ASSERT_TRUE(LoadDiscImage((drivetest::discsDir() + "/sample.toc").c_str(), &disc, &problem)) << problem;
    EXPECT_EQ(disc.trackStarts.size(), 12u);
    // Dividing by 75 frames gives seconds, so the sample disc has to last between 45 and 60
    // minutes.
    EXPECT_GT(disc.leadOut / 75, 45u * 60);
    EXPECT_LT(disc.leadOut / 75, 60u * 60);
}

TEST(TocFile, MissingFileIsRefused)
{
    VirtualDisc disc;
    std::string problem;
    EXPECT_FALSE(LoadDiscImage("/nonexistent/disc.toc", &disc, &problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

// What the loader says on standard error while it runs.
template <class F> std::string StandardErrorOf(F &&run)
{
    // Text still buffered from before must reach the real standard error first, or it would turn
    // up in the capture.
    std::fflush(stderr);
    FILE *capture = std::tmpfile();
    const int saved = dup(2);
    // Descriptor 2 itself is redirected, so text that bypasses the stderr stream is caught as
    // well. The duplicate taken above is the only way back.
    dup2(fileno(capture), 2);
    run();
    // This flush must come before the descriptor is restored, or buffered text would escape to the
    // real standard error.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // The duplicated descriptor shares its file position with capture, so the position stands at
    // the end of what was written.
    std::rewind(capture);
    // The character is held in an int because EOF has to stay distinct from a byte of FFh.
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// A CD-TEXT file that cannot be served costs the disc only its CD-TEXT, and
// standard error says why.
TEST(TocFile, ACdTextFileThatCannotBeServedLeavesTheDiscReadable)
{
    ScratchDir dir;
    const std::string toc = dir.write("disc.toc", "1 3 49720 150 16612 32627\n");
    // The file bears the image's name with another extension, which is how the loader finds it. At
    // 65536 + 8 bytes it is just over the 64 KiB limit.
    dir.write("disc.cdt", std::string(0x10000 + 8, '\x80'));
    VirtualDisc disc;
    std::string problem;
    bool loaded = false;
    const std::string said = StandardErrorOf([&] { loaded = LoadDiscImage(toc.c_str(), &disc, &problem); });
    ASSERT_TRUE(loaded) << problem;
    EXPECT_EQ(disc.trackStarts, (std::vector<uint32_t>{150, 16612, 32627}));
    EXPECT_TRUE(disc.cdText.empty());
    // The full text is compared, so it must name both the image and the CD-TEXT file and nothing
    // else may be printed.
    EXPECT_EQ(said, toc + ": the CD-TEXT file " + dir.file("disc.cdt") +
                        " was not read (larger than 64 KiB); the disc is read without it.\n");

    // Root reads every file: only another user sees an unreadable one.
    if (geteuid() == 0)
        return;
    dir.write("disc.cdt", "\x00\x12");
    ASSERT_EQ(chmod(dir.file("disc.cdt").c_str(), 0), 0);
    VirtualDisc locked;
    // The disc object is a fresh one and loaded is assigned again by the lambda, so nothing from
    // the first load can make this one pass.
    const std::string lockedSaid =
        StandardErrorOf([&] { loaded = LoadDiscImage(toc.c_str(), &locked, &problem); });
    EXPECT_TRUE(loaded) << problem;
    EXPECT_NE(lockedSaid.find("was not read (Permission denied)"), std::string::npos) << lockedSaid;
}

// ---- Cue sheets -------------------------------------------------------------

TEST(CueSheet, SampleSheetMatchesItsTocFile)
{
    ScratchDir dir;
    std::ifstream in(drivetest::discsDir() + "/three-tracks.cue");
    std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The sheet is copied into the scratch directory because its data file has to lie beside it,
    // and that file is made up on the spot.
    const std::string cue = dir.write("three-tracks.cue", sheet);
    // The length is in frames: the lead-out 49720 less the 150 of the lead-in, which no data file
    // holds. The cue sheet's lead-out follows from this size and matches the TOC file only if the
    // two agree.
    dir.sparse("three-tracks.bin", 49720 - 150);

    VirtualDisc fromCue, fromToc;
    std::string problem;
    ASSERT_TRUE(LoadDiscImage(cue.c_str(), &fromCue, &problem)) << problem;
    ASSERT_TRUE(LoadDiscImage((drivetest::discsDir() + "/three-tracks.toc").c_str(), &fromToc, &problem))
        << problem;
    EXPECT_EQ(fromCue.firstTrack, fromToc.firstTrack);
    EXPECT_EQ(fromCue.lastTrack, fromToc.lastTrack);
    EXPECT_EQ(fromCue.trackStarts, fromToc.trackStarts);
    EXPECT_EQ(fromCue.leadOut, fromToc.leadOut);
}

// Two data files, silence between tracks that no file holds, a data track,
// and a file name with blanks that lies in a subdirectory of the sheet's.
TEST(CueSheet, FilesFollowOneAnotherWithTheirGaps)
{
    ScratchDir dir;
    dir.sparse("audio/part one.bin", 20000);
    dir.wave("audio/part2.wav", 9000);
    // The extension is in capitals and the lines end in CRLF, and the sheet must still be taken
    // for a cue sheet.
    const std::string cue = dir.write("disc.CUE", "FILE \"audio/part one.bin\" BINARY\r\n"
                                                  "  TRACK 01 AUDIO\r\n"
                                                  "    INDEX 01 00:00:00\r\n"
                                                  "  TRACK 02 AUDIO\r\n"
                                                  "    PREGAP 00:02:00\r\n"
                                                  "    INDEX 01 02:00:00\r\n"
                                                  "    POSTGAP 00:01:00\r\n"
                                                  "FILE \"audio/part2.wav\" WAVE\r\n"
                                                  "  TRACK 03 AUDIO\r\n"
                                                  "    INDEX 00 00:00:00\r\n"
                                                  "    INDEX 01 00:01:00\r\n"
                                                  "  TRACK 04 MODE1/2352\r\n"
                                                  "    INDEX 01 01:00:00\r\n");
    // Run from elsewhere: names are taken from the sheet's directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path("/");
    VirtualDisc disc;
    std::string problem;
    const bool ok = LoadDiscImage(cue.c_str(), &disc, &problem);
    // The directory is put back before the assertion, because a failed ASSERT leaves the test at
    // once and would strand the tests after it in the root directory.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(ok) << problem;

    // Track 2: 150 of its pregap + 9000 into the first file; track 3: after
    // the 20000 frames of the first file, the 75 of the postgap and 75 into
    // the wave file (its INDEX 00 stretch is in the file).
    EXPECT_EQ(disc.trackStarts, (std::vector<uint32_t>{150, 150 + 150 + 9000, 150 + 150 + 20000 + 75 + 75,
                                                       150 + 150 + 20000 + 75 + 4500}));
    // The 4 is the control bit of a data track, from MODE1/2352. The audio tracks have 0.
    EXPECT_EQ(disc.trackControl, (std::vector<uint8_t>{0, 0, 0, 4}));
    // The sum comes to 29375: lead-in, both files, the pregap of 150 and the postgap of 75. The
    // INDEX 00 stretch of track 3 is not added, since it is already among the 9000 frames of the
    // wave file.
    EXPECT_EQ(disc.leadOut, 150u + 20000 + 9000 + 150 + 75);
}

struct BadCueCase {
    const char *name;
    const char *sheet;
    const char *problemPart;
};

class CueSheetRefused : public testing::TestWithParam<BadCueCase>
{
};

TEST_P(CueSheetRefused, NamesTheProblem)
{
    const BadCueCase &c = GetParam();
    // Two of the sheets name a FIFO as their data file, where a plain open could wait for a writer
    // without end.
    testsupport::HangGuard guard;
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.file("folder"));
    dir.sparse("short.bin", 100);
    dir.sparse("empty.bin", 0);
    // The length 16 is given because the text holds zero bytes, at which a plain C string would
    // end. The result is a proper RIFF/WAVE start followed by a chunk that is not the data chunk.
    dir.write("fake.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    const std::string cue = dir.write("disc.cue", c.sheet);
    VirtualDisc disc;
    std::string problem;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadDiscImage(cue.c_str(), &disc, &problem));
    const std::string chatter = testing::internal::GetCapturedStderr();
    EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
    // The loader reports through problem alone. Anything the cue parser prints by itself would
    // break the one-line message of the drive.
    EXPECT_EQ(chatter, "") << "the parser's own messages are held back";
}

// TrackBeyondItsFile puts track 2 at 00:02:00, which is frame 150 of a file that has 100.
// EmptyDataFile shows that a start at frame 0 already counts as beyond a file with no frames. The
// FIFO is tried as BINARY and as WAVE, since either type must be checked before it is read.
INSTANTIATE_TEST_SUITE_P(
    Cue, CueSheetRefused,
    testing::Values(
        BadCueCase{"NotACueSheet", "this is no cue sheet\n", "not a valid cue sheet"},
        BadCueCase{"NoTracks", "FILE \"short.bin\" BINARY\n", "not a valid cue sheet"},
        BadCueCase{"MissingDataFile", "FILE \"gone.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "data file '"},
        BadCueCase{"WaveWithoutDataChunk", "FILE \"fake.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "has no data chunk"},
        BadCueCase{"BinaryNamedAsWave", "FILE \"short.bin\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "is not a RIFF/WAVE file"},
        BadCueCase{"TrackBeyondItsFile",
                   "FILE \"short.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  "
                   "INDEX 01 00:02:00\n",
                   "track 2 starts beyond the end of its data file"},
        BadCueCase{"BinaryDataFileIsAFifo", "FILE \"pipe\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "pipe' is not a regular file"},
        BadCueCase{"WaveDataFileIsAFifo", "FILE \"pipe\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "pipe' is not a regular file"},
        BadCueCase{"DataFileIsADirectory", "FILE \"folder\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "folder' is not a regular file"},
        BadCueCase{"EmptyDataFile", "FILE \"empty.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                   "track 1 starts beyond the end of its data file"}),
    [](const testing::TestParamInfo<BadCueCase> &row) { return row.param.name; });

} // namespace

namespace
{

TEST(DiscImage, FifosAreRefusedWithoutWaitingForAWriter)
{
    testsupport::HangGuard guard;
    ScratchDir dir;
    // Both names are tried so that the check is proved for the TOC reader and the cue reader
    // alike.
    for (const char *name : {"disc.toc", "disc.cue"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0600), 0);
        VirtualDisc disc;
        std::string problem;
        EXPECT_FALSE(LoadDiscImage(dir.file(name).c_str(), &disc, &problem));
        // The text carries no file name: the caller puts that in front.
        EXPECT_EQ(problem, "is not a regular file");
    }
}

// libcue keeps 99 tracks and lets a 100th overwrite the 99th; such a sheet is
// refused as a TOC file of 100 tracks is, and one of 99 still reads.
TEST(CueSheet, MoreThan99TracksAreRefused)
{
    ScratchDir dir;
    // 7500 frames are 100 seconds, one for each track, so in the longer sheet the track count is
    // the sole reason for a refusal.
    dir.sparse("long.bin", 100 * 75);
    for (const int tracks : {99, 100}) {
        SCOPED_TRACE(tracks);
        std::string sheet = "FILE \"long.bin\" BINARY\n";
        for (int t = 1; t <= tracks; ++t) {
            char line[64];
            // Track t starts at second t - 1, written as minutes and seconds, so track 62 is at
            // 01:01:00.
            std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:00\n", t,
                          (t - 1) / 60, (t - 1) % 60);
            sheet += line;
        }
        const std::string cue = dir.write("disc.cue", sheet);
        VirtualDisc disc;
        std::string problem;
        const bool ok = LoadDiscImage(cue.c_str(), &disc, &problem);
        if (tracks == 99) {
            ASSERT_TRUE(ok) << problem;
            EXPECT_EQ(disc.lastTrack, 99);
            // Track 99 starts 98 seconds in: 150 + 98 * 75 = 7500. Had another track overwritten
            // the last one, the start would differ.
            EXPECT_EQ(disc.trackStarts.back(), 150u + 98 * 75);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(problem, "the cue sheet names more than 99 tracks");
        }
    }
}

// Whatever stands before or after the keyword where libcue still reads a
// TRACK (any blank, a byte it skips), the 100th track is counted all the same;
// a word TRACK inside a title or a remark is no track.
TEST(CueSheet, EveryBlankBeforeTrackCounts)
{
    ScratchDir dir;
    dir.sparse("long.bin", 100 * 75);
    // Blanks other than space and tab, a control byte, and a letter with and without a blank after
    // it. The last one makes the line begin with xTRACK, which still counts as a track.
    for (const char *before : {"\v", "\f", "\r", " \v\t", "\x1b", "x ", "x"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(before)));
        std::string sheet = "FILE \"long.bin\" BINARY\n";
        for (int t = 1; t <= 100; ++t) {
            char line[64];
            // What follows the keyword varies too: a form feed on odd tracks and a space on even
            // ones, so a count that knows only one of them comes out at 50.
            std::snprintf(line, sizeof line, "%sTRACK%s%02d AUDIO\n    INDEX 01 %02d:%02d:00\n", before,
                          t % 2 != 0 ? "\f" : " ", t, (t - 1) / 60, (t - 1) % 60);
            sheet += line;
        }
        const std::string cue = dir.write("disc.cue", sheet);
        VirtualDisc disc;
        std::string problem;
        EXPECT_FALSE(LoadDiscImage(cue.c_str(), &disc, &problem));
        EXPECT_EQ(problem, "the cue sheet names more than 99 tracks");
    }
    // The counterpart: the word TRACK stands in one remark, 99 titles and 99 real track lines.
    // Counting words would give 199 and refuse a sheet that is valid.
    std::string sheet = "FILE \"long.bin\" BINARY\nREM TRACK 0\n";
    for (int t = 1; t <= 99; ++t) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "  TRACK %02d AUDIO\n    TITLE \"TRACK %d\"\n    INDEX 01 %02d:%02d:00\n", t, t,
                      (t - 1) / 60, (t - 1) % 60);
        sheet += line;
    }
    const std::string cue = dir.write("disc.cue", sheet);
    VirtualDisc disc;
    std::string problem;
    ASSERT_TRUE(LoadDiscImage(cue.c_str(), &disc, &problem)) << problem;
    EXPECT_EQ(disc.lastTrack, 99);
}

} // namespace
