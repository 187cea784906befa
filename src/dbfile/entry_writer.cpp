// The entry-file writer. The entry is written into a temporary file in the
// target's directory and renamed over the target only when every byte is on
// disc, so a full file system or a crash never leaves a truncated entry or
// destroys an older one.
#include "dbfile/entry_writer.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>

#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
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

const char *TextOf(const char *(*reader)(void))
{
    const char *text = reader != nullptr ? reader() : nullptr;
    return text != nullptr ? text : "";
}

void WriteEntry(EntryOutput &out, const char *shownPath)
{
    const uint32_t n = static_cast<uint32_t>(discInfo.numberOfTracks) <= static_cast<uint32_t>(kMaxTracks)
                           ? static_cast<uint32_t>(discInfo.numberOfTracks)
                           : 0;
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
    // Each value is read now, as the user's fields hold it.
    const char *artist = TextOf(discEntryReaders.artist);
    const char *diskTitle = TextOf(discEntryReaders.diskTitle);
    PutLine(out, "DTITLE=%s / %s", artist, diskTitle);
    PutLine(out, "DYEAR=%d", discEntryReaders.year != nullptr ? discEntryReaders.year() : kDefaultYear);
    PutLine(out, "DGENRE=%.*s", static_cast<int>(strnlen(DiskCategory, kDiskCategorySize)), DiskCategory);
    for (uint32_t r = 1; r <= n; ++r) {
        char *row = discEntryReaders.titleRow != nullptr ? discEntryReaders.titleRow(static_cast<int32_t>(r))
                                                         : nullptr;
        const char *title =
            StringLength(row) == 0 ? nullptr : massageTrackTitle(row, static_cast<int32_t>(r));
        PutLine(out, "TTITLE%u=%s", r - 1, StringLength(title) == 0 ? kNoTitle : title);
    }
    PutLine(out, "EXTD=");
    for (uint32_t k = 0; k < n; ++k)
        PutLine(out, "EXTT%u=", k);
    PutLine(out, "PLAYORDER=");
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
    return CommitFileReplacement(file);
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
        std::fprintf(stderr, "File I/O ERROR #%d!\n", static_cast<int>(code));
        SetIoErr(code);
    }
    return code;
}

int32_t checkEntryTarget(char *path)
{
    const char *trimmed = TrimmedOpenName(path);
    const int32_t code = trimmed == nullptr ? FailureCode() : FileReplacementProblem(trimmed);
    if (code != 0) {
        std::fprintf(stderr, "File I/O ERROR #%d!\n", static_cast<int>(code));
        SetIoErr(code);
    }
    return code;
}

void SeamSetEntryStreamOpener(EntryStreamOpener opener)
{
    entryStreamOpener = opener;
}
