// The settings icon's lookup order: the program's directory, then the XDG
// configuration directories.
#include "common/settings_icon.h"

#include <cstdio>
#include <string>

#include "common/library_helpers.h"
#include "platform/config_dirs.h"

namespace
{

// Finds an icon on disk, passes its tool types to the caller's receiver and reports which file was
// read. The configuration directories are searched only when the program's own directory gives no
// icon. The icon stays allocated until the receiver has returned, because the receiver is handed
// the icon's own tool type array.
constexpr size_t kPathSize = 4096;

// The icon beside the program and the directory's name, or null.
DiskObject *BesideTheProgram(const char *startName, std::string &dirName)
{
    BPTR directory = GetProgramDir();
    // A start name that ends in a separator has an empty file part and leaves nothing to look up.
    if (directory == nullptr || startName == nullptr || FilePart(startName)[0] == '\0')
        return nullptr;
    DiskObject *icon = nullptr;
    FindTools(&icon, FilePart(startName), directory);
    if (icon != nullptr) {
        char name[kPathSize];
        dirName = NameFromLock(directory, name, sizeof name) ? name : "";
    }
    return icon;
}

DiskObject *InConfigDirectory(const std::string &dir, const char *folder)
{
    if (openIconLib() != 0)
        return nullptr;
    const std::string name = dir + "/" + folder + "/" + folder;
    DiskObject *icon = GetDiskObject(name.c_str());
    closeIconLib();
    return icon;
}

void Report(char *path, size_t size, const std::string &text)
{
    if (path == nullptr || size == 0)
        return;
    // snprintf returns the full length it wanted, so a cut name is detected and emptied: size 8
    // takes 7 characters, while 8 give an empty path.
    const int n = std::snprintf(path, size, "%s", text.c_str());
    if (n < 0 || static_cast<size_t>(n) >= size)
        path[0] = '\0';
}

} // namespace

int32_t FindSettingsIcon(ToolTypeReceiver receiver, DiskObject **holder, const char *startName,
                         const char *folder, char *path, size_t size)
{
    Report(path, size, "");
    std::string dirName;
    DiskObject *icon = BesideTheProgram(startName, dirName);
    std::string read;
    if (icon != nullptr) {
        // An unknown directory name leaves the path empty, yet the icon is still used.
        read = dirName.empty() ? "" : dirName + "/" + FilePart(startName) + ".info";
    } else if (folder != nullptr && folder[0] != '\0') {
        for (const std::string &dir : ConfigDirectories()) {
            icon = InConfigDirectory(dir, folder);
            if (icon != nullptr) {
                read = dir + "/" + folder + "/" + folder + ".info";
                break;
            }
        }
    }
    Report(path, size, read);
    char **toolTypes = icon != nullptr ? icon->do_ToolTypes : nullptr;
    const int32_t result = receiver != nullptr ? receiver(toolTypes) : 0;
    // With a holder, the caller takes over the icon and must free it.
    if (holder != nullptr)
        *holder = icon;
    else
        FreeDiskObject(icon);
    return result;
}
