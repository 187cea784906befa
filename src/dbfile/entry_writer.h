// The entry-file writer: one xmcd entry from a disc and the values the user
// gave it, written to any stream with no window. writeDataBaseFile files the
// window's current disc; the companion prints an entry straight to standard
// output.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disc/disc_info.h"
#include "platform/dos.h"

// A text as an entry holds it: typed into the window, or (loaded) the loaded
// entry's own full text, which may hold line ends and tabs and so is escaped
// in the default form too.
struct EntryText {
    std::string text;
    bool loaded = false;
};

// The year of an entry whose year reader is missing.
inline constexpr int32_t kDefaultEntryYear = 1900;

// Everything an entry holds beyond the disc. With no entry loaded the kept
// values are empty and the revision is -1.
struct EntryValues {
    std::string artist, title;
    int32_t year = kDefaultEntryYear;
    bool yearConfirmed = false; // the standard form leaves an unconfirmed year empty
    std::string genre;          // DGENRE: the category, or a loaded free-text genre
    // Bare titles, one a track; missing ones and empty ones are no title.
    std::vector<EntryText> trackTitles;
    std::string shownPath; // the default form's "# Disk FileName:"

    // What a loaded entry keeps, written back as it was.
    std::optional<std::string> loadedDtitle; // written instead of "artist / title"
    std::optional<std::string> loadedYear;   // written instead of the year (LoadedEntryKeepsYear)
    // The DISCID list: the disc's identifier is written first when it is not
    // in it; empty writes the disc's identifier alone.
    std::vector<uint32_t> discIds;
    std::string extd, playOrder;
    std::vector<std::string> extt; // missing ones are empty
    std::vector<std::pair<std::string, std::string>> otherKeys;
    // The disc's codes (ENTRYIDS=YES): MCN and ISRCn keys, written after
    // PLAYORDER and before otherKeys; empty writes none.
    std::vector<std::pair<std::string, std::string>> discCodeKeys;
    int32_t revision = -1; // the loaded entry's; the standard form writes the next one
};

// The values as the window holds them now: the readers' texts, gotDiskYear,
// DiskCategory and what loadedEntry keeps while the fields still show what
// loading put there. Reads the title rows of discInfo's tracks, trimming
// each in place (massageTrackTitle). With ENTRYIDS=YES the disc's codes too
// (CodesOfReadDisc), which replace loaded keys of the same names.
EntryValues CollectEntryValues(const char *shownPath);

// True when a save writes the loaded entry's own DYEAR (empty, say) instead
// of the year field: the entry held no year the field counts as entered
// (YearConfirmable), and the field still shows what loading put there. Such
// an entry may be saved without a year; a typed year is written as usual.
bool LoadedEntryKeepsYear(void);

enum class EntryForm {
    Default,  // the program's own form, byte for byte as it always was
    Standard, // what CD-database readers expect (ENTRYFORMAT=STANDARD)
};

// Writes the entry of disc with values in form to stream and flushes it;
// reads no global state. 0, or the error code of the first failed write
// (EINVAL for a null stream).
int32_t WriteEntryTo(FILE *stream, const DiscInfo &disc, const EntryValues &values, EntryForm form);

// Writes the window's entry (CollectEntryValues, in the form of
// TTEntryFormatStandard) to path. The path is trimmed of trailing blanks in place,
// so the caller's buffer holds the name that was written; leading blanks
// are skipped for the file name, "~/" is taken from the home directory. The entry goes to a temporary file
// beside the target, which replaces the target only once it is complete, so
// a failure leaves an older entry as it was. 0 on success; otherwise the
// error code (also IoErr()) after "File I/O ERROR #<code>! (<reason>)" on standard
// error. Directories are not created. A successful save of a loaded entry
// becomes the loaded entry's state (revision, genre, category, path, DISCID list), so
// that the next save counts on from it.
int32_t writeDataBaseFile(char *path);

// Whether writeDataBaseFile may replace what is at path, asked before anything
// else about it: 0 when nothing is there or a regular file the user may
// write. Otherwise the code the write would fail with (a device, FIFO or
// socket, a directory, a protected file), after the same line on standard
// error. Trims path in place as writeDataBaseFile does.
int32_t CheckEntryTarget(char *path);

// The bare title of title row number row: strips the "<row>: " prefixes the
// title editor put in front (repeated ones too) and nothing else, then trims
// with TrimSpaces. Points into the same text; null for null.
char *massageTrackTitle(char *text, int32_t row);

// Opens a stream on the trimmed name (see TrimSpaces) with a standard mode;
// null for a null or empty name or mode (IoErr() then EINVAL) or a failed open.
// Only a regular file is opened, and a FIFO or device never blocks the open.
FILE *OpenFile(char *name, const char *mode);

// For tests only: opens the stream the writer writes the temporary file
// through, from its descriptor (the stream owns it from then on). Null
// restores fdopen(fd, "w").
using EntryStreamOpener = ReplacementStreamOpener;
void SeamSetEntryStreamOpener(EntryStreamOpener opener);
