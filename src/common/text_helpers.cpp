// Text helpers of the common module.
#include "common/text_helpers.h"

#include <cstring>

#include "common/string_functions.h"

int32_t strClear(char *text)
{
    const int32_t length = StringLength(text);
    if (length > 0)
        std::memset(text, 0, static_cast<size_t>(length));
    return length;
}

int32_t reverse(char *text)
{
    ReverseString(text);
    return StringLength(text);
}

int32_t itoa(int32_t value, char *buffer)
{
    if (buffer == nullptr)
        return 0;
    // Work on the magnitude as unsigned, so that INT32_MIN has one too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int32_t length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        buffer[length++] = '-';
    buffer[length] = '\0';
    return reverse(buffer);
}
