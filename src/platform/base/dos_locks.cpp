// dos directories: a lock is an open O_PATH handle; CurrentDir moves the
// process's working directory with fchdir. The program directory's lock
// belongs to the platform and survives UnLock.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/base/base_internal.h"
#include "platform/dos.h"

struct FileLock {
    int fd;
    bool platformOwned;
};

namespace
{

// The lock last made current by CurrentDir; before the first call, the
// directory the process started in (taken at that first call).
BPTR currentLock = nullptr;
bool currentDirTaken = false;
BPTR programDirLock = nullptr;

BPTR LockPath(const char *path, bool platformOwned)
{
    char expanded[PATH_MAX];
    if (!path || !ExpandHomePath(path, expanded, sizeof expanded)) {
        errno = path ? ENAMETOOLONG : EINVAL;
        return nullptr;
    }
    const int fd = open(expanded, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto *lock = new (std::nothrow) FileLock{fd, platformOwned};
    if (!lock) {
        close(fd);
        errno = ENOMEM;
    }
    return lock;
}

} // namespace

namespace twbase
{

bool ProgramDirPath(char *out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    if (const char *override = ProgramDirOverride()) {
        if (!*override)
            return false;
        const int n = std::snprintf(out, size, "%s", override);
        return n > 0 && static_cast<size_t>(n) < size;
    }
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    exe[n] = '\0';
    char *slash = std::strrchr(exe, '/');
    if (!slash)
        return false;
    if (slash == exe)
        slash[1] = '\0'; // the program lies in the root directory
    else
        *slash = '\0';
    const int written = std::snprintf(out, size, "%s", exe);
    return written > 0 && static_cast<size_t>(written) < size;
}

void ForgetProgramDir(void)
{
    if (!programDirLock)
        return;
    if (currentLock == programDirLock)
        currentLock = nullptr;
    close(programDirLock->fd);
    delete programDirLock;
    programDirLock = nullptr;
}

} // namespace twbase

BPTR GetProgramDir(void)
{
    if (!programDirLock) {
        char path[PATH_MAX];
        if (twbase::ProgramDirPath(path, sizeof path))
            programDirLock = LockPath(path, true);
    }
    return programDirLock;
}

BPTR Lock(const char *path, int32_t /*mode*/)
{
    return LockPath(path, false);
}

void UnLock(BPTR lock)
{
    if (!lock || lock->platformOwned)
        return;
    if (currentLock == lock)
        currentLock = nullptr; // the directory stays; only the handle goes
    close(lock->fd);
    delete lock;
}

bool NameFromLock(BPTR lock, char *buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    if (!lock)
        return false;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", lock->fd);
    // readlink cuts silently: a name that fills its buffer may be cut.
    char name[PATH_MAX];
    const ssize_t n = readlink(link, name, sizeof name);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof name || static_cast<size_t>(n) >= size)
        return false;
    std::memcpy(buffer, name, static_cast<size_t>(n));
    buffer[n] = '\0';
    return true;
}

BPTR CurrentDir(BPTR lock)
{
    BPTR previous = currentLock;
    if (!currentDirTaken) {
        currentDirTaken = true;
        previous = LockPath(".", false);
    }
    // A null lock records "none" and leaves the working directory alone. A
    // lock that is no directory leaves it alone too; IoErr tells why.
    if (lock && fchdir(lock->fd) != 0) {
        // errno stays for IoErr; the working directory is unchanged.
    }
    currentLock = lock;
    return previous;
}
