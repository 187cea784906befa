// Saving the current disc's entry: Save files it in the database tree by
// genre and identifier, Save To under a name picked in the file requester.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dbfile/entry_tree.h"

// The full path of the last Save (at most 1023 characters).
inline constexpr size_t kTempFilePathSize = kEntryPathSize;
extern char TempFilePath[kTempFilePathSize];

// Menu actions; both return 1 (the event loop goes on).
uint16_t SaveMI(void);
uint16_t SaveToMI(void);

// Asks for the genre, builds the path under root and writes the entry.
void writeDataBaseEntry(const char *root);

// Clears the three confirmation flags; nothing else changes.
void resetForNextCD(void);
