// The entry loaded for the current disc.
#include "dbfile/loaded_entry.h"

#include <climits>
#include <cstring>

#include "platform/dos.h"

// Holds the single loaded entry the program shares, resets it by assigning a fresh record, and
// compares its path with others.
constinit LoadedEntry loadedEntry;

void ForgetLoadedEntry(void)
{
    loadedEntry = LoadedEntry{};
}

const char *LoadedEntryPath(void)
{
    return loadedEntry.present && !loadedEntry.path.empty() ? loadedEntry.path.c_str() : nullptr;
}

bool IsLoadedEntryPath(const char *path)
{
    const char *loaded = LoadedEntryPath();
    if (loaded == nullptr || path == nullptr)
        return false;
    char a[PATH_MAX], b[PATH_MAX];
    // A path that cannot be expanded counts as a different file.
    if (!ExpandHomePath(loaded, a, sizeof a) || !ExpandHomePath(path, b, sizeof b))
        return false;
    return std::strcmp(a, b) == 0;
}
