// The database tree walked file by file: both folder layouts and a flat
// root, what is passed over, what is reported and the walk going on past it,
// and the listed fields of an entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dbfile/collection_scan.h"
#include "support/scratch_dir.h"

namespace
{

// A readable entry with two tracks, 4453 seconds and revision 3. The id goes in as given, without
// being worked out from the offsets, so it may also be a list of ids separated by commas.
std::string Entry(const char *id, const char *dtitle)
{
    return std::string("# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t20000\n#\n"
                       "# Disc length: 4453 seconds\n#\n# Revision: 3\n#\nDISCID=") +
           id + "\nDTITLE=" + dtitle +
           "\nDYEAR=1987\nDGENRE=Free Text\nTTITLE0=One\nTTITLE1=Two\tsteps\n"
           "EXTD=\nEXTT0=\nEXTT1=\nPLAYORDER=\n";
}

// Copies of what the sink was shown, since the views in a CollectionEntry end with the call.
struct Seen {
    std::string category, path;
    EntryReadStatus status;
    std::string text;
};

struct Scan {
    std::vector<Seen> entries;
    std::vector<CollectionScanProblem> problems; // path: empty, the views end with the call
    // The path of the problem at the same position in problems. The two vectors have to stay in
    // step, so neither is sorted here.
    std::vector<std::string> problemPaths;
    CollectionScanResult result;
};

// Walks a tree and gathers what both callbacks receive. A stopAfter of 0 means no limit.
Scan ScanAll(const std::string &root, size_t stopAfter = 0)
{
    Scan scan;
    scan.result = ScanCollection(
        root.c_str(),
        [&](const CollectionEntry &entry) {
            scan.entries.push_back({std::string(entry.category), std::string(entry.path), entry.read.status,
                                    std::string(entry.text)});
            // The entry is already stored when this is decided: with a limit of 2 the first call
            // compares 1 < 2 and goes on, the second compares 2 < 2 and stops, so exactly two are
            // kept.
            return stopAfter == 0 || scan.entries.size() < stopAfter;
        },
        [&](const CollectionScanProblem &problem) {
            scan.problems.push_back({.path = {}, .folder = problem.folder, .code = problem.code});
            scan.problemPaths.emplace_back(problem.path);
        });
    // A directory is read in no fixed order, so the entries are sorted by path to give the tests
    // steady positions.
    std::sort(scan.entries.begin(), scan.entries.end(),
              [](const Seen &a, const Seen &b) { return a.path < b.path; });
    return scan;
}

TEST(CollectionScan, WalksBothFolderLayoutsAndAFlatRoot)
{
    testsupport::ScratchDir dir("tw-scan");
    dir.write("Rock/0a0b0c02", Entry("0a0b0c02", "A / B"));
    dir.write("rock/1a1b1c02", Entry("1a1b1c02", "C / D"));
    dir.write("misc/2a2b2c02", Entry("2a2b2c02", "E / F"));
    dir.write("3a3b3c02", Entry("3a3b3c02", "G / H"));
    // Passed over: hidden files and folders, a save's temporary, deeper folders.
    dir.write("rock/.0a0b0c02.Xy12Zq", "half written");
    dir.write(".git/config", "[core]");
    dir.write("rock/old/4a4b4c02", Entry("4a4b4c02", "I / J"));

    const Scan scan = ScanAll(dir.path());
    ASSERT_EQ(scan.entries.size(), 4u);
    // Sorted by bytes: digits come before capitals and capitals before small letters, so the flat
    // file is first and Rock stands before misc. The category is the folder's name as spelt on
    // disk, and empty for a file in the root.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", "3a3b3c02"}, {"Rock", "Rock/0a0b0c02"}, {"misc", "misc/2a2b2c02"}, {"rock", "rock/1a1b1c02"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scan.entries[i].category, expected[i].first);
        EXPECT_EQ(scan.entries[i].path, expected[i].second);
        EXPECT_EQ(scan.entries[i].status, EntryReadStatus::Ok);
    }
    EXPECT_TRUE(scan.problems.empty());
    // The files passed over are not counted: seven were written and four are walked.
    EXPECT_EQ(scan.result.files, 4);
    EXPECT_FALSE(scan.result.stopped);
}

TEST(CollectionScan, AFileThatIsNoEntryIsHandedOnWithItsStatusAndText)
{
    testsupport::ScratchDir dir("tw-scan");
    dir.write("rock/notes.txt", "bought in Leeds\n");
    // One byte above the largest size that is read.
    dir.write("rock/big", std::string(kMaxEntrySize + 1, 'x'));
    const Scan scan = ScanAll(dir.path());
    // An unreadable format is not a problem of the walk: both files reach the entry sink. In
    // sorted order rock/big comes before rock/notes.txt.
    ASSERT_EQ(scan.entries.size(), 2u);
    EXPECT_EQ(scan.entries[0].status, EntryReadStatus::TooLarge);
    EXPECT_EQ(scan.entries[1].status, EntryReadStatus::BadLine);
    EXPECT_EQ(scan.entries[1].text, "bought in Leeds\n");
}

TEST(CollectionScan, WhatCannotBeReadIsReportedAndTheRestIsWalked)
{
    testsupport::ScratchDir dir("tw-scan");
    dir.write("rock/1a1b1c02", Entry("1a1b1c02", "C / D"));
    dir.write("jazz/2a2b2c02", Entry("2a2b2c02", "E / F"));
    dir.write("blues/3a3b3c02", Entry("3a3b3c02", "G / H"));
    ASSERT_EQ(mkfifo(dir.file("rock/pipe").c_str(), 0600), 0); // would block a plain read
    // The link's target does not exist, so the name is listed in the folder but cannot be opened.
    ASSERT_EQ(symlink("nowhere", dir.file("rock/dangling").c_str()), 0);
    const bool root = geteuid() == 0; // permissions do not stop root
    // Two different failures: jazz cannot be listed, so the folder itself is reported and its file
    // is never seen, while blues can be listed and only its file fails.
    ASSERT_EQ(chmod(dir.file("jazz").c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.file("blues/3a3b3c02").c_str(), 0), 0);

    const Scan scan = ScanAll(dir.path());
    // Removing the files in a folder needs rights on the folder, not on the files, so only jazz
    // gets them back. It is done before the checks because a failing ASSERT would leave the test
    // early.
    chmod(dir.file("jazz").c_str(), 0700);

    // Sorted in a copy, because the loop below pairs problems[i] with problemPaths[i] in their
    // original order.
    std::vector<std::string> paths = scan.problemPaths;
    std::sort(paths.begin(), paths.end());
    if (root) {
        EXPECT_EQ(paths, (std::vector<std::string>{"rock/dangling", "rock/pipe"}));
    } else {
        EXPECT_EQ(paths, (std::vector<std::string>{"blues/3a3b3c02", "jazz", "rock/dangling", "rock/pipe"}));
    }
    for (size_t i = 0; i < scan.problems.size(); ++i) {
        EXPECT_NE(scan.problems[i].code, 0) << scan.problemPaths[i];
        EXPECT_EQ(scan.problems[i].folder, scan.problemPaths[i] == "jazz") << scan.problemPaths[i];
    }
    // Guards back() below. The sound entry in rock/ sorts last whether or not root could also read
    // those in blues/ and jazz/.
    ASSERT_FALSE(scan.entries.empty());
    EXPECT_EQ(scan.entries.back().path, "rock/1a1b1c02");
    EXPECT_EQ(scan.result.problems, static_cast<int32_t>(scan.problems.size()));
}

TEST(CollectionScan, AMissingRootIsOneProblemOfTheRoot)
{
    testsupport::ScratchDir dir("tw-scan");
    const Scan scan = ScanAll(dir.file("none"));
    EXPECT_TRUE(scan.entries.empty());
    ASSERT_EQ(scan.problems.size(), 1u);
    // Paths are relative to the root, so the root itself has the empty path.
    EXPECT_EQ(scan.problemPaths[0], "");
    EXPECT_TRUE(scan.problems[0].folder);
    EXPECT_EQ(scan.problems[0].code, ENOENT);
    EXPECT_EQ(scan.result.rootError, ENOENT);
}

TEST(CollectionScan, TheSinkStopsTheWalk)
{
    testsupport::ScratchDir dir("tw-scan");
    // The id is the part after the last slash, or the whole name for the file in the root.
    for (const char *name : {"rock/1a1b1c02", "rock/2a2b2c02", "misc/3a3b3c02", "4a4b4c02"})
        dir.write(name, Entry(std::strrchr(name, '/') ? std::strrchr(name, '/') + 1 : name, "A / B"));
    // Which two entries come first depends on the order of the directory, so only their number is
    // checked.
    const Scan scan = ScanAll(dir.path(), 2);
    EXPECT_EQ(scan.entries.size(), 2u);
    EXPECT_TRUE(scan.result.stopped);
}

TEST(CollectionRow, HoldsTheListedFieldsOfAnEntry)
{
    testsupport::ScratchDir dir("tw-scan");
    // The title holds two backslashes in the file, which is how the format writes one, and its
    // artist has a Latin-1 byte. The row is expected to hold a single backslash and UTF-8.
    dir.write("Rock/0a0b0c02", Entry("0a0b0c02,1f1f1f02", "Caf\xE9 Players / Night \\\\ Day"));
    std::vector<CollectionRow> rows;
    ScanCollection(dir.path().c_str(),
                   [&](const CollectionEntry &entry) {
                       // The row is made inside the call, while the entry's views are still valid,
                       // and owns its text afterwards.
                       rows.push_back(MakeCollectionRow(entry));
                       return true;
                   },
                   {});
    ASSERT_EQ(rows.size(), 1u);
    const CollectionRow &row = rows[0];
    // In the order of CollectionFields(). The category is the folder and not DGENRE, of the two
    // ids the first is listed, and 4453 seconds are 74 * 60 + 13, hence 74:13.
    const std::vector<std::string> fields = {"Rock",         "0a0b0c02", "Caf\xC3\xA9 Players",
                                             "Night \\ Day", "1987",     "2",
                                             "74:13",        "3",        "Rock/0a0b0c02"};
    // Both lists are read with the same index below, so a different length has to end the test
    // here.
    ASSERT_EQ(CollectionFields().size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(CollectionFieldText(row, CollectionFields()[i]), fields[i])
            << CollectionFieldName(CollectionFields()[i]);
    EXPECT_EQ(row.titles, (std::vector<std::string>{"One", "Two\tsteps"}));
}

TEST(CollectionRow, AFileThatIsNoEntryKeepsOnlyWhereItIs)
{
    EntryRecord record;
    // Left over as if the record had been used for an earlier file. The row has to go by the read
    // status and must not take this name.
    record.artist = "stale";
    const CollectionEntry entry{.category = "rock",
                                .path = "rock/x",
                                .text = "x",
                                .read = {.status = EntryReadStatus::BadLine},
                                .record = &record};
    const CollectionRow row = MakeCollectionRow(entry);
    EXPECT_EQ(row.path, "rock/x");
    EXPECT_EQ(row.category, "rock");
    EXPECT_EQ(row.artist, "");
    // Numeric fields come out empty too, not as 0 or 0:00, so a file that is no entry cannot be
    // taken for one with zero values.
    EXPECT_EQ(CollectionFieldText(row, CollectionField::Revision), "");
    EXPECT_EQ(CollectionFieldText(row, CollectionField::Length), "");
}

TEST(CollectionRow, LengthIsMinutesAndSeconds)
{
    // A negative length means unknown and gives an empty text, while 0 is a real length. Seconds
    // have two digits, and minutes are not carried into hours: 36000 seconds are 600:00.
    const std::pair<int32_t, const char *> cases[] = {{-1, ""},     {0, "0:00"},     {59, "0:59"},
                                                      {60, "1:00"}, {4453, "74:13"}, {36000, "600:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatEntryLength(seconds), text) << seconds;
}

TEST(CollectionRow, FieldNamesAreTheListingsKeys)
{
    std::string names;
    for (CollectionField field : CollectionFields())
        names += std::string(CollectionFieldName(field)) + " ";
    // Fixes the order as well as the spelling. The blank at the end comes from the loop, which
    // adds one after each name.
    EXPECT_EQ(names, "category discid artist title year tracks length revision path ");
}

} // namespace
