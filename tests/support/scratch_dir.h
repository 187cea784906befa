// A fresh directory for one test, removed with everything in it at the end,
// and the files a test writes into it.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport
{

class ScratchDir
{
  public:
    explicit ScratchDir(const char *prefix = "tw-test")
    {
        std::string templ =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        path_ = mkdtemp(templ.data()) ? templ : std::string();
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes the file (making its directories) and returns its path.
    std::string write(const std::string &name, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << content;
        return file(name);
    }
    // A data file of the given number of 2352-byte frames, sparse.
    std::string sparse(const std::string &name, uint64_t frames) const
    {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary).close();
        std::filesystem::resize_file(file(name), frames * 2352);
        return file(name);
    }
    // A RIFF/WAVE file whose data chunk holds the given number of frames
    // (the chunk's length field says so; the samples themselves are left out
    // beyond a few, which the drive never reads).
    std::string wave(const std::string &name, uint32_t frames) const
    {
        const uint32_t dataBytes = frames * 2352;
        std::string riff = "RIFF";
        auto le32 = [](std::string &s, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                s.push_back(static_cast<char>(v >> (8 * i)));
        };
        auto le16 = [](std::string &s, uint16_t v) {
            s.push_back(static_cast<char>(v));
            s.push_back(static_cast<char>(v >> 8));
        };
        le32(riff, 36 + dataBytes);
        riff += "WAVEfmt ";
        le32(riff, 16);
        le16(riff, 1); // PCM
        le16(riff, 2); // stereo
        le32(riff, 44100);
        le32(riff, 44100 * 4);
        le16(riff, 4);
        le16(riff, 16);
        riff += "LIST"; // a chunk before the data, to be skipped
        le32(riff, 3);
        riff += std::string(4, 'x'); // three bytes and the pad byte
        riff += "data";
        le32(riff, dataBytes);
        return write(name, riff);
    }

  private:
    std::string path_;
};

} // namespace testsupport
