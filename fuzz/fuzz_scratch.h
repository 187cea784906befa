// A scratch directory for the targets whose readers take a file name: each
// input is written to a file there and read back by the reader.
#pragma once
#include <unistd.h>

#include <cstdint>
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

// Two data files for the disc-image readers' FILE lines, made once: "a.bin"
// (10 seconds of raw audio) and "b.wav" (a WAVE file of one second).
inline void MakeAudioDataFiles(void)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const std::string bin(750u * 2352u, '\0');
    Write("a.bin", reinterpret_cast<const uint8_t *>(bin.data()), bin.size());
    std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    wav += std::string(16, '\0');
    const uint32_t length = 75u * 2352u;
    wav += "data";
    for (int i = 0; i < 4; ++i)
        wav += static_cast<char>((length >> (8 * i)) & 0xff);
    wav += std::string(length, '\0');
    Write("b.wav", reinterpret_cast<const uint8_t *>(wav.data()), wav.size());
}

} // namespace fuzzscratch
