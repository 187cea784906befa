// The character codes of CD-TEXT and their conversion to UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class CdTextCharset { Latin1, ShiftJis, Unsupported };

// The code of a block's size information: 00h ISO-8859-1; 01h ASCII, read
// as ISO-8859-1 since discs that claim it often carry 8-bit text; 80h MS-JIS,
// read as Shift_JIS. Korean and Mandarin codes are not supported.
CdTextCharset CdTextCharsetOf(uint8_t code);

// The bytes as UTF-8 (iconv), an undecodable byte as '?', control
// characters as spaces, leading and trailing blanks removed.
std::string ConvertCdText(std::string_view bytes, CdTextCharset charset);

// UTF-8 text tidied the same way: control characters as spaces, leading and
// trailing blanks removed.
std::string TidyCdText(const std::string &text);
