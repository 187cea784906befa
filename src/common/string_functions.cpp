// The string module. Every function accepts null where a text is expected and
// never dereferences it; none keeps state except SubString's gssBuff.
#include "common/string_functions.h"

#include <cstring>

// Copies, compares, searches and edits zero-terminated texts, working in the caller's memory
// without allocating. Only StringNCopy and StringNCat are told the size of the destination; the
// other writers rely on the room already there. StringIComp is built on StringNIComp, which shares
// its ASCII folding with LowerCase.
char gssBuff[kSubStringBufferSize];

namespace
{

// Plain ASCII, whatever locale the process runs in.
unsigned char AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

unsigned char AsciiUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The null rules shared by the comparisons; true when they decided.
bool CompareNulls(const char *first, const char *second, int32_t *result)
{
    if (first != nullptr && second != nullptr)
        return false;
    *result = (first == nullptr) ? (second == nullptr ? 0 : -1) : 1;
    return true;
}

} // namespace

void StringNCopy(char *destination, const char *source, int32_t n)
{
    // A size below 1 leaves no room even for the terminator.
    if (destination == nullptr || source == nullptr || n < 1)
        return;
    int32_t i = 0;
    // n counts the terminator too: with n = 4, "abcdef" is stored as "abc".
    for (; i < n - 1 && source[i] != '\0'; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
}

int32_t StringLength(const char *text)
{
    return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
}

int32_t StringCopy(char *destination, const char *source)
{
    if (destination == nullptr || source == nullptr)
        return 0;
    const size_t length = std::strlen(source);
    // memmove allows the two texts to overlap, and the extra byte carries the terminator along.
    std::memmove(destination, source, length + 1);
    return static_cast<int32_t>(length);
}

char *StringCat(char *destination, const char *addition)
{
    if (destination == nullptr)
        return nullptr;
    if (addition == nullptr)
        return destination;
    // Measured before the move overwrites the destination's terminator, so a text can even be
    // appended to itself: "ab" becomes "abab".
    const size_t length = std::strlen(addition);
    std::memmove(destination + std::strlen(destination), addition, length + 1);
    return destination;
}

int32_t StringComp(const char *first, const char *second)
{
    int32_t result = 0;
    if (CompareNulls(first, second, &result))
        return result;
    return std::strcmp(first, second);
}

int32_t StringNComp(const char *first, const char *second, int32_t count)
{
    int32_t result = 0;
    if (CompareNulls(first, second, &result))
        return result;
    if (count <= 0)
        return 0;
    return std::strncmp(first, second, static_cast<size_t>(count));
}

int32_t StringNIComp(const char *first, const char *second, int32_t count)
{
    int32_t result = 0;
    if (CompareNulls(first, second, &result))
        return result;
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char a = AsciiLower(static_cast<unsigned char>(first[i]));
        const unsigned char b = AsciiLower(static_cast<unsigned char>(second[i]));
        // Equal zero bytes end both texts and give 0, so nothing is read past the terminators.
        // "abC" against "ABd" stops at 'c' and 'd' and gives -1.
        if (a != b || a == '\0')
            return int32_t{a} - int32_t{b};
    }
    return 0;
}

int32_t StringIComp(const char *first, const char *second)
{
    const int32_t firstLength = StringLength(first);
    const int32_t secondLength = StringLength(second);
    // A null text counts as length 0 here, but StringNIComp applies the null rules before it looks
    // at the count, so null still sorts before "abc". An empty text equals every other non-null
    // text.
    return StringNIComp(first, second, firstLength < secondLength ? firstLength : secondLength);
}

char *SubString(const char *text, const char *position)
{
    int32_t i = 0;
    if (text != nullptr && position != nullptr) {
        // Walk the text itself, so a position outside it copies to its end.
        for (; i < kSubStringBufferSize - 1 && text[i] != '\0' && text + i != position; ++i)
            gssBuff[i] = text[i];
    }
    // i is still 0 when either argument was null, which empties the buffer.
    gssBuff[i] = '\0';
    return gssBuff;
}

char *StringNCat(char *destination, const char *addition, int32_t size)
{
    if (destination == nullptr)
        return nullptr;
    if (addition == nullptr || size < 1)
        return destination;
    // Never look past the buffer for the terminator.
    const size_t used = strnlen(destination, static_cast<size_t>(size));
    // strnlen gives size when no terminator lies within the buffer; there is then no end to append
    // to.
    if (used >= static_cast<size_t>(size))
        return destination;
    size_t i = 0;
    // One byte stays reserved for the terminator: with size 8, "hello" plus "world" gives
    // "hellowo".
    for (; used + i < static_cast<size_t>(size) - 1 && addition[i] != '\0'; ++i)
        destination[used + i] = addition[i];
    destination[used + i] = '\0';
    return destination;
}

int32_t RemoveSubString(char *text, int32_t start, int32_t count)
{
    const int32_t length = StringLength(text);
    if (length == 0 || start < 0 || start > length || count < 0)
        return -1;
    // Comparing with length - start avoids the sum start + count, which could overflow for a large
    // count. For "abcdef" with start 2 and count 10, removed is 4 and "ab" remains.
    const int32_t removed = (count < length - start) ? count : length - start;
    // The extra byte moves the terminator with the tail; the ranges overlap, so memcpy would not
    // do.
    std::memmove(text + start, text + start + removed, static_cast<size_t>(length - start - removed) + 1);
    return 0;
}

char *UpperCase(char *text)
{
    for (char *c = text; c != nullptr && *c != '\0'; ++c)
        *c = static_cast<char>(AsciiUpper(static_cast<unsigned char>(*c)));
    return text;
}

char *LowerCase(char *text)
{
    for (char *c = text; c != nullptr && *c != '\0'; ++c)
        *c = static_cast<char>(AsciiLower(static_cast<unsigned char>(*c)));
    return text;
}

int32_t StringIndex(const char *text, const char *pattern)
{
    // strstr would report an empty pattern as found at position 0, so it is turned away first.
    if (text == nullptr || pattern == nullptr || pattern[0] == '\0')
        return -1;
    const char *found = std::strstr(text, pattern);
    return found == nullptr ? -1 : static_cast<int32_t>(found - text);
}

int32_t FindChar(const char *text, int32_t character)
{
    const char wanted = static_cast<char>(character & 0xFF);
    // strchr would match the terminator when asked for character 0.
    if (text == nullptr || wanted == '\0')
        return -1;
    const char *found = std::strchr(text, wanted);
    return found == nullptr ? -1 : static_cast<int32_t>(found - text);
}

char *ReverseString(char *text)
{
    if (text == nullptr)
        return nullptr;
    // j stands one past the right-hand character, so an empty text never makes the unsigned index
    // wrap. In "abc" the first pass swaps 'a' and 'c', then i + 1 equals j and 'b' stays.
    for (size_t i = 0, j = std::strlen(text); i + 1 < j; ++i, --j) {
        const char c = text[i];
        text[i] = text[j - 1];
        text[j - 1] = c;
    }
    return text;
}

char *ReplaceChar(char *text, int32_t oldCharacter, int32_t newCharacter)
{
    const char from = static_cast<char>(oldCharacter & 0xFF);
    const char to = static_cast<char>(newCharacter & 0xFF);
    if (text == nullptr || from == '\0')
        return text;
    // The length is taken first: a new character 0 cuts the text at every
    // occurrence, but each one is still replaced.
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        if (text[i] == from)
            text[i] = to;
    return text;
}

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}
} // namespace

char *TrimSpaces(char *text)
{
    if (text == nullptr)
        return nullptr;
    // Cutting the end first turns an all-blank text into an empty one, and the loop below then
    // stops at once on the terminator.
    for (size_t length = std::strlen(text); length > 0 && IsBlank(text[length - 1]); --length)
        text[length - 1] = '\0';
    while (IsBlank(*text))
        ++text;
    // This can point into the middle of the caller's buffer, so the original pointer is still the
    // one to keep for freeing.
    return text;
}
