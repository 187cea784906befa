// Diagnostic dump of the raw table-of-contents reply. Its own file, so that
// only a program that calls it needs the disc tables.
#include <cstdio>

#include "common/other_helpers.h"
#include "disc/disc_info.h"

namespace {
constexpr int32_t kBytesPerLine = 32;
char tbuf[128];
} // namespace

void printTOCBuf(void)
{
    std::printf("TOCBuf[] contents:\n");
    for (int32_t offset = 0; offset < kTOCBufSize; offset += kBytesPerLine) {
        const int32_t count = kTOCBufSize - offset < kBytesPerLine ? kTOCBufSize - offset : kBytesPerLine;
        MakeHexASCIIStr(tbuf, discInfo.TOCBuf.data() + offset, count, sizeof(tbuf));
        std::printf("%s\n", tbuf);
        cleanBuffer(tbuf, sizeof(tbuf));
    }
    std::printf("\n");
}
