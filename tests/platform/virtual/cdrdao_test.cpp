// cdrdao TOC files in the virtual drive: the same disc as its cue sheet, an
// Enhanced CD without its files, every kind of data, the catalogue number
// and ISRCs, and the files that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual/disc_image.h"
#include "support/drive_support.h"

namespace
{

using drivetest::ScratchDir;

// Turns a count of frames, 75 to the second and 4500 to the minute, into the mm:ss:ff form the
// sheets use. msf(13000) gives 02:53:25: 2 whole minutes, 173 % 60 seconds, 13000 % 75 frames.
std::string msf(uint32_t frames)
{
    // Sixteen bytes are enough for any uint32_t: the minutes reach at most six digits, so the text
    // is never longer than twelve characters and its end mark.
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
    return text;
}

// EXPECT_TRUE only records a failure, so a disc comes back even when the image is refused, and the
// caller's own comparisons then fail as well. The ASSERT macros cannot be used here, because they
// return without a value.
VirtualDisc load(const std::string &path)
{
    VirtualDisc disc;
    std::string problem;
    EXPECT_TRUE(LoadDiscImage(path.c_str(), &disc, &problem)) << problem;
    return disc;
}

// One data file, track 2 with its pregap inside the file (INDEX 00 / START),
// track 3 with silence that no file holds (PREGAP in both).
TEST(CdrdaoToc, GivesTheOffsetsOfTheSameDiscsCueSheet)
{
    ScratchDir dir;
    // The size is in frames: the last track starts at 06:00:00, frame 27000, and the TOC below
    // gives it the remaining 13000.
    dir.sparse("disc.bin", 40000);
    const std::string cue =
        dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n"
                              "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n    INDEX 00 03:00:00\n    INDEX 01 03:02:10\n"
                              "  TRACK 03 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 06:00:00\n");
    // START counts from the beginning of the track's own data, whereas the cue sheet's INDEX 01
    // counts from the beginning of the file. Here 00:02:10 is 160 frames, which added to 03:00:00
    // gives the sheet's 03:02:10.
    const std::string toc = dir.write("disc.toc", "CD_DA\n\n"
                                                  "// Track 1\n"
                                                  "TRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\nTWO_CHANNEL_AUDIO\n"
                                                  "FILE \"disc.bin\" 0 03:00:00\n\n"
                                                  "// Track 2\n"
                                                  "TRACK AUDIO\nFILE \"disc.bin\" 03:00:00 03:00:00\n"
                                                  "START 00:02:10\n\n"
                                                  "// Track 3\n"
                                                  "TRACK AUDIO\nPREGAP 00:02:00\n"
                                                  "FILE \"disc.bin\" 06:00:00 " +
                                                      msf(40000 - 27000) + "\n");
    const VirtualDisc fromCue = load(cue), fromToc = load(toc);
    EXPECT_EQ(fromToc.trackStarts, fromCue.trackStarts);
    EXPECT_EQ(fromToc.leadOut, fromCue.leadOut);
    EXPECT_EQ(fromToc.trackControl, fromCue.trackControl);
    // Fixed numbers, so that both readers cannot be wrong in the same way. Track 2 starts at 13500
    // + 160 = 13660; track 3 at 27000 + 150 = 27150, its silence being in no file. The leading 150
    // is added to every start.
    EXPECT_EQ(fromToc.trackStarts, (std::vector<uint32_t>{150, 150 + 13660, 150 + 27150}));

    // The length left out: the file is read for it, from the start on.
    dir.write("disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0 03:00:00\n"
                          "TRACK AUDIO\nFILE \"disc.bin\" 03:00:00 03:00:00\nSTART 00:02:10\n"
                          "TRACK AUDIO\nPREGAP 00:02:00\nFILE \"disc.bin\" 06:00:00\n");
    // The same path now holds the second text. Only the last FILE line lacks its length, so an
    // equal lead-out shows that the rest of the file was measured from 06:00:00 and not from its
    // beginning.
    const VirtualDisc measured = load(toc);
    EXPECT_EQ(measured.trackStarts, fromCue.trackStarts);
    EXPECT_EQ(measured.leadOut, fromCue.leadOut);
}

// The published Enhanced CD: ten audio tracks, then a data track in the
// second session; every length is written, so none of the files exists.
TEST(CdrdaoToc, EnhancedCdIsReadWholeWithoutItsFiles)
{
    // Absolute starts, with the 150 frames before track 1 already counted in them. The lengths
    // written to the TOC are the differences between neighbours.
    const std::vector<uint32_t> audio = {150,    12767,  40487,  63225,  93410,
                                         118115, 151865, 184340, 215260, 247455};
    std::string text = "CD_ROM_XA\nCATALOG \"0731454797924\"\n";
    for (size_t i = 0; i < audio.size(); ++i) {
        // The last audio track has no audio neighbour. It ends 11400 frames before the data track,
        // which is the PREGAP of 02:32:00 written below: 2 * 4500 + 32 * 75.
        const uint32_t end = i + 1 < audio.size() ? audio[i + 1] : 281735 - 11400;
        // Adding 1000 and cutting off the first digit pads the index to three digits, so each code
        // has twelve characters: index 9 gives GBAYE060, 009 and 0.
        text += "\nTRACK AUDIO\nCOPY\nISRC \"GBAYE060" + std::to_string(1000 + i).substr(1) + "0\"\n";
        text += "FILE \"gone/track" + std::to_string(i + 1) + ".wav\" 0 " + msf(end - audio[i]) + "\n";
    }
    // 52066 frames are written as 11:34:16. The byte count stands behind // and must be skipped as
    // a comment, not read as a further value.
    text += "\nTRACK MODE2_FORM1\nPREGAP 02:32:00\nDATAFILE \"gone/data.bin\" " + msf(333801 - 281735) +
            " // length in bytes: " + std::to_string(uint64_t{333801 - 281735} * 2048) + "\n";
    ScratchDir dir;
    const VirtualDisc disc = load(dir.write("enhanced.toc", text));
    std::vector<uint32_t> starts = audio;
    // The data track starts after its pregap: 270335, where the audio ends, plus 11400.
    starts.push_back(281735);
    EXPECT_EQ(disc.trackStarts, starts);
    EXPECT_EQ(disc.leadOut, 333801u);
    EXPECT_EQ(disc.trackControl.back(), 0x04) << "the data track";
    EXPECT_EQ(disc.trackControl.front(), 0x02) << "COPY: digital copy permitted";
    EXPECT_EQ(DiscCatalogNumber(disc), "0731454797924");
    EXPECT_EQ(TrackIsrc(disc, 1), "GBAYE0600000");
    EXPECT_EQ(TrackIsrc(disc, 10), "GBAYE0600090");
    EXPECT_EQ(TrackIsrc(disc, 11), "") << "the data track has none";
    EXPECT_EQ(TrackIsrc(disc, 12), "") << "no such track";
}

// Data of every kind: samples as plain numbers, byte offsets into a file,
// silence, zero data of a mode, a WAVE file measured, a data file measured,
// sub-channel data and INDEX marks.
TEST(CdrdaoToc, EveryKindOfTrackData)
{
    ScratchDir dir;
    dir.wave("song.wav", 1000);
    dir.write("data.iso", std::string(2048 * 300, '\0'));
    // song.wav and data.iso exist because their lines give no length. raw.cdda is never created,
    // which works since its length is written: 58800 samples at 588 a frame are 100 frames.
    const std::string toc =
        dir.write("mixed.toc", "// written by hand\n"
                               "CD_ROM\n"
                               "TRACK MODE1\n"
                               "DATAFILE \"data.iso\"\n"
                               "ZERO MODE1 00:02:00\n"
                               "TRACK AUDIO\n"
                               "SILENCE 00:02:00\n"
                               "START\n"
                               "AUDIOFILE \"song.wav\" #0 0\n"
                               "INDEX 00:05:00\n"
                               "TRACK AUDIO RW_RAW\n"
                               "FILE \"raw.cdda\" #44 588 58800 // 100 frames in samples\n"
                               "SILENCE 1\n"
                               "TRACK MODE2_FORM1 RW\n"
                               "ZERO 2144 // one frame with its sub-channel, in bytes\n");
    // Track 3's single sample of silence takes up a whole frame, hence 101. The 2144 bytes of
    // track 4 are 2048 of data and 96 of sub-channel, one frame. INDEX moves no track start.
    const VirtualDisc disc = load(toc);
    // Track 1: 300 + 150 frames; track 2: 150 of silence (its pregap) and
    // 1000 of the wave file; track 3: 100 frames and one sample more.
    EXPECT_EQ(disc.trackStarts,
              (std::vector<uint32_t>{150, 150 + 450 + 150, 150 + 450 + 1150, 150 + 450 + 1150 + 101}));
    EXPECT_EQ(disc.trackControl, (std::vector<uint8_t>{4, 0, 0, 4}));
    EXPECT_EQ(disc.leadOut, 150u + 450 + 1150 + 101 + 1);
    EXPECT_EQ(DiscCatalogNumber(disc), "");
}

// One refused file: name becomes the test's suffix, text the whole TOC, and problem a part of the
// expected message, so the wording around it may change.
struct BadCdrdao {
    const char *name;
    const char *text;
    const char *problem;
};

class CdrdaoRefused : public testing::TestWithParam<BadCdrdao>
{
};

TEST_P(CdrdaoRefused, SaysWhatAndWhere)
{
    ScratchDir dir;
    // Ten frames, for the row whose track starts at 00:01:00, frame 75, of this file.
    dir.sparse("short.bin", 10);
    VirtualDisc disc;
    std::string problem;
    EXPECT_FALSE(LoadDiscImage(dir.write("disc.toc", GetParam().text).c_str(), &disc, &problem));
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// Each text should break one rule only, or another message may come first. Rows that name an
// absent a.wav give a length or fail while being parsed. The names must be unique and made of
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Toc, CdrdaoRefused,
    testing::Values(
        BadCdrdao{"NeitherKind", "this is no table of contents\n",
                  "neither a one-line TOC file (\"first last leadout offset...\") nor a cdrdao TOC file"},
        BadCdrdao{"EmptyFile", "", "neither a one-line TOC file"},
        BadCdrdao{"NoTrack", "CD_DA\nCATALOG \"0731454797924\"\n", "the file names no TRACK"},
        BadCdrdao{"UnknownWord", "CD_DA\nTRACK AUDIO\nFILE \"a.wav\" 0 00:10:00\nLOUDNESS 3\n",
                  "line 4: 'LOUDNESS' has no place in a cdrdao track"},
        BadCdrdao{"UnknownMode", "CD_DA\nTRACK MODE7\n", "line 2: TRACK needs a mode"},
        BadCdrdao{"BadTime", "CD_DA\nTRACK AUDIO\nFILE \"a.wav\" 0 00:61:00\n",
                  "line 3: a time is not mm:ss:ff"},
        BadCdrdao{"OpenString", "CD_DA\nTRACK AUDIO\nFILE \"a.wav 0 00:10:00\n",
                  "line 3: a string does not end"},
        BadCdrdao{"ShortCatalog", "CD_DA\nCATALOG \"12345\"\nTRACK AUDIO\n", "CATALOG needs 13 digits"},
        BadCdrdao{"BadIsrc", "CD_DA\nTRACK AUDIO\nISRC \"US-XYZ-12\"\nSILENCE 00:10:00\n",
                  "ISRC needs twelve"},
        BadCdrdao{"MissingFileWithoutLength", "CD_DA\nTRACK AUDIO\nFILE \"gone.wav\" 0\n",
                  "gone.wav' cannot be read"},
        BadCdrdao{"StartBeyondTheFile", "CD_DA\nTRACK AUDIO\nFILE \"short.bin\" 00:01:00\n",
                  "track 1 starts beyond the end of 'short.bin'"},
        BadCdrdao{"StartAfterTheData", "CD_DA\nTRACK AUDIO\nSILENCE 00:01:00\nSTART 00:02:00\n",
                  "track 1 starts (START or PREGAP) at or after its end"},
        BadCdrdao{"EmptyTrack", "CD_DA\nTRACK AUDIO\nTRACK AUDIO\nSILENCE 00:01:00\n",
                  "track 1 holds no data"},
        BadCdrdao{"TooLong", "CD_DA\nTRACK AUDIO\nSILENCE 9999:00:00\n", "longer than a disc can be"},
        BadCdrdao{"BadLanguage", "CD_DA\nCD_TEXT { LANGUAGE 9 { TITLE \"x\" } }\nTRACK AUDIO\n",
                  "LANGUAGE needs a block number from 0 to 7"}),
    [](const testing::TestParamInfo<BadCdrdao> &row) { return row.param.name; });

TEST(CdrdaoToc, MoreThan99TracksAreRefused)
{
    std::string text = "CD_DA\n";
    // A hundred tracks of 300 frames come to 30000, far less than the 333801 accepted above, so
    // the number of tracks is what gets refused, not the length.
    for (int t = 0; t < 100; ++t)
        text += "TRACK AUDIO\nSILENCE 00:04:00\n";
    VirtualDisc disc;
    std::string problem;
    EXPECT_FALSE(ParseCdrdaoToc(text, "", &disc, &problem));
    EXPECT_NE(problem.find("at most 99 tracks"), std::string::npos) << problem;
}

// The one-line form is still told apart by its first line, comments and all.
TEST(TocFile, BothKindsAreReadByContent)
{
    // One disc serves all three calls, so the last check also shows that a later successful read
    // replaces the earlier lead-out of 49720.
    VirtualDisc disc;
    std::string problem;
    ASSERT_TRUE(ParseTocFile("# three tracks\n\n1 3 49720 150 16612 32627\n", "", &disc, &problem))
        << problem;
    EXPECT_EQ(disc.trackStarts, (std::vector<uint32_t>{150, 16612, 32627}));
    EXPECT_FALSE(ParseTocFile("1 x 49720\n", "", &disc, &problem));
    EXPECT_NE(problem.find("three numbers"), std::string::npos) << "a one-line file keeps its own messages";
    // Blanks and a comment come before the keyword, and the whole TOC then stands on one line:
    // statements are separated by words, not by line ends.
    ASSERT_TRUE(ParseTocFile("  // cdrdao\nCD_DA TRACK AUDIO SILENCE 00:04:00", "", &disc, &problem))
        << problem;
    EXPECT_EQ(disc.leadOut, 150u + 300);
}

} // namespace
