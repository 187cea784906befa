// Trackwright's configuration and start-up frame: the values read once from
// the icon's tool types, the name it was started by, and the steps of
// start-up and shutdown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/icon.h"

// Configured values, set once at start-up (processToolTypes), read by
// drive initialisation, saving and Help. Text values point to built-in
// constants or into the icon's tool-type list (the icon stays loaded).
extern char *TTDeviceName;
extern uint8_t TTUnit;
extern char *TTDBasePathName;
extern char *TTHelpViewer;
extern char *TTHelpFile;

// The name Trackwright was started by (at most 79 characters), for About.
inline constexpr size_t kProgramNameSize = 80;
extern char programName[kProgramNameSize];

// The version shown by About, and the program file's version marker
// ("$VER: trackwright 1.1 (<build date>) ...").
inline constexpr const char *kVersionText = "1.1";
extern const char versionTag[];

// Tool-type keys, copied from the catalog by SetupCatalog (a longer
// translated key keeps its first 31 characters).
inline constexpr size_t kToolKeySize = 32;
extern char DeviceName[kToolKeySize];
extern char UnitNumber[kToolKeySize];
extern char DBasePathName[kToolKeySize];
extern char HelpViewer[kToolKeySize];
extern char HelpFile[kToolKeySize];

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
int32_t processToolTypes(char **toolTypes);

// Puts the configured values back to what they are when no icon was found
// (tests; start-up starts from them).
void ResetConfiguration(void);

// The help command line: the viewer as configured (a command line that may
// carry options), then the help file quoted for /bin/sh so that blanks or
// shell characters in its path open that file and run nothing else.
// HelpMI runs exactly this line.
std::string BuildHelpCommand(std::string_view viewer, std::string_view helpFile);
// Single-quotes text for /bin/sh ('it'\''s').
std::string ShellQuote(std::string_view text);

namespace trackwright {
// The program's main: count 0 is a desktop start (WBenchMsg holds the icons).
int main(int count, char **vector);
}
