// Arbitrary TOC-file text through the reader. An accepted disc must pass the
// same check the cue-sheet reader's discs pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/virtual/disc_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VirtualDisc disc;
    std::string problem;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (ParseTocText(text, &disc, &problem)) {
        std::string again;
        if (!CheckDisc(disc, &again) || !problem.empty()) {
            std::printf("invariant broken: an accepted TOC file fails the disc check: %s\n", again.c_str());
            std::fflush(stdout);
            std::abort();
        }
    } else if (problem.empty()) {
        std::printf("invariant broken: a refused TOC file names no problem\n");
        std::fflush(stdout);
        std::abort();
    }
    return 0;
}
