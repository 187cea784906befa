// Icon tool types: KEY=value settings read from a program's icon.
#pragma once
#include <cstdint>

#include "platform/dos.h"
#include "platform/icon.h"

using ToolTypeReceiver = int32_t (*)(char **toolTypes);

// The list handed to the receiver lives in the icon left in *holder; with a null holder the
// receiver gets null. If the icon library does not open, *holder stays unchanged.
int32_t FindIcon(ToolTypeReceiver receiver, DiskObject **holder, const char *name);
char **FindTools(DiskObject **holder, const char *name, BPTR directory);
char *GetToolStr(char **toolTypes, const char *key, char *defaultValue);
int32_t GetToolInt(char **toolTypes, const char *key, int32_t defaultValue);
int16_t GetToolBoolean(char **toolTypes, const char *key, int16_t defaultValue);
