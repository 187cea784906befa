#include "dbfile/entry_writer.h"

#include <sys/stat.h>

#include <vector>

#include "support/writer_fixture.h"

namespace
{

const std::filesystem::path kFixtures = TW_WRITER_FIXTURES;

TEST_F(WriterTest, FullExampleMatchesTheExpectedFile)
{
    SetUpThreeTrackExample();
    std::filesystem::create_directories("FreeDB:Discs/Rock");
    char path[256] = "FreeDB:Discs/Rock/13029403";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    EXPECT_EQ(ReadFile("FreeDB:Discs/Rock/13029403"), ReadFile(kFixtures / "13029403.expected"));
    // The row's trailing blanks are cut in place; nothing else is left behind.
    EXPECT_STREQ(ReadTitleRow(2), "2: 2: Second Song");
    EXPECT_EQ(Names("FreeDB:Discs/Rock"), std::set<std::string>{"13029403"});
}

TEST_F(WriterTest, DiscWithoutTracksAndWithoutReaders)
{
    discEntryReaders = DiscEntryReaders{};
    char path[] = "no-disc";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    EXPECT_EQ(ReadFile("no-disc"), ReadFile(kFixtures / "no-disc.expected"));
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
    char path[] = "titles";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    EXPECT_EQ(TitleLines(ReadFile("titles")),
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
    char path[] = "values";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    const std::string entry = ReadFile("values");
    for (const char *line :
         {"\n#       000150 minutes: 112; seconds: 05; frames: 03\n", "\n# Disc length: 6725 seconds\n",
          "\nDISCID=0a1a4001\n", "\nDTITLE=Trailing Band   /  50% <b>off</b> \n", "\nDYEAR=-7\n",
          "\nDGENRE=SoundtrackXY\n", "\nTTITLE0=Title Not Supplied!\nEXTD=\nEXTT0=\nPLAYORDER=\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_EQ(entry.find('\r'), std::string::npos);
}

TEST_F(WriterTest, PathIsTrimmedAndShownAsHeld)
{
    char path[] = "  padded  \t";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    EXPECT_STREQ(path, "  padded");
    EXPECT_NE(ReadFile("padded").find("\n# Disk FileName:  \"  padded\"\n"), std::string::npos);
}

TEST_F(WriterTest, LongestFileNameIsWritten)
{
    const std::string name(255, 'n'); // NAME_MAX: no room for a longer temporary name
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    EXPECT_EQ(Names("."), std::set<std::string>{name});
}

TEST_F(WriterTest, HomePathIsTakenFromTheHomeDirectory)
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

TEST_F(WriterTest, SecondWriteReplacesTheFirstCompletely)
{
    SetUpThreeTrackExample();
    char path[] = "13029403";
    ASSERT_EQ(writeDataBaseFile(path), 0);
    discInfo.numberOfTracks = 0;
    ASSERT_EQ(writeDataBaseFile(path), 0);
    const std::string entry = ReadFile("13029403");
    EXPECT_EQ(entry.find("TTITLE"), std::string::npos);
    EXPECT_EQ(entry.substr(entry.size() - 17), "EXTD=\nPLAYORDER=\n");
    EXPECT_EQ(Names("."), std::set<std::string>{"13029403"});
}

mode_t ModeOf(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(WriterTest, PermissionsAreThoseOfANormalFile)
{
    const mode_t oldMask = umask(022);
    char fresh[] = "fresh";
    EXPECT_EQ(writeDataBaseFile(fresh), 0);
    EXPECT_EQ(ModeOf("fresh"), 0644u);

    umask(077);
    char otherMask[] = "other-mask";
    EXPECT_EQ(writeDataBaseFile(otherMask), 0);
    EXPECT_EQ(ModeOf("other-mask"), 0600u);

    // An existing entry keeps its own mode, as it would when rewritten in place.
    umask(022);
    ASSERT_EQ(chmod("fresh", 0640), 0);
    EXPECT_EQ(writeDataBaseFile(fresh), 0);
    EXPECT_EQ(ModeOf("fresh"), 0640u);
    umask(oldMask);
}

} // namespace
