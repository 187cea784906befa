// The database tree: where an entry of a genre goes, making its folders, and
// finding the entries of a disc in it.
#include "dbfile/entry_tree.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "config/config.h"
#include "dbfile/genres.h"
#include "platform/dos.h"

namespace
{

// True when path names a regular file, readable or not.
bool EntryFileAt(const char *path)
{
    SetIoErr(0);
    if (FILE *file = OpenFileStream(path, "rb"); file != nullptr) {
        std::fclose(file);
        return true;
    }
    // ENOENT, ENOTDIR: nothing there; EISDIR, EINVAL: no regular file. Any
    // other failure is an entry the user should hear about when loading it.
    const int32_t code = IoErr();
    return code != ENOENT && code != ENOTDIR && code != EISDIR && code != EINVAL;
}

} // namespace

const char *EntryFolderName(const char *category)
{
    return TTGenreFoldersLowercase ? GenreFolderName(GenreIndexOf(category)) : category;
}

int32_t BuildEntryPath(char *destination, size_t size, const char *root, const char *genre, uint32_t id)
{
    if (destination == nullptr || size == 0)
        return -1;
    if (root == nullptr)
        root = "";
    if (genre == nullptr)
        genre = "";
    // An empty root files the genre directory under the current directory.
    const size_t rootLength = strlen(root);
    const bool joined = rootLength == 0 || root[rootLength - 1] == ':' || root[rootLength - 1] == '/';
    const int written =
        snprintf(destination, size, joined ? "%s%s/%08" PRIx32 : "%s/%s/%08" PRIx32, root, genre, id);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        // Never hand on a cut path: it would name another file.
        destination[0] = '\0';
        return -1;
    }
    return 0;
}

int32_t MakeDirectories(const char *path)
{
    char expanded[kEntryPathSize];
    if (!ExpandHomePath(path, expanded, sizeof expanded))
        return ENAMETOOLONG;
    const size_t length = strlen(expanded);
    for (size_t end = 1; end <= length; ++end) {
        if (end < length && expanded[end] != '/')
            continue;
        const char kept = expanded[end];
        expanded[end] = '\0';
        SetIoErr(0);
        const bool made = CreateDir(expanded) || IoErr() == EEXIST;
        const int32_t code = IoErr();
        expanded[end] = kept;
        if (!made)
            return code != 0 ? code : EIO;
    }
    return 0;
}

std::vector<FoundEntry> FindEntries(const char *root, uint32_t id)
{
    std::vector<FoundEntry> found;
    for (int32_t genre = 0; genre < kGenreCount; ++genre) {
        const char *spellings[2] = {GenreNameAt(genre), GenreFolderName(genre)};
        if (TTGenreFoldersLowercase)
            std::swap(spellings[0], spellings[1]);
        for (const char *folder : spellings) {
            char path[kEntryPathSize];
            if (folder == nullptr || BuildEntryPath(path, sizeof path, root, folder, id) != 0)
                continue;
            // A catalog name may be spelt as the folder: one file, listed once.
            const bool listed = std::any_of(found.begin(), found.end(),
                                            [&](const FoundEntry &entry) { return entry.path == path; });
            if (!listed && EntryFileAt(path))
                found.push_back(FoundEntry{.path = path, .genre = genre});
        }
    }
    return found;
}
