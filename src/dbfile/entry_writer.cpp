// The entry-file writer. The entry is written into a temporary file in the
// target's directory and renamed over the target only when every byte is on
// disc, so a full file system or a crash never leaves a truncated entry or
// destroys an older one.
#include "dbfile/entry_writer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>

#include <string>
#include <string_view>
#include <vector>

#include "common/string_functions.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_info.h"
#include "platform/dos.h"

namespace
{

constexpr const char *kNoTitle = "Title Not Supplied!";
constexpr int32_t kDefaultYear = 1900;

EntryStreamOpener entryStreamOpener = nullptr; // the platform's own stream

// The name to open: OpenFile's checks, then the trim in place.
const char *TrimmedOpenName(char *name)
{
    if (name == nullptr || StringLength(name) == 0) {
        SetIoErr(EINVAL);
        return nullptr;
    }
    return TrimSpaces(name);
}

// The error code of the call that just failed; never 0, so that a failure
// can not read as success (a stream may fail without setting errno, so
// callers clear it before each step).
int32_t FailureCode(void)
{
    const int32_t code = IoErr();
    return code != 0 ? code : EIO;
}

// The stream with the first error of its writes.
struct EntryOutput {
    FILE *stream;
    int32_t error;
};

void PutLine(EntryOutput &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
void PutLine(EntryOutput &out, const char *format, ...)
{
    if (out.error != 0)
        return;
    SetIoErr(0);
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(out.stream, format, arguments);
    va_end(arguments);
    if (written < 0 || std::fputc('\n', out.stream) == EOF)
        out.error = FailureCode();
}

// A whole line of text as it is, with its line end.
void PutText(EntryOutput &out, std::string_view text)
{
    if (out.error != 0)
        return;
    SetIoErr(0);
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), out.stream) != text.size()) ||
        std::fputc('\n', out.stream) == EOF)
        out.error = FailureCode();
}

const char *TextOf(const char *(*reader)(void))
{
    const char *text = reader != nullptr ? reader() : nullptr;
    return text != nullptr ? text : "";
}

// The format's escapes: a value never holds a line end of its own.
std::string Escape(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// The standard form's line limit, line end included.
constexpr size_t kMaxLineLength = 256;

// KEY=value in lines of at most kMaxLineLength bytes; a longer value goes on
// in further lines with the same key, never cut inside a UTF-8 sequence or
// an escape.
void PutValueLines(EntryOutput &out, std::string_view key, std::string_view value)
{
    const std::string escaped = Escape(value);
    const size_t overhead = key.size() + 2; // "=" and the line end
    const size_t room = overhead + 8 < kMaxLineLength ? kMaxLineLength - overhead : 8;
    size_t position = 0;
    do {
        size_t cut = position + std::min(room, escaped.size() - position);
        if (cut < escaped.size()) {
            const size_t limit = cut;
            while (cut > position && (static_cast<unsigned char>(escaped[cut]) & 0xC0) == 0x80)
                --cut;
            size_t backslashes = 0;
            while (cut - backslashes > position && escaped[cut - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 1)
                --cut;
            if (cut == position)
                cut = limit; // no boundary in reach: cannot happen with room for 8 bytes
        }
        std::string line(key);
        line += '=';
        line.append(escaped, position, cut - position);
        PutText(out, line);
        position = cut;
    } while (position < escaped.size());
}

// KEY=value in one line, as the default form writes every value.
void PutValueLine(EntryOutput &out, std::string_view key, std::string_view value)
{
    std::string line(key);
    line += '=';
    line.append(value);
    PutText(out, line);
}

// What the last entry written held of what a loaded entry keeps, so that a
// successful save becomes the loaded entry's new state.
struct WrittenState {
    int32_t revision = -1;
    std::string genre;
};
WrittenState written;

// The values of one entry, as both forms write them after their comments.
struct EntryValues {
    std::string dtitle, dyear, dgenre;
    std::vector<std::string> ttitles; // n titles; empty ones are written per form
    std::vector<bool> ttitleKept;     // true: the loaded entry's text, to be escaped
    bool dtitleKept = false;
};

bool Loaded(void)
{
    return loadedEntry.present;
}

EntryValues CollectValues(uint32_t n, bool standard)
{
    EntryValues values;
    // Each value is read now, as the user's fields hold it.
    const char *artist = TextOf(discEntryReaders.artist);
    const char *diskTitle = TextOf(discEntryReaders.diskTitle);
    // While both fields still show what loading put there, the loaded DTITLE
    // (possibly longer than a field, possibly without " / ") goes back as it was.
    if (Loaded() && loadedEntry.shownArtist == artist && loadedEntry.shownTitle == diskTitle) {
        values.dtitle = loadedEntry.record.dtitle;
        values.dtitleKept = true;
    } else {
        values.dtitle = std::string(artist) + " / " + diskTitle;
    }
    const int32_t year = discEntryReaders.year != nullptr ? discEntryReaders.year() : kDefaultYear;
    // The standard form leaves an unconfirmed year empty, as readers expect.
    values.dyear = !standard || gotDiskYear != 0 ? std::to_string(year) : std::string();
    const std::string category(DiskCategory, strnlen(DiskCategory, kDiskCategorySize));
    // A free-text genre ("Chamber Rock") stays unless the user chose another genre.
    values.dgenre = Loaded() && category == loadedEntry.category && !loadedEntry.record.genre.empty()
                        ? loadedEntry.record.genre
                        : category;
    for (uint32_t r = 1; r <= n; ++r) {
        char *row = discEntryReaders.titleRow != nullptr ? discEntryReaders.titleRow(static_cast<int32_t>(r))
                                                         : nullptr;
        const char *title =
            StringLength(row) == 0 ? nullptr : massageTrackTitle(row, static_cast<int32_t>(r));
        std::string text = title != nullptr ? title : "";
        bool kept = false;
        const size_t k = r - 1;
        if (Loaded() && k < loadedEntry.shownTrackTitles.size() &&
            k < loadedEntry.record.trackTitles.size() && text == loadedEntry.shownTrackTitles[k]) {
            text = loadedEntry.record.trackTitles[k];
            kept = true;
        }
        values.ttitles.push_back(std::move(text));
        values.ttitleKept.push_back(kept);
    }
    return values;
}

std::string LoadedExtt(uint32_t k)
{
    return Loaded() && k < loadedEntry.record.extt.size() ? loadedEntry.record.extt[k] : std::string();
}

uint32_t TrackCount(void)
{
    return static_cast<uint32_t>(discInfo.numberOfTracks) <= static_cast<uint32_t>(kMaxTracks)
               ? static_cast<uint32_t>(discInfo.numberOfTracks)
               : 0;
}

// The default form: texts one line each, as typed; what a loaded entry keeps
// is escaped so that it stays on its line. With nothing loaded the file is
// the same byte for byte as it always was.
void WriteDefaultForm(EntryOutput &out, const char *shownPath)
{
    const uint32_t n = TrackCount();
    PutLine(out, "# xcmd CD database file");
    PutLine(out, "#");
    PutLine(out, "#");
    PutLine(out, "# This entry was made by Trackwright, which read the disc's table of");
    PutLine(out, "# contents on a Linux computer and took the texts from its user.");
    PutLine(out, "# The public CD database (FreeDB) might not accept this file as a");
    PutLine(out, "# legitimate entry, but CD player programs that read the database");
    PutLine(out, "# directories recognise it.");
    PutLine(out, "#");
    PutLine(out, "# Disk FileName:  \"%s\"", shownPath);
    PutLine(out, "#");
    PutLine(out, "# Track frame offsets:");
    PutLine(out, "#");
    for (uint32_t k = 0; k < n; ++k) {
        const TrackTime &length = discInfo.trackInfo[k];
        PutLine(out, "#       %06u minutes: %02u; seconds: %02u; frames: %02u", discInfo.trackOffsets[k],
                unsigned{length.minutes}, unsigned{length.seconds}, unsigned{length.frames});
    }
    PutLine(out, "#");
    PutLine(out, "# Disc length: %u seconds", discInfo.totalDiskLength);
    PutLine(out, "#");
    PutLine(out, "DISCID=%08x", discInfo.outputDiskID);
    const EntryValues values = CollectValues(n, false);
    PutValueLine(out, "DTITLE", values.dtitleKept ? Escape(values.dtitle) : values.dtitle);
    PutValueLine(out, "DYEAR", values.dyear);
    written = WrittenState{-1, values.dgenre};
    PutValueLine(out, "DGENRE", Escape(values.dgenre));
    for (uint32_t k = 0; k < n; ++k) {
        const std::string &title = values.ttitles[k];
        std::string key = "TTITLE" + std::to_string(k);
        if (title.empty())
            PutValueLine(out, key, kNoTitle);
        else
            PutValueLine(out, key, values.ttitleKept[k] ? Escape(title) : title);
    }
    PutValueLine(out, "EXTD", Loaded() ? Escape(loadedEntry.record.extd) : std::string());
    for (uint32_t k = 0; k < n; ++k)
        PutValueLine(out, "EXTT" + std::to_string(k), Escape(LoadedExtt(k)));
    PutValueLine(out, "PLAYORDER", Loaded() ? Escape(loadedEntry.record.playOrder) : std::string());
    if (Loaded())
        for (const auto &[key, value] : loadedEntry.record.otherKeys)
            PutValueLine(out, key, Escape(value));
}

// The standard form that CD-database readers expect: absolute frame offsets,
// the disc length from the lead-out, a revision, escaped values in lines of
// at most 256 bytes.
void WriteStandardForm(EntryOutput &out)
{
    const uint32_t n = TrackCount();
    PutLine(out, "# xmcd");
    PutLine(out, "#");
    PutLine(out, "# Track frame offsets:");
    for (uint32_t k = 0; k < n; ++k)
        PutLine(out, "#\t%u", discInfo.offsets.start[k]);
    PutLine(out, "#");
    PutLine(out, "# Disc length: %u seconds", discInfo.offsets.start[n] / kFramesPerSecond);
    PutLine(out, "#");
    const int32_t revision =
        Loaded() && loadedEntry.record.revision >= 0 ? loadedEntry.record.revision + 1 : 0;
    PutLine(out, "# Revision: %d", static_cast<int>(revision));
    PutLine(out, "# Submitted via: Trackwright %s", kVersionText);
    PutLine(out, "#");
    PutLine(out, "DISCID=%08x", discInfo.outputDiskID);
    const EntryValues values = CollectValues(n, true);
    PutValueLines(out, "DTITLE", values.dtitle);
    PutValueLines(out, "DYEAR", values.dyear);
    written = WrittenState{revision, values.dgenre};
    PutValueLines(out, "DGENRE", values.dgenre);
    for (uint32_t k = 0; k < n; ++k)
        PutValueLines(out, "TTITLE" + std::to_string(k), values.ttitles[k]);
    PutValueLines(out, "EXTD", Loaded() ? loadedEntry.record.extd : std::string());
    for (uint32_t k = 0; k < n; ++k)
        PutValueLines(out, "EXTT" + std::to_string(k), LoadedExtt(k));
    PutValueLines(out, "PLAYORDER", Loaded() ? loadedEntry.record.playOrder : std::string());
    if (Loaded())
        for (const auto &[key, value] : loadedEntry.record.otherKeys)
            PutValueLines(out, key, value);
}

void WriteEntry(EntryOutput &out, const char *shownPath)
{
    if (TTEntryFormatStandard)
        WriteStandardForm(out);
    else
        WriteDefaultForm(out, shownPath);
}

// Writes the whole entry into a replacement of target: 0, or the error code
// of the failed step (the target then as it was).
int32_t WriteEntryFile(const char *target, const char *shownPath)
{
    SetIoErr(0);
    FileReplacement *file = BeginFileReplacement(target, entryStreamOpener);
    if (file == nullptr)
        return FailureCode();
    EntryOutput out{FileReplacementStream(file), 0};
    WriteEntry(out, shownPath);
    if (out.error != 0) {
        AbandonFileReplacement(file);
        return out.error;
    }
    const int32_t code = CommitFileReplacement(file);
    if (code == 0 && Loaded()) {
        // A second save of the same entry counts on from this one.
        if (written.revision >= 0)
            loadedEntry.record.revision = written.revision;
        loadedEntry.record.genre = written.genre;
        loadedEntry.category.assign(DiskCategory, strnlen(DiskCategory, kDiskCategorySize));
        loadedEntry.path = target;
    }
    return code;
}

} // namespace

char *massageTrackTitle(char *text, int32_t row)
{
    if (text == nullptr)
        return nullptr;
    char prefix[16];
    const int prefixLength = std::snprintf(prefix, sizeof prefix, "%d: ", static_cast<int>(row));
    char *title = text;
    while (prefixLength > 0 && std::strncmp(title, prefix, static_cast<size_t>(prefixLength)) == 0)
        title += prefixLength;
    return TrimSpaces(title);
}

FILE *OpenFile(char *name, const char *mode)
{
    const char *trimmed = TrimmedOpenName(name);
    if (trimmed == nullptr)
        return nullptr;
    if (mode == nullptr || StringLength(mode) == 0) {
        SetIoErr(EINVAL);
        return nullptr;
    }
    // Never blocks on a FIFO or a device, and opens nothing but a regular file.
    return OpenFileStream(trimmed, mode);
}

int32_t writeDataBaseFile(char *path)
{
    const char *trimmed = TrimmedOpenName(path);
    const int32_t code = trimmed == nullptr ? FailureCode() : WriteEntryFile(trimmed, path);
    if (code != 0) {
        std::fprintf(stderr, "File I/O ERROR #%d! (%s)\n", static_cast<int>(code), std::strerror(code));
        SetIoErr(code);
    }
    return code;
}

int32_t CheckEntryTarget(char *path)
{
    const char *trimmed = TrimmedOpenName(path);
    const int32_t code = trimmed == nullptr ? FailureCode() : FileReplacementProblem(trimmed);
    if (code != 0) {
        std::fprintf(stderr, "File I/O ERROR #%d! (%s)\n", static_cast<int>(code), std::strerror(code));
        SetIoErr(code);
    }
    return code;
}

void SeamSetEntryStreamOpener(EntryStreamOpener opener)
{
    entryStreamOpener = opener;
}
