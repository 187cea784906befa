// Saving the current disc's entry: Save files it in the database tree by
// genre and identifier, Save To under a name picked in the file requester.
#pragma once
#include <cstddef>
#include <cstdint>

// The full path of the last Save (at most 1023 characters).
inline constexpr size_t kTempFilePathSize = 1024;
extern char TempFilePath[kTempFilePathSize];

// Menu actions; both return 1 (the event loop goes on).
uint16_t SaveMI(void);
uint16_t SaveToMI(void);

// Asks for the genre, builds the path under root and writes the entry.
void writeDataBaseEntry(const char *root);

// The folder an entry of the genre category goes into: the category itself,
// or with GENREFOLDERS=LOWERCASE the readers' lower-case folder.
const char *EntryFolderName(const char *category);

// Clears the three confirmation flags; nothing else changes.
void resetForNextCD(void);

// Builds root + genre + "/" + eight hex digits into destination (size bytes):
// no "/" is added after a root ending in ':' or '/'; an empty root gives
// "genre/id" (relative to the current directory). Returns 0, or -1 when the
// path would not fit (destination is then empty).
int32_t BuildEntryPath(char *destination, size_t size, const char *root, const char *genre, uint32_t id);
