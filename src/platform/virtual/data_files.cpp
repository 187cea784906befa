#include "platform/virtual/data_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/base_internal.h"

namespace
{

uint32_t Le32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The length of the PCM data of a RIFF/WAVE file, from its "data" chunk.
bool WaveDataLength(FILE *file, uint64_t *length, std::string *problem)
{
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        *problem = "is not a RIFF/WAVE file";
        return false;
    }
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk) {
            *problem = "has no data chunk";
            return false;
        }
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            *length = size;
            return true;
        }
        // Chunks are padded to an even length.
        if (std::fseek(file, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) {
            *problem = "has a damaged chunk list";
            return false;
        }
    }
}

} // namespace

bool DataFileBytes(const std::string &path, bool wave, uint64_t *bytes, std::string *problem)
{
    // Opened so that a FIFO or a device cannot hold the reader, and refused
    // by what was opened unless it is a regular file.
    const int fd = twbase::OpenRegularFile(path.c_str(), O_RDONLY);
    FILE *file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        *problem =
            "data file '" + path + "' " +
            (twbase::IsNotRegularFileError(error) ? std::string("is not a regular file")
                                                  : std::string("cannot be read: ") + std::strerror(error));
        return false;
    }
    bool ok = true;
    if (wave) {
        std::string why;
        ok = WaveDataLength(file, bytes, &why);
        if (!ok)
            *problem = "data file '" + path + "' " + why;
    } else {
        struct stat st {
        };
        ok = fstat(fileno(file), &st) == 0;
        if (!ok)
            *problem = "data file '" + path + "' cannot be read: " + std::strerror(errno);
        *bytes = static_cast<uint64_t>(st.st_size);
    }
    std::fclose(file);
    return ok;
}
