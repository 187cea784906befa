// The checks of the tree: each problem of one entry by itself, the folder
// spellings, the encodings, and the index that finds an id in two folders
// and Latin-1 beside UTF-8 while keeping a few bytes per entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbfile/collection_check.h"

namespace
{

// A sound entry: its DISCID is the id of its offsets and length.
const std::string kSound =
    "# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t21052\n#\t40000\n#\n"
    "# Disc length: 900 seconds\n#\n# Revision: 1\n#\nDISCID=17038203\n"
    "DTITLE=Caf\xC3\xA9 Quinteto / Noches\nDYEAR=1999\nDGENRE=Rock\n"
    "TTITLE0=Primera\nTTITLE1=El Baile\nTTITLE2=Cuando\nEXTD=\nEXTT0=\nEXTT1=\nEXTT2=\nPLAYORDER=\n";

// Changes the first occurrence only. The text searched for has to be there: otherwise find gives
// npos and replace throws out_of_range, so a misspelt pattern fails the test instead of leaving
// the entry unchanged.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The record lives beside the issues because the entry handed to the check refers to it by
// pointer.
struct Checked {
    EntryRecord record;
    std::vector<CollectionIssue> issues;
};

// Reads a text and checks it as a file named 17038203 in the given folder. The default layout is a
// tree with lower-case folders, so a capitalised folder is a problem unless the caller passes
// another layout.
Checked Check(const std::string &text, const char *category, CollectionLayout layout = {.lowerCase = true})
{
    Checked checked;
    // A failed read is not an error here. Its result goes on to CheckCollectionEntry, which turns
    // it into NotAnEntry.
    const EntryReadResult read = ReadEntryText(text, 0, checked.record);
    // An empty category stands for a file in the root, whose path has no slash in front. The path
    // needs a name of its own because the entry only refers to it.
    const std::string path = std::string(category) + (category[0] != '\0' ? "/" : "") + "17038203";
    const CollectionEntry entry{
        .category = category, .path = path, .text = text, .read = read, .record = &checked.record};
    checked.issues = CheckCollectionEntry(entry, layout);
    return checked;
}

// Reduces the issues to their kinds and keeps their order, so that a test can compare them without
// their details.
std::vector<CollectionProblem> Problems(const std::vector<CollectionIssue> &issues)
{
    std::vector<CollectionProblem> problems;
    for (const CollectionIssue &issue : issues)
        problems.push_back(issue.problem);
    return problems;
}

// The expected kinds stand in the order in which the check reports them, because the vectors are
// compared element by element. An empty list means a sound entry.
struct EntryCase {
    const char *name;
    std::string text;
    const char *category;
    std::vector<CollectionProblem> expected;
};

class OneEntry : public ::testing::TestWithParam<EntryCase>
{
};

// Comparing the whole vector fails on a missing problem, on an extra one and on another order.
TEST_P(OneEntry, NamesItsProblemsAndNoOther)
{
    EXPECT_EQ(Problems(Check(GetParam().text, GetParam().category).issues), GetParam().expected);
}

// The sound id follows from the offsets: at 75 frames a second they start at 2, 280 and 533
// seconds, with digit sums 2 + 10 + 11 = 23, or 17 in hex. 900 - 2 = 898 seconds is 0382, and 3
// tracks give 03, together 17038203. The rows are built from kSound, so they have to stand below
// it: initialisation follows the order of definition. Each row changes only what its problem
// needs; for example latin1_beside_utf8 keeps the UTF-8 title and adds one Latin-1 byte elsewhere.
const EntryCase kEntries[] = {
    {"sound", kSound, "rock", {}},
    {"flat_root_has_no_folder_to_check", kSound, "", {}},
    {"another_id_than_the_offsets_give",
     Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03"),
     "rock",
     {CollectionProblem::DiscIdNotComputed}},
    {"the_id_anywhere_in_the_list_will_do",
     Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03,17038203"),
     "rock",
     {}},
    {"no_category", kSound, "albums", {CollectionProblem::NotACategory}},
    {"capitalised_in_a_lower_case_tree", kSound, "Rock", {CollectionProblem::FolderSpelling}},
    {"latin1_beside_utf8",
     Replaced(kSound, "TTITLE1=El Baile", "TTITLE1=El Ba\xEEle"),
     "rock",
     {CollectionProblem::MixedEncoding}},
    {"latin1_alone_is_for_the_tree_to_judge", Replaced(kSound, "Caf\xC3\xA9", "Caf\xE9"), "rock", {}},
    {"long_line",
     Replaced(kSound, "EXTD=", "EXTD=" + std::string(300, 'x')),
     "rock",
     {CollectionProblem::LineTooLong}},
    {"generic_track_title",
     Replaced(kSound, "TTITLE2=Cuando", "TTITLE2=Track 3"),
     "rock",
     {CollectionProblem::GenericTitle}},
    {"placeholder_disc_title",
     Replaced(kSound, "DTITLE=Caf\xC3\xA9 Quinteto / Noches", "DTITLE=Unknown / Unknown"),
     "rock",
     {CollectionProblem::GenericTitle}},
    {"fewer_titles_than_tracks",
     Replaced(kSound, "TTITLE2=Cuando\n", ""),
     "rock",
     {CollectionProblem::TitleCount}},
    {"no_entry", "bought at the market\n", "rock", {CollectionProblem::NotAnEntry}},
    {"more_titles_than_offsets_is_no_entry",
     Replaced(kSound, "EXTD=", "TTITLE3=Extra\nEXTD="),
     "rock",
     {CollectionProblem::NotAnEntry}},
    {"several_at_once",
     Replaced(Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03"), "TTITLE2=Cuando", "TTITLE2=-"),
     "albums",
     {CollectionProblem::DiscIdNotComputed, CollectionProblem::NotACategory,
      CollectionProblem::GenericTitle}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OneEntry, ::testing::ValuesIn(kEntries),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(CollectionCheck, IssuesSayWhatIsWrongOnOneLine)
{
    struct Said {
        std::string text;
        const char *category;
        const char *expected;
    };
    const Said cases[] = {
        {Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03"), "rock",
         "give the disc id 17038203, which is none"},
        {kSound, "Rock", "readers look in rock/, not in Rock/"},
        {kSound, "albums", "the folder albums/ is none of the eleven categories"},
        {Replaced(kSound, "EXTD=", "EXTD=" + std::string(300, 'x') + "\nEXTD=" + std::string(300, 'y')),
         "rock", "line 19 and 1 more: a line longer than 256 bytes"},
        {Replaced(kSound, "TTITLE2=Cuando\n", ""), "rock", "2 track titles for 3 tracks"},
        {"bought\n", "rock", "17038203, line 1, is neither a comment nor a KEY=value line."},
    };
    for (const Said &said : cases) {
        const Checked checked = Check(said.text, said.category);
        // Stops on any other count, because issues[0] is read below.
        ASSERT_EQ(checked.issues.size(), 1u) << said.expected;
        const std::string path = std::string(said.category) + "/17038203";
        const std::string line = DescribeCollectionIssue(checked.issues[0], path);
        EXPECT_NE(line.find(said.expected), std::string::npos) << line;
        // The description can carry the message of the entry reader, so the absence of a line
        // break is checked for that row as well.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST(CollectionCheck, FolderSpellingsAndTheLayoutOfATree)
{
    // Any mix of cases finds the category and the answer is its lower-case folder name. The whole
    // name has to match: "rocks" gives null although it begins with a category.
    EXPECT_STREQ(CategoryFolderOf("Rock"), "rock");
    EXPECT_STREQ(CategoryFolderOf("SOUNDTRACK"), "soundtrack");
    EXPECT_STREQ(CategoryFolderOf("newage"), "newage");
    EXPECT_EQ(CategoryFolderOf("rocks"), nullptr);
    EXPECT_EQ(CategoryFolderOf(""), nullptr);

    // One category folder in lower case makes the tree a lower-case one, even beside a capitalised
    // Rock. The folder albums is in lower case but is no category, so it does not count.
    EXPECT_FALSE(CollectionLayoutOf({"Rock", "Jazz", "albums"}).lowerCase);
    EXPECT_TRUE(CollectionLayoutOf({"Rock", "jazz"}).lowerCase);
    // In a tree of the catalog's names alone, Rock/ is where it belongs.
    EXPECT_TRUE(Check(kSound, "Rock", {.lowerCase = false}).issues.empty());
}

TEST(CollectionCheck, EncodingOfAText)
{
    // A text is UTF-8 when its bytes above 7F all form valid sequences, Latin-1 when none do, and
    // mixed when both kinds occur. Validity is strict: C0 AF is an overlong slash, ED A0 80
    // encodes the surrogate D800, and a final C3 lacks its second byte, so all three count as
    // Latin-1.
    const std::pair<std::string, EntryEncoding> cases[] = {
        {"plain", EntryEncoding::Ascii},
        {"Caf\xC3\xA9", EntryEncoding::Utf8},
        {"\xF0\x9F\x8E\xB5 music", EntryEncoding::Utf8},
        {"Caf\xE9", EntryEncoding::Latin1},
        {"\xC3\xA9 and \xE9", EntryEncoding::Mixed},
        {"overlong \xC0\xAF", EntryEncoding::Latin1},
        {"cut at the end \xC3", EntryEncoding::Latin1},
        {"surrogate \xED\xA0\x80", EntryEncoding::Latin1},
    };
    for (const auto &[text, encoding] : cases)
        EXPECT_EQ(EntryEncodingOf(text), encoding) << text;
}

// Owns the strings and the record that a CollectionEntry merely refers to, so that the index tests
// can hand out the same file twice, once for adding and once for checking.
struct Indexed {
    std::string category, text;
    EntryRecord record;
    EntryReadResult read;
    std::string path;
    // The result points into this object and is valid only while the object exists and stays where
    // it is.
    CollectionEntry Entry() const
    {
        return {.category = category, .path = path, .text = text, .read = read, .record = &record};
    }
};

// Files named "x" unless name is given: filed under their first DISCID.
std::vector<Indexed> Tree(const std::vector<std::pair<std::string, std::string>> &files,
                          const char *name = "x")
{
    // Created at full size and filled in place, so no element moves while its record is being
    // read.
    std::vector<Indexed> tree(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        tree[i].category = files[i].first;
        tree[i].path = tree[i].category + "/" + name;
        tree[i].text = files[i].second;
        tree[i].read = ReadEntryText(tree[i].text, 0, tree[i].record);
    }
    return tree;
}

TEST(CollectionIndex, FindsAnIdInSeveralFoldersAndNamesTheOthers)
{
    // The same entry under a second id. The five files below then hold 17038203 three times and
    // 0a0b0c03 twice, which makes the 5 keys expected at the end.
    const std::string other = Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03");
    const auto tree =
        Tree({{"jazz", kSound}, {"rock", other}, {"folk", kSound}, {"misc", kSound}, {"", other}});
    CollectionIndex index;
    for (const Indexed &file : tree)
        AddToCollectionIndex(index, file.Entry());
    // Finishing comes after the last file is added and before anything is asked of the index,
    // since only then is it known which ids occur in several folders.
    FinishCollectionIndex(index);
    ASSERT_TRUE(CollectionIndexNeedsSecondWalk(index));

    // The number is the file's position in the tree. Each text leaves out the folder of the file
    // itself, and the root is written as ./.
    const std::vector<std::pair<size_t, std::string>> expected = {
        {0, "the disc id 17038203 is also in folk/, misc/"},
        {1, "the disc id 0a0b0c03 is also in ./"},
        {2, "the disc id 17038203 is also in jazz/, misc/"},
        {4, "the disc id 0a0b0c03 is also in rock/"},
    };
    for (const auto &[file, text] : expected) {
        const auto issues = CheckAcrossEntries(index, tree[file].Entry());
        ASSERT_EQ(issues.size(), 1u) << file;
        EXPECT_EQ(DescribeCollectionIssue(issues[0], tree[file].Entry().path), text);
    }
    // The index keeps the ids of several folders only.
    EXPECT_EQ(index.keys.size(), 5u);
}

TEST(CollectionIndex, AFileNamedByAnIdIsFiledUnderItsName)
{
    // One disc of a list entry, filed under its second id as CD database trees do.
    const std::string list = Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03,17038203");
    // Both files are named 17038203. The first lists 0a0b0c03 before that id, so filing it under
    // its first DISCID would miss the match with misc/.
    const auto tree = Tree({{"jazz", list}, {"misc", kSound}}, "17038203");
    CollectionIndex index;
    for (const Indexed &file : tree)
        AddToCollectionIndex(index, file.Entry());
    FinishCollectionIndex(index);
    const auto issues = CheckAcrossEntries(index, tree[0].Entry());
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(DescribeCollectionIssue(issues[0], tree[0].path), "the disc id 17038203 is also in misc/");
}

TEST(CollectionIndex, NamesLatin1EntriesOnlyBesideUtf8Ones)
{
    // Each of another disc, so that no id is in two folders.
    const std::string latin1 = Replaced(kSound, "Caf\xC3\xA9", "Caf\xE9");
    // Another id keeps this entry from sharing one with the Latin-1 entry, which would add an
    // issue of its own. The ASCII text is made from this one and has the same id.
    const std::string utf8 = Replaced(kSound, "DISCID=17038203", "DISCID=0a0b0c03");
    const std::string ascii = Replaced(utf8, "Caf\xC3\xA9", "Cafe");
    struct TreeCase {
        std::vector<std::pair<std::string, std::string>> files;
        bool named;
    };
    // The Latin-1 entry comes first in each row, since tree[0] is the one examined. Plain ASCII
    // reads the same in both encodings, so beside it, or alone, a Latin-1 entry is not named.
    const TreeCase cases[] = {
        {{{"rock", latin1}, {"jazz", utf8}}, true},
        {{{"rock", latin1}, {"jazz", ascii}}, false},
        {{{"rock", latin1}}, false},
    };
    for (const TreeCase &row : cases) {
        const auto tree = Tree(row.files);
        CollectionIndex index;
        for (const Indexed &file : tree)
            AddToCollectionIndex(index, file.Entry());
        FinishCollectionIndex(index);
        // With no shared id and nothing to name there is no reason to walk the files again, so the
        // answer equals the expected flag.
        EXPECT_EQ(CollectionIndexNeedsSecondWalk(index), row.named);
        const auto issues = CheckAcrossEntries(index, tree[0].Entry());
        EXPECT_EQ(Problems(issues), row.named ? std::vector{CollectionProblem::Latin1InUtf8Tree}
                                              : std::vector<CollectionProblem>{});
        // The entry beside it is never the one named, whether it is UTF-8 or ASCII.
        if (tree.size() > 1) {
            EXPECT_TRUE(CheckAcrossEntries(index, tree[1].Entry()).empty());
        }
    }
}

} // namespace
