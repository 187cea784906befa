// The UTF-8 check, cutting and copying text on character boundaries.
#include "common/utf8_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Finds where UTF-8 characters begin and end, and checks, cuts, copies and filters text by that.
// Validation steps through the text with the strict Utf8SequenceAt, which returns 0 where no
// well-formed sequence starts. The cuts look back at most three bytes for a lead byte and leave
// the cut where it is unless a character is unfinished there. Utf8Cut and Utf8CopyCut rest on
// Utf8CutLength, while Utf8Format lets vsnprintf cut first and then drops an unfinished tail
// through Utf8CompleteLength.
bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

namespace
{
// The bytes a sequence with this lead byte takes; 0 for a byte that cannot lead.
size_t SequenceLength(unsigned char lead)
{
    // C0 and C1 could only lead overlong forms, and F5 upwards only values past U+10FFFF, so they
    // give 0, as ASCII and continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}
} // namespace

size_t Utf8CompleteLength(std::string_view text)
{
    // A character is at most four bytes, so its lead is at most three bytes back.
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        // A tail of E2 82 has its lead two bytes back and needs three, so both bytes go; after E2
        // 82 AC the lead is three back and everything stays.
        return SequenceLength(c) > back ? text.size() - back : text.size();
    }
    return text.size();
}

size_t Utf8CutLength(std::string_view text, size_t maximum)
{
    if (text.size() <= maximum)
        return text.size();
    for (size_t back = 1; back <= 3 && back <= maximum; ++back) {
        const size_t lead = maximum - back;
        const auto c = static_cast<unsigned char>(text[lead]);
        if ((c & 0xC0) == 0x80)
            continue;
        const size_t length = SequenceLength(c);
        // Either the sequence ends at or before the cut, or the byte is no lead (length 0):
        // nothing is split.
        if (length <= back)
            return maximum;
        // A lead byte that its followers do not follow is a Latin-1 letter.
        const size_t end = std::min(lead + length, text.size());
        for (size_t k = lead + 1; k < end; ++k)
            if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
                return maximum;
        // For the bytes 61 E2 82 AC and a maximum of 3, the lead is at 1 and its sequence ends at
        // 4, so the cut moves back to 1.
        return lead;
    }
    return maximum;
}

std::string_view Utf8Cut(std::string_view text, size_t maximum)
{
    return text.substr(0, Utf8CutLength(text, maximum));
}

void Utf8CopyCut(char *dest, size_t size, std::string_view text)
{
    if (dest == nullptr || size == 0)
        return;
    const size_t length = Utf8CutLength(text, size - 1);
    text.copy(dest, length);
    dest[length] = '\0';
}

std::string WithoutControls(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            continue;
        // U+0080 .. U+009F: C2 80 .. C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        kept += static_cast<char>(c);
    }
    return kept;
}

void Utf8Format(char *dest, size_t size, const char *format, ...)
{
    if (dest == nullptr || size == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    // The result is the length the whole text would have without its terminator, so a value of
    // size or more means that it was cut.
    const int length = std::vsnprintf(dest, size, format, arguments);
    va_end(arguments);
    if (length < 0)
        dest[0] = '\0';
    else if (static_cast<size_t>(length) >= size)
        dest[Utf8CompleteLength(std::string_view(dest, size - 1))] = '\0';
}

size_t Utf8SequenceAt(std::string_view text, size_t at)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    const size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size())
        return 0;
    // The second byte's range closes out overlong forms, surrogates and values past U+10FFFF.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    // ED A0 80 would be the surrogate U+D800 and F4 90 80 80 the value U+110000; both fail on
    // their second byte.
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}
