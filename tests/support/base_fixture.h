// What the base layer's tests share: a scratch directory, saved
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
#include "support/env_guard.h"
#include "support/scratch_dir.h"

namespace basetest
{

// A fresh directory, removed with everything in it at the end.
struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tw-base") {}
};

using testsupport::EnvGuard;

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
