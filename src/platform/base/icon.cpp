// icon: "<name>.info" text files, one KEY=value tool type a line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/dos.h"
#include "platform/icon.h"

namespace
{

// An icon is a few lines; anything this large is not one.
constexpr size_t kMaxIconSize = 1 << 20;

// The icon owns one copy of the file's text, cut into lines in place.
struct IconRecord : DiskObject {
    std::vector<char> text;
    std::vector<char *> entries;
};

bool KeyMatches(const char *entry, const char *equals, const char *key)
{
    const size_t length = static_cast<size_t>(equals - entry);
    if (std::strlen(key) != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(entry[i]) != lower(key[i]))
            return false;
    }
    return true;
}

} // namespace

DiskObject *GetDiskObject(const char *name)
{
    if (!name || !*name) {
        errno = EINVAL;
        return nullptr;
    }
    // The name is expanded into the path, leaving room for the suffix.
    constexpr char kSuffix[] = ".info";
    char path[PATH_MAX];
    if (!ExpandHomePath(name, path, sizeof path - (sizeof kSuffix - 1))) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    std::memcpy(path + std::strlen(path), kSuffix, sizeof kSuffix);

    auto *icon = new (std::nothrow) IconRecord();
    if (!icon) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!twbase::ReadSmallFile(path, kMaxIconSize, icon->text)) {
        const int error = errno;
        if (twbase::IsNotRegularFileError(error))
            std::fprintf(stderr, "Icon %s is not a regular file and is not used\n", path);
        errno = error;
        delete icon;
        return nullptr;
    }
    std::vector<char> &text = icon->text;
    text.push_back('\0');
    size_t start = 0;
    // A byte-order mark some editors put before UTF-8 text is not part of the first key.
    if (text.size() >= 4 && static_cast<unsigned char>(text[0]) == 0xef &&
        static_cast<unsigned char>(text[1]) == 0xbb && static_cast<unsigned char>(text[2]) == 0xbf)
        start = 3;
    const size_t end = text.size() - 1;
    while (start < end) {
        size_t stop = start;
        while (stop < end && text[stop] != '\n')
            ++stop;
        size_t lineEnd = stop;
        if (lineEnd > start && text[lineEnd - 1] == '\r')
            --lineEnd;
        text[lineEnd] = '\0';
        if (stop < end)
            text[stop] = '\0';
        icon->entries.push_back(&text[start]);
        start = stop + 1;
    }
    icon->entries.push_back(nullptr);
    icon->do_ToolTypes = icon->entries.data();
    return icon;
}

void FreeDiskObject(DiskObject *icon)
{
    // Every DiskObject this layer hands out is an IconRecord.
    delete static_cast<IconRecord *>(icon);
}

char *FindToolType(char *const *toolTypes, const char *key)
{
    if (!toolTypes || !key)
        return nullptr;
    for (char *const *entry = toolTypes; *entry; ++entry) {
        if ((*entry)[0] == '(')
            continue;
        char *equals = std::strchr(*entry, '=');
        if (equals && KeyMatches(*entry, equals, key))
            return equals + 1;
    }
    return nullptr;
}
