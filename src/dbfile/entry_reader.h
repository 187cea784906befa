// The entry reader: one reader for the form Trackwright writes by default,
// the standard form and what other programs write. A bad file gives a
// status and leaves the record empty: nothing is half read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/messages.h"
#include "dbfile/entry_record.h"

inline constexpr size_t kMaxEntrySize = size_t{1} << 20; // 1 MiB
// An entry has a few lines per track and a handful of keys of other
// programs; these bound the work a crafted one can ask for.
inline constexpr size_t kMaxEntryLines = 200000;
inline constexpr size_t kMaxEntryOtherKeys = 100000;

enum class EntryReadStatus {
    Ok,
    Unreadable,    // the file could not be opened or read (code: errno)
    TooLarge,      // over kMaxEntrySize bytes
    Binary,        // a NUL byte (other control characters are dropped from the values)
    NoDiscId,      // no DISCID line with a hexadecimal identifier
    TrackPastDisc, // a TTITLE or EXTT number at or past the disc's track count
    BadLine,       // a line that is neither a comment nor KEY=value
    BadOffset,     // a line under "# Track frame offsets:" whose number runs into other text
    BadRevision,   // a "# Revision:" too large to count on from
    TooManyKeys,   // more than kMaxEntryOtherKeys distinct keys the reader does not know
    TooManyLines,  // more than kMaxEntryLines lines
};

struct EntryReadResult {
    EntryReadStatus status = EntryReadStatus::Ok;
    int32_t line = 0;   // BadLine, BadOffset, BadRevision, TrackPastDisc, TooManyKeys: the line, from 1
    int32_t number = 0; // TrackPastDisc: the key's track number (counted from 0)
    int32_t limit = 0;  // TrackPastDisc: the track count it was checked against; TooMany*: the cap
    int32_t code = 0;   // Unreadable: the system's error code
};

// Parses a whole entry text. trackLimit is the track count of the disc the
// entry is meant for; 0 when none is known (then the entry's own frame-offset
// lines, or 99, bound the track numbers). Values come out as UTF-8: a value
// that is not valid UTF-8 is taken as Windows-1252 (Latin-1 with its quotes
// and dashes); control characters but tab are dropped from it. CRLF line ends, repeated keys
// (their values joined), a DISCID list, "\n", "\t" and "\\" escapes and
// comments anywhere are accepted; lines may be of any length within the size
// limit. On any status but Ok, out is left empty.
EntryReadResult ReadEntryText(std::string_view text, int32_t trackLimit, EntryRecord &out);

// Reads the file at path ("~/" taken from the home directory) with ReadEntryText.
EntryReadResult ReadEntryFile(const char *path, int32_t trackLimit, EntryRecord &out);
// The text of the entry file at path, read as ReadEntryFile reads it ("~/"
// expanded, a regular file only, never waiting, at most the entry limit):
// Ok with the text, Unreadable with its code, or TooLarge.
EntryReadResult ReadEntryFileText(const char *path, std::string *text);

// The catalog message that explains a status.
const CatalogMessage &EntryReadMessage(EntryReadStatus status);

// The explanation of a failed read, naming the file, into buffer (size bytes; cut when longer).
void FormatEntryReadError(char *buffer, size_t size, const char *name, const EntryReadResult &result);
