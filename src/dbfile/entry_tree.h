// The database tree: a root with a folder for each genre, in which an entry
// file is named by the disc's identifier.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The size of a buffer for an entry path: at most 1023 characters.
inline constexpr size_t kEntryPathSize = 1024;

// The folder an entry of the genre category goes into: the category itself,
// or with GENREFOLDERS=LOWERCASE the readers' lower-case folder.
const char *EntryFolderName(const char *category);

// Builds root + genre + "/" + eight hex digits into destination (size bytes):
// no "/" is added after a root ending in ':' or '/'; an empty root gives
// "genre/id" (relative to the current directory). Returns 0, or -1 when the
// path would not fit (destination is then empty).
int32_t BuildEntryPath(char *destination, size_t size, const char *root, const char *genre, uint32_t id);

// Makes every missing directory of path ("~/" taken from the home directory),
// from the top down: 0, or the error code of the one that could not be made
// (ENAMETOOLONG when the path does not fit kEntryPathSize).
int32_t MakeDirectories(const char *path);

struct FoundEntry {
    std::string path;
    int32_t genre; // 0..10
};

// Every entry of id under root, in both spellings of the genre folders (the
// catalog's genre name and the readers' lower-case folder): genre by genre,
// the configured spelling first. A regular file counts, also one that cannot
// be read (loading it says why); a directory, FIFO or device does not.
std::vector<FoundEntry> FindEntries(const char *root, uint32_t id);
