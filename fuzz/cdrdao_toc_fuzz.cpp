// Arbitrary cdrdao TOC files through the reader, with two data files in its
// directory: "a.bin" (10 seconds of raw audio) and "b.wav" (a small WAVE
// file), for FILE and DATAFILE lines that leave their length out. An
// accepted disc must pass the disc check, with an ISRC slot per track and
// CD-TEXT that is either empty or a whole reply.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_require.h"
#include "fuzz_scratch.h"
#include "platform/virtual/disc_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzscratch::MakeAudioDataFiles();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    VirtualDisc disc;
    std::string problem;
    if (ParseCdrdaoToc(text, fuzzscratch::Directory() + "/", &disc, &problem)) {
        std::string again;
        Require(CheckDisc(disc, &again) && problem.empty(), "an accepted cdrdao file passes the disc check");
        Require(disc.isrcs.size() == disc.trackStarts.size(), "the ISRCs are one per track");
        Require(disc.cdText.empty() ||
                    (disc.cdText.size() >= 4 + 18 && (disc.cdText.size() - 4) % 18 == 0 &&
                     static_cast<size_t>(disc.cdText[0] << 8 | disc.cdText[1]) + 2 == disc.cdText.size()),
                "the CD-TEXT reply is whole packs behind its header");
    } else {
        Require(!problem.empty(), "a refused cdrdao file names its problem");
    }
    return 0;
}
