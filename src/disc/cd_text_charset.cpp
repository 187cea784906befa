// Character conversion through iconv, which glibc provides with its
// SHIFT_JIS and ISO-8859-1 converters.
#include "disc/cd_text_charset.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace
{

// One descriptor per character code for the run, opened on first use.
iconv_t ConverterFor(CdTextCharset charset)
{
    static iconv_t latin1 = iconv_open("UTF-8", "ISO-8859-1");
    static iconv_t shiftJis = iconv_open("UTF-8", "SHIFT_JIS");
    return charset == CdTextCharset::ShiftJis ? shiftJis : latin1;
}

std::string Tidy(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace

CdTextCharset CdTextCharsetOf(uint8_t code)
{
    switch (code) {
    case 0x00:
    case 0x01:
        return CdTextCharset::Latin1;
    case 0x80:
        return CdTextCharset::ShiftJis;
    default:
        return CdTextCharset::Unsupported;
    }
}

std::string ConvertCdText(std::string_view bytes, CdTextCharset charset)
{
    iconv_t cd = ConverterFor(charset);
    if (cd == reinterpret_cast<iconv_t>(-1) || charset == CdTextCharset::Unsupported)
        return {};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::vector<char> input(bytes.begin(), bytes.end());
    char *in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char *to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // A byte no character starts with, or a character cut off at the end.
        out.push_back('?');
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return Tidy(out);
}

std::string TidyCdText(const std::string &text)
{
    return Tidy(text);
}
