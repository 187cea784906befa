// Directories read one name at a time, and a rename that never replaces.
#pragma once
#include <cstdint>

#include "platform/dos.h"

// An open directory being read; CloseDirectory releases it.
struct DirectoryReader;

// Opens the directory at path ("~/" taken from the home directory): null on
// failure, with the error code in *error (ENOTDIR for a file).
DirectoryReader *OpenDirectory(const char *path, int32_t *error);

// The next name of the directory ("." and ".." left out) and what it names,
// symbolic links followed (Missing for a dangling one). The name stays valid
// until the next call. False at the end, *error then 0, or on a failed read
// with its code.
bool NextDirectoryName(DirectoryReader *reader, const char **name, PathKind *kind, int32_t *error);

void CloseDirectory(DirectoryReader *reader); // null is allowed

// Renames from to to ("~/" expanded in both) unless something already is at
// to: 0, EEXIST when something is, or the error code of the rename.
int32_t RenameWithoutReplacing(const char *from, const char *to);
