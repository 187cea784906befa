// UTF-8 as the entry files and the CDDB protocol level 6 carry it.
#pragma once
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut at the end.
bool IsValidUtf8(std::string_view text);
