// dos command execution: SystemTagList runs the line with /bin/sh -c and
// waits for it. The line is the caller's, given to the shell as one
// argument; nothing here splices it into another command. StartProgram runs
// a program with arguments of its own, without a shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

#include "platform/background_work.h"
#include "platform/base/base_internal.h"
#include "platform/dos.h"
#include "platform/windowing_backend.h"

extern char **environ;

namespace
{

int32_t StatusResult(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status); // as the shell reports it: never 0
    return -1;
}

// The commands started beside the program and not yet reported ended: each
// is counted as background work until CommandFinished reports it once.
std::vector<int32_t> runningCommands;

int32_t Spawn(const char *command)
{
    if (!command) {
        errno = EINVAL;
        return -1;
    }
    // What the program printed so far comes before what the command prints.
    std::fflush(nullptr);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {shell, dashC, const_cast<char *>(command), nullptr};
    pid_t child = -1;
    const int error = posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<int32_t>(child);
}

void NoteStarted(int32_t handle)
{
    runningCommands.push_back(handle);
    NoteBackgroundWorkStarted();
    // A thread waits for the end without collecting it (CommandFinished
    // does), and wakes the program then. Without one, the ticks that run
    // while the command does still find the end, only later.
    try {
        std::thread([child = static_cast<pid_t>(handle)] {
            siginfo_t info{};
            while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
            NoteBackgroundWorkFinished();
        }).detach();
    } catch (const std::exception &) {
    }
}

} // namespace

int32_t StartProgram(const char *const *argv)
{
    if (argv == nullptr || argv[0] == nullptr) {
        errno = EINVAL;
        return -1;
    }
    std::fflush(nullptr);
    pid_t child = -1;
    // posix_spawnp does not write to argv; its type is older than const.
    const int error =
        posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char *const *>(argv), environ);
    if (error != 0) {
        errno = error;
        return -1;
    }
    const auto handle = static_cast<int32_t>(child);
    NoteStarted(handle);
    return handle;
}

int32_t StartCommand(const char *command)
{
    const int32_t handle = Spawn(command);
    if (handle > 0)
        NoteStarted(handle);
    return handle;
}

int32_t SystemTagList(const char *command, const TagItem * /*tags*/)
{
    // Waited for here: no background work.
    const int32_t started = Spawn(command);
    if (started < 0)
        return -1;
    const auto child = static_cast<pid_t>(started);
    int status = 0;
    if (!WindowingConnected()) {
        pid_t done;
        while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        return done == child ? StatusResult(status) : -1;
    }
    // Keep the windows painted while the command runs.
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return StatusResult(status);
        if (done < 0 && errno != EINTR)
            return -1;
        twbase::PumpWindowingEvents();
        twbase::SleepMilliseconds(twbase::kPumpIntervalMs);
    }
}

bool CommandFinished(int32_t handle, int32_t *result)
{
    if (handle <= 0)
        return false;
    int status = 0;
    pid_t done;
    while ((done = waitpid(static_cast<pid_t>(handle), &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0)
        return false;
    const auto running = std::find(runningCommands.begin(), runningCommands.end(), handle);
    if (running != runningCommands.end()) {
        runningCommands.erase(running);
        NoteBackgroundWorkEnded();
    }
    if (result != nullptr)
        *result = done == handle ? StatusResult(status) : -1;
    return true;
}
