// Loading entries into the main window: Open.., the entry offered after a
// read, the files that load nothing, and what a save then writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/listview_buffers.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "platform/virtual/cd_text_packs.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/entry_loading.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/save_entry.h"

namespace
{

using uitest::EasyRequests;
using uitest::WithMainWindow;

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

// Each odd value serves a check: the genre differs from the folder names used, the third title is
// empty, and EXTD is text that the window has no field for in these tests.
const std::string kEntry =
    "# xmcd\n# Revision: 2\nDISCID=13029403\nDTITLE=Some Band / Some Album\nDYEAR=1999\n"
    "DGENRE=Chamber Rock\nTTITLE0=Opening\nTTITLE1=Second Song\nTTITLE2=\nEXTD=notes\n";

// Each test gets its own scratch folder as the database, with entries at folder/name below it.
// BadFile builds on the same fixture.
class EntryLoading : public ::testing::Test
{
  protected:
    // The path set here does not last through the window's start-up, so tests that rely on the
    // database set it again inside WithMainWindow.
    void SetUp() override
    {
        root = std::filesystem::path(dir.path());
        rootText = root.string();
        TTDBasePathName = rootText.data();
        ForgetLoadedEntry();
    }
    // Clears the loaded entry and the configuration while rootText is still alive, as the members
    // are destroyed after this.
    void TearDown() override
    {
        ForgetLoadedEntry();
        ResetConfiguration();
    }
    std::string Write(const std::string &relative, const std::string &text)
    {
        return dir.write(relative, text);
    }
    static std::string Field(int gadget) { return SeamGadget(DDBGadgets[gadget]).text; }
    static std::string Row(int row) { return ListViewRow(TrackTitlesLVM, row); }

    testsupport::ScratchDir dir{"tw-loading"};
    std::filesystem::path root;
    std::string rootText;
};

// The offer after the read is declined first and the artist checked to be empty, so what the
// fields show later can only come from OpenMI.
TEST_F(EntryLoading, OpenLoadsTheChosenEntry)
{
    const std::string path = Write("misc/13029403", kEntry);
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data(); // start-up read its own icon
        SeamAnswerEasy(0);                 // the entry offered after the read stays unloaded
        ReadInBtClicked(0);
        ASSERT_EQ(EasyRequests().size(), 1u);
        EXPECT_EQ(Field(GAD_ARTIST), "");
        SeamAnswerFile(true, (root / "misc").c_str(), "13029403");
        EXPECT_EQ(OpenMI(), 1);
        EXPECT_EQ(Field(GAD_ARTIST), "Some Band");
        EXPECT_EQ(Field(GAD_DISK_TITLE), "Some Album");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_YEAR]).number, 1999);
        EXPECT_EQ(Row(1), "1: Opening");
        EXPECT_EQ(Row(2), "2: Second Song");
        // An empty title leaves the row wholly empty, without a bare "3: ".
        EXPECT_EQ(Row(3), "");
        // The folder names the genre; the free text stays for the save.
        EXPECT_STREQ(DiskCategory, "Misc");
        // Loading counts as confirming: artist, title and year each contribute 1.
        EXPECT_EQ(gotArtistString + gotDiskTitleString + gotDiskYear, 3);
        EXPECT_TRUE(IsLoadedEntryPath(path.c_str()));
        // The record keeps what the window does not show, so that a later save can write it back.
        EXPECT_EQ(loadedEntry.record.extd, "notes");
    });
}

// The same file is opened twice, first refused and then accepted. The requester has to name both
// disc IDs, the entry's and that of the disc read in, and a refusal must leave neither a shown
// artist nor a loaded entry behind.
TEST_F(EntryLoading, AnotherDiscsEntryIsReportedBeforeLoading)
{
    Write("rock/01020304", "DISCID=01020304\nDTITLE=Other / Disc\nDYEAR=1950\nTTITLE0=x\n");
    WithMainWindow(ThreeTracks(), [&] {
        ReadInBtClicked(0);
        SeamAnswerEasy(0); // CANCEL!
        SeamAnswerFile(true, (root / "rock").c_str(), "01020304");
        OpenMI();
        // The last requester is the one looked at, so the checks hold even if an earlier step had
        // asked something.
        const auto asked = EasyRequests();
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked.back().body.find("01020304"), std::string::npos) << asked.back().body;
        EXPECT_NE(asked.back().body.find("13029403"), std::string::npos) << asked.back().body;
        EXPECT_EQ(Field(GAD_ARTIST), "");
        EXPECT_FALSE(loadedEntry.present);

        SeamAnswerEasy(1); // Load it!
        SeamAnswerFile(true, (root / "rock").c_str(), "01020304");
        OpenMI();
        EXPECT_EQ(Field(GAD_ARTIST), "Other");
        EXPECT_STREQ(DiskCategory, "Rock");
        EXPECT_EQ(gotDiskYear, 1); // 1950
    });
}

// text is a std::string because one case holds a zero byte, at which a plain C string would end.
// says is a part of the expected message.
struct BadFileCase {
    const char *name;
    std::string text;
    const char *says;
};

class BadFile : public EntryLoading, public ::testing::WithParamInterface<BadFileCase>
{
};

// Every case must end in the same requester title with its own reason, and with the window as it
// was. The text "<directory>" is no file content but a marker: a folder is created under the
// entry's name instead.
TEST_P(BadFile, SaysWhyAndLoadsNothing)
{
    const BadFileCase &c = GetParam();
    if (c.text != "<directory>")
        Write("rock/entry", c.text);
    else
        std::filesystem::create_directories(root / "rock" / "entry");
    WithMainWindow(ThreeTracks(), [&] {
        // The disc is read in first, so that its three tracks are known when the case with a
        // fourth title is opened.
        ReadInBtClicked(0);
        SeamAnswerFile(true, (root / "rock").c_str(), "entry");
        OpenMI();
        const auto shown = EasyRequests();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, "Entry NOT loaded:");
        EXPECT_NE(shown.back().body.find(c.says), std::string::npos) << shown.back().body;
        // Several of these files hold a valid DTITLE ahead of the faulty line. An empty artist
        // therefore shows that nothing is taken over before the whole file has been accepted.
        EXPECT_EQ(Field(GAD_ARTIST), "");
        EXPECT_EQ(Row(1), "");
        EXPECT_FALSE(loadedEntry.present);
        EXPECT_EQ(gotArtistString, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(BadFileCase{"binary", std::string("DISCID=13029403\nDTITLE=A\0B\n", 27), "binary data"},
                      BadFileCase{"too_large", "DISCID=13029403\nEXTD=" + std::string(1 << 20, 'x'), "1 MiB"},
                      BadFileCase{"no_discid", "DTITLE=A / B\nTTITLE0=x\n", "no DISCID"},
                      BadFileCase{"track_past_disc", "DISCID=13029403\nDTITLE=A / B\nTTITLE3=x\n",
                                  "names track 4,\nbut the disc has 3 tracks"},
                      BadFileCase{"not_an_entry", "DISCID=13029403\nhello there\n", "line 2"},
                      BadFileCase{"offset_not_a_number",
                                  "# Track frame offsets:\n#\t150\n#        17aaaaaaa347\nDISCID=13029403\n",
                                  "line 3, under \"# Track frame offsets:\""},
                      BadFileCase{"directory", "<directory>", "Could NOT read"}),
    uitest::CaseName{});

// The folder is written once as "Rock" and once as "rock". Both must be found from the disc ID
// alone, and both give the category "Rock".
TEST_F(EntryLoading, AnEntryInEitherSpellingIsOfferedAfterTheRead)
{
    for (const char *folder : {"Rock", "rock"}) {
        SCOPED_TRACE(folder);
        ForgetLoadedEntry(); // module state outlives the window
        // Both spellings are removed, so each round has exactly one entry and the second cannot
        // find that of the first.
        std::filesystem::remove_all(root / "Rock");
        std::filesystem::remove_all(root / "rock");
        const std::string path = Write(std::string(folder) + "/13029403", kEntry);
        WithMainWindow(ThreeTracks(), [&] {
            TTDBasePathName = rootText.data(); // start-up read its own icon
            SeamAnswerEasy(0);                 // Keep fields empty
            ReadInBtClicked(0);
            auto asked = EasyRequests();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].title, "Entry found:");
            EXPECT_EQ(asked[0].buttons, "Load it!|Keep fields empty");
            EXPECT_EQ(Field(GAD_ARTIST), "");
            EXPECT_EQ(gotArtistString, 0);

            // The declined entry is offered again by the next read. Only once it is loaded does a
            // further read stay quiet.
            SeamAnswerEasy(1); // Load it!
            ReadInBtClicked(0);
            EXPECT_EQ(Field(GAD_ARTIST), "Some Band");
            EXPECT_STREQ(DiskCategory, "Rock");
            EXPECT_TRUE(IsLoadedEntryPath(path.c_str()));
            // The same disc read again asks no more.
            const size_t before = EasyRequests().size();
            ReadInBtClicked(0);
            EXPECT_EQ(EasyRequests().size(), before);
        });
    }
}

// The database folder exists but is empty, so the read has nothing to offer and must not open a
// requester.
TEST_F(EntryLoading, NoEntryNoQuestion)
{
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data();
        ReadInBtClicked(0);
        EXPECT_TRUE(EasyRequests().empty());
    });
}

} // namespace

namespace
{

// The three-track disc with CD-TEXT beside it, as a raw .cdt file.
std::string ThreeTracksWithText()
{
    CueTexts texts;
    texts.performer = "The Band";
    texts.title = "First Album";
    // One title is enough, since the tests look at row 1 to see whose text was taken.
    texts.trackTitles = {"From The Disc", "", ""};
    const std::vector<uint8_t> reply = EncodeCdTextReply(texts, 1);
    // The bytes are copied by range, so zero bytes in the reply do not cut it short. Only the .toc
    // path is returned; the text is found beside it through the shared name "texted".
    uitest::WriteToc("texted.cdt", std::string(reply.begin(), reply.end()));
    return uitest::WriteToc("texted.toc", uitest::kThreeTrackToc);
}

// The disc has its own text in all runs. While an entry exists that text stays out, even if the
// entry is declined: the fields are then empty rather than filled with "The Band". Only with the
// entry removed does the disc's text appear, and without a question.
TEST_F(EntryLoading, AnEntryOfTheDatabaseWinsOverTheDiscsText)
{
    Write("Rock/13029403", kEntry);
    struct Case {
        const char *name;
        int32_t answer;
        const char *artist;
        const char *row1;
    };
    const Case cases[] = {{"loaded", 1, "Some Band", "1: Opening"}, {"declined", 0, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLoadedEntry();
        WithMainWindow(ThreeTracksWithText(), [&] {
            TTDBasePathName = rootText.data(); // start-up read its own icon
            SeamAnswerEasy(c.answer);
            ReadInBtClicked(0);
            ASSERT_EQ(EasyRequests().size(), 1u);
            EXPECT_EQ(Field(GAD_ARTIST), c.artist);
            EXPECT_EQ(Row(1), c.row1);
        });
    }
    // Without an entry the disc's text is the draft.
    std::filesystem::remove_all(root / "Rock");
    ForgetLoadedEntry();
    WithMainWindow(ThreeTracksWithText(), [&] {
        TTDBasePathName = rootText.data();
        ReadInBtClicked(0);
        EXPECT_TRUE(EasyRequests().empty());
        EXPECT_EQ(Field(GAD_ARTIST), "The Band");
        EXPECT_EQ(Row(1), "1: From The Disc");
    });
}

} // namespace

namespace
{

// An entry freedb merged from three pressings (this disc's in the middle),
// without a year.
const std::string kPressings = "# xmcd\n# Revision: 2\nDISCID=470a6507,13029403,4d0a6c07\n"
                               "DTITLE=Some Band / Some Album\nDGENRE=Rock\nTTITLE0=Opening\n"
                               "TTITLE1=Second Song\nTTITLE2=Third\n";

// Opened in binary mode, so line ends reach the comparisons as they stand in the file.
std::string Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through all requesters recorded so far, because the one about the year need not be the
// last.
bool AskedForTheYear()
{
    for (const SeamRequest &request : EasyRequests())
        if (request.title == "Enter the latest Disk Year first!")
            return true;
    return false;
}

// Offered after the read, loaded and saved again over itself in either
// form: the DISCID list and the empty year stay, with no question about
// the year; a year typed into the loaded entry is written.
TEST_F(EntryLoading, APressingsEntryWithoutAYearIsSavedAsItWas)
{
    // year and revision are pieces the saved file must contain; a null revision leaves that line
    // unchecked.
    struct Case {
        const char *name;
        bool standard;
        int32_t typedYear; // 0: the year field as loading left it
        const char *year, *revision;
    };
    // The line breaks around each piece make it match a whole line: "\nDYEAR=\n" is not found in a
    // file that says DYEAR=1985. The standard form counts the revision up from the 2 in kPressings
    // to 3.
    const Case cases[] = {
        {"default", false, 0, "\nDYEAR=\n", nullptr},
        {"standard", true, 0, "\nDYEAR=\n", "\n# Revision: 3\n"},
        {"default_typed", false, 1985, "\nDYEAR=1985\n", nullptr},
        {"standard_typed", true, 1985, "\nDYEAR=1985\n", "\n# Revision: 3\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLoadedEntry();
        // Written anew for each case, as the save goes over the same file. Otherwise the last case
        // would start from revision 3 and from a file already changed.
        const std::string path = Write("rock/13029403", kPressings);
        WithMainWindow(ThreeTracks(), [&] {
            TTDBasePathName = rootText.data(); // start-up read its own icon
            TTEntryFormatStandard = c.standard;
            SeamAnswerEasy(1); // Load it!
            ReadInBtClicked(0);
            ASSERT_TRUE(loadedEntry.present);
            // The empty year leaves its flag at 0, the state that stops the save of a new disc.
            // Here the loaded entry has to let it pass.
            EXPECT_EQ(gotDiskYear, 0);
            if (c.typedYear != 0) {
                GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, c.typedYear, TAG_DONE);
                YearIntClicked(0);
            }
            SeamAnswerFile(true, (root / "rock").c_str(), "13029403");
            // The result 1 does not prove a save, because SaveToMI also returns 1 when it stops
            // for a missing year. Hence the look at the requesters and at the file itself.
            EXPECT_EQ(SaveToMI(), 1);
            EXPECT_FALSE(AskedForTheYear());
            const std::string saved = Read(path);
            // The list must come back whole and in order, not reduced to the ID of the disc in the
            // drive.
            EXPECT_NE(saved.find("\nDISCID=470a6507,13029403,4d0a6c07\n"), std::string::npos) << saved;
            EXPECT_NE(saved.find(c.year), std::string::npos) << saved;
            EXPECT_NE(saved.find("\nTTITLE2=Third\n"), std::string::npos) << saved;
            if (c.revision != nullptr) {
                EXPECT_NE(saved.find(c.revision), std::string::npos) << saved;
            }
        });
    }
}

// The title line of an entry file.
std::string TitleLine(const std::string &entry, int track)
{
    // The line break in front ties the key to the start of a line, and the "=" keeps track 1 from
    // matching TTITLE10.
    const std::string key = "\nTTITLE" + std::to_string(track) + "=";
    const size_t at = entry.find(key);
    if (at == std::string::npos)
        return {};
    // Starts behind the line break that was matched and ends before the next one. In
    // "a\nTTITLE0=x\n" at is 1 and the next break is at 11, so 11 - 1 - 1 = 9 characters are
    // taken: "TTITLE0=x". If the last line has no break, substr stops at the end of the text.
    return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

// A long Cyrillic title typed into a row is cut at a character: saved as
// UTF-8, it loads and saves again byte for byte.
TEST_F(EntryLoading, ALongCyrillicTitleIsCutAtACharacterAndSurvivesALoad)
{
    // The single "x" shifts the two-byte letters so that the limit falls inside one. Behind "1: "
    // there is room for 252 bytes: "x" and 125 letters take 251, and the last byte could hold only
    // half a letter. Without the "x", 126 letters would fit exactly and the cut would not be
    // tested.
    std::string typed = "x";
    for (int k = 0; k < 150; ++k)
        typed += "\xD0\xB6"; // ж
    const std::string first = Write("rock/first", "");
    const std::string second = Write("rock/second", "");
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data();
        ReadInBtClicked(0);
        // Artist, title and year are set and each confirmed through its handler, as the save stops
        // on a year that was not confirmed.
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Band", TAG_DONE);
        ArtistStrClicked(0);
        GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, "Album", TAG_DONE);
        DiskTitleStrClicked(0);
        GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, 1999, TAG_DONE);
        YearIntClicked(0);
        // Selects the row that the title field then writes to.
        TrackTitlesLVClicked(1);
        GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, typed.c_str(), TAG_DONE);
        TitleEntryStrClicked(0);
        const std::string row = Row(1);
        EXPECT_TRUE(IsValidUtf8(row)) << row;
        // "1: x" and as many whole ж as the row's 255 bytes keep.
        EXPECT_EQ(row, "1: " + typed.substr(0, 1 + 2 * 125));

        SeamAnswerFile(true, (root / "rock").c_str(), "first");
        ASSERT_EQ(SaveToMI(), 1);
        const std::string saved = Read(first);
        const std::string line = TitleLine(saved, 0);
        EXPECT_EQ(line, "TTITLE0=" + typed.substr(0, 1 + 2 * 125)) << saved;

        // The first file is loaded back and saved under the second name, so the two title lines
        // can be compared. A cut that split a letter or shortened the title once more would show
        // here.
        SeamAnswerFile(true, (root / "rock").c_str(), "first");
        ASSERT_EQ(OpenMI(), 1);
        EXPECT_EQ(Row(1), row);
        SeamAnswerFile(true, (root / "rock").c_str(), "second");
        ASSERT_EQ(SaveToMI(), 1);
        EXPECT_EQ(TitleLine(Read(second), 0), line);
    });
}

// Without an entry, a year that was never confirmed still stops the save.
TEST_F(EntryLoading, ANewDiscStillNeedsItsYear)
{
    // The counterpart to the entry saved without a year: with no loaded entry to excuse it, the
    // missing year stops the save.
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = rootText.data();
        ReadInBtClicked(0);
        ASSERT_FALSE(loadedEntry.present);
        // Artist and title typed and confirmed; the year never.
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "Some Band", TAG_DONE);
        GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, "Some Album", TAG_DONE);
        // The flags are set directly, which leaves the year as the one thing not confirmed.
        gotArtistString = gotDiskTitleString = 1;
        // No file answer is prepared, since the save is expected to stop at the year. It returns 1
        // all the same, so the requester and the absent file are what prove the stop.
        EXPECT_EQ(SaveToMI(), 1);
        EXPECT_TRUE(AskedForTheYear());
        EXPECT_FALSE(std::filesystem::exists(root / "rock" / "13029403"));
    });
}

// An entry whose offset lines list fewer tracks than its titles: the titles
// the disc has are loaded (the disc read in, or without one the entry's
// offsets), and a requester says which were not.
TEST_F(EntryLoading, TitlesPastTheEntrysOffsets)
{
    // Two offset lines, while the cases add three or four titles. The track_past_disc case of
    // BadFile, which has no offset lines, is refused as a whole instead.
    const std::string twoOffsets = "# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t16612\n#\n"
                                   "DISCID=13029403\nDTITLE=Some Band / Some Album\nDYEAR=1999\n";
    // readIn says whether the disc is read before opening, which decides where the number of
    // tracks comes from.
    struct Case {
        const char *name;
        bool readIn;
        int titles;
        const char *row3, *row4;
        const char *says; // null: no requester
    };
    // With the disc read in its 3 tracks are the limit, so three titles fit although the entry
    // lists two offsets, and of four the last is dropped. Without a disc the 2 offsets are the
    // limit, and T3 is left out as well.
    const Case cases[] = {
        {"disc_holds_them_all", true, 3, "3: T3", "", nullptr},
        {"past_the_disc", true, 4, "3: T3", "", "has titles for 4 tracks,\nbut the disc has only 3."},
        {"no_disc", false, 4, "", "", "has titles for 4 tracks,\nbut its frame offsets list only 2."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLoadedEntry();
        std::string text = twoOffsets;
        // Keys count from 0 and titles from 1: k = 2 adds "TTITLE2=T3", which belongs in row 3.
        for (int k = 0; k < c.titles; ++k)
            text += "TTITLE" + std::to_string(k) + "=T" + std::to_string(k + 1) + "\n";
        Write("misc/entry", text);
        WithMainWindow(ThreeTracks(), [&] {
            TTDBasePathName = rootText.data();
            if (c.readIn)
                ReadInBtClicked(0);
            // Counted after the read, so that the comparison below covers only what opening the
            // entry asks.
            const size_t before = EasyRequests().size();
            SeamAnswerFile(true, (root / "misc").c_str(), "entry");
            OpenMI();
            // Loading in part still counts as loading: the entry is present and its artist shown
            // in all three cases.
            EXPECT_TRUE(loadedEntry.present);
            EXPECT_EQ(Field(GAD_ARTIST), "Some Band");
            EXPECT_EQ(Row(1), "1: T1");
            EXPECT_EQ(Row(2), "2: T2");
            EXPECT_EQ(Row(3), c.row3);
            EXPECT_EQ(Row(4), c.row4);
            const auto shown = EasyRequests();
            if (c.says == nullptr) {
                EXPECT_EQ(shown.size(), before);
            } else {
                ASSERT_EQ(shown.size(), before + 1);
                EXPECT_EQ(shown.back().title, "Entry loaded in part:");
                EXPECT_NE(shown.back().body.find(c.says), std::string::npos) << shown.back().body;
                EXPECT_NE(shown.back().body.find("were not loaded"), std::string::npos) << shown.back().body;
            }
        });
    }
}

} // namespace
