// dos path splitting and joining over Linux paths: "/" separates, a colon
// is an ordinary character.
#include <cstring>

#include "platform/dos.h"

const char *FilePart(const char *path)
{
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char *PathPart(const char *path)
{
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return path;
    // "a//b" ends its directory at "a"; "/b" keeps the root "/".
    while (slash > path && slash[-1] == '/')
        --slash;
    return slash == path ? path + 1 : slash;
}

bool AddPart(char *dirName, const char *fileName, uint32_t size)
{
    if (!dirName || !fileName || size == 0)
        return false;
    const size_t dirLength = strnlen(dirName, size);
    if (dirLength >= size)
        return false; // not terminated within its buffer
    const size_t fileLength = std::strlen(fileName);
    if (fileLength == 0)
        return true;
    if (fileName[0] == '/' || dirLength == 0) {
        // An absolute name replaces the directory.
        if (fileLength >= size)
            return false;
        std::memmove(dirName, fileName, fileLength + 1);
        return true;
    }
    const bool needSeparator = dirName[dirLength - 1] != '/';
    const size_t total = dirLength + (needSeparator ? 1 : 0) + fileLength;
    if (total >= size)
        return false;
    char *end = dirName + dirLength;
    if (needSeparator)
        *end++ = '/';
    std::memcpy(end, fileName, fileLength + 1);
    return true;
}
