// PROJECT → Collection.. over a small tree with one entry of each problem:
// every file listed with its fields and what is wrong with it, the entries
// of this sitting first, the chosen entry loaded, and typing that is not
// saved replaced only when the user says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "platform/gadtools.h"
#include "platform/test_seams.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/collection_view.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/sitting_discs.h"

namespace
{

using uitest::EasyRequests;
using uitest::WithMainWindow;

// Drives CollectionMI inside a main window and checks, through the seams, what the table listed
// and what was then loaded. A test points TTDBasePathName at a tree, queues the table's answer,
// since CollectionMI uses it up before it returns, and afterwards reads Shown, EasyRequests, the
// gadgets and loadedEntry. kProblems holds the expected outcome for the shipped fixture tree: its
// keys are the files that must be listed, and its values the text to look for in their problems.
constexpr size_t kPathColumn = 8;

// What each file of the fixture shows in the problems column (empty: a sound entry).
const std::map<std::string, std::string> kProblems = {
    {"rock/17038203", ""},
    {"06031e02", ""},
    {"misc/0a0b0c02", "give the disc id 0b02ba02, which is none of its DISCIDs"},
    {"Rock/1704ae03", "readers look in rock/, not in Rock/"},
    {"albums/0b03e602", "the folder albums/ is none of the eleven categories"},
    {"jazz/0f044a02", "the disc id 0f044a02 is also in folk/"},
    {"folk/0f044a02", "the disc id 0f044a02 is also in jazz/"},
    {"blues/13051202", "Latin-1 beside UTF-8 in one file"},
    {"classical/0a057602", "Latin-1, where the tree's other entries are UTF-8"},
    {"country/0e05da02", "line 18: a line longer than 256 bytes"},
    {"newage/0e063e02", "a track title the server refuses as generic"},
    {"reggae/1d06a203", "2 track titles for 3 tracks"},
    {"soundtrack/notes.txt", "is neither a comment nor a KEY=value line"},
};

std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

class Collection : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ForgetLoadedEntry();
        ForgetSittingDiscs(); // the collection lists the sitting's discs first
    }
    void TearDown() override
    {
        // Both lists live outside the fixture, so they are cleared again here to keep this test's
        // entry and discs from reaching a later one.
        ForgetLoadedEntry();
        ForgetSittingDiscs();
        ResetConfiguration();
    }
    static std::string Field(int gadget) { return SeamGadget(DDBGadgets[gadget]).text; }
    // The table the last Collection.. showed.
    static const SeamTableShown &Shown()
    {
        // Stands for "no table yet", so a caller sees zero rows instead of reading the back of an
        // empty list.
        static const SeamTableShown none{};
        return SeamTables().empty() ? none : SeamTables().back();
    }
    static std::vector<std::string> ShownPaths()
    {
        // One path per row in the order shown, with an empty string for a row that is too short,
        // so an index here is also an index into Shown().rows.
        std::vector<std::string> paths;
        for (const std::vector<std::string> &row : Shown().rows)
            paths.push_back(row.size() > kPathColumn ? row[kPathColumn] : "");
        return paths;
    }

    // Not const, because TTDBasePathName takes a pointer to writable characters. As a member it
    // outlives the window run that uses that pointer.
    std::string root = TW_COLLECTION_FIXTURE;
};

TEST_F(Collection, ListsEveryFileOfTheTreeWithItsFieldsAndWhatIsWrongWithIt)
{
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = root.data();
        SeamAnswerTable(SeamTableAnswer{}); // looked at, then Escape
        EXPECT_EQ(CollectionMI(), 1);
        ASSERT_EQ(SeamTables().size(), 1u);
        const SeamTableShown &shown = Shown();
        EXPECT_EQ(shown.title, "Collection: " + root);
        // Counted from zero, Path is column 8, which is kPathColumn. A row carries only these
        // first nine cells; the text for Problems is held apart, in shown.problems.
        EXPECT_EQ(shown.columns,
                  (std::vector<std::string>{"Category", "Disc ID", "Artist", "Title", "Year", "Tracks",
                                            "Length", "Revision", "Path", "Problems"}));
        EXPECT_EQ(shown.count, "13 of 13 entries") << "the filling note is gone once the rows are in";
        std::vector<std::string> paths = ShownPaths();
        // Sorted to compare with the map, which yields its keys in byte order: "Rock/1704ae03"
        // comes before "albums/0b03e602", since capitals sort before small letters.
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> expected;
        for (const auto &[path, problem] : kProblems)
            expected.push_back(path);
        EXPECT_EQ(paths, expected) << "each file once";
        for (size_t r = 0; r < shown.rows.size(); ++r) {
            const std::string &path = shown.rows[r][kPathColumn];
            SCOPED_TRACE(path);
            // A path that is not a key makes at() throw, which gtest reports as a failure of this
            // test.
            const std::string &want = kProblems.at(path);
            // A sound entry needs its own exact check: searching for an empty string succeeds in
            // whatever text is there, so a wrongly reported problem would pass.
            if (want.empty())
                EXPECT_EQ(shown.problems[r], "");
            else
                EXPECT_NE(shown.problems[r].find(want), std::string::npos) << shown.problems[r];
        }
        // Fetched anew because paths was sorted above and its positions no longer match the rows.
        const std::vector<std::string> inOrder = ShownPaths();
        const auto good = std::find(inOrder.begin(), inOrder.end(), "rock/17038203");
        ASSERT_NE(good, inOrder.end());
        EXPECT_EQ(shown.rows[static_cast<size_t>(good - inOrder.begin())],
                  (std::vector<std::string>{"rock", "17038203", "Café Quinteto", "Noches", "1999", "3",
                                            "15:00", "1", "rock/17038203"}));
        EXPECT_EQ(Field(GAD_ARTIST), "") << "closed: nothing loaded";
        EXPECT_FALSE(loadedEntry.present);
    });
}

TEST_F(Collection, TheChosenEntryIsLoadedAsOpenLoadsIt)
{
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = root.data();
        // Starts from another genre, so that "Rock" below can only come from the load.
        std::snprintf(DiskCategory, kDiskCategorySize, "%s", "Misc");
        // Sorted by year, descending, narrowed to one row, picked.
        SeamAnswerTable(
            SeamTableAnswer{.filter = "quinteto", .sortColumn = 4, .descending = true, .pick = 0});
        // The filter is in small letters while the entry says "Quinteto", so a single row also
        // shows that case is ignored. The pick of 0 counts within the narrowed rows; column 4 is
        // Year.
        EXPECT_EQ(CollectionMI(), 1);
        ASSERT_EQ(Shown().rows.size(), 1u);
        EXPECT_EQ(Field(GAD_ARTIST), "Café Quinteto");
        EXPECT_EQ(Field(GAD_DISK_TITLE), "Noches");
        EXPECT_EQ(SeamGadget(DDBGadgets[GAD_YEAR]).number, 1999);
        EXPECT_STREQ(DiskCategory, "Rock") << "the folder names the genre";
        EXPECT_TRUE(IsLoadedEntryPath((root + "/rock/17038203").c_str()));
        EXPECT_TRUE(EasyRequests().empty()) << "nothing typed: no question";
    });
}

TEST_F(Collection, UnsavedTypingIsReplacedOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char *name;
        int32_t answer; // raw: 1 the leftmost (Return, Escape), 0 the rightmost
        const char *artist;
    };
    // The buttons read "Keep my typing|Load it!", so a raw 1 keeps the artist as "My typing" and a
    // raw 0 lets the entry replace it with "Café Quinteto".
    for (const Case &c :
         {Case{"kept_by_the_default", 1, "My typing"}, Case{"replaced_when_asked", 0, "Café Quinteto"}}) {
        SCOPED_TRACE(c.name);
        WithMainWindow(ThreeTracks(), [&] {
            TTDBasePathName = root.data();
            // The text is put into the gadget without calling the field's handler, so text merely
            // standing in the field must be enough to bring up the question.
            GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, "My typing", TAG_DONE);
            SeamAnswerTable(
                SeamTableAnswer{.filter = "17038203", .sortColumn = -1, .descending = false, .pick = 0});
            SeamAnswerEasy(c.answer);
            CollectionMI();
            const auto asked = EasyRequests();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].buttons, "Keep my typing|Load it!");
            EXPECT_TRUE(asked[0].safeEscape);
            EXPECT_NE(asked[0].body.find("rock/17038203"), std::string::npos) << asked[0].body;
            EXPECT_EQ(Field(GAD_ARTIST), c.artist);
        });
    }
}

TEST_F(Collection, TheDiscsOfThisSittingComeFirstAndOnlyOnce)
{
    WithMainWindow(ThreeTracks(), [&] {
        TTDBasePathName = root.data();
        // Read in this sitting, the first one twice.
        ForgetSittingDiscs();
        // Two different ids make three leading rows: 13051202 is in blues/ alone, while 0f044a02
        // is in both folk/ and jazz/. The repeated id must not add a second blues row.
        for (const uint32_t id : {0x13051202u, 0x0f044a02u, 0x13051202u})
            NoteSittingDisc(id);
        SeamAnswerTable(SeamTableAnswer{});
        CollectionMI();
        ForgetSittingDiscs();
        const std::vector<std::string> paths = ShownPaths();
        // Fatal on a mismatch, because the checks below index the first three paths. A sitting's
        // disc listed again in its usual place would make the count exceed 13.
        ASSERT_EQ(paths.size(), kProblems.size()) << "each file once";
        EXPECT_EQ(paths[0], "blues/13051202");
        // Both folders of the second id, in the genres' order.
        EXPECT_EQ((std::vector<std::string>{paths[1], paths[2]}),
                  (std::vector<std::string>{"folk/0f044a02", "jazz/0f044a02"}));
        // Row 1 is folk/0f044a02, whose problem has to name the other folder that holds the same
        // id.
        EXPECT_NE(Shown().problems[1].find("also in jazz/"), std::string::npos)
            << "listed first, still checked against the rest: " << Shown().problems[1];
    });
}

TEST_F(Collection, ARootThatCannotBeReadIsReportedAndShowsNoTable)
{
    testsupport::ScratchDir dir{"tw-collection"};
    const std::string file = dir.write("not-a-folder", "x");
    WithMainWindow(ThreeTracks(), [&] {
        // Two ways to fail: a path that does not exist and one that is a regular file. Each is
        // copied into a writable string, as TTDBasePathName needs.
        for (std::string missing : {dir.path() + "/missing", file}) {
            SCOPED_TRACE(missing);
            TTDBasePathName = missing.data();
            EXPECT_EQ(CollectionMI(), 1);
            // Both roots are tried in one window run, so the newest request is the one that
            // belongs to this root.
            ASSERT_FALSE(EasyRequests().empty());
            EXPECT_EQ(EasyRequests().back().title, "Collection Not Shown:");
            EXPECT_NE(EasyRequests().back().body.find(missing), std::string::npos)
                << EasyRequests().back().body;
            EXPECT_TRUE(SeamTables().empty());
        }
        // The strings it pointed into ended with the loop, so the pointer is dropped before the
        // window closes.
        TTDBasePathName = nullptr;
    });
}

TEST_F(Collection, AFileThatCannotBeReadIsARowOfItsOwn)
{
    testsupport::ScratchDir dir{"tw-collection"};
    // Written first, as this also makes the rock folder, which mkfifo would not create. It is the
    // second file in the total as well.
    dir.write("rock/13029403", "DISCID=13029403\nDTITLE=Some Band / Some Album\nTTITLE0=A\n");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened each file would hang.
    ASSERT_EQ(mkfifo((dir.path() + "/rock/0a0b0c0d").c_str(), 0600), 0);
    WithMainWindow(ThreeTracks(), [&] {
        std::string tree = dir.path();
        TTDBasePathName = tree.data();
        SeamAnswerTable(
            SeamTableAnswer{.filter = "0a0b0c0d", .sortColumn = -1, .descending = false, .pick = 0});
        EXPECT_EQ(CollectionMI(), 1) << "never waits on the pipe";
        // The total counts files before the filter and rows counts them after it: 2 in the tree, 1
        // matching "0a0b0c0d".
        ASSERT_EQ(Shown().total, 2);
        ASSERT_EQ(Shown().rows.size(), 1u);
        // The category comes from the folder, so it is shown even for a file whose contents are
        // not read.
        EXPECT_EQ(Shown().rows[0][0], "rock");
        EXPECT_EQ(Shown().rows[0][kPathColumn], "rock/0a0b0c0d");
        EXPECT_EQ(Shown().problems[0], "not a regular file: not a CD database entry");
        // Chosen anyway: the loading path says why it loads nothing.
        ASSERT_FALSE(EasyRequests().empty());
        EXPECT_EQ(EasyRequests().back().title, "Entry NOT loaded:");
        EXPECT_FALSE(loadedEntry.present);
        TTDBasePathName = nullptr;
    });
}

TEST_F(Collection, AnEmptyTreeShowsAnEmptyTable)
{
    testsupport::ScratchDir dir{"tw-collection"};
    // An empty genre folder makes a root that can be read but holds no files, unlike the missing
    // root, which gets a requester and no table.
    std::filesystem::create_directories(dir.path() + "/rock");
    WithMainWindow(ThreeTracks(), [&] {
        std::string empty = dir.path();
        TTDBasePathName = empty.data();
        SeamAnswerTable(SeamTableAnswer{.filter = "", .sortColumn = -1, .descending = false, .pick = 0});
        EXPECT_EQ(CollectionMI(), 1);
        ASSERT_EQ(SeamTables().size(), 1u);
        EXPECT_TRUE(Shown().rows.empty());
        EXPECT_EQ(Shown().count, "0 of 0 entries");
        EXPECT_FALSE(loadedEntry.present) << "a pick past the rows loads nothing";
        // The string is local to this lambda, so the pointer must not outlast it.
        TTDBasePathName = nullptr;
    });
}

} // namespace
