/*
 * Table-driven checks of null-tolerant C string helpers that work on bytes in caller-owned
 * buffers. Parameterised suites feed rows of inputs and expected results to one test body, while
 * plain tests cover null arguments and call sequences that a row cannot express. Helpers that
 * write get a fresh local array, since they edit in place and string literals must not be
 * modified. The bounded copy and append run inside a guarded buffer, so a write outside the
 * destination shows up even when the resulting text is right.
 */
#include "common/string_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace
{

// Supplies the suffix of each generated test name. GoogleTest accepts only ASCII letters, digits
// and underscores there and needs every name in a suite to be unique, so row names are written
// without spaces.
auto RowName = [](const auto &row) { return std::string(row.param.name); };

// A 12-byte buffer (the genre's size) between guard bytes, pre-filled with 'x'.
struct GuardedBuffer {
    std::array<char, 16> bytes;
    GuardedBuffer() { bytes.fill('x'); }
    // The destination is bytes[2] to bytes[13], which leaves two guards on each side at indexes 0,
    // 1, 14 and 15. Changing the offset or the array size means changing guardsIntact() as well.
    char *data() { return bytes.data() + 2; }
    bool guardsIntact() const
    {
        return bytes[0] == 'x' && bytes[1] == 'x' && bytes[14] == 'x' && bytes[15] == 'x';
    }
};

struct NCopyCase {
    const char *name;
    const char *source;
    int32_t n;
    const char *expected; // the destination's text afterwards; null: untouched
};

class StringNCopyTest : public ::testing::TestWithParam<NCopyCase>
{
};

TEST_P(StringNCopyTest, CopiesWithinTheDestinationSize)
{
    const NCopyCase &row = GetParam();
    GuardedBuffer buffer;
    StringNCopy(buffer.data(), row.source, row.n);
    EXPECT_TRUE(buffer.guardsIntact());
    // For these rows all 16 bytes must still be 'x', so even a lone terminator written to the
    // destination fails the test.
    if (row.expected == nullptr) {
        EXPECT_EQ(std::string(buffer.bytes.data(), buffer.bytes.size()), std::string(16, 'x'));
        return;
    }
    EXPECT_STREQ(buffer.data(), row.expected);
    // Bytes after the terminator are left as they were.
    const size_t end = std::strlen(row.expected) + 1;
    // Rules out padding in the manner of strncpy. "SoundTrack" has 10 characters, so end is 11 and
    // byte 11 must still be 'x'; with 11 characters end is 12 and nothing is left to check.
    for (size_t i = end; i < 12; ++i)
        EXPECT_EQ(buffer.data()[i], 'x') << "byte " << i;
}

// The size counts the terminator, so 12 leaves room for 11 characters and "Alternativee" loses its
// last one. Size 1 has room for the terminator alone and empties the destination, whereas zero, a
// negative size or a null source must not write at all.
INSTANTIATE_TEST_SUITE_P(Cases, StringNCopyTest,
                         ::testing::Values(NCopyCase{"GenreFitsWhole", "SoundTrack", 12, "SoundTrack"},
                                           NCopyCase{"ElevenCharactersFit", "Alternative", 12, "Alternative"},
                                           NCopyCase{"TwelveAreCut", "Alternativee", 12, "Alternative"},
                                           NCopyCase{"FifteenAreCut", "AlternativeRock", 12, "Alternative"},
                                           NCopyCase{"EmptySourceEmptiesDestination", "", 12, ""},
                                           NCopyCase{"SizeOneEmptiesDestination", "Rock", 1, ""},
                                           NCopyCase{"SizeZeroWritesNothing", "Rock", 0, nullptr},
                                           NCopyCase{"NegativeSizeWritesNothing", "Rock", -5, nullptr},
                                           NCopyCase{"NullSourceWritesNothing", nullptr, 12, nullptr},
                                           NCopyCase{"HighBytesCopiedAsTheyAre", "\xC9t\xE9", 12,
                                                     "\xC9t\xE9"}),
                         RowName);

TEST(StringNCopyNull, NullDestinationIsIgnored)
{
    // There is no value to check: the test passes when the call returns without touching the null
    // pointer.
    StringNCopy(nullptr, "Rock", 12);
}

// Lengths are counted in bytes and leave out the terminator. StringCopy returns 0 both for a null
// argument and for an empty source, so the destination has to be checked to tell them apart: null
// leaves it alone, "" empties it.
TEST(StringLengthAndCopy, NullAndEmptyTexts)
{
    EXPECT_EQ(StringLength(nullptr), 0);
    EXPECT_EQ(StringLength(""), 0);
    EXPECT_EQ(StringLength("FreeDB:Discs"), 12);
    EXPECT_EQ(StringLength("\xE9\xE9"), 2);

    char destination[16] = "untouched";
    EXPECT_EQ(StringCopy(destination, nullptr), 0);
    EXPECT_STREQ(destination, "untouched");
    EXPECT_EQ(StringCopy(nullptr, "abc"), 0);
    EXPECT_EQ(StringCopy(destination, "Rock"), 4);
    EXPECT_STREQ(destination, "Rock");
    EXPECT_EQ(StringCopy(destination, ""), 0);
    EXPECT_STREQ(destination, "");
}

TEST(StringCat, JoinsAPathAndToleratesNull)
{
    char path[32] = "FreeDB:Discs";
    // StringCat returns its destination, which is what lets the inner call's result serve as the
    // outer call's target. A null addition still returns the destination; only a null destination
    // gives null.
    EXPECT_EQ(StringCat(StringCat(path, "/"), "Rock"), path);
    EXPECT_STREQ(path, "FreeDB:Discs/Rock");
    EXPECT_EQ(StringCat(path, nullptr), path);
    EXPECT_STREQ(path, "FreeDB:Discs/Rock");
    EXPECT_EQ(StringCat(nullptr, "Rock"), nullptr);
}

// Reduces a comparison result to -1, 0 or 1, so the table fixes only the direction of a
// difference. 'R' - 'r' is -32 and counts as -1.
int Sign(int32_t value)
{
    return (value > 0) - (value < 0);
}

struct CompareCase {
    const char *name;
    const char *first;
    const char *second;
    int32_t count;                  // for the counted comparisons
    int comp, ncomp, nicomp, icomp; // expected signs
};

class CompareTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareTest, SignsOfTheFourComparisons)
{
    const CompareCase &row = GetParam();
    EXPECT_EQ(Sign(StringComp(row.first, row.second)), row.comp);
    EXPECT_EQ(Sign(StringNComp(row.first, row.second, row.count)), row.ncomp);
    EXPECT_EQ(Sign(StringNIComp(row.first, row.second, row.count)), row.nicomp);
    EXPECT_EQ(Sign(StringIComp(row.first, row.second)), row.icomp);
}

// StringIComp returns 0 once the first text ends as a prefix of the second, so "Rock" equals
// "rockabilly" there, while StringNIComp with count 10 goes on to compare the terminator with 'a'
// and gives -1. Bytes compare as unsigned: 0xE9 sorts after 'z', which a signed char would
// reverse. Folding is limited to ASCII, so 0xC9 and 0xE9 stay different. Null sorts before the
// empty text, and a count of 0 makes the counted forms equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTest,
    ::testing::Values(CompareCase{"NullBeforeEmpty", nullptr, "", 5, -1, -1, -1, -1},
                      CompareCase{"EmptyAfterNull", "", nullptr, 5, 1, 1, 1, 1},
                      CompareCase{"TwoNulls", nullptr, nullptr, 5, 0, 0, 0, 0},
                      CompareCase{"EqualTexts", "YES", "YES", 3, 0, 0, 0, 0},
                      CompareCase{"CaseDiffers", "ROCK", "rock", 4, -1, -1, 0, 0},
                      CompareCase{"PrefixWithinCount", "Rock", "rockabilly", 10, -1, -1, -1, 0},
                      CompareCase{"PrefixBeyondCount", "Rock", "Rockabilly", 4, -1, 0, 0, 0},
                      CompareCase{"DifferenceAfterCount", "abcX", "abcY", 3, -1, 0, 0, -1},
                      CompareCase{"ZeroCount", "abc", "xyz", 0, -1, 0, 0, -1},
                      CompareCase{"HighByteSortsAfterAscii", "\xE9t\xE9", "zzz", 3, 1, 1, 1, 1},
                      CompareCase{"HighBytesNeverFolded", "\xC9", "\xE9", 1, -1, -1, -1, -1}),
    RowName);

TEST(StringNIComp, ReturnsTheDifferenceOfTheLowerCasedPair)
{
    // Here the exact value matters, not just its sign. After four equal letters the first text's
    // terminator meets 'a', giving -97; in the second pair 'z' meets 'y', giving 1.
    EXPECT_EQ(StringNIComp("Rock", "rockabilly", 10), 0 - 'a');
    EXPECT_EQ(StringNIComp("JAZZ", "jazy", 4), 'z' - 'y');
}

// The second argument is a pointer into the text, and the characters before it are copied. The
// result is gssBuff itself, so a later call overwrites it and a caller must use or copy it first.
TEST(SubString, CopiesUpToThePositionIntoTheSharedBuffer)
{
    const char *text = "FreeDB:Discs/Rock";
    // Offset 12 is the slash, which is left out of the copy. Offset 17, used below, is the
    // terminator and therefore yields the whole text.
    EXPECT_EQ(SubString(text, text + 12), gssBuff);
    EXPECT_STREQ(gssBuff, "FreeDB:Discs");
    EXPECT_STREQ(SubString(text, text), "");
    EXPECT_STREQ(SubString(text, text + 17), text);
    const char *elsewhere = "other";
    // A position that does not lie in the text gives the whole text, but a null position gives an
    // empty one.
    EXPECT_STREQ(SubString(text, elsewhere), text);
    EXPECT_STREQ(SubString("abc", nullptr), "");
    EXPECT_STREQ(SubString(nullptr, text), "");
    EXPECT_STREQ(SubString("", text), "");

    const std::string longText(600, 'q');
    // The copy stops at 511 characters, followed by the terminator, however far away the position
    // is.
    EXPECT_EQ(std::string(SubString(longText.c_str(), longText.c_str() + 600)), std::string(511, 'q'));
}

// The size is that of the whole destination including its terminator, not the number of characters
// to add as in strncat.
struct NCatCase {
    const char *name;
    const char *start; // the destination's text before
    const char *addition;
    int32_t size;
    const char *expected;
};

class StringNCatTest : public ::testing::TestWithParam<NCatCase>
{
};

TEST_P(StringNCatTest, AppendsWhatFits)
{
    const NCatCase &row = GetParam();
    GuardedBuffer buffer;
    // The start text is copied with its terminator and has to fit the 12 bytes; the longest one,
    // "FreeDB:Disc", takes exactly 12.
    std::memcpy(buffer.data(), row.start, std::strlen(row.start) + 1);
    EXPECT_EQ(StringNCat(buffer.data(), row.addition, row.size), buffer.data());
    EXPECT_STREQ(buffer.data(), row.expected);
    EXPECT_TRUE(buffer.guardsIntact());
}

// With size 12, "FreeDB" uses 6 characters and leaves room for 5 of ":Discs/Rock" before the
// terminator. A text already longer than the size is neither extended nor shortened: 11 characters
// with size 6 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringNCatTest,
    ::testing::Values(NCatCase{"AllFits", "Free", "DB:", 12, "FreeDB:"},
                      NCatCase{"CutAtSizeLessOne", "FreeDB", ":Discs/Rock", 12, "FreeDB:Disc"},
                      NCatCase{"AlreadyFull", "FreeDB:Disc", "s", 12, "FreeDB:Disc"},
                      NCatCase{"AlreadyLongerThanSize", "FreeDB:Disc", "s", 6, "FreeDB:Disc"},
                      NCatCase{"NullAddition", "Free", nullptr, 12, "Free"},
                      NCatCase{"EmptyDestination", "", "Rock", 12, "Rock"}),
    RowName);

TEST(StringNCatNull, NullDestinationGivesNull)
{
    EXPECT_EQ(StringNCat(nullptr, "Rock", 12), nullptr);
}

struct RemoveCase {
    const char *name;
    const char *text; // null: a null text
    int32_t start, count;
    int32_t result;
    const char *expected;
};

class RemoveSubStringTest : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(RemoveSubStringTest, RemovesAndMovesTheRestLeft)
{
    const RemoveCase &row = GetParam();
    // The null row is handled apart because strlen and memcpy below need a real text.
    if (row.text == nullptr) {
        EXPECT_EQ(RemoveSubString(nullptr, row.start, row.count), row.result);
        return;
    }
    char text[32];
    std::memcpy(text, row.text, std::strlen(row.text) + 1);
    EXPECT_EQ(RemoveSubString(text, row.start, row.count), row.result);
    EXPECT_STREQ(text, row.expected);
}

// Start 4 and count 3 take "DB:" out of "FreeDB:Discs". A count past the end removes the rest and
// still returns 0. A start equal to the length is accepted for "a", one beyond it is refused for
// "Rock", and an empty text is refused even at start 0. Each refusal returns -1 and leaves the
// text unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveSubStringTest,
                         ::testing::Values(RemoveCase{"Middle", "FreeDB:Discs", 4, 3, 0, "FreeDiscs"},
                                           RemoveCase{"FromTheStart", "3: Title", 0, 3, 0, "Title"},
                                           RemoveCase{"CountPastTheEnd", "FreeDB:Discs", 6, 100, 0, "FreeDB"},
                                           RemoveCase{"CountZero", "Rock", 1, 0, 0, "Rock"},
                                           RemoveCase{"OneCharacterAtItsEnd", "a", 1, 1, 0, "a"},
                                           RemoveCase{"StartBeyondTheEnd", "Rock", 5, 1, -1, "Rock"},
                                           RemoveCase{"NegativeStart", "Rock", -1, 1, -1, "Rock"},
                                           RemoveCase{"NegativeCount", "Rock", 1, -2, -1, "Rock"},
                                           RemoveCase{"EmptyText", "", 0, 1, -1, ""},
                                           RemoveCase{"NullText", nullptr, 0, 1, -1, nullptr}),
                         RowName);

// Both calls edit the same array, so LowerCase works on the upper-cased result. The bytes 0xE9 and
// 0xC9 must survive both directions, which a locale-aware conversion might not guarantee.
TEST(CaseConversion, OnlyAsciiLettersChange)
{
    char text[] = "Rock & Roll \xE9\xC9 z9";
    EXPECT_STREQ(UpperCase(text), "ROCK & ROLL \xE9\xC9 Z9");
    EXPECT_STREQ(LowerCase(text), "rock & roll \xE9\xC9 z9");
    EXPECT_EQ(UpperCase(nullptr), nullptr);
    EXPECT_EQ(LowerCase(nullptr), nullptr);
}

struct SearchCase {
    const char *name;
    const char *text;
    const char *pattern;
    int32_t character;
    int32_t index;    // StringIndex(text, pattern)
    int32_t position; // FindChar(text, character)
};

class SearchTest : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(SearchTest, FirstOccurrence)
{
    const SearchCase &row = GetParam();
    EXPECT_EQ(StringIndex(row.text, row.pattern), row.index);
    EXPECT_EQ(FindChar(row.text, row.character), row.position);
}

// Characters are matched by their low eight bits: 'k' + 0x100 still finds 'k', and -0x17 is 0xE9
// in eight bits. An empty pattern and character 0 count as not found, unlike strstr and strchr,
// which would report the start and the terminator.
INSTANTIATE_TEST_SUITE_P(Cases, SearchTest,
                         ::testing::Values(SearchCase{"Found", "FreeDB:Discs/Rock", "Discs", '/', 7, 12},
                                           SearchCase{"FirstOfSeveral", "a/b/c", "/", '/', 1, 1},
                                           SearchCase{"AtTheStart", "Rock", "Ro", 'R', 0, 0},
                                           SearchCase{"NotFound", "Rock", "Jazz", 'z', -1, -1},
                                           SearchCase{"PatternLongerThanText", "Ro", "Rock", 'k', -1, -1},
                                           SearchCase{"EmptyPatternAndCharacterZero", "Rock", "", 0, -1, -1},
                                           SearchCase{"OnlyLowEightBitsCount", "Rock", "k", 'k' + 0x100, 3,
                                                      3},
                                           SearchCase{"HighByteAsNegative", "\xC9t\xE9", "\xE9", -0x17, 2, 2},
                                           SearchCase{"NullText", nullptr, "R", 'R', -1, -1}),
                         RowName);

TEST(StringIndexNull, NullPatternIsNotFound)
{
    EXPECT_EQ(StringIndex("Rock", nullptr), -1);
}

TEST(ReverseAndReplace, InPlace)
{
    struct Reversal {
        const char *text, *reversed;
    };
    for (const Reversal &pair :
         {Reversal{"", ""}, Reversal{"a", "a"}, Reversal{"ab", "ba"}, Reversal{"Rock", "kcoR"}}) {
        // Eight bytes hold the longest row, "Rock", with its terminator.
        char text[8];
        std::memcpy(text, pair.text, std::strlen(pair.text) + 1);
        EXPECT_STREQ(ReverseString(text), pair.reversed) << pair.text;
    }
    EXPECT_EQ(ReverseString(nullptr), nullptr);

    char path[] = "FreeDB:Discs:Rock";
    // Only the low eight bits of the replacement are stored, so '/' + 0x100 writes a plain slash.
    // Searching for 0, as in the next call, matches nothing and the terminator stays.
    EXPECT_STREQ(ReplaceChar(path, ':', '/' + 0x100), "FreeDB/Discs/Rock");
    EXPECT_STREQ(ReplaceChar(path, 0, 'x'), "FreeDB/Discs/Rock");
    char cut[] = "a-b-c";
    ReplaceChar(cut, '-', 0);
    // Replacing with 0 must not end the scan early: both dashes become zero bytes, which shows
    // only when all six bytes are compared instead of the text.
    EXPECT_EQ(std::memcmp(cut, "a\0b\0c", 6), 0);
    EXPECT_EQ(ReplaceChar(nullptr, 'a', 'b'), nullptr);
}

} // namespace
