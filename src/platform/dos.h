// dos: waiting, running commands, errors, directories and paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// Starts the line with /bin/sh -c without waiting for it: a handle for
// CommandFinished, or -1 when it could not be started (errno says why).
int32_t StartCommand(const char *command);
// Starts the program argv[0] (looked up in PATH) with argv as its
// arguments, each passed as it is, no shell between, without waiting for it:
// a handle for CommandFinished, or -1 when it could not be started (errno
// says why: ENOENT when there is no such program).
int32_t StartProgram(const char *const *argv);
// True once the command of the handle has ended, with its result (as
// SystemTagList's) in *result; each ended command is reported once.
bool CommandFinished(int32_t handle, int32_t *result);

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
// The full path of the locked file or directory, within size bytes; false
// when it cannot be had or does not fit (buffer then empty).
bool NameFromLock(BPTR lock, char *buffer, uint32_t size);

// A path that starts with "~/" (or is "~") taken from the home directory;
// any other path is copied unchanged. False when the result does not fit
// size bytes (out then holds an empty string).
bool ExpandHomePath(const char *in, char *out, size_t size);

// What a path names once symbolic links are followed ("~/" taken from the
// home directory): Missing also when it cannot be reached.
enum class PathKind { Missing, File, Directory, Device, Other };
PathKind KindOfPath(const char *path);

// Path splitting: FilePart points at the file-name part of the path (the
// text after the last "/"; a colon is an ordinary character), PathPart at
// the end of its directory part (the "/" before the file name, not included;
// the path itself when there is no directory part).
const char *FilePart(const char *path);
const char *PathPart(const char *path);
// Appends a name to a directory path with one separator, within size bytes;
// false when it does not fit (the buffer is left as it was).
bool AddPart(char *dirName, const char *fileName, uint32_t size);

// Directories and files by path ("~/" taken from the home directory). False
// on failure, with IoErr set.
bool CreateDir(const char *path);  // a new directory, mode 0777 under the umask
bool DeleteFile(const char *path); // a file, or an empty directory

// Opens a regular file as a stream (mode as for fopen) without ever blocking
// on a FIFO or a device: anything but a regular file is refused, IoErr then
// EISDIR for a directory and EINVAL for anything else. Null on failure.
FILE *OpenFileStream(const char *path, const char *mode);
// The same for reading only, and the stream stays non-blocking: a regular
// file whose read would wait (the kernel's log in /proc) fails with EAGAIN
// instead of hanging the reader.
FILE *OpenReadStreamNoWait(const char *path);

// Replacing a file safely: the new content goes into a temporary file beside
// the target, which takes the target's place only once it was completely
// written, flushed to disc and closed. A crash or a full disc therefore never
// leaves a truncated file or destroys the one that was there.
struct FileReplacement;
using ReplacementStreamOpener = FILE *(*)(int fd); // tests substitute the stream
// 0 when target may be replaced: nothing is there, or a regular file this
// process may write. Otherwise the error code an open would give (EACCES for
// a protected file, EISDIR for a directory, EINVAL for a device, FIFO or
// socket), and nothing may replace it.
int32_t FileReplacementProblem(const char *target);
// Opens the temporary file for target: a new file gets the mode a plain open
// would give it, an existing one keeps its own mode and, where this process
// may give it, its owner. Null on failure, IoErr set; fails with
// FileReplacementProblem's code too. Temporaries of the same target left
// behind by processes that no longer run are removed first.
FileReplacement *BeginFileReplacement(const char *target, ReplacementStreamOpener opener = nullptr);
FILE *FileReplacementStream(FileReplacement *replacement);
// Flushes, syncs, closes and renames over the target: 0, or the (non-zero)
// error code of the step that failed, the temporary file then removed.
// Releases the replacement either way.
int32_t CommitFileReplacement(FileReplacement *replacement);
// Closes and removes the temporary file; the target is left as it was.
void AbandonFileReplacement(FileReplacement *replacement);
