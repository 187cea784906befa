// The UTF-8 check the entry reader, the lookup and the submission rules share.
#include <gtest/gtest.h>

#include <string_view>

#include "common/utf8_text.h"

namespace
{

struct Utf8Case {
    std::string_view bytes;
    bool valid;
};

TEST(Utf8Text, StrictUtf8AndNothingElse)
{
    using namespace std::string_view_literals;
    const Utf8Case cases[] = {
        {""sv, true},
        {"plain ASCII"sv, true},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"sv, true},
        {"\xF4\x8F\xBF\xBF"sv, true},  // U+10FFFF, the last value
        {"Caf\xE9"sv, false},          // Latin-1
        {"\xC0\xAF"sv, false},         // overlong "/"
        {"\xE0\x9F\xBF"sv, false},     // overlong three-byte form
        {"\xF0\x8F\xBF\xBF"sv, false}, // overlong four-byte form
        {"\xED\xA0\x80"sv, false},     // a surrogate
        {"\xF4\x90\x80\x80"sv, false}, // past U+10FFFF
        {"ab\xE2\x82"sv, false},       // cut at the end
        {"\xC3 a"sv, false},           // a lead byte without its follower
        {"\x80"sv, false},             // a follower alone
    };
    for (const Utf8Case &c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
}

} // namespace
