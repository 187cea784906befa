// Runs two commands in strict turns, A B A B ..., and prints the mean wall
// time and the mean user + system time of one run of each, in seconds:
//   bench_alternate_runs RUNS A [ARG...] -- B [ARG...]
//   -> "wallA cpuA wallB cpuB"
// Taking turns run by run keeps the two sides under the same machine state;
// timing one side's block and then the other's lets the load drift between
// them. No shell: each command is spawned directly, its output discarded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

extern char **environ;

namespace
{

struct Totals {
    double wall = 0, cpu = 0;
};

double Seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool RunOnce(char *const *argv, const posix_spawn_file_actions_t *actions, Totals *totals)
{
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    totals->wall += Now() - start;
    totals->cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    int split = 0;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0)
            split = i;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs <= 0 || split <= 2 || split + 1 >= argc) {
        std::fprintf(stderr, "usage: %s RUNS A [ARG...] -- B [ARG...]\n", argv[0]);
        return 2;
    }
    std::vector<char *> a(argv + 2, argv + split), b(argv + split + 1, argv + argc);
    a.push_back(nullptr);
    b.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Totals warmA, warmB, totalA, totalB;
    for (int i = 0; i < 5; ++i)
        if (!RunOnce(a.data(), &actions, &warmA) || !RunOnce(b.data(), &actions, &warmB)) {
            std::fprintf(stderr, "%s: a command failed\n", argv[0]);
            return 1;
        }
    for (int i = 0; i < runs; ++i) {
        // Which side goes first alternates too.
        const bool aFirst = i % 2 == 0;
        if (!RunOnce(aFirst ? a.data() : b.data(), &actions, aFirst ? &totalA : &totalB) ||
            !RunOnce(aFirst ? b.data() : a.data(), &actions, aFirst ? &totalB : &totalA)) {
            std::fprintf(stderr, "%s: a command failed\n", argv[0]);
            return 1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::printf("%.9f %.9f %.9f %.9f\n", totalA.wall / runs, totalA.cpu / runs, totalB.wall / runs,
                totalB.cpu / runs);
    return 0;
}
