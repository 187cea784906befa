// The whole database tree walked one entry file at a time: both layouts of
// category folders (the catalog's genre names such as "Rock/" and the
// readers' lower-case "rock/") and a flat ROOT/<id>. Nothing of the tree is
// gathered: each file is read, handed on and forgotten, so a tree of any
// size costs the memory of one entry.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbfile/entry_reader.h"
#include "dbfile/entry_record.h"

// One file of the tree as it was read; its views and record are valid
// during the call to the sink only.
struct CollectionEntry {
    std::string_view category; // the folder it sits in, as spelled there; empty for ROOT/<id>
    std::string_view path;     // relative to the root: "rock/0a0b0c0d", or "0a0b0c0d"
    std::string_view text;     // the file's text as read, also when it does not parse (empty when TooLarge)
    EntryReadResult read;      // Ok, or why the text is not an entry (never Unreadable)
    const EntryRecord *record{nullptr}; // the parsed entry; an empty record unless read is Ok
};

// A folder or file that could not be read; the walk goes on past it. The
// path is valid during the call only.
struct CollectionScanProblem {
    std::string_view path; // relative to the root; empty for the root itself
    bool folder;           // a folder that could not be listed, else a file
    int32_t code;          // the system's error code (EINVAL: not a regular file)
};

// Called for every entry file; returning false stops the walk.
using CollectionEntrySink = std::function<bool(const CollectionEntry &)>;
using CollectionProblemSink = std::function<void(const CollectionScanProblem &)>;

struct CollectionScanResult {
    int32_t files = 0;     // files handed to the entry sink
    int32_t problems = 0;  // problems handed to the problem sink
    bool stopped = false;  // the entry sink asked to stop
    int32_t rootError = 0; // the root itself could not be listed (its code; also reported as a problem)
};

// Walks root ("~/" taken from the home directory): the files directly in it
// (a flat tree, category empty), then each folder in it and the files
// directly in those (category = the folder's name). Names starting with "."
// (hidden files, the temporaries of a save in progress) and folders below a
// category folder are passed over. Within a folder the order is the file
// system's; the folders are taken in name order. Every regular file is read
// with the entry reader and handed to onEntry; a file that cannot be opened
// or read, anything that is not a regular file, and a folder that cannot be
// listed go to onProblem (which may be empty) instead.
CollectionScanResult ScanCollection(const char *root, const CollectionEntrySink &onEntry,
                                    const CollectionProblemSink &onProblem);

// The fields of a listed entry, in the order they are printed and named.
enum class CollectionField {
    Category,
    DiscId,
    Artist,
    Title,
    Year,
    Tracks,
    Length,
    Revision,
    Path,
};
inline constexpr size_t kCollectionFieldCount = 9;

// The field's key in the JSON and the CSV header: "category" ... "path".
const char *CollectionFieldName(CollectionField field);
// Every field in printed order.
const std::array<CollectionField, kCollectionFieldCount> &CollectionFields();

// One entry as a row of the listing.
struct CollectionRow {
    std::string category;            // the folder's name, as in CollectionEntry
    std::string discid;              // the first DISCID, 8 lower-case hex digits; empty when none
    std::string artist, title, year; // as the entry holds them (UTF-8)
    int32_t tracks = 0;              // the frame offsets' count, else the number of titles
    std::string length;              // the disc length as m:ss; empty when the entry gives none
    int32_t revision = -1;           // -1 when the entry has no revision line
    std::string path;                // relative to the root
    std::vector<std::string> titles; // the track titles in order
};

// The row of an entry that was read (for one that was not, the category and
// path and empty fields).
CollectionRow MakeCollectionRow(const CollectionEntry &entry);

// A field's text as listed: numbers in decimal, an absent revision empty.
std::string CollectionFieldText(const CollectionRow &row, CollectionField field);

// Seconds as m:ss (minutes past 59 stay minutes: "74:13"); empty below 0.
std::string FormatEntryLength(int32_t seconds);
