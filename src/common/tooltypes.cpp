// Icon tool types. Each operation opens the private icon library at its
// start and closes it on every way out; the values read point into the
// icon's own entries and live as long as the icon does.
#include "common/tooltypes.h"

#include <climits>
#include <cstdlib>

#include "common/library_helpers.h"
#include "common/string_functions.h"

namespace
{

// The entry for the key, or null (absent key, null list, no icon library).
// libraryOpen tells a missing library apart from a missing key.
char *LookUp(char **toolTypes, const char *key, bool &libraryOpen)
{
    libraryOpen = openIconLib() == 0;
    if (!libraryOpen)
        return nullptr;
    char *value = toolTypes != nullptr && key != nullptr ? FindToolType(toolTypes, key) : nullptr;
    closeIconLib();
    return value;
}

// Leading blanks, an optional sign, decimal digits up to the first other
// character; no digits give 0. Kept within 32 bits.
int32_t DecimalValue(const char *text)
{
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

int32_t FindIcon(ToolTypeReceiver receiver, DiskObject **holder, const char *name)
{
    BPTR directory = GetProgramDir();
    if (directory == nullptr)
        return 0;
    // The icon lies beside the program: look up the start name's file part
    // there, whatever path the program was started by.
    const char *iconName = name != nullptr ? FilePart(name) : nullptr;
    char **toolTypes = FindTools(holder, iconName, directory);
    return receiver != nullptr ? receiver(toolTypes) : 0;
}

char **FindTools(DiskObject **holder, const char *name, BPTR directory)
{
    if (directory == nullptr)
        return nullptr;
    BPTR previous = CurrentDir(directory);
    if (openIconLib() != 0) {
        CurrentDir(previous);
        return nullptr;
    }
    DiskObject *icon = name != nullptr ? GetDiskObject(name) : nullptr;
    if (holder != nullptr)
        *holder = icon;
    else
        FreeDiskObject(icon); // nobody could release it later
    char **toolTypes = holder != nullptr && icon != nullptr ? icon->do_ToolTypes : nullptr;
    closeIconLib();
    CurrentDir(previous);
    return toolTypes;
}

char *GetToolStr(char **toolTypes, const char *key, char *defaultValue)
{
    bool libraryOpen = false;
    char *value = LookUp(toolTypes, key, libraryOpen);
    if (!libraryOpen)
        return nullptr;
    return value != nullptr ? value : defaultValue;
}

int32_t GetToolInt(char **toolTypes, const char *key, int32_t defaultValue)
{
    bool libraryOpen = false;
    const char *value = LookUp(toolTypes, key, libraryOpen);
    if (!libraryOpen)
        return 0;
    return value != nullptr ? DecimalValue(value) : defaultValue;
}

int16_t GetToolBoolean(char **toolTypes, const char *key, int16_t defaultValue)
{
    static constexpr const char *kYes[] = {"TRUE", "YES", "OK", "OKAY", "1"};
    bool libraryOpen = false;
    const char *value = LookUp(toolTypes, key, libraryOpen);
    if (!libraryOpen)
        return 0;
    if (value == nullptr)
        return defaultValue;
    for (const char *yes : kYes)
        if (StringComp(value, yes) == 0)
            return 1;
    return 0;
}
