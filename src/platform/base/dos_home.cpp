// "~/" paths, taken from $HOME (or the password database when it is unset).
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"

namespace
{

const char *HomeDirectory(void)
{
    const char *home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd *entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : nullptr;
}

} // namespace

bool ExpandHomePath(const char *in, char *out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    if (!in)
        return false;
    int n;
    // A bare "~" or a leading "~/" expands; "~name/x" is copied as it stands. With home "/home/u",
    // "~/a" becomes "/home/u/a", the slash coming from in + 1.
    if (in[0] == '~' && (in[1] == '/' || in[1] == '\0')) {
        const char *home = HomeDirectory();
        if (!home)
            return false;
        n = std::snprintf(out, size, "%s%s", home, in + 1);
    } else {
        n = std::snprintf(out, size, "%s", in);
    }
    // snprintf returns the full length without the terminator, so n == size already means a cut
    // path. It is emptied rather than left partial.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}
