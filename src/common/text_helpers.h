// Text helpers of the common module: clearing, reversing, decimal output.
#pragma once
#include <cstdint>

// Room itoa needs: "-2147483648" and the terminator.
inline constexpr int32_t kItoaBufferSize = 12;

// Overwrites every character with zero bytes; the former length (0 for null).
int32_t strClear(char *text);
// Reverses in place; the length (0 for null).
int32_t reverse(char *text);
// Writes value in decimal ("-" when negative, no leading zeros) into buffer,
// which holds at least kItoaBufferSize bytes; the written length (0 for a
// null buffer).
int32_t itoa(int32_t value, char *buffer);
