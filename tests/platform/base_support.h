// Helpers shared by the base layer's tests: a scratch directory, saved
// environment variables, and a scripted windowing backend.
#pragma once
#include "../support/scratch_dir.h"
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

namespace basetest
{

// A fresh directory, removed with everything in it at the end.
struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tw-base") {}
};

// Sets or clears environment variables and puts the old values back.
class EnvGuard
{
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

    static bool connect()
    {
        ++connects;
        return connectSucceeds;
    }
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
class BaseTest : public ::testing::Test
{
  protected:
    void SetUp() override { SeamResetBase(); }
    void TearDown() override { SeamResetBase(); }
};

} // namespace basetest
