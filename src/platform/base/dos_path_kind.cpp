// dos path kinds: what a name is, for callers that choose by it before
// opening anything.
#include <sys/stat.h>

#include <climits>

#include "platform/dos.h"

PathKind KindOfPath(const char *path)
{
    char expanded[PATH_MAX];
    struct stat st {
    };
    if (path == nullptr || !ExpandHomePath(path, expanded, sizeof expanded) || stat(expanded, &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    if (S_ISDIR(st.st_mode))
        return PathKind::Directory;
    if (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode))
        return PathKind::Device;
    return PathKind::Other;
}
