// What a CD database reader or the server would stumble on in the tree: the
// problems of one entry (for a listing's row as for the whole check) and
// those between entries, found with a small index of the tree (a few bytes
// per entry; the entries themselves are never kept).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbfile/collection_scan.h"
#include "dbfile/entry_rules.h"

enum class CollectionProblem {
    NotAnEntry,        // the file does not read as an entry (read: why)
    DiscIdNotComputed, // the offsets and disc length give another id than any DISCID (computed)
    NotACategory,      // the folder is none of the eleven categories
    FolderSpelling,    // a category folder other than the readers' lower case ("Rock/") in a lower-case tree
    MixedEncoding,     // Latin-1 and UTF-8 in one file
    Latin1InUtf8Tree,  // a Latin-1 entry in a tree whose other entries are UTF-8 (across entries)
    LineTooLong,       // a line over the server's limit (line: the first; count: how many)
    GenericTitle,      // a generic or placeholder title (line: the first; count: how many)
    TitleCount,        // titles for another number of tracks than the offsets give (count: titles, tracks)
    SameIdElsewhere, // the id it is filed under also in another folder (across entries; folders: the others)
};

struct CollectionIssue {
    CollectionProblem problem;
    int32_t line = 0;                        // LineTooLong, GenericTitle: the first line, from 1
    int32_t count = 0;                       // LineTooLong, GenericTitle: the lines; TitleCount: the titles
    int32_t tracks = 0;                      // TitleCount: the tracks of the offsets
    uint32_t id = 0;                         // DiscIdNotComputed: the computed id; SameIdElsewhere: the id
    EntryReadResult read{};                  // NotAnEntry: the reader's status
    EntryRule rule = EntryRule::LineTooLong; // LineTooLong, GenericTitle: the server's rule of the first line
    std::string folders{}; // SameIdElsewhere: the other folders, ", " between; FolderSpelling: the right one
};

// How the tree's category folders are spelled, read from the root's folders.
struct CollectionLayout {
    bool lowerCase = false; // some folder is a category in the readers' lower case
};
CollectionLayout ReadCollectionLayout(const char *root);
// The same from folder names (tests; a caller that listed them already).
CollectionLayout CollectionLayoutOf(const std::vector<std::string> &folders);

// The eleven categories' lower-case folder a folder name spells (any case):
// null for a name that is none of them.
const char *CategoryFolderOf(std::string_view folder);

// The problems of one entry file by itself, in a fixed order; empty for a
// sound entry. An entry directly under the root (a flat tree) has no folder
// to check.
std::vector<CollectionIssue> CheckCollectionEntry(const CollectionEntry &entry,
                                                  const CollectionLayout &layout);

// How an entry's text is encoded, as the checks see it.
enum class EntryEncoding { Ascii, Utf8, Latin1, Mixed };
EntryEncoding EntryEncodingOf(std::string_view text);

// The index of a tree for the checks between entries: fill it with every
// entry (AddToCollectionIndex), then FinishCollectionIndex, then ask
// CheckAcrossEntries for each entry on a second walk. It holds 8 bytes per
// entry and the names of the folders.
struct CollectionIndex {
    std::vector<std::string> folders; // the folder names seen (a tree has a dozen)
    std::vector<uint64_t> keys;       // id << 32 | folder; after Finish only the ids in several folders
                                // (the id: the file's name when it is 8 hex digits, else the first DISCID)
    int32_t utf8Entries = 0, latin1Entries = 0;
    bool finished = false;
};
void AddToCollectionIndex(CollectionIndex &index, const CollectionEntry &entry);
void FinishCollectionIndex(CollectionIndex &index);
// True when a second walk can find anything (an id in several folders, or
// Latin-1 entries beside UTF-8 ones).
bool CollectionIndexNeedsSecondWalk(const CollectionIndex &index);
std::vector<CollectionIssue> CheckAcrossEntries(const CollectionIndex &index, const CollectionEntry &entry);

// The issue as one line of text from the catalog (no path, no line end).
std::string DescribeCollectionIssue(const CollectionIssue &issue, std::string_view path);
