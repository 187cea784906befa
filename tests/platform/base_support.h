// Helpers shared by the base layer's tests: a scratch directory, saved
// environment variables, and a scripted windowing backend.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "platform/windowing_backend.h"

namespace basetest {

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tw-base-XXXXXX").string();
        path_ = mkdtemp(templ.data()) ? templ : std::string();
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    void write(const std::string &name, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        FILE *f = std::fopen(file(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }

private:
    std::string path_;
};

// Sets or clears environment variables and puts the old values back.
class EnvGuard {
public:
    ~EnvGuard()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void set(const std::string &name, const char *value)
    {
        const char *old = getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A windowing backend whose behaviour each test scripts. Registered for the
// lifetime of the object.
struct FakeWindowing {
    static inline int connects = 0;
    static inline int disconnects = 0;
    static inline bool connectSucceeds = true;
    static inline std::vector<bool> processCalls; // the wait flag of each call
    static inline std::function<void(bool)> onProcess;

    static bool connect() { ++connects; return connectSucceeds; }
    static void disconnect() { ++disconnects; }
    static void processEvents(bool wait)
    {
        processCalls.push_back(wait);
        if (onProcess)
            onProcess(wait);
    }
    static constexpr WindowingBackend backend{"fake", connect, disconnect, processEvents};

    FakeWindowing()
    {
        connects = disconnects = 0;
        connectSucceeds = true;
        processCalls.clear();
        onProcess = nullptr;
        RegisterWindowingBackend(&backend);
    }
    ~FakeWindowing()
    {
        RegisterWindowingBackend(nullptr);
        onProcess = nullptr;
    }
};

// Every test starts and ends with the seams undone.
class BaseTest : public ::testing::Test {
protected:
    void SetUp() override { SeamResetBase(); }
    void TearDown() override { SeamResetBase(); }
};

} // namespace basetest
