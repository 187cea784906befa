// The settings icon: beside the program for a build tree or a portable copy,
// else in the configuration directories where Linux keeps settings.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/tooltypes.h"

// Looks for the icon in this order, the first found wins: the start name's
// file part with ".info" beside the program, then
// "<dir>/<folder>/<folder>.info" for each directory of ConfigDirectories.
// The receiver always runs, with the icon's tool types or null when none was
// found, and its result is returned. *holder keeps the icon (null: none; a
// null holder frees it at once). path gets the file read, empty when none
// was (or its name does not fit size bytes).
int32_t FindSettingsIcon(ToolTypeReceiver receiver, DiskObject **holder, const char *startName,
                         const char *folder, char *path, size_t size);
