// The entry-file writer. The entry is written into a temporary file in the
// target's directory and renamed over the target only when every byte is on
// disc, so a full file system or a crash never leaves a truncated entry or
// destroys an older one.
#include "dbfile/entry_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
#include "disc/disc_info.h"
#include "platform/dos.h"

namespace
{

constexpr const char *kNoTitle = "Title Not Supplied!";
constexpr int32_t kDefaultYear = 1900;

FILE *OpenWithFdopen(int fd)
{
    return fdopen(fd, "w");
}

EntryStreamOpener entryStreamOpener = OpenWithFdopen;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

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

// The mode a file made by fopen would get, or the target's own when it exists.
mode_t EntryFileMode(const char *target)
{
    struct stat existing;
    if (stat(target, &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// "<directory>/.<name>.XXXXXX" beside target; false when it does not fit.
// The name part is shortened so that a target name of the longest length a
// directory allows still gets a temporary file.
bool TemporaryNameBeside(const char *target, char *temporary, size_t size)
{
    constexpr int kLongestNamePart = 200;
    const char *slash = std::strrchr(target, '/');
    const int directoryLength = slash != nullptr ? static_cast<int>(slash - target + 1) : 0;
    const int written = std::snprintf(temporary, size, "%.*s.%.*s.XXXXXX", directoryLength, target,
                                      kLongestNamePart, target + directoryLength);
    return written >= 0 && static_cast<size_t>(written) < size;
}

// Writes the whole entry to a temporary file and renames it over target:
// 0, or the error code of the failed step (the temporary file is gone then).
int32_t WriteEntryFile(const char *target, const char *shownPath)
{
    char temporary[PATH_MAX];
    if (!TemporaryNameBeside(target, temporary, sizeof temporary))
        return ENAMETOOLONG;
    const mode_t mode = EntryFileMode(target);
    const int fd = mkstemp(temporary);
    if (fd < 0)
        return FailureCode();
    // Permissions are best effort: some file systems refuse fchmod.
    (void)fchmod(fd, mode);

    EntryOutput out{entryStreamOpener(fd), 0};
    if (out.stream == nullptr) {
        const int32_t code = FailureCode();
        close(fd);
        unlink(temporary);
        return code;
    }
    WriteEntry(out, shownPath);
    SetIoErr(0);
    if (out.error == 0 && std::fflush(out.stream) != 0)
        out.error = FailureCode();
    SetIoErr(0);
    if (out.error == 0 && fsync(fd) != 0)
        out.error = FailureCode();
    SetIoErr(0);
    if (std::fclose(out.stream) != 0 && out.error == 0)
        out.error = FailureCode();
    SetIoErr(0);
    if (out.error == 0 && std::rename(temporary, target) != 0)
        out.error = FailureCode();
    if (out.error != 0)
        unlink(temporary);
    return out.error;
}

} // namespace

char *TrimSpaces(char *text)
{
    if (text == nullptr)
        return nullptr;
    for (size_t length = std::strlen(text); length > 0 && IsBlank(text[length - 1]); --length)
        text[length - 1] = '\0';
    while (IsBlank(*text))
        ++text;
    return text;
}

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
    char expanded[PATH_MAX];
    if (!ExpandHomePath(trimmed, expanded, sizeof expanded)) {
        SetIoErr(ENAMETOOLONG);
        return nullptr;
    }
    return std::fopen(expanded, mode);
}

int32_t writeDataBaseFile(char *path)
{
    int32_t code = 0;
    const char *trimmed = TrimmedOpenName(path);
    char target[PATH_MAX];
    if (trimmed == nullptr)
        code = FailureCode();
    else if (!ExpandHomePath(trimmed, target, sizeof target))
        code = ENAMETOOLONG;
    else
        code = WriteEntryFile(target, path);
    if (code != 0) {
        std::fprintf(stderr, "File I/O ERROR #%d!\n", static_cast<int>(code));
        SetIoErr(code);
    }
    return code;
}

void SeamSetEntryStreamOpener(EntryStreamOpener opener)
{
    entryStreamOpener = opener != nullptr ? opener : OpenWithFdopen;
}
