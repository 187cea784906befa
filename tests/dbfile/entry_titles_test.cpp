/*
 * Checks how a title row such as "1: Opening" is put together and taken apart, how blanks are
 * trimmed, and which names and modes OpenFile refuses. Most checks are tables whose rows each run
 * as a test of their own. Trimming works on the caller's text: the end is cut in the buffer, while
 * the start is only skipped by the returned pointer. The tables for it therefore list the returned
 * text and the buffer separately, and each test first copies its literal into a local array that
 * may be written.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "support/scratch_dir.h"

#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_writer.h"

namespace
{

// Generic, so that one lambda serves all three tables. gtest needs the names to be unique within a
// suite and made of letters, digits and underscores.
auto RowName = [](const auto &row) { return std::string(row.param.name); };

struct TitleCase {
    const char *name;
    int32_t row;
    const char *stored;   // the title row as the editor left it
    const char *title;    // what massageTrackTitle points at
    // Keeps its prefixes, as only the returned pointer moves past them.
    const char *rowAfter; // the row afterwards (trimmed in place)
};

class MassageTrackTitleTest : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(MassageTrackTitleTest, StripsOnlyTheEditorsPrefixes)
{
    const TitleCase &row = GetParam();
    char text[256];
    // The + 1 takes the terminating NUL along; a stored text must stay below the 256 bytes of the
    // buffer.
    std::memcpy(text, row.stored, std::strlen(row.stored) + 1);
    const char *title = massageTrackTitle(text, row.row);
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title, text);
    EXPECT_STREQ(title, row.title);
    EXPECT_STREQ(text, row.rowAfter);
}

// A prefix counts only with the row's own number, a colon and a blank, and it is stripped as often
// as it repeats: "2: 2: Second Song  " in row 2 loses both, while "1: 2: x" in row 1 keeps "2: x".
// "12: Song" in row 1 stays whole, since 12 is not 1. In "7:   " the trimming stops at the end of
// the prefix, so the row keeps "7: " with its one blank.
INSTANTIATE_TEST_SUITE_P(
    Titles, MassageTrackTitleTest,
    ::testing::Values(TitleCase{"OnePrefix", 1, "1: Opening", "Opening", "1: Opening"},
                      TitleCase{"RepeatedPrefixAndTrailingBlanks", 2, "2: 2: Second Song  ", "Second Song",
                                "2: 2: Second Song"},
                      TitleCase{"TwoDigitRowRepeated", 10, "10: 10: 10: Ten", "Ten", "10: 10: 10: Ten"},
                      TitleCase{"TitleStartsWithDigits", 3, "3: 12 Little Boats", "12 Little Boats",
                                "3: 12 Little Boats"},
                      TitleCase{"TitleStartsWithAnAccent", 4, "4: \xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9",
                                "4: \xC3\x89t\xC3\xA9"},
                      TitleCase{"TitleOfDigitsOnly", 5, "5: 1999", "1999", "5: 1999"},
                      TitleCase{"TitleWithUnderscores", 6, "6: __init__", "__init__", "6: __init__"},
                      TitleCase{"PunctuationAfterABlank", 4, "4: Hello !", "Hello !", "4: Hello !"},
                      TitleCase{"Parentheses", 5, "5: Live (edit)", "Live (edit)", "5: Live (edit)"},
                      TitleCase{"TypedPrefixOfAnotherRow", 1, "1: 2: x", "2: x", "1: 2: x"},
                      TitleCase{"OtherRowsNumberIsKept", 12, "1: Song", "1: Song", "1: Song"},
                      TitleCase{"RowNumberPrefixOfALongerOne", 1, "12: Song", "12: Song", "12: Song"},
                      TitleCase{"NoBlankAfterTheColon", 3, "3:Song", "3:Song", "3:Song"},
                      TitleCase{"NoPrefix", 3, "Song", "Song", "Song"},
                      TitleCase{"BlanksAfterThePrefix", 7, "7:   ", "", "7: "},
                      TitleCase{"TabsAndLineFeeds", 3, "3: \tTabbed\t\n", "Tabbed", "3: \tTabbed"},
                      TitleCase{"Empty", 3, "", "", ""}),
    RowName);

struct RowCase {
    const char *name;
    int32_t row;
    std::string_view title; // need not end in a NUL
    // Counts the terminating NUL: a width of 6 leaves "12: S", five characters. It must stay below
    // the 64 bytes of the test's buffer.
    size_t size;            // the row's width
    const char *stored;
};

class FormatTitleRowTest : public ::testing::TestWithParam<RowCase>
{
};

// Rows are written the way massageTrackTitle takes them apart, and never
// past their width.
TEST_P(FormatTitleRowTest, PutsThePrefixBeforeTheTitleWithinTheWidth)
{
    const RowCase &row = GetParam();
    char text[64];
    // The filler makes a write just past the width visible: text[row.size] must still be 'x'
    // afterwards.
    std::memset(text, 'x', sizeof text);
    FormatTitleRow(text, row.size, row.row, row.title);
    EXPECT_STREQ(text, row.stored);
    EXPECT_EQ(text[row.size], 'x');
}

INSTANTIATE_TEST_SUITE_P(Rows, FormatTitleRowTest,
                         ::testing::Values(RowCase{"Whole", 1, "Opening", 32, "1: Opening"},
                                           RowCase{"TitleCutAtTheWidth", 12, "Song", 6, "12: S"},
                                           RowCase{"OnlyThePrefixFits", 3, "Song", 4, "3: "},
                                           RowCase{"TitleIsPartOfALongerText", 99,
                                                   std::string_view("Title!!!", 5), 32, "99: Title"},
                                           RowCase{"EmptyTitle", 7, "", 32, "7: "}),
                         RowName);

// The result is the length without the NUL. INT32_MIN gives the longest prefix, 11 characters for
// the number and 2 for ": ", so 13. "7: " needs 4 bytes with its NUL; in 3 bytes it is not cut but
// left out, with 0 returned and an empty string stored.
TEST(TitleRowPrefix, IsWhatTheRowStartsWithOrNothing)
{
    char prefix[kTitleRowPrefixSize];
    EXPECT_EQ(TitleRowPrefix(prefix, sizeof prefix, 7), 3u);
    EXPECT_STREQ(prefix, "7: ");
    EXPECT_EQ(TitleRowPrefix(prefix, sizeof prefix, INT32_MIN), 13u);
    EXPECT_STREQ(prefix, "-2147483648: ");
    char tiny[3];
    EXPECT_EQ(TitleRowPrefix(tiny, sizeof tiny, 7), 0u);
    EXPECT_STREQ(tiny, "");
}

struct TrimCase {
    const char *name;
    const char *text;
    const char *returned; // from the returned pointer
    const char *held;     // the text itself afterwards
};

class TrimSpacesTest : public ::testing::TestWithParam<TrimCase>
{
};

TEST_P(TrimSpacesTest, CutsTrailingAndSkipsLeadingBlanks)
{
    const TrimCase &row = GetParam();
    char text[64];
    std::memcpy(text, row.text, std::strlen(row.text) + 1);
    EXPECT_STREQ(TrimSpaces(text), row.returned);
    EXPECT_STREQ(text, row.held);
}

// Blanks are the space, the tab and the line feed; a carriage return is kept. For "   " the buffer
// ends up empty too, because the cut from the end takes everything before there is a start to
// skip.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimSpacesTest,
    ::testing::Values(TrimCase{"PunctuationAfterABlankStays", "Hello !", "Hello !", "Hello !"},
                      TrimCase{"TrailingBlanks", "Second Song  ", "Second Song", "Second Song"},
                      TrimCase{"TabsAndLineFeedsBothEnds", "\t\n x y \t\n", "x y", "\t\n x y"},
                      TrimCase{"LeadingBlanksStayInTheText", "  lead", "lead", "  lead"},
                      TrimCase{"OnlyBlanks", "   ", "", ""},
                      TrimCase{"CarriageReturnIsNotABlank", "line\r", "line\r", "line\r"},
                      TrimCase{"HighBytesBeforeABlank", "\xC3\xA9 ", "\xC3\xA9", "\xC3\xA9"},
                      TrimCase{"Empty", "", "", ""}),
    RowName);

TEST(TrimSpacesNull, NullGivesNull)
{
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
    EXPECT_EQ(massageTrackTitle(nullptr, 1), nullptr);
}

TEST(OpenFile, RefusesMissingNamesAndModes)
{
    char empty[] = "";
    testsupport::ScratchDir dir;
    // The two trailing blanks are there to be cut: after the successful open the caller's own
    // buffer holds the bare name, so a name must be passed in writable memory.
    std::string text = dir.file("entry") + "  ";
    char *name = text.data();
    EXPECT_EQ(OpenFile(nullptr, "w"), nullptr);
    EXPECT_EQ(OpenFile(empty, "w"), nullptr);
    EXPECT_EQ(OpenFile(name, nullptr), nullptr);
    EXPECT_EQ(OpenFile(name, ""), nullptr);
    FILE *stream = OpenFile(name, "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(name), dir.file("entry"));
    std::fclose(stream);
    // Nothing but a regular file is opened, and a device never blocks it.
    char device[] = "/dev/null";
    EXPECT_EQ(OpenFile(device, "w"), nullptr);
    EXPECT_EQ(IoErr(), EINVAL);
}

} // namespace
