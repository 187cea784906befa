// The database tree: the path of an entry, the folder of a genre, making the
// folders and finding every entry of a disc.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "dbfile/entry_tree.h"
#include "support/scratch_dir.h"

namespace
{

namespace fs = std::filesystem;

// Written as eight hex digits, this is the file name 13029403 in the paths below.
constexpr uint32_t kDiscId = 0x13029403;

struct PathCase {
    const char *name;
    const char *root;
    const char *expected;
};

// A "/" is put after the root unless it already ends in ":" or "/". An empty root gets none
// either, since "/Rock/13029403" would start at the top of the file system instead of the current
// directory.
const PathCase kPaths[] = {
    {"root_without_separator", "FreeDB:Discs", "FreeDB:Discs/Rock/13029403"},
    {"root_ending_in_colon", "Work:", "Work:Rock/13029403"},
    {"root_ending_in_slash", "Work:Discs/", "Work:Discs/Rock/13029403"},
    {"linux_root", "/srv/cddb", "/srv/cddb/Rock/13029403"},
    {"empty_root_is_the_current_directory", "", "Rock/13029403"},
};

class EntryPath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(EntryPath, JoinsRootGenreAndIdentifier)
{
    char path[kEntryPathSize];
    ASSERT_EQ(BuildEntryPath(path, sizeof path, GetParam().root, "Rock", kDiscId), 0);
    EXPECT_STREQ(path, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Roots, EntryPath, ::testing::ValuesIn(kPaths),
                         [](const auto &row) { return std::string(row.param.name); });

// "/Rock/13029403" has 14 characters, so a root of kEntryPathSize - 15 gives a path of
// kEntryPathSize - 1 and the NUL takes the last byte. One more character in the root is too many.
TEST(EntryPathLimit, APathThatWouldNotFitIsRefusedNotCut)
{
    char path[kEntryPathSize];
    const std::string fits(kEntryPathSize - 1 - std::string("/Rock/13029403").size(), 'r');
    ASSERT_EQ(BuildEntryPath(path, sizeof path, fits.c_str(), "Rock", kDiscId), 0);
    EXPECT_EQ(std::string(path).size(), kEntryPathSize - 1);

    const std::string tooLong = fits + "r";
    EXPECT_EQ(BuildEntryPath(path, sizeof path, tooLong.c_str(), "Rock", kDiscId), -1);
    // The buffer still held the path of the call that succeeded, so this shows that a refusal
    // empties it.
    EXPECT_STREQ(path, "");
}

class EntryTree : public ::testing::Test
{
  protected:
    // The tests set TTGenreFoldersLowercase, a global that would otherwise carry over into the
    // next test of the same process.
    void TearDown() override { ResetConfiguration(); }

    testsupport::ScratchDir dir{"tw-tree"};
};

// With the setting off, the category is the folder name as it stands, known genre or not: "Polka"
// stays "Polka". Only with lower-case folders does an unknown category fall back to "jazz".
TEST_F(EntryTree, TheFolderOfAGenreFollowsTheConfiguredSpelling)
{
    struct Case {
        bool lowercase;
        const char *category;
        const char *folder;
    };
    // A category that is none of the genres goes where Jazz goes.
    const Case cases[] = {{false, "Rock", "Rock"},
                          {false, "Polka", "Polka"},
                          {true, "Rock", "rock"},
                          {true, "SoundTrack", "soundtrack"},
                          {true, "Polka", "jazz"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.category) + (c.lowercase ? " lower-case" : ""));
        TTGenreFoldersLowercase = c.lowercase;
        EXPECT_STREQ(EntryFolderName(c.category), c.folder);
    }
}

TEST_F(EntryTree, MakesEveryMissingFolderAndNamesTheOneThatCannotBe)
{
    // Three levels are missing here, and one call has to make them all.
    const std::string deep = dir.path() + "/new/root/rock";
    EXPECT_EQ(MakeDirectories(deep.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(MakeDirectories(deep.c_str()), 0) << "folders that are there are fine";

    // A regular file in the middle of the path cannot hold a folder, and the error number comes
    // back as the result.
    const std::string file = dir.write("plain", "x");
    EXPECT_EQ(MakeDirectories((file + "/rock").c_str()), ENOTDIR);
    EXPECT_EQ(MakeDirectories(std::string(kEntryPathSize, 'd').c_str()), ENAMETOOLONG);
}

// Turns each result into text such as "jazz/13029403 5", the path below root and the genre's
// number, so that one comparison covers paths, genres and order. fs::relative also normalises the
// path, so a doubled "/" does not show here.
std::vector<std::string> Paths(const std::vector<FoundEntry> &found, const std::string &root)
{
    std::vector<std::string> paths;
    for (const FoundEntry &entry : found)
        paths.push_back(fs::relative(entry.path, root).string() + " " + std::to_string(entry.genre));
    return paths;
}

TEST_F(EntryTree, FindsTheEntriesOfTheDiscInBothSpellingsAndNothingElse)
{
    const std::string &root = dir.path();
    dir.write("Rock/13029403", "DISCID=13029403\n");
    dir.write("jazz/13029403", "DISCID=13029403\n");
    dir.write("rock/01020304", "DISCID=01020304\n");   // another disc
    dir.write("Blues/13029403x", "DISCID=13029403\n"); // not its name
    fs::create_directories(root + "/Folk/13029403");   // a folder, not an entry
    fs::create_directories(root + "/misc");
    // Has the right name in a genre's folder, but is no regular file; opening a FIFO to read it
    // could block the search.
    ASSERT_EQ(mkfifo((root + "/misc/13029403").c_str(), 0600), 0);

    // The order is that of the genre numbers, 5 before 9, not that of the names' bytes, where "R"
    // would come before "j".
    EXPECT_EQ(Paths(FindEntries(root.c_str(), kDiscId), root),
              (std::vector<std::string>{"jazz/13029403 5", "Rock/13029403 9"}));
    EXPECT_TRUE(FindEntries(root.c_str(), 0x0badf00d).empty());
    // A root that does not exist gives an empty list, the same as a disc without entries.
    EXPECT_TRUE(FindEntries((root + "/nowhere").c_str(), kDiscId).empty());
}

TEST_F(EntryTree, WithinAGenreTheConfiguredSpellingComesFirst)
{
    const std::string root = dir.path() + "/";
    // "Rock" and "rock" must be two folders, so this test needs a file system that tells upper
    // from lower case.
    dir.write("Rock/13029403", "DISCID=13029403\n");
    dir.write("rock/13029403", "DISCID=13029403\n");
    dir.write("classical/13029403", "DISCID=13029403\n");
    struct Case {
        bool lowercase;
        std::vector<std::string> expected;
    };
    // The setting only swaps the two spellings within genre 9. Both are searched either way, and
    // genre 1 stays in front although its folder is lower-case in both cases.
    const Case cases[] = {
        {false, {"classical/13029403 1", "Rock/13029403 9", "rock/13029403 9"}},
        {true, {"classical/13029403 1", "rock/13029403 9", "Rock/13029403 9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lowercase ? "lower-case folders" : "genre-name folders");
        TTGenreFoldersLowercase = c.lowercase;
        const std::vector<FoundEntry> found = FindEntries(root.c_str(), kDiscId);
        EXPECT_EQ(Paths(found, root), c.expected);
        // A root ending in "/" gets no second separator.
        ASSERT_FALSE(found.empty());
        // Compared as raw text, because Paths would hide a second "/". The first result is the
        // classical one in both cases, being the only entry of the lowest genre number.
        EXPECT_EQ(found[0].path, root + "classical/13029403");
    }
}

} // namespace
