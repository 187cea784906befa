// A stream that collects what is written to it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport
{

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

} // namespace testsupport
