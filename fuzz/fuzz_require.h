// A fuzz target's invariant check: a broken one is a finding.
#pragma once
#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char *what)
{
    if (!condition) {
        // Standard output: the fuzz script drops the target's standard error.
        std::printf("invariant broken: %s\n", what);
        std::fflush(stdout);
        std::abort();
    }
}
