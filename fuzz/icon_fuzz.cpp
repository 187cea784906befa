// Arbitrary icon files through the tool-type reader and the key lookup.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_scratch.h"
#include "platform/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzscratch::Write("fuzzed.info", data, size);
    DiskObject *icon = GetDiskObject(path.substr(0, path.size() - 5).c_str());
    if (icon == nullptr)
        return 0;
    size_t count = 0;
    for (char *const *entry = icon->do_ToolTypes; *entry != nullptr; ++entry)
        count += std::strlen(*entry) + 1; // every entry is a terminated string
    for (const char *key : {"DEVICENAME", "UNITNUMBER", "DBASEPATHNAME", "", "a"})
        if (const char *value = FindToolType(icon->do_ToolTypes, key))
            count += std::strlen(value);
    FreeDiskObject(icon);
    return count == static_cast<size_t>(-1);
}
