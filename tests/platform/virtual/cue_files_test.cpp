// Cue sheets as Windows rippers write them and users move them: '\' folders,
// another letter case, a sheet moved away from its folders, and the sheet's
// own encoding (UTF-8 with or without a byte-order mark, Windows-1252).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/virtual/cd_text_packs.h"
#include "platform/virtual/disc_image.h"
#include "support/drive_support.h"

namespace
{

using drivetest::ScratchDir;

struct WindowsPathCase {
    const char *name;
    const char *fileLine; // the FILE line's name
    const char *onDisk;   // where the file really is, below the sheet's folder
};

class CueWindowsPath : public testing::TestWithParam<WindowsPathCase>
{
};

TEST_P(CueWindowsPath, FindsTheDataFile)
{
    const WindowsPathCase &c = GetParam();
    ScratchDir dir;
    dir.wave(c.onDisk, 3000);
    const std::string cue = dir.write("disc.cue", std::string("FILE \"") + c.fileLine +
                                                      "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    VirtualDisc disc;
    std::string problem;
    ASSERT_TRUE(LoadDiscImage(cue.c_str(), &disc, &problem)) << problem;
    EXPECT_EQ(disc.leadOut, 150u + 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Cue, CueWindowsPath,
    testing::Values(WindowsPathCase{"BackslashFolder", "The Strokes - Someday\\01 - Someday.wav",
                                    "The Strokes - Someday/01 - Someday.wav"},
                    WindowsPathCase{"AnotherLetterCase", "album\\CD1\\TRACK01.WAV", "Album/cd1/track01.wav"},
                    WindowsPathCase{"MovedOutOfItsFolder", "Album\\01 - Song.wav", "01 - song.wav"},
                    WindowsPathCase{"DriveLetterPath", "C:\\Rips\\Album\\01.wav", "01.wav"},
                    WindowsPathCase{"PlainNameStillFirst", "01.wav", "01.wav"}),
    [](const testing::TestParamInfo<WindowsPathCase> &row) { return row.param.name; });

TEST(CueWindowsPath, AMissingFileIsNamedAsWritten)
{
    ScratchDir dir;
    dir.wave("Other/01.wav", 100);
    const std::string cue =
        dir.write("disc.cue", "FILE \"Album\\02.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    VirtualDisc disc;
    std::string problem;
    EXPECT_FALSE(LoadDiscImage(cue.c_str(), &disc, &problem));
    EXPECT_NE(problem.find("data file '" + dir.file("Album\\02.wav") + "' cannot be read"), std::string::npos)
        << problem;
}

std::string sheetWithTitle(const std::string &title)
{
    return "PERFORMER \"Various\"\nTITLE \"" + title +
           "\"\nFILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
}

// Bytes that lie within one pack's payload.
bool replyHolds(const std::vector<uint8_t> &reply, const std::string &bytes)
{
    return std::string(reply.begin(), reply.end()).find(bytes) != std::string::npos;
}

// The same title in three encodings of the sheet reads the same; a title a
// disc can carry in ISO-8859-1 is served so, one it cannot is given whole
// beside packs that replace what does not fit.
TEST(CueEncoding, Utf8WithAndWithoutMarkAndWindows1252ReadAlike)
{
    const std::string dash = "Bravo Hits 12 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F"
                             "te Erfolge";
    const std::string latin = "Gr\xC3\xB6\xC3\x9F"
                              "te Erfolge \xC2\xBD";
    struct Sheet {
        const char *name;
        std::string text;
        std::string utf8Title;
    };
    const std::vector<Sheet> sheets = {
        {"utf-8", sheetWithTitle(dash), dash},
        {"utf-8 with mark", "\xEF\xBB\xBF" + sheetWithTitle(dash), dash},
        {"windows-1252",
         sheetWithTitle("Bravo Hits 12 \x96 Gr\xF6\xDF"
                        "te Erfolge"),
         dash},
        {"windows-1252 latin",
         sheetWithTitle("Gr\xF6\xDF"
                        "te Erfolge \xBD"),
         latin},
        {"utf-8 latin", sheetWithTitle(latin), latin},
    };
    ScratchDir dir;
    dir.sparse("disc.bin", 1000);
    for (const Sheet &sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        VirtualDisc disc;
        std::string problem;
        ASSERT_TRUE(LoadDiscImage(dir.write("disc.cue", sheet.text).c_str(), &disc, &problem)) << problem;
        if (sheet.utf8Title == dash) {
            ASSERT_TRUE(disc.imageText.has_value()) << "an en dash has no ISO-8859-1 form";
            EXPECT_EQ(disc.imageText->title, dash);
            EXPECT_EQ(disc.imageText->performer, "Various");
            EXPECT_TRUE(replyHolds(disc.cdText, "2 ? Gr\xF6\xDF")) << "'?' for the dash";
        } else {
            EXPECT_FALSE(disc.imageText.has_value());
            EXPECT_TRUE(replyHolds(disc.cdText, "Gr\xF6\xDF"
                                                "te Erfol"));
        }
    }
}

// Japanese text goes into the MS-JIS block a Japanese disc carries, the
// character code and language in its size information.
TEST(CueEncoding, JapaneseTextIsServedInShiftJis)
{
    CueTexts texts;
    texts.title = "\xE6\x97\xA5\xE6\x9C\xAC"; // 日本
    texts.trackTitles = {"\xE9\x9F\xB3\xE6\xA5\xBD"
                         "A"}; // 音楽A: odd in Shift_JIS
    const SheetCdText sheet = EncodeSheetText(texts, 1);
    EXPECT_TRUE(sheet.exact);
    ASSERT_GE(sheet.reply.size(), 4u + 18 * 4);
    const std::string all(sheet.reply.begin(), sheet.reply.end());
    EXPECT_NE(all.find("\x93\xFA\x96\x7B\0\0\x89\xB9\x8A\x79"
                       "A ",
                       0, 12),
              std::string::npos)
        << "Shift_JIS, double NULs, an odd string padded with a blank";
    EXPECT_EQ(sheet.reply[4 + 3] & 0x80, 0x80) << "double-byte packs";
    // The first size-information pack: character code 80h; the third: Japanese.
    size_t info = 4;
    while (info < sheet.reply.size() && sheet.reply[info] != 0x8F)
        info += 18;
    ASSERT_LT(info + 3 * 18, sheet.reply.size() + 1);
    EXPECT_EQ(sheet.reply[info + 4], 0x80);
    EXPECT_EQ(sheet.reply[info + 36 + 4 + 4], 0x69);
}

// A block holds 256 packs: when long track titles fill it, the disc's own
// title and performer are still in it, and the size information still fits.
TEST(CueEncoding, DiscFieldsComeBeforeTrackFields)
{
    CueTexts texts;
    texts.title = "Disc Title";
    texts.performer = "Disc Band";
    for (int t = 1; t <= 99; ++t) {
        texts.trackTitles.push_back(std::string(60, 'T'));
        texts.trackPerformers.push_back(std::string(20, 'P'));
    }
    const SheetCdText sheet = EncodeSheetText(texts, 1);
    ASSERT_GT(sheet.reply.size(), 4u);
    const size_t packs = (sheet.reply.size() - 4) / 18;
    EXPECT_EQ(packs, 256u);
    std::string titles, performers;
    for (size_t k = 0; k < packs; ++k) {
        const uint8_t *pack = sheet.reply.data() + 4 + k * 18;
        std::string &into = pack[0] == 0x80 ? titles : performers;
        if (pack[0] == 0x80 || pack[0] == 0x81)
            into.append(reinterpret_cast<const char *>(pack + 4), 12);
    }
    EXPECT_EQ(titles.substr(0, 11), std::string("Disc Title\0", 11));
    EXPECT_EQ(performers.substr(0, 10), std::string("Disc Band\0", 10));
    EXPECT_EQ(sheet.reply[4 + (packs - 1) * 18], 0x8F) << "the size information ends the block";
}

} // namespace

namespace
{

// The codes a sheet names reach the disc as written, checked or not: what a
// drive makes of them is the drive's business.
TEST(CueCodes, CatalogAndIsrcLinesReachTheDisc)
{
    struct Case {
        const char *name;
        const char *catalogLine; // before the FILE line; empty: none
        const char *catalog;
    };
    const Case cases[] = {
        {"plain", "CATALOG 5099749534728\n", "5099749534728"},
        {"quoted and indented", "  CATALOG \"0731454797924\"\r\n", "0731454797924"},
        {"none", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.sparse("a.bin", 3 * 4500);
        const std::string sheet =
            dir.write("a.cue", std::string("REM CATALOG 1111111111111\n") + c.catalogLine +
                                   "FILE \"a.bin\" BINARY\n"
                                   "  TRACK 01 AUDIO\n    ISRC GBAYE0601498\n"
                                   "    INDEX 01 00:00:00\n"
                                   "  TRACK 02 AUDIO\n    INDEX 01 01:00:00\n"
                                   "  TRACK 03 AUDIO\n    ISRC US-RC1-76-07839\n"
                                   "    INDEX 01 02:00:00\n");
        VirtualDisc disc;
        std::string problem;
        ASSERT_TRUE(LoadDiscImage(sheet.c_str(), &disc, &problem)) << problem;
        EXPECT_EQ(DiscCatalogNumber(disc), c.catalog);
        EXPECT_EQ(TrackIsrc(disc, 1), "GBAYE0601498");
        EXPECT_EQ(TrackIsrc(disc, 2), "");
        EXPECT_EQ(TrackIsrc(disc, 3), "US-RC1-76-07839");
    }
}

} // namespace
