// dos: directories, files and the safe replacement of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/dos.h"

namespace
{

// The error of the call that just failed; never 0, so that a failure cannot
// read as success (a stream may fail without setting errno).
int32_t FailureCode(void)
{
    return errno != 0 ? errno : EIO;
}

bool Expand(const char *path, char *out, size_t size)
{
    if (path == nullptr || *path == '\0') {
        SetIoErr(path == nullptr ? EINVAL : ENOENT); // as an open of "" fails
        return false;
    }
    if (!ExpandHomePath(path, out, size)) {
        SetIoErr(ENAMETOOLONG);
        return false;
    }
    return true;
}

// The mode a file made by fopen would get, or the target's own when it exists.
mode_t ReplacementMode(const char *target)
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

FILE *OpenWithFdopen(int fd)
{
    return fdopen(fd, "w");
}

} // namespace

namespace twbase
{

bool IsRegularFile(const char *path)
{
    struct stat st {
    };
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadSmallFile(const char *path, size_t limit, std::vector<char> &out)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {
    };
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (static_cast<uint64_t>(st.st_size) > limit)
        error = EFBIG;
    if (error) {
        close(fd);
        errno = error;
        return false;
    }
    out.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        if (out.size() + static_cast<size_t>(n) > limit) {
            close(fd);
            errno = EFBIG;
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    close(fd);
    return true;
}

} // namespace twbase

struct FileReplacement {
    int fd;
    FILE *stream;
    char target[PATH_MAX];
    char temporary[PATH_MAX];
};

// IoErr reads errno, so a failed system call below has set it already.

bool CreateDir(const char *path)
{
    char expanded[PATH_MAX];
    if (!Expand(path, expanded, sizeof expanded))
        return false;
    return mkdir(expanded, 0777) == 0;
}

bool DeleteFile(const char *path)
{
    char expanded[PATH_MAX];
    if (!Expand(path, expanded, sizeof expanded))
        return false;
    return std::remove(expanded) == 0;
}

bool MakeScratchDir(char *path, size_t size)
{
    const char *base = std::getenv("TMPDIR");
    if (base == nullptr || *base == '\0')
        base = "/tmp";
    const int written = std::snprintf(path, size, "%s/trackwright.XXXXXX", base);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        if (size > 0)
            path[0] = '\0';
        SetIoErr(ENAMETOOLONG);
        return false;
    }
    if (mkdtemp(path) == nullptr) {
        path[0] = '\0';
        return false;
    }
    return true;
}

FileReplacement *BeginFileReplacement(const char *target, ReplacementStreamOpener opener)
{
    auto *replacement = new (std::nothrow) FileReplacement{};
    if (replacement == nullptr) {
        SetIoErr(ENOMEM);
        return nullptr;
    }
    if (!Expand(target, replacement->target, sizeof replacement->target)) {
        delete replacement;
        return nullptr;
    }
    if (!TemporaryNameBeside(replacement->target, replacement->temporary, sizeof replacement->temporary)) {
        SetIoErr(ENAMETOOLONG);
        delete replacement;
        return nullptr;
    }
    const mode_t mode = ReplacementMode(replacement->target);
    errno = 0;
    replacement->fd = mkstemp(replacement->temporary);
    if (replacement->fd < 0) {
        SetIoErr(FailureCode());
        delete replacement;
        return nullptr;
    }
    // Permissions are best effort: some file systems refuse fchmod.
    (void)fchmod(replacement->fd, mode);
    errno = 0;
    replacement->stream = (opener != nullptr ? opener : OpenWithFdopen)(replacement->fd);
    if (replacement->stream == nullptr) {
        const int32_t code = FailureCode();
        close(replacement->fd);
        unlink(replacement->temporary);
        delete replacement;
        SetIoErr(code);
        return nullptr;
    }
    return replacement;
}

FILE *FileReplacementStream(FileReplacement *replacement)
{
    return replacement != nullptr ? replacement->stream : nullptr;
}

int32_t CommitFileReplacement(FileReplacement *replacement)
{
    if (replacement == nullptr)
        return EINVAL;
    int32_t code = 0;
    errno = 0;
    if (std::fflush(replacement->stream) != 0)
        code = FailureCode();
    errno = 0;
    if (code == 0 && fsync(replacement->fd) != 0)
        code = FailureCode();
    errno = 0;
    if (std::fclose(replacement->stream) != 0 && code == 0)
        code = FailureCode();
    errno = 0;
    if (code == 0 && std::rename(replacement->temporary, replacement->target) != 0)
        code = FailureCode();
    if (code != 0) {
        unlink(replacement->temporary);
        SetIoErr(code);
    }
    delete replacement;
    return code;
}

void AbandonFileReplacement(FileReplacement *replacement)
{
    if (replacement == nullptr)
        return;
    std::fclose(replacement->stream);
    unlink(replacement->temporary);
    delete replacement;
}
