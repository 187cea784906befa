// Hexadecimal dump lines, buffer clearing and the line reader.
#include <cstring>

#include "common/other_helpers.h"

namespace
{
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

char *Byt2Str(char *out, uint8_t byte)
{
    if (out == nullptr)
        return out;
    // The high four bits give the first digit and the low four the second: 0x3F becomes "3F".
    out[0] = kHexDigits[byte >> 4];
    out[1] = kHexDigits[byte & 0x0F];
    out[2] = '\0';
    return out;
}

int32_t MakeHexASCIIStr(char *out, const uint8_t *bytes, int32_t n, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return 0;
    // Emptied before the remaining checks, so every later refusal leaves a valid empty string.
    out[0] = '\0';
    if (bytes == nullptr || n <= 0)
        return 0;
    // For 6 bytes this is 19: twelve digits, one blank and six characters.
    const int32_t length = HexASCIILineLength(n);
    // A line cut in the middle would mislead: all of it or nothing.
    if (static_cast<size_t>(length) + 1 > outSize)
        return 0;
    char *p = out;
    for (int32_t i = 0; i < n; ++i) {
        *p++ = kHexDigits[bytes[i] >> 4];
        *p++ = kHexDigits[bytes[i] & 0x0F];
        // An incomplete last group gets no blank, which matches the n / 4 in HexASCIILineLength.
        if (i % 4 == 3)
            *p++ = ' ';
    }
    for (int32_t i = 0; i < n; ++i)
        *p++ = bytes[i] < 32 || bytes[i] > 126 ? '.' : static_cast<char>(bytes[i]);
    *p = '\0';
    return length;
}

void *cleanBuffer(void *buffer, size_t n)
{
    if (buffer != nullptr)
        std::memset(buffer, 0, n);
    return buffer;
}

char *FGetS(char *buffer, int size, FILE *file)
{
    if (buffer == nullptr || file == nullptr || size < 1)
        return nullptr;
    char *line = std::fgets(buffer, size, file);
    if (line != nullptr) {
        const size_t length = std::strlen(line);
        // The newline is missing when the line did not fit or the file ends without one; the rest
        // of a long line comes with the next call. A line starting with a zero byte has length 0,
        // hence the first test.
        if (length > 0 && line[length - 1] == '\n')
            line[length - 1] = '\0';
    }
    return line;
}
