// A scratch directory for the targets whose readers take a file name: each
// input is written to a file there and read back by the reader.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzscratch
{

inline const std::string &Directory(void)
{
    static const std::string directory = [] {
        const char *base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tw-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return directory;
}

// Writes the bytes to name in the scratch directory and returns its path.
inline std::string Write(const char *name, const uint8_t *data, size_t size)
{
    const std::string path = Directory() + "/" + name;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}

} // namespace fuzzscratch
