// The XDG configuration directories, read from the environment at each call.
#include "platform/config_dirs.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/dos.h"

namespace
{

// An empty variable reads as unset: both give null, and so the caller's default.
const char *Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

// Most important first: the user's directory, then the system list in its own order. Duplicates
// stay, and no entry is checked for existence.
std::vector<std::string> ConfigDirectories(void)
{
    std::vector<std::string> dirs;
    if (const char *home = Variable("XDG_CONFIG_HOME"); home != nullptr && home[0] == '/') {
        dirs.emplace_back(home);
    } else {
        // A relative value is invalid and ignored: the default stands.
        char path[PATH_MAX];
        if (ExpandHomePath("~/.config", path, sizeof path) && path[0] == '/')
            dirs.emplace_back(path);
    }
    const char *system = Variable("XDG_CONFIG_DIRS");
    std::string_view list = system != nullptr ? system : "/etc/xdg";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // Empty and relative entries are dropped: "/a::b:/c" gives "/a" and "/c".
        if (!entry.empty() && entry[0] == '/')
            dirs.emplace_back(entry);
        // The last entry has no colon; npos + 1 would wrap to 0 and the loop would never end.
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return dirs;
}
