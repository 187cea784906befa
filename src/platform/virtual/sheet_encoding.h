// The character encodings of the text files users keep for their discs:
// UTF-8 (with or without a byte-order mark) and the Windows code page that
// Windows rippers write as "ANSI" (Windows-1252 in the West).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The code points of UTF-8 text; false when it is not UTF-8.
bool Utf8CodePoints(std::string_view text, std::vector<uint32_t> *points);

// The text as UTF-8: a byte-order mark dropped, UTF-8 kept, anything else
// read as Windows-1252 (its five unassigned bytes as the C1 controls of
// the same value, as ISO-8859-1 has them).
std::string SheetTextAsUtf8(std::string_view bytes);
