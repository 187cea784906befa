// The UTF-8 check the entry reader, the lookup and the submission rules share.
#include <gtest/gtest.h>

#include <string>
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

struct CutCase {
    std::string_view text;
    size_t maximum;
    std::string_view kept;
};

// Each width of character at the limit: whole when it fits, left out when it
// would end past it, never split.
TEST(Utf8Text, CutsEndAtACharacter)
{
    using namespace std::string_view_literals;
    const CutCase cases[] = {
        {"abc"sv, 5, "abc"sv},
        {"abc"sv, 2, "ab"sv},
        {"abc"sv, 0, ""sv},
        {"a\xD0\xB6"sv, 3, "a\xD0\xB6"sv}, // two bytes that fit
        {"a\xD0\xB6"sv, 2, "a"sv},         // two bytes, one over
        {"a\xE2\x82\xAC"sv, 3, "a"sv},     // three bytes, one over
        {"a\xE2\x82\xAC"sv, 2, "a"sv},     // three bytes, two over
        {"a\xE2\x82\xAC"
         "b"sv,
         4, "a\xE2\x82\xAC"sv},            // three bytes that fit
        {"a\xF0\x9F\x8E\xB5"sv, 4, "a"sv}, // four bytes, one over
        {"a\xF0\x9F\x8E\xB5"sv, 3, "a"sv}, // four bytes, two over
        {"a\xF0\x9F\x8E\xB5"sv, 2, "a"sv}, // four bytes, three over
        {"a\xF0\x9F\x8E\xB5"
         "b"sv,
         5, "a\xF0\x9F\x8E\xB5"sv},
        {"\xD0\xB6\xD0\xB6"sv, 3, "\xD0\xB6"sv},
        {"Caf\xE9s"sv, 4, "Caf\xE9"sv},                      // Latin-1 is cut at the byte
        {"\xAA\xBB\xCC\xDD\xEE"sv, 4, "\xAA\xBB\xCC\xDD"sv}, // a lead without followers
        {"\xA9\xA9\xA9\xA9\xA9"sv, 4, "\xA9\xA9\xA9\xA9"sv}, // no lead in reach
    };
    for (const CutCase &c : cases) {
        const std::string shown =
            testing::PrintToString(std::string(c.text)) + " at " + std::to_string(c.maximum);
        EXPECT_EQ(Utf8Cut(c.text, c.maximum), c.kept) << shown;
        char buffer[16];
        Utf8CopyCut(buffer, c.maximum + 1, c.text);
        EXPECT_EQ(std::string_view(buffer), c.kept) << shown;
    }
}

TEST(Utf8Text, AnyCutOfValidTextStaysValid)
{
    std::string text = "x";
    for (int k = 0; k < 150; ++k)
        text += "\xD0\xB6"; // ж
    text += "\xE2\x82\xAC\xF0\x9F\x8E\xB5";
    for (size_t maximum = 0; maximum <= text.size(); ++maximum) {
        const std::string_view kept = Utf8Cut(text, maximum);
        EXPECT_TRUE(IsValidUtf8(kept)) << maximum;
        EXPECT_GE(kept.size() + 3, maximum) << maximum;
    }
    char row[256];
    Utf8CopyCut(row, sizeof row, text);
    EXPECT_EQ(std::string_view(row).size(), 255u); // x and 127 whole ж
    EXPECT_TRUE(IsValidUtf8(row));
}

// What a terminal would act on is gone; TAB, letters and every other
// character stay.
TEST(Utf8Text, ControlCharactersAreRemoved)
{
    using namespace std::string_view_literals;
    EXPECT_EQ(WithoutControls("Ti\x1B]0;owned\atle\b\r\n"sv), "Ti]0;ownedtle");
    EXPECT_EQ(WithoutControls("a\tb\x7F"
                              "c\xC2\x9B"
                              "d\xC2\xA0\xD0\xB6"sv),
              "a\tbcd\xC2\xA0\xD0\xB6");
    EXPECT_EQ(WithoutControls(std::string_view("\0x", 2)), "x");
}

} // namespace
