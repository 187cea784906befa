// dos directories: names read one at a time (a folder of any size costs the
// same memory), and moves that never overwrite.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>

#include "platform/directory.h"

struct DirectoryReader {
    DIR *dir = nullptr;
};

DirectoryReader *OpenDirectory(const char *path, int32_t *error)
{
    char expanded[PATH_MAX];
    if (path == nullptr || !ExpandHomePath(path, expanded, sizeof expanded)) {
        *error = path == nullptr ? EINVAL : ENAMETOOLONG;
        return nullptr;
    }
    DIR *dir = opendir(expanded[0] != '\0' ? expanded : ".");
    if (dir == nullptr) {
        *error = errno != 0 ? errno : EIO;
        return nullptr;
    }
    auto *reader = new (std::nothrow) DirectoryReader{dir};
    if (reader == nullptr) {
        closedir(dir);
        *error = ENOMEM;
        return nullptr;
    }
    *error = 0;
    return reader;
}

namespace
{

PathKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::File;
    if (S_ISDIR(mode))
        return PathKind::Directory;
    if (S_ISBLK(mode) || S_ISCHR(mode))
        return PathKind::Device;
    return PathKind::Other;
}

} // namespace

bool NextDirectoryName(DirectoryReader *reader, const char **name, PathKind *kind, int32_t *error)
{
    *error = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(reader->dir);
        if (entry == nullptr) {
            *error = errno;
            return false;
        }
        const char *found = entry->d_name;
        if (found[0] == '.' && (found[1] == '\0' || (found[1] == '.' && found[2] == '\0')))
            continue;
        *name = found;
        // d_type saves a stat per name where the file system fills it in.
        switch (entry->d_type) {
        case DT_REG:
            *kind = PathKind::File;
            return true;
        case DT_DIR:
            *kind = PathKind::Directory;
            return true;
        case DT_BLK:
        case DT_CHR:
            *kind = PathKind::Device;
            return true;
        case DT_FIFO:
        case DT_SOCK:
            *kind = PathKind::Other;
            return true;
        default:
            break;
        }
        struct stat st {
        };
        *kind = fstatat(dirfd(reader->dir), found, &st, 0) == 0 ? KindOfMode(st.st_mode) : PathKind::Missing;
        return true;
    }
}

void CloseDirectory(DirectoryReader *reader)
{
    if (reader == nullptr)
        return;
    closedir(reader->dir);
    delete reader;
}

int32_t RenameWithoutReplacing(const char *from, const char *to)
{
    char source[PATH_MAX], target[PATH_MAX];
    if (from == nullptr || to == nullptr)
        return EINVAL;
    if (!ExpandHomePath(from, source, sizeof source) || !ExpandHomePath(to, target, sizeof target))
        return ENAMETOOLONG;
    if (renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link fails on an existing
    // target just the same, and the old name goes only once the new exists.
    if (link(source, target) != 0)
        return errno;
    if (unlink(source) != 0) {
        const int code = errno;
        unlink(target);
        return code;
    }
    return 0;
}
