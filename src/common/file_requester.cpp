// The file requester. The file-requester and tag-list libraries are the
// utility library's private ones, open only while File_DirReq runs.
#include "common/file_requester.h"

#include <cstdio>
#include <cstring>

#include "common/library_helpers.h"
#include "platform/asl.h"
#include "platform/dos.h"

namespace
{

// Only the presence of a parent-window item matters, not its value.
int32_t CheckTags(const TagItem *tags)
{
    if (openUtilityLib() != 0)
        return -3;
    const bool hasWindow = FindTagItem(ASLFR_Window, tags) != nullptr;
    closeUtilityLib();
    return hasWindow ? 0 : -3;
}

// Joins drawer and file with one "/" unless the drawer ends in one;
// 0 when the drawer is shorter than two characters or the result does not
// fit, which counts as nothing chosen.
int32_t JoinPath(char *path, char *drawerCopy, uint32_t size, const char *drawer, const char *file)
{
    const size_t drawerLength = std::strlen(drawer);
    if (drawerLength < 2) {
        std::snprintf(path, size, "%s", drawer);
        return 0;
    }
    // Only "/" separates: on Linux a colon is part of a directory's name.
    const char *separator = drawer[drawerLength - 1] == '/' ? "" : "/";
    const size_t length = drawerLength + std::strlen(separator) + std::strlen(file);
    if (length + 1 > size) {
        path[0] = '\0';
        return 0;
    }
    std::snprintf(path, size, "%s%s%s", drawer, separator, file);
    if (drawerCopy != nullptr)
        std::snprintf(drawerCopy, size, "%s", drawer);
    return static_cast<int32_t>(length);
}

} // namespace

int32_t File_DirReq(char *path, char *drawer, TagItem *tags, uint32_t size)
{
    if (path == nullptr || size == 0)
        return -4;
    if (const int32_t refused = CheckTags(tags); refused != 0)
        return refused;
    if (openASLLib() != 0)
        return -1;
    auto *request = static_cast<FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    if (request == nullptr) {
        closeASLLib();
        return -2;
    }
    int32_t result = 0;
    if (AslRequest(request, nullptr)) {
        const char *chosenDrawer = request->fr_Drawer != nullptr ? request->fr_Drawer : "";
        const char *chosenFile = request->fr_File != nullptr ? request->fr_File : "";
        result = JoinPath(path, drawer, size, chosenDrawer, chosenFile);
    }
    FreeAslRequest(request);
    closeASLLib();
    return result;
}

int32_t FileReq(char *path, TagItem *tags, uint32_t size)
{
    return File_DirReq(path, nullptr, tags, size);
}

char *GetPathName(char *destination, const char *path, int32_t maximum)
{
    if (destination == nullptr)
        return destination;
    if (path == nullptr || maximum < 0) {
        destination[0] = '\0';
        return destination;
    }
    auto count = static_cast<size_t>(FilePart(path) - path);
    if (count > static_cast<size_t>(maximum))
        count = static_cast<size_t>(maximum);
    std::memcpy(destination, path, count);
    destination[count] = '\0';
    return destination;
}
