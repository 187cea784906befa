// The entry-file writer. The values are collected from the window once, then
// written by WriteEntryTo, which knows streams but neither files nor the
// window. A file entry is written into a temporary file in the target's
// directory and renamed over the target only when every byte is on disc, so
// a full file system or a crash never leaves a truncated entry or destroys
// an older one.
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
#include "disc/disc_codes.h"
#include "disc/disc_info.h"
#include "platform/dos.h"

namespace
{

constexpr const char *kNoTitle = "Title Not Supplied!";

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

// Bytes no written line carries: tab is the only control character a value keeps.
bool IsControl(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7f;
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
        else if (!IsControl(c))
            out += c; // a CR or an ESC written raw would start another line or sequence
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
    for (char c : value)
        if (!IsControl(c))
            line += c;
    PutText(out, line);
}

uint32_t TrackCount(const DiscInfo &disc)
{
    return static_cast<uint32_t>(disc.numberOfTracks) <= static_cast<uint32_t>(kMaxTracks)
               ? static_cast<uint32_t>(disc.numberOfTracks)
               : 0;
}

const EntryText &TrackTitle(const EntryValues &values, uint32_t k)
{
    static const EntryText none;
    return k < values.trackTitles.size() ? values.trackTitles[k] : none;
}

std::string Extt(const EntryValues &values, uint32_t k)
{
    return k < values.extt.size() ? values.extt[k] : std::string();
}

// The DISCID list an entry of disc gets: a loaded entry's list in its own
// order (freedb merges pressings into one entry), with the disc's identifier
// first when the list lacks it.
std::vector<uint32_t> WrittenDiscIds(const DiscInfo &disc, const EntryValues &values)
{
    std::vector<uint32_t> ids = values.discIds;
    if (std::find(ids.begin(), ids.end(), disc.outputDiskID) == ids.end() &&
        (disc.outputDiskID != 0 || ids.empty()))
        ids.insert(ids.begin(), disc.outputDiskID);
    return ids;
}

std::string HexId(uint32_t id)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

// All identifiers in one line, as the default form writes every value.
void PutDiscIdLine(EntryOutput &out, const std::vector<uint32_t> &ids)
{
    std::string list;
    for (uint32_t id : ids)
        list += (list.empty() ? "" : ",") + HexId(id);
    PutValueLine(out, "DISCID", list);
}

// Lines of at most kMaxLineLength bytes, each a list of whole identifiers:
// readers join DISCID lines as further elements of the list.
void PutDiscIdLines(EntryOutput &out, const std::vector<uint32_t> &ids)
{
    std::string line = "DISCID=";
    bool empty = true;
    for (uint32_t id : ids) {
        const std::string hex = HexId(id);
        if (!empty && line.size() + 1 + hex.size() + 1 > kMaxLineLength) {
            PutText(out, line);
            line = "DISCID=";
            empty = true;
        }
        line += (empty ? "" : ",") + hex;
        empty = false;
    }
    PutText(out, line);
}

// DYEAR: a loaded entry's own text where it is kept, else the year (the
// standard form leaves a year never confirmed empty).
std::string YearText(const EntryValues &values, EntryForm form)
{
    if (values.loadedYear)
        return *values.loadedYear;
    if (form == EntryForm::Standard && !values.yearConfirmed)
        return {};
    return std::to_string(values.year);
}

// The revision the standard form writes: 0 for a new entry.
int32_t NextRevision(const EntryValues &values)
{
    return values.revision >= 0 ? values.revision + 1 : 0;
}

// The default form: texts one line each, as typed; what a loaded entry keeps
// is escaped so that it stays on its line. With nothing loaded the file is
// the same byte for byte as it always was.
void WriteDefaultForm(EntryOutput &out, const DiscInfo &disc, const EntryValues &values)
{
    const uint32_t n = TrackCount(disc);
    PutLine(out, "# xcmd CD database file");
    PutLine(out, "#");
    PutLine(out, "#");
    PutLine(out, "# This entry was made by Trackwright, which read the disc's table of");
    PutLine(out, "# contents on a Linux computer and took the texts from its user.");
    PutLine(out, "# The public CD database (FreeDB) might not accept this file as a");
    PutLine(out, "# legitimate entry, but CD player programs that read the database");
    PutLine(out, "# directories recognise it.");
    PutLine(out, "#");
    PutLine(out, "# Disk FileName:  \"%s\"", values.shownPath.c_str());
    PutLine(out, "#");
    PutLine(out, "# Track frame offsets:");
    PutLine(out, "#");
    for (uint32_t k = 0; k < n; ++k) {
        const TrackTime &length = disc.trackInfo[k];
        PutLine(out, "#       %06u minutes: %02u; seconds: %02u; frames: %02u", disc.trackOffsets[k],
                unsigned{length.minutes}, unsigned{length.seconds}, unsigned{length.frames});
    }
    PutLine(out, "#");
    PutLine(out, "# Disc length: %u seconds", disc.totalDiskLength);
    PutLine(out, "#");
    PutDiscIdLine(out, WrittenDiscIds(disc, values));
    PutValueLine(out, "DTITLE",
                 values.loadedDtitle ? Escape(*values.loadedDtitle) : values.artist + " / " + values.title);
    PutValueLine(out, "DYEAR", Escape(YearText(values, EntryForm::Default)));
    PutValueLine(out, "DGENRE", Escape(values.genre));
    for (uint32_t k = 0; k < n; ++k) {
        const EntryText &title = TrackTitle(values, k);
        std::string key = "TTITLE" + std::to_string(k);
        if (title.text.empty())
            PutValueLine(out, key, kNoTitle);
        else
            PutValueLine(out, key, title.loaded ? Escape(title.text) : title.text);
    }
    PutValueLine(out, "EXTD", Escape(values.extd));
    for (uint32_t k = 0; k < n; ++k)
        PutValueLine(out, "EXTT" + std::to_string(k), Escape(Extt(values, k)));
    PutValueLine(out, "PLAYORDER", Escape(values.playOrder));
    for (const auto &[key, value] : values.discCodeKeys)
        PutValueLine(out, key, Escape(value));
    for (const auto &[key, value] : values.otherKeys)
        PutValueLine(out, key, Escape(value));
}

// The standard form that CD-database readers expect: absolute frame offsets,
// the disc length from the lead-out, a revision, escaped values in lines of
// at most 256 bytes.
void WriteStandardForm(EntryOutput &out, const DiscInfo &disc, const EntryValues &values)
{
    const uint32_t n = TrackCount(disc);
    PutLine(out, "# xmcd");
    PutLine(out, "#");
    PutLine(out, "# Track frame offsets:");
    for (uint32_t k = 0; k < n; ++k)
        PutLine(out, "#\t%u", disc.offsets.start[k]);
    PutLine(out, "#");
    PutLine(out, "# Disc length: %u seconds", disc.offsets.start[n] / kFramesPerSecond);
    PutLine(out, "#");
    PutLine(out, "# Revision: %d", static_cast<int>(NextRevision(values)));
    PutLine(out, "# Submitted via: Trackwright %s", kVersionText);
    PutLine(out, "#");
    PutDiscIdLines(out, WrittenDiscIds(disc, values));
    PutValueLines(out, "DTITLE",
                  values.loadedDtitle ? *values.loadedDtitle : values.artist + " / " + values.title);
    PutValueLines(out, "DYEAR", YearText(values, EntryForm::Standard));
    PutValueLines(out, "DGENRE", values.genre);
    for (uint32_t k = 0; k < n; ++k)
        PutValueLines(out, "TTITLE" + std::to_string(k), TrackTitle(values, k).text);
    PutValueLines(out, "EXTD", values.extd);
    for (uint32_t k = 0; k < n; ++k)
        PutValueLines(out, "EXTT" + std::to_string(k), Extt(values, k));
    PutValueLines(out, "PLAYORDER", values.playOrder);
    for (const auto &[key, value] : values.discCodeKeys)
        PutValueLines(out, key, value);
    for (const auto &[key, value] : values.otherKeys)
        PutValueLines(out, key, value);
}

// The keys of the disc's codes; a loaded entry's keys of the same names give
// way to them, the rest of what it kept stays.
void TakeDiscCodes(const DiscCodes &codes, EntryValues &values)
{
    if (!codes.mcn.empty())
        values.discCodeKeys.emplace_back("MCN", codes.mcn);
    for (size_t k = 0; k < codes.isrcs.size() && k < TrackCount(discInfo); ++k)
        if (!codes.isrcs[k].empty())
            values.discCodeKeys.emplace_back("ISRC" + std::to_string(k), codes.isrcs[k]);
    std::erase_if(values.otherKeys, [&](const auto &kept) {
        return std::any_of(values.discCodeKeys.begin(), values.discCodeKeys.end(),
                           [&](const auto &fresh) { return fresh.first == kept.first; });
    });
}

// Writes the whole entry into a replacement of target: 0, or the error code
// of the failed step (the target then as it was).
int32_t WriteEntryFile(const char *target, const EntryValues &values, EntryForm form)
{
    SetIoErr(0);
    FileReplacement *file = BeginFileReplacement(target, entryStreamOpener);
    if (file == nullptr)
        return FailureCode();
    const int32_t written = WriteEntryTo(FileReplacementStream(file), discInfo, values, form);
    if (written != 0) {
        AbandonFileReplacement(file);
        return written;
    }
    const int32_t code = CommitFileReplacement(file);
    if (code == 0 && loadedEntry.present) {
        // A second save of the same entry counts on from this one.
        if (form == EntryForm::Standard)
            loadedEntry.record.revision = NextRevision(values);
        loadedEntry.record.genre = values.genre;
        loadedEntry.record.discIds = WrittenDiscIds(discInfo, values);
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
    char prefix[kTitleRowPrefixSize];
    const size_t prefixLength = TitleRowPrefix(prefix, sizeof prefix, row);
    char *title = text;
    while (prefixLength > 0 && std::strncmp(title, prefix, prefixLength) == 0)
        title += prefixLength;
    return TrimSpaces(title);
}

EntryValues CollectEntryValues(const char *shownPath)
{
    EntryValues values;
    values.shownPath = shownPath != nullptr ? shownPath : "";
    const bool loaded = loadedEntry.present;
    const EntryRecord &record = loadedEntry.record;
    // Each value is read now, as the user's fields hold it.
    values.artist = TextOf(discEntryReaders.artist);
    values.title = TextOf(discEntryReaders.diskTitle);
    // While both fields still show what loading put there, the loaded DTITLE
    // (possibly longer than a field, possibly without " / ") goes back as it was.
    if (loaded && loadedEntry.shownArtist == values.artist && loadedEntry.shownTitle == values.title)
        values.loadedDtitle = record.dtitle;
    values.year = discEntryReaders.year != nullptr ? discEntryReaders.year() : kDefaultEntryYear;
    values.yearConfirmed = gotDiskYear != 0;
    const std::string category(DiskCategory, strnlen(DiskCategory, kDiskCategorySize));
    // A free-text genre ("Chamber Rock") stays unless the user chose another genre.
    values.genre =
        loaded && category == loadedEntry.category && !record.genre.empty() ? record.genre : category;
    const uint32_t n = TrackCount(discInfo);
    for (uint32_t r = 1; r <= n; ++r) {
        char *row = discEntryReaders.titleRow != nullptr ? discEntryReaders.titleRow(static_cast<int32_t>(r))
                                                         : nullptr;
        const char *title =
            StringLength(row) == 0 ? nullptr : massageTrackTitle(row, static_cast<int32_t>(r));
        EntryText text{title != nullptr ? title : "", false};
        const size_t k = r - 1;
        if (loaded && k < loadedEntry.shownTrackTitles.size() && k < record.trackTitles.size() &&
            text.text == loadedEntry.shownTrackTitles[k])
            text = EntryText{record.trackTitles[k], true};
        values.trackTitles.push_back(std::move(text));
    }
    if (loaded) {
        values.discIds = record.discIds;
        if (LoadedEntryKeepsYear())
            values.loadedYear = record.year;
        values.extd = record.extd;
        values.extt = record.extt;
        values.playOrder = record.playOrder;
        values.otherKeys = record.otherKeys;
        values.revision = record.revision;
    }
    if (TTEntryIds)
        TakeDiscCodes(CodesOfReadDisc(), values);
    return values;
}

bool LoadedEntryKeepsYear(void)
{
    if (!loadedEntry.present || !loadedEntry.yearMissing)
        return false;
    const int32_t year = discEntryReaders.year != nullptr ? discEntryReaders.year() : kDefaultEntryYear;
    return year == loadedEntry.shownYear;
}

int32_t WriteEntryTo(FILE *stream, const DiscInfo &disc, const EntryValues &values, EntryForm form)
{
    if (stream == nullptr)
        return EINVAL;
    EntryOutput out{stream, 0};
    if (form == EntryForm::Standard)
        WriteStandardForm(out, disc, values);
    else
        WriteDefaultForm(out, disc, values);
    // A buffered stream reports a failed write only when it passes it on.
    if (out.error == 0) {
        SetIoErr(0);
        if (std::fflush(stream) != 0)
            out.error = FailureCode();
    }
    return out.error;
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
    const EntryForm form = TTEntryFormatStandard ? EntryForm::Standard : EntryForm::Default;
    const int32_t code =
        trimmed == nullptr ? FailureCode() : WriteEntryFile(trimmed, CollectEntryValues(path), form);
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
