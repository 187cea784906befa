/*
 * Checks helpers that clear, reverse and format text in the caller's buffer and return a length
 * without the terminator. A null buffer gives 0 in all three.
 */
#include "common/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace
{

TEST(StrClear, ZeroesTheTextOnly)
{
    char text[] = "Rock\0xy";
    EXPECT_EQ(strClear(text), 4);
    // Seven bytes are compared to show that clearing stops at the first terminator: "Rock" becomes
    // zeros, while "xy" behind it stays.
    EXPECT_EQ(std::memcmp(text, "\0\0\0\0\0xy", 7), 0);
    EXPECT_EQ(strClear(nullptr), 0);
}

TEST(Reverse, ReturnsTheLength)
{
    char text[] = "abc";
    EXPECT_EQ(reverse(text), 3);
    EXPECT_STREQ(text, "cba");
    EXPECT_EQ(reverse(nullptr), 0);
}

struct ItoaCase {
    const char *name;
    int32_t value;
    const char *text;
};

class ItoaTest : public ::testing::TestWithParam<ItoaCase>
{
};

TEST_P(ItoaTest, WritesDecimal)
{
    // One byte more than the promised size acts as a guard; it must still be 'x' after the
    // conversion.
    char buffer[kItoaBufferSize + 1];
    std::memset(buffer, 'x', sizeof buffer);
    const int32_t length = itoa(GetParam().value, buffer);
    EXPECT_STREQ(buffer, GetParam().text);
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(GetParam().text)));
    EXPECT_EQ(buffer[kItoaBufferSize], 'x');
}

// INT32_MIN has no positive counterpart in 32 bits, so simply negating it would overflow. Its text
// is also the longest, 11 characters and a terminator.
INSTANTIATE_TEST_SUITE_P(Values, ItoaTest,
                         ::testing::Values(ItoaCase{"Zero", 0, "0"}, ItoaCase{"OneDigit", 7, "7"},
                                           ItoaCase{"Ten", 10, "10"}, ItoaCase{"Negative", -120, "-120"},
                                           ItoaCase{"Largest", INT32_MAX, "2147483647"},
                                           ItoaCase{"Smallest", INT32_MIN, "-2147483648"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(ItoaNull, NullBufferWritesNothing)
{
    EXPECT_EQ(itoa(5, nullptr), 0);
}

} // namespace
