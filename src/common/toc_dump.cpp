// Diagnostic dump of a raw table-of-contents reply.
#include <cstdio>

#include "common/other_helpers.h"

namespace
{
// Prints a raw reply to standard output, formatting one piece at a time into a shared line buffer.
constexpr int32_t kBytesPerLine = 32;
char tbuf[128];
} // namespace

void printTOCBuf(const uint8_t *reply, int32_t size)
{
    std::printf("TOCBuf[] contents:\n");
    for (int32_t offset = 0; offset < size; offset += kBytesPerLine) {
        // The last line takes the remainder: 70 bytes print as 32, 32 and 6.
        const int32_t count = size - offset < kBytesPerLine ? size - offset : kBytesPerLine;
        MakeHexASCIIStr(tbuf, reply + offset, count, sizeof(tbuf));
        std::printf("%s\n", tbuf);
        cleanBuffer(tbuf, sizeof(tbuf));
    }
    std::printf("\n");
}
