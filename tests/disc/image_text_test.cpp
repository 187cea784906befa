// The disc's text read in from the images users keep: bare-pack CD-TEXT
// files, cue sheets whose text has no ISO-8859-1 form, cdrdao files with
// CD_TEXT blocks; each as the window and trackwright-discid get it.
#include <gtest/gtest.h>

#include <string>

#include "disc/cd_text.h"
#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "support/drive_fixture.h"

#include "disc/cd_text_builder.h"

namespace
{

using drivetest::Bytes;

class ImageRead : public drivetest::DriveTest
{
  protected:
    void TearDown() override
    {
        DriveTest::TearDown();
        ResetDiscInfo();
    }
    // Opens the image and reads it in as Read In does.
    void readIn(const std::string &image)
    {
        closeCDDevice();
        ASSERT_EQ(openCDDevice(image.c_str(), 0), 0);
        ASSERT_EQ(generateCDInformation("ignored", 0), 0);
        ASSERT_NE(discInfo.outputDiskID, 0u);
        out.take();
    }
    drivetest::ScratchDir dir;
};

// libcdio, cdrdao and cdrecord keep the packs without the reply's header,
// sometimes with a NUL after them: a Japanese block, then an English one.
TEST_F(ImageRead, BarePackFilesAreServedAndDecoded)
{
    using namespace cdtexttest;
    TextBlock japanese;
    japanese.block = 0;
    japanese.charset = 0x80;
    japanese.language = 0x69;
    japanese.titles = {"\x93\xFA\x96\x7B", "\x89\xB9\x8A\x79", "x", "y"};
    TextBlock english;
    english.block = 1;
    english.titles = {"Caf\xE9 Album", "Opening", "\t", "Last"};
    english.performers = {"The Band", "", "", "Guest"};
    const Bytes headed = replyOf(cdtexttest::blocks({japanese, english}));
    const std::string bare(headed.begin() + 4, headed.end());
    const std::string toc = dir.write("disc.toc", "1 3 49720 150 16612 32627\n");
    for (const std::string &file : {bare, bare + std::string(1, '\0')}) {
        SCOPED_TRACE(file.size());
        dir.write("disc.cdt", file);
        readIn(toc);
        ASSERT_TRUE(LastDiscText().present);
        EXPECT_EQ(LastDiscText().title, "Caf\xC3\xA9 Album");
        EXPECT_EQ(LastDiscText().performer, "The Band");
        EXPECT_EQ(LastDiscText().trackTitles[2], "Opening");
        EXPECT_EQ(LastDiscText().trackTitles[3], "Last");
        EXPECT_EQ(LastDiscText().trackPerformers[3], "Guest");
    }
    // The reply form, as before, byte for byte.
    dir.write("disc.cdt", std::string(headed.begin(), headed.end()));
    readIn(toc);
    EXPECT_EQ(LastDiscText().title, "Caf\xC3\xA9 Album");
}

struct SheetTextCase {
    const char *name;
    const char *title; // the sheet's, UTF-8
};

class SheetText : public ImageRead, public testing::WithParamInterface<SheetTextCase>
{
};

// Whatever the text, the draft gets it as the sheet wrote it: through
// ISO-8859-1 or MS-JIS packs where those carry it, else directly.
TEST_P(SheetText, ReachesTheDraftUnchanged)
{
    const std::string title = GetParam().title;
    dir.sparse("three.bin", 49570);
    readIn(dir.write("three.cue",
                     "PERFORMER \"Die Band\"\nTITLE \"" + title +
                         "\"\nFILE \"three.bin\" BINARY\n"
                         "  TRACK 01 AUDIO\n    TITLE \"" +
                         title +
                         "\"\n    INDEX 01 00:00:00\n"
                         "  TRACK 02 AUDIO\n    PERFORMER \"\xE3\x82\xB2\xE3\x82\xB9\xE3\x83\x88\"\n"
                         "    TITLE \"Zwei\"\n    INDEX 01 03:39:37\n"
                         "  TRACK 03 AUDIO\n    INDEX 01 07:13:02\n"));
    ASSERT_TRUE(LastDiscText().present);
    EXPECT_EQ(LastDiscText().title, title);
    EXPECT_EQ(LastDiscText().performer, "Die Band");
    EXPECT_EQ(LastDiscText().trackTitles[1], title);
    EXPECT_EQ(LastDiscText().trackTitles[2], "Zwei");
    EXPECT_EQ(LastDiscText().trackPerformers[2], "\xE3\x82\xB2\xE3\x82\xB9\xE3\x83\x88");
}

INSTANTIATE_TEST_SUITE_P(
    Cue, SheetText,
    testing::Values(SheetTextCase{"EnDashAndUmlauts", "Bravo Hits 12 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F"
                                                      "te Erfolge"},
                    SheetTextCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C"},
                    SheetTextCase{"Korean", "\xED\x95\x9C\xEA\xB5\xAD"},
                    SheetTextCase{"LatinOnly", "Caf\xC3\xA9 \xC2\xBD"}),
    [](const testing::TestParamInfo<SheetTextCase> &row) { return row.param.name; });

// A cdrdao file's CD_TEXT as a drive serves it: two languages, every kind of
// text, octal escapes for ISO-8859-1 bytes.
TEST_F(ImageRead, CdrdaoFileTextIsServedAsADriveWould)
{
    readIn(dir.write("disc.toc",
                     "CD_DA\n"
                     "CD_TEXT {\n"
                     "  LANGUAGE_MAP { 0 : 8 1 : EN }\n"
                     "  LANGUAGE 0 { TITLE \"Deutsch\" PERFORMER \"Band\" }\n"
                     "  LANGUAGE 1 {\n"
                     "    TITLE \"Caf\\351 Hits\"\n"
                     "    PERFORMER \"Various\"\n"
                     "    SONGWRITER \"Someone\"\n"
                     "    DISC_ID \"XY-123\"\n"
                     "    UPC_EAN \"0731454797924\"\n"
                     "    SIZE_INFO { 0, 1, 2, 0, 9, 8, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3 }\n"
                     "  }\n"
                     "}\n"
                     "TRACK AUDIO\n"
                     "CD_TEXT { LANGUAGE 1 { TITLE \"One\" PERFORMER \"First \\\"Artist\\\"\" "
                     "ISRC \"GBAYE0600001\" MESSAGE \"hi\" } }\n"
                     "FILE \"gone.wav\" 0 03:00:00\n"
                     "TRACK AUDIO\n"
                     "CD_TEXT { LANGUAGE 1 { TITLE \"Two\" PERFORMER \"Second\" COMPOSER \"C\" "
                     "ARRANGER \"A\" } }\n"
                     "FILE \"gone.wav\" 03:00:00 03:00:00\n"));
    ASSERT_TRUE(LastDiscText().present);
    EXPECT_EQ(LastDiscText().title, "Caf\xC3\xA9 Hits") << "the English block";
    EXPECT_EQ(LastDiscText().performer, "Various");
    EXPECT_EQ(LastDiscText().trackTitles[1], "One");
    EXPECT_EQ(LastDiscText().trackPerformers[1], "First \"Artist\"");
    EXPECT_EQ(LastDiscText().trackPerformers[2], "Second");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Songwriter, 0), "Someone");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::DiscId, 0), "XY-123");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Code, 0), "0731454797924");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Code, 1), "GBAYE0600001");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Message, 1), "hi");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Composer, 2), "C");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Arranger, 2), "A");
    EXPECT_EQ(CdTextOf(LastDiscText(), CdTextKind::Title, 3), "") << "no such track";
}

// A hand-written cdrdao file in UTF-8 with text no single code carries.
TEST_F(ImageRead, HandWrittenUtf8CdrdaoTextIsNoMojibake)
{
    readIn(dir.write("disc.toc", "CD_DA\nCD_TEXT { LANGUAGE 0 { TITLE \"Gr\xC3\xB6\xC3\x9F"
                                 "te \xE6\x97\xA5\" } }\n"
                                 "TRACK AUDIO\nSILENCE 01:00:00\n"));
    EXPECT_EQ(LastDiscText().title, "Gr\xC3\xB6\xC3\x9F"
                                    "te \xE6\x97\xA5");
}

} // namespace
