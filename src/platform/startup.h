// The platform's start-up: opens the dos, intuition, graphics, diskfont, icon
// and locale libraries, runs the program's main, and closes them again.
#pragma once
#include <cstdint>

#include "platform/dos.h"
#include "platform/exec.h"

// One icon of a desktop start: the directory that holds it and its name.
struct WBArg {
    BPTR wa_Lock;
    char *wa_Name;
};

// The desktop start message: handed to a program started with argument count 0.
struct WBStartup {
    Message sm_Message;
    int32_t sm_NumArgs;
    WBArg *sm_ArgList;
};

// Set while a program started from the desktop runs; null otherwise.
extern WBStartup *WBenchMsg;

// Opens the libraries, calls appMain(argc, argv) and closes them; with a
// start message (tests), appMain gets count 0 and WBenchMsg is the message
// for its duration. Returns appMain's result.
int PlatformRun(int argc, char **argv, int (*appMain)(int, char **), WBStartup *startMessage = nullptr);
