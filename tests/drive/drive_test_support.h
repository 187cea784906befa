// Helpers for the tests of the drive access, the reading of a disc and the
// virtual drive: scratch directories, disc images, captured drive output.
#pragma once
#include "../support/scratch_dir.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace drivetest
{

// A fresh directory, removed with everything in it at the end.
struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tw-drive") {}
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
};

// A stream that collects what is written to it.
class CapturedOutput
{
  public:
    CapturedOutput() : file_(std::tmpfile()) {}
    ~CapturedOutput()
    {
        if (file_)
            std::fclose(file_);
    }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;
    FILE *stream() const { return file_; }
    // Everything written so far; the same stream starts over empty.
    std::string take()
    {
        std::fflush(file_);
        std::string text;
        std::rewind(file_);
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, got);
        std::rewind(file_);
        if (ftruncate(fileno(file_), 0) != 0)
            ADD_FAILURE() << "cannot empty the captured output";
        return text;
    }

  private:
    FILE *file_;
};

inline std::string discsDir()
{
    return TW_DISCS_DIR;
}

} // namespace drivetest
