// dos: directories, files and the safe replacement of a file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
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

// The owner and mode of the target, where it exists, for its replacement:
// the owner as far as this process may give it (the group alone when the
// user is no longer permitted), then the mode, which chown may have cut.
void KeepOwnerAndMode(int fd, const char *target)
{
    const mode_t mode = ReplacementMode(target);
    struct stat existing {
    };
    if (stat(target, &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    }
    // Permissions are best effort: some file systems refuse fchmod.
    (void)fchmod(fd, mode);
}

// The temporary file of pattern ("....XXXXXX"), created and locked. Each
// temporary is locked for as long as its process may still rename it, so a
// temporary nobody holds a lock on was left by a process that ended.
int MakeLockedTemporary(const char *pattern, char *temporary, size_t size)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::snprintf(temporary, size, "%s", pattern);
        errno = 0;
        const int fd = mkostemp(temporary, O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {
        };
        // Where the file system has no locks the temporary stays unlocked,
        // and no save can lock it to remove it either.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Another save may have taken it for stale before it was locked.
        if (fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Removes the temporaries of pattern that no process holds: those left by a
// save that was killed. Best effort; a save goes on whatever happens here.
void RemoveStaleTemporaries(const char *pattern)
{
    const char *slash = std::strrchr(pattern, '/');
    const std::string directory = slash != nullptr ? std::string(pattern, slash + 1) : std::string();
    const std::string_view prefix(slash != nullptr ? slash + 1 : pattern,
                                  std::strlen(slash != nullptr ? slash + 1 : pattern) - 6);
    DIR *dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return;
    while (const dirent *entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        const std::string path = directory + std::string(name);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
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

bool IsNotRegularFileError(int code)
{
    return code == EISDIR || code == EINVAL;
}

namespace
{

// OpenRegularFile, also giving what fstat found.
int OpenRegularFileWithStat(const char *path, int flags, struct stat *st, bool keepNonBlocking = false)
{
    // Non-blocking, so that a FIFO or a device cannot hold the open; the
    // type is then checked on what was opened, not on the name.
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    int error = 0;
    if (fstat(fd, st) != 0)
        error = errno;
    else if (!S_ISREG(st->st_mode))
        error = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
    // F_SETFL changes only the status flags (append, non-blocking and the
    // like): the ones asked for are the ones to keep (non-blocking only when
    // asked for), no F_GETFL needed.
    else if (!keepNonBlocking && fcntl(fd, F_SETFL, flags) != 0)
        error = errno;
    if (error) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

int OpenRegularFile(const char *path, int flags)
{
    struct stat st {
    };
    return OpenRegularFileWithStat(path, flags, &st);
}

bool ReadSmallFile(const char *path, size_t limit, std::vector<char> &out)
{
    struct stat st {
    };
    // Left non-blocking: a regular file reads the same either way, and one
    // whose read would wait (in /proc) fails instead of holding the reader.
    const int fd = OpenRegularFileWithStat(path, O_RDONLY, &st, true);
    if (fd < 0)
        return false;
    if (static_cast<uint64_t>(st.st_size) > limit) {
        close(fd);
        errno = EFBIG;
        return false;
    }
    // Read straight into out, one byte more than the file's size so that a
    // file of that size ends after one read; files that report no size (in
    // /proc) or grow are read on until the end, never past the limit.
    const size_t size = static_cast<size_t>(st.st_size);
    out.resize(std::min(limit, size > 0 ? size : 4096 - 1) + 1);
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > limit) {
                close(fd);
                errno = EFBIG;
                return false;
            }
            out.resize(std::min(limit, 2 * have) + 1);
        }
        const ssize_t n = read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            out.clear();
            errno = error;
            return false;
        }
        have += static_cast<size_t>(n);
        if (n == 0 || (size > 0 && have == size && have < out.size()))
            break;
    }
    close(fd);
    if (have > limit) {
        out.clear();
        errno = EFBIG;
        return false;
    }
    out.resize(have);
    return true;
}

} // namespace twbase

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

struct FileReplacement {
    int fd;       // the temporary file, locked until it is renamed or removed
    FILE *stream; // writes through a duplicate of fd
    char target[PATH_MAX];
    char temporary[PATH_MAX];
};

FILE *OpenFileStream(const char *path, const char *mode)
{
    char expanded[PATH_MAX];
    if (!Expand(path, expanded, sizeof expanded))
        return nullptr;
    if (mode == nullptr || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        SetIoErr(EINVAL);
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    const int fd = twbase::OpenRegularFile(expanded, flags);
    if (fd < 0)
        return nullptr;
    FILE *stream = fdopen(fd, mode);
    if (stream == nullptr) {
        const int32_t code = FailureCode();
        close(fd);
        SetIoErr(code);
    }
    return stream;
}

FILE *OpenReadStreamNoWait(const char *path)
{
    char expanded[PATH_MAX];
    if (!Expand(path, expanded, sizeof expanded))
        return nullptr;
    const int fd = twbase::OpenRegularFile(expanded, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    FILE *stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        const int32_t code = FailureCode();
        close(fd);
        SetIoErr(code);
    }
    return stream;
}

int32_t FileReplacementProblem(const char *target)
{
    char expanded[PATH_MAX];
    if (!Expand(target, expanded, sizeof expanded))
        return IoErr();
    struct stat existing {
    };
    // Nothing there (or a path that cannot be looked at): the open of the
    // temporary file tells what is wrong, if anything.
    if (stat(expanded, &existing) != 0)
        return 0;
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    if (!S_ISREG(existing.st_mode))
        return EINVAL; // a device, FIFO or socket is never replaced by a file
    if (faccessat(AT_FDCWD, expanded, W_OK, AT_EACCESS) != 0)
        return FailureCode();
    return 0;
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
    if (const int32_t problem = FileReplacementProblem(replacement->target); problem != 0) {
        delete replacement;
        SetIoErr(problem);
        return nullptr;
    }
    char pattern[PATH_MAX];
    if (!TemporaryNameBeside(replacement->target, pattern, sizeof pattern)) {
        SetIoErr(ENAMETOOLONG);
        delete replacement;
        return nullptr;
    }
    RemoveStaleTemporaries(pattern);
    replacement->fd = MakeLockedTemporary(pattern, replacement->temporary, sizeof replacement->temporary);
    if (replacement->fd < 0) {
        SetIoErr(FailureCode());
        delete replacement;
        return nullptr;
    }
    KeepOwnerAndMode(replacement->fd, replacement->target);
    errno = 0;
    const int streamFd = dup(replacement->fd);
    replacement->stream = streamFd < 0 ? nullptr : (opener != nullptr ? opener : OpenWithFdopen)(streamFd);
    if (replacement->stream == nullptr) {
        const int32_t code = FailureCode();
        if (streamFd >= 0)
            close(streamFd);
        unlink(replacement->temporary);
        close(replacement->fd);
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
    // What is at the target may have changed while the entry was written.
    if (code == 0)
        code = FileReplacementProblem(replacement->target);
    errno = 0;
    if (code == 0 && std::rename(replacement->temporary, replacement->target) != 0)
        code = FailureCode();
    if (code != 0) {
        unlink(replacement->temporary);
        SetIoErr(code);
    }
    close(replacement->fd); // releases the lock only now, after the rename
    delete replacement;
    return code;
}

void AbandonFileReplacement(FileReplacement *replacement)
{
    if (replacement == nullptr)
        return;
    std::fclose(replacement->stream);
    unlink(replacement->temporary);
    close(replacement->fd);
    delete replacement;
}
