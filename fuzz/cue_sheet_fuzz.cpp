// Arbitrary cue sheets through libcue and the reader, with two data files
// beside them: "a.bin" (BINARY, 10 seconds) and "b.wav" (a small WAVE file).
// An accepted disc must pass the disc check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "platform/virtual/disc_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzscratch::MakeAudioDataFiles();
    const std::string sheet = fuzzscratch::Write("disc.cue", data, size);
    VirtualDisc disc;
    std::string problem;
    if (LoadCueSheet(sheet.c_str(), &disc, &problem)) {
        std::string again;
        if (!CheckDisc(disc, &again)) {
            std::printf("invariant broken: an accepted cue sheet fails the disc check: %s\n", again.c_str());
            std::fflush(stdout);
            std::abort();
        }
    } else if (problem.empty()) {
        std::printf("invariant broken: a refused cue sheet names no problem\n");
        std::fflush(stdout);
        std::abort();
    }
    return 0;
}
