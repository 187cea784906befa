// UTF-8 as the entry files and the CDDB protocol level 6 carry it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut at the end.
bool IsValidUtf8(std::string_view text);

// Every cut of user, disc or server text goes through these, so that no cut
// ends inside a character. Text that is not UTF-8 (Latin-1 of older entries)
// is cut at the byte: only a complete lead byte with too few bytes left is
// moved behind the cut.
//
// The length of text without a sequence cut at its end.
size_t Utf8CompleteLength(std::string_view text);
// The length of the longest start of text within maximum bytes that does not
// end inside a UTF-8 sequence.
size_t Utf8CutLength(std::string_view text, size_t maximum);
// That start of text.
std::string_view Utf8Cut(std::string_view text, size_t maximum);
// Copies what fits of text into dest (size bytes with its terminator), cut
// at a character. Nothing happens for a null dest or a size of 0.
void Utf8CopyCut(char *dest, size_t size, std::string_view text);
// snprintf into dest, a text cut at the end of dest's size cut at a character.
void Utf8Format(char *dest, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));

// Text from outside (servers, files, discs) as a terminal may show it: the
// control characters other than TAB (C0, DEL and the UTF-8 forms of C1)
// removed, everything else kept.
std::string WithoutControls(std::string_view text);

// The bytes of the complete, strict UTF-8 sequence that starts at text[at]
// (1 for an ASCII byte); 0 when none starts there (a Latin-1 byte, a cut or
// overlong sequence) or at is past the end.
size_t Utf8SequenceAt(std::string_view text, size_t at);
