#include "dbfile/entry_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "dbfile/entry_reader.h"
#include "disc/toc_table.h"
#include "support/toc_replies.h"
#include "support/writer_fixture.h"

namespace
{

const std::filesystem::path kFixtures = TW_WRITER_FIXTURES;

TEST_F(WriterTest, FullExampleMatchesTheExpectedFile)
{
    SetUpThreeTrackExample();
    EXPECT_EQ(Entry(EntryForm::Default, "FreeDB:Discs/Rock/13029403"),
              ReadFile(kFixtures / "13029403.expected"));
    // The row's trailing blanks are cut in place.
    EXPECT_STREQ(ReadTitleRow(2), "2: 2: Second Song");
}

TEST_F(WriterTest, DiscWithoutTracksAndWithoutReaders)
{
    discEntryReaders = DiscEntryReaders{};
    EXPECT_EQ(Entry(EntryForm::Default, "no-disc"), ReadFile(kFixtures / "no-disc.expected"));
}

// A save files exactly what the stream gets, in the form the tool type
// chooses, and leaves nothing else behind.
TEST_F(EntryFileTest, TheFileHoldsWhatTheStreamGets)
{
    SetUpThreeTrackExample();
    std::filesystem::create_directories(Path("FreeDB:Discs/Rock"));
    const std::string target = Path("FreeDB:Discs/Rock/13029403");
    for (const EntryForm form : {EntryForm::Default, EntryForm::Standard}) {
        TTEntryFormatStandard = form == EntryForm::Standard;
        std::string path = target;
        ASSERT_EQ(writeDataBaseFile(path.data()), 0);
        EXPECT_EQ(ReadFile(target), Entry(form, target.c_str()));
        EXPECT_EQ(Names(Path("FreeDB:Discs/Rock")), std::set<std::string>{"13029403"});
    }
}

// The writer reads nothing but the disc and values it is given: the window's
// state, another disc and the tool type meanwhile change nothing.
TEST_F(WriterTest, WriteEntryToReadsNoGlobals)
{
    SetUpThreeTrackExample();
    discInfo.offsets = DiscOffsetsOf(ThreeTrackReply());
    const DiscInfo disc = discInfo;
    EntryValues values;
    values.artist = "Some Band";
    values.title = "Some Album";
    values.year = 1999;
    values.yearConfirmed = true;
    values.genre = "Rock";
    values.trackTitles = {{"Opening"}, {"Second Song"}};
    values.shownPath = "FreeDB:Discs/Rock/13029403";

    // Everything a save reads holds something else.
    ResetDiscInfo();
    discInfo.numberOfTracks = 1;
    discInfo.outputDiskID = 0x0a1a4001;
    userData.artist = "Other Band";
    SetRow(1, "1: Other  ");
    StringNCopy(DiskCategory, "Jazz", kDiskCategorySize);
    gotDiskYear = 0;
    TTEntryFormatStandard = true;
    loadedEntry.present = true;
    loadedEntry.record.dtitle = "Loaded / Entry";
    loadedEntry.record.extd = "loaded";
    loadedEntry.record.revision = 7;
    loadedEntry.shownArtist = "Other Band";

    EXPECT_EQ(WrittenEntry(disc, values, EntryForm::Default), ReadFile(kFixtures / "13029403.expected"));
    EXPECT_EQ(WrittenEntry(disc, values, EntryForm::Standard),
              "# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t16612\n#\t32627\n#\n"
              "# Disc length: 662 seconds\n#\n# Revision: 0\n# Submitted via: Trackwright 1.1\n#\n"
              "DISCID=13029403\nDTITLE=Some Band / Some Album\nDYEAR=1999\nDGENRE=Rock\n"
              "TTITLE0=Opening\nTTITLE1=Second Song\nTTITLE2=\nEXTD=\nEXTT0=\nEXTT1=\nEXTT2=\n"
              "PLAYORDER=\n");
    EXPECT_STREQ(ReadTitleRow(1), "1: Other  ") << "no row is read, none trimmed";
}

// What a loaded entry keeps goes back in both forms; only its own texts are
// escaped in the default form, the typed ones stay as typed.
TEST_F(WriterTest, KeptValuesAreWrittenBackInBothForms)
{
    discInfo.numberOfTracks = 2;
    discInfo.outputDiskID = 0x0b000102;
    EntryValues values;
    values.artist = "ignored";
    values.loadedDtitle = "Band\tName / Title";
    values.genre = "Chamber Rock";
    values.trackTitles = {{"line\nbreak", true}, {"typed \\ as is", false}};
    values.extd = "about";
    values.extt = {"", "second\tone"};
    values.playOrder = "2,1";
    values.otherKeys = {{"DNOTES", "kept"}};
    values.revision = 4;

    const std::string standard = WrittenEntry(discInfo, values, EntryForm::Standard);
    EXPECT_NE(standard.find("\n# Revision: 5\n"), std::string::npos) << standard;
    EXPECT_NE(standard.find("\nDTITLE=Band\\tName / Title\nDYEAR=\nDGENRE=Chamber Rock\n"
                            "TTITLE0=line\\nbreak\nTTITLE1=typed \\\\ as is\nEXTD=about\nEXTT0=\n"
                            "EXTT1=second\\tone\nPLAYORDER=2,1\nDNOTES=kept\n"),
              std::string::npos)
        << standard;
    const std::string standardEnd = "PLAYORDER=2,1\nDNOTES=kept\n";
    EXPECT_EQ(standard.substr(standard.size() - standardEnd.size()), standardEnd);

    const std::string entry = WrittenEntry(discInfo, values, EntryForm::Default);
    EXPECT_NE(entry.find("\nDTITLE=Band\\tName / Title\nDYEAR=1900\nDGENRE=Chamber Rock\n"
                         "TTITLE0=line\\nbreak\nTTITLE1=typed \\ as is\nEXTD=about\nEXTT0=\n"
                         "EXTT1=second\\tone\nPLAYORDER=2,1\nDNOTES=kept\n"),
              std::string::npos)
        << entry;
    EXPECT_EQ(entry.find("Revision"), std::string::npos);
}

// A CR or an ESC in a value never reaches the file raw: a reader that
// splits lines at CR would see the text after it as a line of its own.
TEST_F(WriterTest, NoControlCharacterIsWrittenRaw)
{
    discInfo.numberOfTracks = 1;
    discInfo.outputDiskID = 0x0b000101;
    EntryValues values;
    values.loadedDtitle = "A\rDISCID=ffffffff / B";
    values.trackTitles = {{"typed\r\x1b[2J", false}};
    values.extd = "one\ntwo\r\x07";
    values.otherKeys = {{"DNOTES", "x\rTTITLE0=owned"}};
    for (const EntryForm form : {EntryForm::Default, EntryForm::Standard}) {
        const std::string entry = WrittenEntry(discInfo, values, form);
        EXPECT_EQ(entry.find_first_of("\r\x1b\x07"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nDTITLE=ADISCID=ffffffff / B\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nTTITLE0=typed[2J\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nEXTD=one\\ntwo\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nDNOTES=xTTITLE0=owned\n"), std::string::npos) << entry;
    }
}

// The line of an entry that starts with key.
std::string LineOf(const std::string &entry, const std::string &key)
{
    const size_t start = entry.find("\n" + key);
    if (start == std::string::npos)
        return {};
    return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
}

// A loaded entry's DISCID list goes back in its own order in both forms;
// the disc's identifier is put first where the list lacks it.
TEST_F(WriterTest, TheDiscIdListIsKept)
{
    discInfo.numberOfTracks = 1;
    discInfo.outputDiskID = 0x13029403;
    struct Case {
        const char *name;
        std::vector<uint32_t> ids;
        const char *line;
    };
    const Case cases[] = {
        {"none", {}, "DISCID=13029403"},
        {"the_disc_alone", {0x13029403}, "DISCID=13029403"},
        {"the_disc_in_the_middle", {0x470a6507, 0x13029403, 0x4d0a6c07}, "DISCID=470a6507,13029403,4d0a6c07"},
        {"the_disc_missing", {0x470a6507, 0x490a6407}, "DISCID=13029403,470a6507,490a6407"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryValues values;
        values.discIds = c.ids;
        for (const EntryForm form : {EntryForm::Default, EntryForm::Standard}) {
            const std::string entry = WrittenEntry(discInfo, values, form);
            EXPECT_EQ(LineOf(entry, "DISCID"), c.line);
            EXPECT_EQ(entry.find("DISCID="), entry.rfind("DISCID=")) << "one DISCID line";
        }
    }
}

// Forty identifiers do not fit into one line of the standard form: it goes
// on in further DISCID lines of whole identifiers, which read back as the
// same list; the default form keeps its one line.
TEST_F(WriterTest, ALongDiscIdListIsSplitBetweenIdentifiers)
{
    discInfo.numberOfTracks = 1;
    discInfo.outputDiskID = 0x13029403;
    EntryValues values;
    for (uint32_t k = 0; k < 40; ++k)
        values.discIds.push_back(0x13029403 - 39 + k); // the disc's own last
    const std::string standard = WrittenEntry(discInfo, values, EntryForm::Standard);
    std::istringstream lines(standard);
    int discIdLines = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size() + 1, 256u) << line;
        if (line.rfind("DISCID=", 0) == 0) {
            ++discIdLines;
            EXPECT_EQ((line.size() - 7 + 1) % 9, 0u) << "whole identifiers only: " << line;
        }
    }
    EXPECT_EQ(discIdLines, 2);
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(standard, 1, record).status, EntryReadStatus::Ok);
    EXPECT_EQ(record.discIds, values.discIds);

    const std::string entry = WrittenEntry(discInfo, values, EntryForm::Default);
    EXPECT_EQ(LineOf(entry, "DISCID").size(), 7u + 40u * 9u - 1u);
    ASSERT_EQ(ReadEntryText(entry, 1, record).status, EntryReadStatus::Ok);
    EXPECT_EQ(record.discIds, values.discIds);
}

// DYEAR as the window's state gives it: a loaded entry that had no year keeps
// its own text while the year field shows what loading put there.
TEST_F(WriterTest, TheYearALoadedEntryKeeps)
{
    discInfo.numberOfTracks = 1;
    discInfo.outputDiskID = 0x13029403;
    struct Case {
        const char *name;
        bool loaded;
        const char *entryYear; // DYEAR as the loaded entry had it
        int32_t field;         // the year field at the save
        uint16_t confirmed;    // gotDiskYear
        const char *defaultLine, *standardLine;
    };
    const Case cases[] = {
        {"no_entry_unconfirmed", false, "", 1900, 0, "DYEAR=1900", "DYEAR="},
        {"no_entry_confirmed", false, "", 1985, 1, "DYEAR=1985", "DYEAR=1985"},
        {"empty_year_untouched", true, "", 1900, 0, "DYEAR=", "DYEAR="},
        {"empty_year_typed", true, "", 1985, 1, "DYEAR=1985", "DYEAR=1985"},
        {"empty_year_typed_unconfirmed", true, "", 1985, 0, "DYEAR=1985", "DYEAR="},
        {"text_untouched", true, "unknown", 1900, 0, "DYEAR=unknown", "DYEAR=unknown"},
        {"a_year_untouched", true, "1999", 1999, 1, "DYEAR=1999", "DYEAR=1999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLoadedEntry();
        if (c.loaded) {
            loadedEntry.present = true;
            loadedEntry.record.discIds = {0x13029403};
            loadedEntry.record.year = c.entryYear;
            loadedEntry.shownYear =
                EntryYear(loadedEntry.record) > 1904 ? EntryYear(loadedEntry.record) : 1900;
            loadedEntry.yearMissing = !YearConfirmable(loadedEntry.shownYear);
        }
        userData.year = c.field;
        gotDiskYear = c.confirmed;
        EXPECT_EQ(LoadedEntryKeepsYear(), c.loaded && c.field == 1900);
        EXPECT_EQ(LineOf(Entry(EntryForm::Default), "DYEAR"), c.defaultLine);
        EXPECT_EQ(LineOf(Entry(EntryForm::Standard), "DYEAR"), c.standardLine);
    }
}

// A stream that refuses the entry gives the code of the first failed write,
// whether it fails at once or only when its buffer is passed on.
TEST(WriteEntryTo, AFailingStreamGivesItsErrorCode)
{
    DiscInfo disc{};
    disc.numberOfTracks = 1;
    const EntryValues values;

    // A full memory buffer sets no errno: the code is still never 0.
    char tiny[16];
    FILE *full = fmemopen(tiny, sizeof tiny, "w");
    ASSERT_NE(full, nullptr);
    EXPECT_NE(WriteEntryTo(full, disc, values, EntryForm::Default), 0);
    std::fclose(full);

    testsupport::ScratchDir dir;
    const std::string path = dir.write("entry", "");
    FILE *readOnly = std::fopen(path.c_str(), "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(WriteEntryTo(readOnly, disc, values, EntryForm::Standard), EBADF);
    std::fclose(readOnly);
    EXPECT_EQ(ReadFile(path), "");

    EXPECT_EQ(WriteEntryTo(nullptr, disc, values, EntryForm::Default), EINVAL);
}

// The TTITLE lines of an entry, in order.
std::vector<std::string> TitleLines(const std::string &entry)
{
    std::vector<std::string> lines;
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("TTITLE", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Row r is stripped of its own number only; an empty row, a row that is
// empty after its prefix and a row the reader does not have read as no title.
char *RowsWithAGap(int32_t row)
{
    return row == 5 ? nullptr : ReadTitleRow(row);
}

TEST_F(WriterTest, EachRowIsWrittenUnderItsTrackNumber)
{
    discInfo.numberOfTracks = 5;
    SetRow(1, "1: 2: x");
    SetRow(2, "2: 2: Second Song");
    SetRow(3, "3:   ");
    SetRow(5, "5: never read");
    discEntryReaders.titleRow = RowsWithAGap;
    EXPECT_EQ(TitleLines(Entry()),
              (std::vector<std::string>{"TTITLE0=2: x", "TTITLE1=Second Song", "TTITLE2=Title Not Supplied!",
                                        "TTITLE3=Title Not Supplied!", "TTITLE4=Title Not Supplied!"}));
}

TEST_F(WriterTest, ValuesAreWrittenAsTheyStand)
{
    discInfo.numberOfTracks = 1;
    discInfo.trackInfo[0] = {112, 5, 3}; // wider than its field
    discInfo.trackOffsets[0] = 150;
    discInfo.totalDiskLength = 6725;
    discInfo.outputDiskID = 0x0a1a4001;
    userData.artist = "Trailing Band  ";
    userData.diskTitle = " 50% <b>off</b> ";
    userData.year = -7;
    std::memcpy(DiskCategory, "SoundtrackXY", kDiskCategorySize); // no terminator: nothing past it is read
    const std::string entry = Entry();
    for (const char *line :
         {"\n#       000150 minutes: 112; seconds: 05; frames: 03\n", "\n# Disc length: 6725 seconds\n",
          "\nDISCID=0a1a4001\n", "\nDTITLE=Trailing Band   /  50% <b>off</b> \n", "\nDYEAR=-7\n",
          "\nDGENRE=SoundtrackXY\n", "\nTTITLE0=Title Not Supplied!\nEXTD=\nEXTT0=\nPLAYORDER=\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_EQ(entry.find('\r'), std::string::npos);
}

TEST_F(EntryFileTest, PathIsTrimmedAndShownAsHeld)
{
    std::string path = "  " + Path("padded") + "  \t";
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    EXPECT_STREQ(path.c_str(), ("  " + Path("padded")).c_str());
    EXPECT_NE(ReadFile(Path("padded")).find("\n# Disk FileName:  \"  " + Path("padded") + "\"\n"),
              std::string::npos);
}

TEST_F(EntryFileTest, LongestFileNameIsWritten)
{
    const std::string name(255, 'n'); // NAME_MAX: no room for a longer temporary name
    std::string path = Path(name);
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    EXPECT_EQ(Names(scratch), std::set<std::string>{name});
}

TEST_F(EntryFileTest, HomePathIsTakenFromTheHomeDirectory)
{
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", scratch.c_str(), 1);
    char path[] = "~/home-entry";
    const int32_t result = writeDataBaseFile(path);
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_EQ(result, 0);
    EXPECT_NE(ReadFile(scratch / "home-entry").find("\"~/home-entry\""), std::string::npos);
}

TEST_F(EntryFileTest, SecondWriteReplacesTheFirstCompletely)
{
    SetUpThreeTrackExample();
    std::string path = Path("13029403");
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    discInfo.numberOfTracks = 0;
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    const std::string entry = ReadFile(Path("13029403"));
    EXPECT_EQ(entry.find("TTITLE"), std::string::npos);
    EXPECT_EQ(entry.substr(entry.size() - 17), "EXTD=\nPLAYORDER=\n");
    EXPECT_EQ(Names(scratch), std::set<std::string>{"13029403"});
}

mode_t ModeOf(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(EntryFileTest, PermissionsAreThoseOfANormalFile)
{
    const mode_t oldMask = umask(022);
    std::string fresh = Path("fresh");
    EXPECT_EQ(writeDataBaseFile(fresh.data()), 0);
    EXPECT_EQ(ModeOf(fresh), 0644u);

    umask(077);
    std::string otherMask = Path("other-mask");
    EXPECT_EQ(writeDataBaseFile(otherMask.data()), 0);
    EXPECT_EQ(ModeOf(otherMask), 0600u);

    // An existing entry keeps its own mode, as it would when rewritten in place.
    umask(022);
    ASSERT_EQ(chmod(fresh.c_str(), 0640), 0);
    EXPECT_EQ(writeDataBaseFile(fresh.data()), 0);
    EXPECT_EQ(ModeOf(fresh), 0640u);
    umask(oldMask);
}

} // namespace
