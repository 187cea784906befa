// The base layer's test seams and the state behind them.
#include <string>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/test_seams.h"

namespace
{

// Holds the settings by which tests make base-layer operations fail or act differently, all in one
// shared object. The Seam functions write it, and the twbase functions read it to answer whether a
// step should fail or which override applies; with the initial values no failure is reported.
// SeamResetBase restores each setting through the same rules as the setters. No lock guards the
// state.
struct BaseSeams {
    std::vector<std::string> failingLibraries;
    int32_t allocationsLeft = -1; // -1: no limit
    bool deviceOpenFails = false;
    int deviceOpenError = 0;
    twbase::DelayHook delayHook = nullptr;
    std::string programDir;
    bool programDirSet = false;
};

BaseSeams &Seams()
{
    // Created on first use and never deleted, so it can be used during static initialisation and
    // destruction.
    static auto *state = new BaseSeams();
    return *state;
}

} // namespace

namespace twbase
{

bool LibraryOpenFails(const char *name)
{
    for (const auto &failing : Seams().failingLibraries)
        if (failing == name)
            return true;
    return false;
}

bool AllocationFails(void)
{
    int32_t &left = Seams().allocationsLeft;
    if (left < 0)
        return false;
    if (left == 0)
        return true;
    // With 2 left, two calls answer false and count down to 0; after that each call answers true
    // until the seam is set again.
    --left;
    return false;
}

bool DeviceOpenFails(void)
{
    return Seams().deviceOpenFails;
}

int DeviceOpenFailsWith(void)
{
    return Seams().deviceOpenError;
}

DelayHook CurrentDelayHook(void)
{
    return Seams().delayHook;
}

const char *ProgramDirOverride(void)
{
    return Seams().programDirSet ? Seams().programDir.c_str() : nullptr;
}

} // namespace twbase

void SeamFailLibrary(const char *name, bool fail)
{
    if (!name)
        return;
    auto &failing = Seams().failingLibraries;
    // Removing first keeps a name in the list at most once, however often it is set.
    std::erase(failing, std::string(name));
    if (fail)
        failing.emplace_back(name);
}

void SeamFailAllocationAfter(int32_t count)
{
    Seams().allocationsLeft = count < 0 ? -1 : count;
}

void SeamFailDeviceOpen(bool fail)
{
    Seams().deviceOpenFails = fail;
    Seams().deviceOpenError = 0;
}

void SeamFailDeviceOpenWith(int error)
{
    Seams().deviceOpenFails = true;
    Seams().deviceOpenError = error;
}

void SeamSetDelayHook(void (*hook)(uint32_t ticks))
{
    Seams().delayHook = hook;
}

void SeamSetProgramDir(const char *path)
{
    Seams().programDirSet = path != nullptr;
    Seams().programDir = path ? path : "";
    twbase::ForgetProgramDir();
}

void SeamResetBase(void)
{
    Seams().failingLibraries.clear();
    SeamFailAllocationAfter(-1);
    SeamFailDeviceOpen(false);
    SeamSetDelayHook(nullptr);
    SeamSetProgramDir(nullptr);
}
