// Arbitrary cdrdao TOC files through the reader, with two data files in its
// directory: "a.bin" (10 seconds of raw audio) and "b.wav" (a small WAVE
// file), for FILE and DATAFILE lines that leave their length out. An
// accepted disc must pass the disc check, with an ISRC slot per track and
// CD-TEXT that is either empty or a whole reply.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

[[noreturn]] void Broken(const char *what)
{
    std::printf("invariant broken: %s\n", what);
    std::fflush(stdout);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MakeDataFiles();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    VirtualDisc disc;
    std::string problem;
    if (ParseCdrdaoToc(text, fuzzscratch::Directory() + "/", &disc, &problem)) {
        std::string again;
        if (!CheckDisc(disc, &again) || !problem.empty())
            Broken("an accepted cdrdao file fails the disc check");
        if (disc.isrcs.size() != disc.trackStarts.size())
            Broken("the ISRCs are not one per track");
        if (!disc.cdText.empty() &&
            (disc.cdText.size() < 4 + 18 || (disc.cdText.size() - 4) % 18 != 0 ||
             static_cast<size_t>(disc.cdText[0] << 8 | disc.cdText[1]) + 2 != disc.cdText.size()))
            Broken("the CD-TEXT reply is not whole packs behind its header");
    } else if (problem.empty()) {
        Broken("a refused cdrdao file names no problem");
    }
    return 0;
}
