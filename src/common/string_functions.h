// The string module: null-tolerant operations on zero-terminated 8-bit texts.
// Character classes are plain ASCII; bytes of 128 and above are neither
// letters nor digits and never change case. Counts and positions are 32-bit
// and count from 0.
#pragma once
#include <cstdint>

// Size of the shared result buffer of SubString.
inline constexpr int32_t kSubStringBufferSize = 512;
extern char gssBuff[kSubStringBufferSize];

// Copies at most n - 1 characters of source into destination (n = its size)
// and terminates it. Nothing happens for a null pointer or an n below 1.
void StringNCopy(char *destination, const char *source, int32_t n);
// The text's length; 0 for null.
int32_t StringLength(const char *text);
// Unbounded copy (the caller guarantees room); the copied length, 0 when
// either pointer is null.
int32_t StringCopy(char *destination, const char *source);
// Unbounded append (the caller guarantees room); the destination, or null
// for a null destination. A null addition changes nothing.
char *StringCat(char *destination, const char *addition);
// Byte-wise comparison (unsigned): negative, 0, positive. Null sorts before
// every text, two nulls are equal.
int32_t StringComp(const char *first, const char *second);

// Null rules of StringComp; at most count bytes.
int32_t StringNComp(const char *first, const char *second, int32_t count);
// Null rules of StringComp; at most count characters, lower-cased: the
// difference of the first differing lower-cased pair, else 0.
int32_t StringNIComp(const char *first, const char *second, int32_t count);
// StringNIComp over the shorter text's length: "abc" equals "abcdef".
int32_t StringIComp(const char *first, const char *second);
// The text from its start up to (not including) position, or to its end, at
// most 511 characters, in gssBuff; the next call overwrites it. A null
// argument or an empty text gives gssBuff emptied.
char *SubString(const char *text, const char *position);
// Appends what fits so that destination holds at most size - 1 characters.
// Null for a null destination; unchanged for a null addition or a destination
// that already holds size or more characters.
char *StringNCat(char *destination, const char *addition, int32_t size);
// Removes count characters from start onwards (fewer at the end), moving the
// rest left: 0, or -1 for a null or empty text, a negative count, or a start
// outside 0 .. length (start = length removes nothing).
int32_t RemoveSubString(char *text, int32_t start, int32_t count);
// ASCII case conversion in place; the text (null for null).
char *UpperCase(char *text);
char *LowerCase(char *text);
// Position of the first occurrence of a non-empty pattern, or -1.
int32_t StringIndex(const char *text, const char *pattern);
// Position of the first occurrence of the character (its low 8 bits); -1 when
// not found, for a null text or a character 0.
int32_t FindChar(const char *text, int32_t character);
// Reverses in place; the text (null for null).
char *ReverseString(char *text);
// Replaces every occurrence of oldCharacter by newCharacter (low 8 bits) in
// place; the text (null for null). The terminator is never replaced.
char *ReplaceChar(char *text, int32_t oldCharacter, int32_t newCharacter);
// Cuts trailing blanks, tabs and line feeds in place and returns a pointer
// past the leading ones; null for null.
char *TrimSpaces(char *text);
