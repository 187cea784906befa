// dos: waiting, running commands, errors, directories and paths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/utility.h"

// A directory "lock": an open directory handle.
struct FileLock;
using BPTR = FileLock *;

inline constexpr int32_t TICKS_PER_SECOND = 50;

// Waits ticks x 20 ms. Windows keep painting meanwhile and input queues in
// their ports, but no action runs.
void Delay(uint32_t ticks);

// Runs the line with /bin/sh -c and waits: the command's exit status,
// non-zero when a signal ended it, -1 when it could not be started.
int32_t SystemTagList(const char *command, const TagItem *tags);

// The error code of the last failed call (errno of a failed open).
int32_t IoErr(void);
int32_t SetIoErr(int32_t code);

// The directory that holds the running executable; owned by the platform,
// never unlocked by the caller. Null when it cannot be had.
BPTR GetProgramDir(void);
// Makes the lock the current directory and returns the previous one (a lock
// owned by the caller from then on; null when there was none).
BPTR CurrentDir(BPTR lock);
inline constexpr int32_t SHARED_LOCK = -2;
BPTR Lock(const char *path, int32_t mode); // null when it cannot be opened
void UnLock(BPTR lock);                    // null is allowed

// A path that starts with "~/" (or is "~") taken from the home directory;
// any other path is copied unchanged. False when the result does not fit
// size bytes (out then holds an empty string).
bool ExpandHomePath(const char *in, char *out, size_t size);

// Path splitting: FilePart points at the file-name part of the path (the
// text after the last "/"; a colon is an ordinary character), PathPart at
// the end of its directory part (the "/" before the file name, not included;
// the path itself when there is no directory part).
const char *FilePart(const char *path);
const char *PathPart(const char *path);
// Appends a name to a directory path with one separator, within size bytes;
// false when it does not fit (the buffer is left as it was).
bool AddPart(char *dirName, const char *fileName, uint32_t size);
