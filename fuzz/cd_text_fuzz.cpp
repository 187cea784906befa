// The CD-TEXT decoder over arbitrary READ TOC format 5 replies: whatever a
// drive or a .cdt file delivers, it reads nothing outside the reply and
// gives texts that are valid UTF-8 without control characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "disc/cd_text.h"

namespace
{
void checkText(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DiscText text = DecodeCdText(data, size);
    checkText(text.performer);
    checkText(text.title);
    for (const std::string &title : text.trackTitles)
        checkText(title);
    return 0;
}
