// Arbitrary cue sheets through libcue and the reader, with two data files
// beside them: "a.bin" (BINARY, 10 seconds) and "b.wav" (a small WAVE file).
// An accepted disc must pass the disc check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "platform/virtual/disc_image.h"

namespace
{

void MakeDataFiles(void)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const std::string bin(750u * 2352u, '\0');
    fuzzscratch::Write("a.bin", reinterpret_cast<const uint8_t *>(bin.data()), bin.size());
    std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    wav += std::string(16, '\0');
    const uint32_t length = 75u * 2352u;
    wav += "data";
    for (int i = 0; i < 4; ++i)
        wav += static_cast<char>((length >> (8 * i)) & 0xff);
    wav += std::string(length, '\0');
    fuzzscratch::Write("b.wav", reinterpret_cast<const uint8_t *>(wav.data()), wav.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MakeDataFiles();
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
