// Private to the base layer: state that several of its services share.
// Not part of the platform interface; nothing outside src/platform includes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace twbase
{

// A device open failed: prints the reason as one line on standard error and
// keeps it for DeviceOpenProblem.
void NoteDeviceOpenProblem(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The system's error number behind that failure, for DeviceOpenError.
void NoteDeviceOpenError(int error);

// Test seams, as set through test_seams.h.
bool LibraryOpenFails(const char *name);
bool AllocationFails(void); // counts one allocation that is about to succeed
bool DeviceOpenFails(void);
int DeviceOpenFailsWith(void); // the error number a failing open gives; 0: none
using DelayHook = void (*)(uint32_t ticks);
DelayHook CurrentDelayHook(void);
const char *ProgramDirOverride(void); // null when not set

// Forgets the cached lock of the program directory (the seam changed it).
void ForgetProgramDir(void);
// The program directory as a path, without a trailing slash; false when it
// cannot be had or does not fit.
bool ProgramDirPath(char *out, size_t size);

// True when path names a regular file (a link to one included).
bool IsRegularFile(const char *path);
// Reads a whole regular file of at most limit bytes into out. False with
// errno set when it cannot be opened or read, is no regular file (EISDIR,
// EINVAL) or is larger than limit (EFBIG).
// Opens path for reading (flags O_RDONLY, plus any creation flags) without
// blocking, whatever it names; -1 with errno set when it cannot be opened or
// is no regular file (EISDIR for a directory, EINVAL for anything else).
int OpenRegularFile(const char *path, int flags);
// True for the codes OpenRegularFile and ReadSmallFile give a file that is
// no regular file.
bool IsNotRegularFileError(int code);
bool ReadSmallFile(const char *path, size_t limit, std::vector<char> &out);

// How often a blocked call lets the windowing backend run.
inline constexpr uint32_t kPumpIntervalMs = 10;
// Lets the windowing backend, when one is connected, run pending events
// without waiting; does nothing otherwise.
void PumpWindowingEvents(void);
// Sleeps for the given number of milliseconds, resuming after signals.
void SleepMilliseconds(uint32_t milliseconds);

} // namespace twbase
