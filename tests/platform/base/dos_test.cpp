// dos: waiting, commands, errors, directories and paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/background_work.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "support/base_fixture.h"
#include "support/hang_guard.h"
#include "support/wake_recorder.h"

namespace
{

using PlatformBaseDos = basetest::BaseTest;
using Clock = std::chrono::steady_clock;

// The current directory, or an empty string if it cannot be read, so an unfilled buffer is never
// used.
std::string cwd()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string canonical(const std::string &path)
{
    // getcwd reports a path without symbolic links, so a path to compare with it has to be
    // resolved first. The path must exist, or canonical throws.
    return std::filesystem::canonical(path).string();
}

// The hook below captures nothing, so it leaves what it was given in these two variables. The test
// resets them before use.
uint32_t hookTicks = 0;
int hookCalls = 0;

TEST_F(PlatformBaseDos, DelayHookReplacesTheWait)
{
    hookTicks = 0;
    hookCalls = 0;
    SeamSetDelayHook([](uint32_t ticks) {
        hookTicks = ticks;
        ++hookCalls;
    });
    const auto start = Clock::now();
    Delay(300);
    // 300 ticks of 20 milliseconds would take 6 seconds, so an end within half a second means that
    // the hook ran in place of the wait.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(hookTicks, 300u);
}

TEST_F(PlatformBaseDos, DelayWaitsTwentyMillisecondsATick)
{
    const auto start = Clock::now();
    // 10 ticks of 20 milliseconds are 200. The lower bound is exact, while the upper one leaves a
    // busy machine some room.
    Delay(10);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(200));
    EXPECT_LT(took, std::chrono::milliseconds(1000));
}

TEST_F(PlatformBaseDos, DelayKeepsWindowsPaintedWithoutWaitingForInputOrSpinning)
{
    basetest::FakeWindowing fake;
    Library *intuition = OpenLibrary("intuition.library", 0);
    ASSERT_NE(intuition, nullptr);
    const auto start = Clock::now();
    Delay(10);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
    const auto &calls = basetest::FakeWindowing::processCalls;
    // Two calls at least show that events were handled during the wait. Fewer than 100 in about
    // 200 milliseconds means that the loop rests between them.
    EXPECT_GE(calls.size(), 2u);
    EXPECT_LT(calls.size(), 100u) << "the wait spins";
    for (bool wait : calls)
        EXPECT_FALSE(wait) << "a blocking event wait could outlast the delay";
    CloseLibrary(intuition);
}

struct CommandCase {
    const char *label;
    const char *command;
    int32_t expected; // INT32_MIN: any non-zero result
};

class SystemCommand : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(SystemCommand, ResultIsTheExitStatus)
{
    // Waits for the command and returns its exit status as it is: "exit 7" gives 7, not a status
    // word that has to be taken apart.
    const int32_t result = SystemTagList(GetParam().command, nullptr);
    // For a shell ended by a signal the exact number is left open. It only must not look like
    // success, 0, or like a command that could not be started, -1.
    if (GetParam().expected == INT32_MIN) {
        EXPECT_NE(result, 0);
        EXPECT_NE(result, -1);
    } else {
        EXPECT_EQ(result, GetParam().expected);
    }
}

// The last argument turns each label into part of the test's name, so labels must be unique and
// use only letters, digits and underscores. 127 is the status a shell gives for a program it
// cannot find.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseDos, SystemCommand,
    ::testing::Values(CommandCase{"success", "true", 0}, CommandCase{"exit_status", "exit 7", 7},
                      CommandCase{"status_of_last_command", "true; false", 1},
                      CommandCase{"shell_quoting_kept", "test \"a b\" = 'a b'", 0},
                      CommandCase{"ended_by_signal", "kill -KILL $$", INT32_MIN},
                      CommandCase{"unknown_program", "/nonexistent/tw-base-command 2>/dev/null", 127}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(PlatformBaseDos, CommandThatCannotStartGivesMinusOne)
{
    EXPECT_EQ(SystemTagList(nullptr, nullptr), -1);
    // An environment string the kernel refuses to pass on stops the shell
    // from starting at all.
    basetest::EnvGuard env;
    // 256 KiB is above the limit of 128 KiB that Linux, with 4 KiB pages, sets for a single
    // environment string, so exec fails although "true" itself is a fine command.
    env.set("TW_BASE_TOO_LONG", std::string(256 * 1024, 'x').c_str());
    EXPECT_EQ(SystemTagList("true", nullptr), -1);
}

TEST_F(PlatformBaseDos, CommandKeepsWindowsPaintedWhileItRuns)
{
    basetest::FakeWindowing fake;
    Library *intuition = OpenLibrary("intuition.library", 0);
    ASSERT_NE(intuition, nullptr);
    // The sleep gives the waiting loop time to handle events, and the status 3 shows that the
    // result still arrives through that loop.
    EXPECT_EQ(SystemTagList("sleep 0.2; exit 3", nullptr), 3);
    const auto &calls = basetest::FakeWindowing::processCalls;
    EXPECT_GE(calls.size(), 2u);
    EXPECT_LT(calls.size(), 200u) << "the wait spins";
    for (bool wait : calls)
        EXPECT_FALSE(wait);
    CloseLibrary(intuition);
}

// A command started beside the program counts as background work until
// CommandFinished reports it, once; one that is waited for never counts.
TEST_F(PlatformBaseDos, CommandsBesideTheProgramCountUntilCollected)
{
    // Counts are compared with this starting value, so the test does not depend on other work that
    // may be running.
    const int32_t before = BackgroundWorkRunning();
    EXPECT_EQ(SystemTagList("true", nullptr), 0);
    EXPECT_EQ(StartCommand(nullptr), -1);
    EXPECT_EQ(BackgroundWorkRunning(), before);

    const int32_t first = StartCommand("exit 3");
    const int32_t second = StartCommand("sleep 0.2");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Both count, although "exit 3" may have ended already: what takes a command off the count is
    // its collection, not its end.
    EXPECT_EQ(BackgroundWorkRunning(), before + 2);
    int32_t result = 0;
    // Does not block: false means still running, so the test asks again every 5 milliseconds.
    while (!CommandFinished(first, &result))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    // Asking again about a collected command does not count it again.
    CommandFinished(first, &result);
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    // Asking about a command that still runs answers false and must leave it on the count, as the
    // next line checks.
    EXPECT_FALSE(CommandFinished(second, &result)) << "sleep 0.2 ended at once";
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    while (!CommandFinished(second, &result))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(BackgroundWorkRunning(), before);
}

// The end of a command beside the program wakes it at once, and the command
// is there to collect then; a command that is waited for wakes nothing.
TEST_F(PlatformBaseDos, ACommandsEndWakesTheProgram)
{
    testsupport::HangGuard guard;
    testsupport::WakeRecorder wakes;
    EXPECT_EQ(SystemTagList("true", nullptr), 0);
    // The command before was waited for, so its end must not have been announced; the wake awaited
    // below can then only belong to the one started beside the program.
    EXPECT_EQ(wakes.Wakes(), 0);
    const int32_t command = StartCommand("exit 4");
    ASSERT_GT(command, 0);
    // Waits for the wake and not for the result, so the single question that follows must be
    // answered with true at once.
    wakes.WaitForWake();
    int32_t result = 0;
    EXPECT_TRUE(CommandFinished(command, &result)) << "woken before the command ended";
    EXPECT_EQ(result, 4);
}

// Each argument reaches the program as it is: no shell reads it.
TEST_F(PlatformBaseDos, StartProgramPassesItsArgumentsWithoutAShell)
{
    basetest::ScratchDir scratch;
    const std::string dir = scratch.path();
    const std::string out = dir + "/args";
    const std::string marker = dir + "/ran";
    // Holds what a shell would act on: "&", ";", "$(...)" and quotes that do not pair up. Were it
    // read by a shell, one of the two touch commands could create the marker file.
    const std::string awkward =
        "https://x.test/a?b=1&c=2+3;touch " + marker + " $(touch " + marker + ") 'q\"";
    // Here sh is just the program being started. It takes the third entry as its script, the
    // output path as $0 and the awkward text as $1, which "$@" hands to printf unread. The null
    // ends the list.
    const char *const argv[] = {"sh",   "-c", "printf '%s\\n' \"$@\" > \"$0\"", out.c_str(), awkward.c_str(),
                                nullptr};
    const int32_t before = BackgroundWorkRunning();
    const int32_t handle = StartProgram(argv);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    // A value that no exit status has, so the 0 checked below must have been stored by
    // CommandFinished.
    int32_t result = -2;
    while (!CommandFinished(handle, &result))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(BackgroundWorkRunning(), before);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, awkward);
    EXPECT_FALSE(std::filesystem::exists(marker));

    const char *const missing[] = {"tw-no-such-program-here", "x", nullptr};
    // Cleared first, so ENOENT must come from this call. A program that does not exist is thus
    // reported at the start and not later as an exit status.
    errno = 0;
    EXPECT_EQ(StartProgram(missing), -1);
    EXPECT_EQ(errno, ENOENT);
    // A list without a first entry names no program and is refused like a null list. Neither these
    // nor the missing program may change the count of running work.
    const char *const empty[] = {nullptr};
    EXPECT_EQ(StartProgram(empty), -1);
    EXPECT_EQ(StartProgram(nullptr), -1);
    EXPECT_EQ(BackgroundWorkRunning(), before);
}

TEST_F(PlatformBaseDos, IoErrIsTheErrorOfTheFailedOpen)
{
    EXPECT_EQ(Lock("/nonexistent/tw-base", SHARED_LOCK), nullptr);
    EXPECT_EQ(IoErr(), ENOENT);
    // SetIoErr returns the error it replaces, here the ENOENT of the failed Lock, and the new one
    // is read back on the next line.
    EXPECT_EQ(SetIoErr(EACCES), ENOENT);
    EXPECT_EQ(IoErr(), EACCES);
}

TEST_F(PlatformBaseDos, CurrentDirSwapsAndRestoresTheWorkingDirectory)
{
    basetest::ScratchDir scratch;
    const std::string before = cwd();
    BPTR lock = Lock(scratch.path().c_str(), SHARED_LOCK);
    ASSERT_NE(lock, nullptr);
    // The result stands for the directory that was left and has to be handed back to CurrentDir to
    // return there.
    BPTR previous = CurrentDir(lock);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(cwd(), canonical(scratch.path()));
    EXPECT_EQ(CurrentDir(previous), lock); // the same lock comes back
    EXPECT_EQ(cwd(), before);
    // Given back only now that it is no longer the current directory.
    UnLock(lock);
}

TEST_F(PlatformBaseDos, ProgramDirIsTheExecutablesDirectoryUnlessTheSeamSaysOtherwise)
{
    const std::string before = cwd();
    // On Linux this link names the running executable, which gives a second source for the
    // directory to compare with.
    const std::string exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // Finds out which directory a lock stands for by going there, asking and coming back. Because
    // it restores the old directory each time, the check of the working directory at the end can
    // hold.
    auto dirOf = [&](BPTR lock) {
        BPTR previous = CurrentDir(lock);
        const std::string there = cwd();
        CurrentDir(previous);
        return there;
    };
    BPTR program = GetProgramDir();
    ASSERT_NE(program, nullptr);
    // Asking twice gives the same lock, which fits with its belonging to the platform: a caller
    // does not get one of its own.
    EXPECT_EQ(GetProgramDir(), program);
    EXPECT_EQ(dirOf(program), canonical(exeDir));
    UnLock(program); // belongs to the platform: must stay usable
    EXPECT_EQ(dirOf(GetProgramDir()), canonical(exeDir));

    basetest::ScratchDir scratch;
    SeamSetProgramDir(scratch.path().c_str());
    ASSERT_NE(GetProgramDir(), nullptr);
    EXPECT_EQ(dirOf(GetProgramDir()), canonical(scratch.path()));
    // A directory that does not exist gives null and no fallback to the executable's directory.
    // Null as the argument, below, takes the override away again.
    SeamSetProgramDir("/nonexistent/tw-base");
    EXPECT_EQ(GetProgramDir(), nullptr);
    SeamSetProgramDir(nullptr);
    EXPECT_EQ(dirOf(GetProgramDir()), canonical(exeDir));
    EXPECT_EQ(cwd(), before);
}

TEST_F(PlatformBaseDos, LockTakesTildePathsFromHome)
{
    basetest::ScratchDir home;
    std::filesystem::create_directory(home.file("sub"));
    basetest::EnvGuard env;
    env.set("HOME", home.path().c_str());
    const std::string before = cwd();
    // The tilde is resolved from HOME at this call; the check below goes into the locked directory
    // to see where it led.
    BPTR lock = Lock("~/sub", SHARED_LOCK);
    ASSERT_NE(lock, nullptr);
    BPTR previous = CurrentDir(lock);
    EXPECT_EQ(cwd(), canonical(home.file("sub")));
    CurrentDir(previous);
    UnLock(lock);
    EXPECT_EQ(cwd(), before);
}

// The size is what the call is told about its buffer, with room for the NUL included; it may be
// smaller than the real one.
struct HomeCase {
    const char *label;
    const char *in;
    size_t size;
    bool fits;
    const char *expected; // "$" stands for the home directory
};

class ExpandHome : public ::testing::TestWithParam<HomeCase>
{
};

TEST_P(ExpandHome, OnlyALeadingTildeSlashIsTheHomeDirectory)
{
    basetest::EnvGuard env;
    env.set("HOME", "/home/tester");
    // One byte larger than the largest size in the table, 63, so the byte just past the stated
    // size can be read for every row. It must still hold the 'z' from the fill.
    char out[64];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(ExpandHomePath(GetParam().in, out, GetParam().size), GetParam().fits);
    std::string expected = GetParam().expected;
    // "$/ab" becomes "/home/tester/ab", so the rows need not repeat the value that is set for HOME
    // above.
    if (!expected.empty() && expected[0] == '$')
        expected = "/home/tester" + expected.substr(1);
    EXPECT_EQ(std::string(out), expected);
    EXPECT_EQ(out[GetParam().size], 'z') << "wrote past the buffer";
}

// "/home/tester" has 12 characters. With "/ab" that makes 15 and the NUL the 16th, which just
// fits; "/abc" needs 17 and gives false and an empty result, not a shortened path.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseDos, ExpandHome,
    ::testing::Values(HomeCase{"tilde_slash", "~/Discs/rock", 63, true, "$/Discs/rock"},
                      HomeCase{"tilde_alone", "~", 63, true, "$"},
                      HomeCase{"other_user_unchanged", "~bob/x", 63, true, "~bob/x"},
                      HomeCase{"absolute_unchanged", "/var/lib/tw", 63, true, "/var/lib/tw"},
                      HomeCase{"colon_name_unchanged", "FreeDB:Discs", 63, true, "FreeDB:Discs"},
                      HomeCase{"tilde_inside_unchanged", "a/~/b", 63, true, "a/~/b"},
                      HomeCase{"exact_fit", "~/ab", 16, true, "$/ab"},
                      HomeCase{"one_byte_short", "~/abc", 16, false, ""}),
    [](const auto &row) { return std::string(row.param.label); });

struct PathCase {
    const char *label;
    const char *path;
    const char *file;      // FilePart
    const char *directory; // the text before PathPart
};

class PathSplit : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PathSplit, FilePartAndPathPart)
{
    const char *path = GetParam().path;
    EXPECT_STREQ(FilePart(path), GetParam().file);
    // PathPart returns a pointer into the path itself, so the text from the start up to it is the
    // directory.
    EXPECT_EQ(std::string(path, PathPart(path)), GetParam().directory);
}

// The separator belongs to neither part, and a doubled one is dropped as a whole: "a//b" gives "a"
// and "b". The root is the exception and keeps its slash, as it would otherwise be empty. After a
// trailing slash the file part is empty.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseDos, PathSplit,
    ::testing::Values(PathCase{"dir_and_file", "Discs/rock/8a0b6c0d", "8a0b6c0d", "Discs/rock"},
                      PathCase{"bare_name", "trackwright", "trackwright", ""},
                      PathCase{"file_in_root", "/vmlinuz", "vmlinuz", "/"},
                      PathCase{"trailing_slash", "Discs/rock/", "", "Discs/rock"},
                      PathCase{"colon_is_a_character", "FreeDB:Discs", "FreeDB:Discs", ""},
                      PathCase{"doubled_separator", "a//b", "b", "a"}, PathCase{"empty", "", "", ""}),
    [](const auto &row) { return std::string(row.param.label); });

// One join: the directory already in the buffer, the name to add, and the size of the buffer with
// the NUL counted.
struct JoinCase {
    const char *label;
    const char *dir;
    const char *file;
    uint32_t size;
    bool fits;
    const char *expected;
};

class JoinPath : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinPath, AddPartUsesOneSeparatorAndStaysInItsBuffer)
{
    char buffer[64];
    std::memset(buffer, 'z', sizeof buffer);
    // The directory is written over the 'z' fill, because AddPart extends the text in place. The
    // bytes after it stay 'z' and show later whether the call went past its size.
    std::strcpy(buffer, GetParam().dir);
    EXPECT_EQ(AddPart(buffer, GetParam().file, GetParam().size), GetParam().fits);
    EXPECT_STREQ(buffer, GetParam().expected);
    EXPECT_EQ(buffer[GetParam().size], 'z') << "wrote past the buffer";
}

// "ab", a slash, "c" and the NUL take 5 bytes, so a size of 5 fits and 4 does not. On a refusal
// the buffer keeps the old directory. "/cdef" would replace "ab" but needs 6 bytes, so with 5 it
// is refused too.
INSTANTIATE_TEST_SUITE_P(
    PlatformBaseDos, JoinPath,
    ::testing::Values(JoinCase{"adds_separator", "Discs", "rock", 32, true, "Discs/rock"},
                      JoinCase{"keeps_existing_separator", "Discs/", "rock", 32, true, "Discs/rock"},
                      JoinCase{"empty_directory", "", "rock", 32, true, "rock"},
                      JoinCase{"absolute_name_replaces", "Discs", "/tmp/x", 32, true, "/tmp/x"},
                      JoinCase{"empty_name_keeps_directory", "Discs", "", 32, true, "Discs"},
                      JoinCase{"exact_fit", "ab", "c", 5, true, "ab/c"},
                      JoinCase{"one_byte_short_unchanged", "ab", "c", 4, false, "ab"},
                      JoinCase{"absolute_too_long_unchanged", "ab", "/cdef", 5, false, "ab"}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(PlatformBaseDos, DirectoriesAreMadeAndRemovedByPath)
{
    basetest::ScratchDir scratch;
    const std::string dir = scratch.file("Rock");
    ASSERT_TRUE(CreateDir(dir.c_str()));
    EXPECT_FALSE(CreateDir(dir.c_str()));
    EXPECT_EQ(IoErr(), EEXIST);
    scratch.write("Rock/entry", "x");
    // DeleteFile takes files and directories alike, but a directory only once it is empty, so the
    // entry has to go before it.
    EXPECT_FALSE(DeleteFile(dir.c_str())) << "a directory that is not empty stays";
    EXPECT_TRUE(DeleteFile(scratch.file("Rock/entry").c_str()));
    EXPECT_TRUE(DeleteFile(dir.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// The reader's stream reads a file whole and never waits: a read that would
// block fails at once.
TEST_F(PlatformBaseDos, AReadStreamThatNeverWaits)
{
    basetest::ScratchDir scratch;
    scratch.write("entry", "ab");
    FILE *stream = OpenReadStreamNoWait(scratch.file("entry").c_str());
    ASSERT_NE(stream, nullptr);
    // The flag has to stay on the descriptor after the open; it is what makes a read fail at once
    // where it would otherwise block.
    EXPECT_NE(fcntl(fileno(stream), F_GETFL) & O_NONBLOCK, 0);
    char buffer[8] = {};
    // Asks for 8 bytes and gets the 2 that are there. The buffer was zeroed, so what was read ends
    // in a NUL and can be compared as a string.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 2u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(std::fclose(stream), 0);
    // Cleared first, so that EISDIR must come from opening the directory.
    SetIoErr(0);
    EXPECT_EQ(OpenReadStreamNoWait(scratch.path().c_str()), nullptr);
    EXPECT_EQ(IoErr(), EISDIR);
}

// A stream is opened without blocking (a FIFO must not hold the open) and
// then reads and writes as usual: nothing non-blocking is left on it, and
// appending is kept only where the mode asks for it.
TEST_F(PlatformBaseDos, AFileStreamKeepsOnlyTheModesOwnFlags)
{
    struct Case {
        const char *mode;
        bool append;
        const char *after; // the file once "c" was written, or read
    };
    // "w" empties the file first, "a" writes behind "ab", and "r+" writes over its first byte,
    // which gives "cb". For "r" nothing is written.
    const Case cases[] = {{"r", false, "ab"}, {"w", false, "c"}, {"a", true, "abc"}, {"r+", false, "cb"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        basetest::ScratchDir scratch;
        scratch.write("entry", "ab");
        const std::string path = scratch.file("entry");
        FILE *stream = OpenFileStream(path.c_str(), c.mode);
        ASSERT_NE(stream, nullptr);
        const int flags = fcntl(fileno(stream), F_GETFL);
        EXPECT_EQ(flags & O_NONBLOCK, 0);
        EXPECT_EQ((flags & O_APPEND) != 0, c.append);
        // Writes only where the mode allows it: any mode that does not start with "r", or "r+".
        if (c.mode[0] != 'r' || c.mode[1] == '+') {
            EXPECT_GE(std::fputs("c", stream), 0);
        }
        // Closing also writes out what the stream has buffered, so the file may be read back only
        // after it.
        EXPECT_EQ(std::fclose(stream), 0);
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after);
    }
    basetest::ScratchDir scratch;
    const std::string fifo = scratch.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // No writer has the FIFO open, so a blocking open for reading would hang here. The call
    // returns instead and refuses it, as it is no regular file.
    EXPECT_EQ(OpenFileStream(fifo.c_str(), "r"), nullptr);
    EXPECT_EQ(IoErr(), EINVAL);
}

TEST_F(PlatformBaseDos, AReplacementTakesTheTargetsPlaceOnlyWhenCommitted)
{
    basetest::ScratchDir scratch;
    const std::string target = scratch.write("entry", "older");

    FileReplacement *abandoned = BeginFileReplacement(target.c_str());
    ASSERT_NE(abandoned, nullptr);
    std::fputs("half", FileReplacementStream(abandoned));
    AbandonFileReplacement(abandoned);
    // Counts the entries of the directory. The one left is the target, so the file that took the
    // text "half" is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1)
        << "no temporary file is left";

    FileReplacement *committed = BeginFileReplacement(target.c_str());
    ASSERT_NE(committed, nullptr);
    std::fputs("newer", FileReplacementStream(committed));
    // Returns 0 on success. Only after it is the new text read under the target's own name.
    EXPECT_EQ(CommitFileReplacement(committed), 0);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "newer");

    // The missing directory already shows at the beginning, before a caller has written anything.
    EXPECT_EQ(BeginFileReplacement(scratch.file("missing/entry").c_str()), nullptr);
    EXPECT_EQ(IoErr(), ENOENT);
}

} // namespace
