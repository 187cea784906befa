// The user's data for the current disc, as the writer sees it.
#include "dbfile/disc_entry.h"

#include <algorithm>
#include <cstdio>

#include "common/utf8_text.h"

DiscEntryReaders discEntryReaders{};
char DiskCategory[kDiskCategorySize] = "Rock";
uint16_t gotArtistString = 0;
uint16_t gotDiskTitleString = 0;
uint16_t gotDiskYear = 0;

size_t TitleRowPrefix(char *dest, size_t size, int32_t row)
{
    const int length = std::snprintf(dest, size, "%d: ", static_cast<int>(row));
    if (length < 0 || static_cast<size_t>(length) >= size) {
        if (size > 0)
            dest[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(length);
}

void FormatTitleRow(char *dest, size_t size, int32_t row, std::string_view title)
{
    if (dest == nullptr || size == 0)
        return;
    // The number always fits (a row is far wider than it); the title is cut at a character.
    const size_t prefixLength = std::min(TitleRowPrefix(dest, size, row), size - 1);
    Utf8CopyCut(dest + prefixLength, size - prefixLength, title);
}
