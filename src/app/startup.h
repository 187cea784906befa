// Start-up and shutdown: the libraries, the catalog texts, the windows and
// the icon, set up in order and released in reverse.
#pragma once
#include <cstdint>

#include "platform/icon.h"

// The icon whose tool types were read, or null; released at the end of the run.
extern DiskObject *diskobj;

// Exit codes of main.
inline constexpr int kExitNoLibrary = 122;
inline constexpr int kExitNoScreen = 320;
inline constexpr int kExitNoWindow = 321;
inline constexpr int kExitNoMemory = 103;

// Installs the catalog texts into the main window's gadget and menu tables,
// FileTags and the five key buffers.
void SetupCatalog(void);

int32_t SetupProgram(void);
void ShutdownProgram(void);
int32_t openLibraries(void);
void closeLibraries(void);

namespace trackwright
{
// The drive a command line named for this run, in place of DEVICENAME
// (empty: none); kept until the next call.
void SetDriveOfThisRun(const char *device);
// The program's main: count 0 is a desktop start (WBenchMsg holds the icons).
int main(int count, char **vector);
} // namespace trackwright
