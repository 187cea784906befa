/*
 * Checks small helpers that share no state with each other: hex and character dumps, colour
 * conversion, buffer clearing, line reading and menu lookup. Most tests run a table of inputs
 * against exact results. Several helpers return the buffer they were given, which lets calls be
 * nested. Only the dump of the table of contents works on a global, discInfo, and resets it when
 * done.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/other_helpers.h"
#include "disc/disc_info.h"

namespace
{

TEST(Byt2Str, TwoUpperCaseDigitsHighNibbleFirst)
{
    struct Case {
        uint8_t byte;
        const char *expected;
    };
    const Case cases[] = {{171, "AB"}, {0, "00"}, {255, "FF"}, {0x0F, "0F"}, {0xF0, "F0"}};
    for (const Case &c : cases) {
        // Filled with x, so the comparison only ends properly if the helper writes the terminator
        // as well.
        char out[3] = {'x', 'x', 'x'};
        EXPECT_EQ(Byt2Str(out, c.byte), out);
        EXPECT_STREQ(out, c.expected) << int(c.byte);
    }
}

TEST(MakeHexASCIIStr, HexGroupsOfFourThenCharacters)
{
    struct Case {
        const char *name;
        // A counted string, since the bytes may include 0.
        std::basic_string<uint8_t> bytes;
        const char *expected;
    };
    // A blank follows each full group of four only, so one byte gives "41A" without any gap. The
    // length is 3 * n + n / 4: 13 for four bytes, 18 + 1 = 19 for six. In the last case 0x20 and
    // 0x7E appear as themselves, while 0x00, 0x1F, 0x7F and 0xFF become dots.
    const Case cases[] = {
        {"one byte", {0x41}, "41A"},
        {"one group", {'a', 'b', 'c', 'd'}, "61626364 abcd"},
        {"group and a half", {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0xFF}, "001F207E 7FFF.. ~.."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[64];
        const auto n = static_cast<int32_t>(c.bytes.size());
        EXPECT_EQ(MakeHexASCIIStr(out, c.bytes.data(), n, sizeof(out)), HexASCIILineLength(n));
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(MakeHexASCIIStr, ThirtyTwoBytesMakeA104CharacterLine)
{
    uint8_t bytes[32];
    for (int i = 0; i < 32; ++i)
        bytes[i] = static_cast<uint8_t>('A' + i % 26);
    char out[128];
    // 64 hex digits, 8 blanks and 32 characters make 104, so the character part starts at 64 + 8 =
    // 72.
    EXPECT_EQ(MakeHexASCIIStr(out, bytes, 32, sizeof(out)), 104);
    EXPECT_EQ(std::string(out).size(), 104u);
    EXPECT_EQ(std::string(out).substr(0, 9), "41424344 ");
    EXPECT_EQ(std::string(out).substr(72), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF");
}

TEST(MakeHexASCIIStr, NeverWritesPastTheBuffer)
{
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    char out[32];
    std::memset(out, '#', sizeof(out));
    // The line of 8 bytes needs 26 characters and the terminator.
    EXPECT_EQ(MakeHexASCIIStr(out, bytes, 8, 26), 0);
    // A line that does not fit is dropped whole: the result is 0 and just the terminator is
    // written, no partial line.
    EXPECT_EQ(out[0], '\0');
    for (int i = 1; i < 32; ++i)
        ASSERT_EQ(out[i], '#') << i;
    // 27 bytes are exactly enough: the terminator goes to index 26 and index 27 stays untouched.
    EXPECT_EQ(MakeHexASCIIStr(out, bytes, 8, 27), 26);
    EXPECT_EQ(out[27], '#');
}

TEST(PrintTOCBuf, DumpsTheReplyIn32ByteLines)
{
    // The values wrap at 256, so byte 800 holds 800 - 3 * 256 = 32, or 0x20.
    for (int i = 0; i < kTOCBufSize; ++i)
        discInfo.TOCBuf[i] = static_cast<uint8_t>(i);
    testing::internal::CaptureStdout();
    printTOCBuf(discInfo.TOCBuf.data(), kTOCBufSize);
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits at each newline; text after the last newline would not be counted.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(out.substr(start, end - start));
    // One heading, 26 data lines and an empty line at the end. The 804 bytes fill 25 lines of 32,
    // and the remaining 4 take the last.
    ASSERT_EQ(lines.size(), 1u + 26u + 1u);
    EXPECT_EQ(lines[0], "TOCBuf[] contents:");
    for (int line = 1; line <= 25; ++line)
        EXPECT_EQ(lines[line].size(), 104u) << line;
    EXPECT_EQ(lines[1].substr(0, 18), "00010203 04050607 ");
    EXPECT_EQ(lines[26], "20212223  !\"#"); // bytes 800 to 803: 0x20 is a blank
    EXPECT_EQ(lines[27], "");
    // discInfo is global, so the pattern must not stay behind for other tests.
    ResetDiscInfo();
}

TEST(ColourConversion, RGB2HSV)
{
    struct Case {
        const char *name;
        int32_t in[3], out[3];
    };
    // Input channels run from 0 to 15, hue in degrees, saturation and value in percent. Dark grey
    // has value 5 * 100 / 15 = 33, with the fraction dropped. Greys have no hue and report 0.
    // Magenta lies 60 degrees before red and is given as 300, not -60.
    const Case cases[] = {
        {"red", {15, 0, 0}, {0, 100, 100}},      {"black", {0, 0, 0}, {0, 0, 0}},
        {"white", {15, 15, 15}, {0, 0, 100}},    {"green", {0, 15, 0}, {120, 100, 100}},
        {"blue", {0, 0, 15}, {240, 100, 100}},   {"magenta", {15, 0, 15}, {300, 100, 100}},
        {"yellow", {15, 15, 0}, {60, 100, 100}}, {"dark grey", {5, 5, 5}, {0, 0, 33}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The conversion overwrites its argument, so it works on a copy of the constant case.
        int32_t record[3] = {c.in[0], c.in[1], c.in[2]};
        EXPECT_EQ(RGB2HSV(record), record);
        EXPECT_EQ(record[0], c.out[0]);
        EXPECT_EQ(record[1], c.out[1]);
        EXPECT_EQ(record[2], c.out[2]);
    }
}

TEST(ColourConversion, HSV2RGB)
{
    struct Case {
        const char *name;
        int32_t in[3], out[3];
    };
    // Hues 0 and 360 both give red, but larger ones are not wrapped: 420 does not become the
    // yellow of 60, it matches no sector and gives black.
    const Case cases[] = {
        {"green", {120, 100, 100}, {0, 15, 0}},
        {"yellow: 60 stays in sector 0", {60, 100, 100}, {15, 15, 0}},
        {"blue", {240, 100, 100}, {0, 0, 15}},
        {"red at 360", {360, 100, 100}, {15, 0, 0}},
        {"red at 0", {0, 100, 100}, {15, 0, 0}},
        {"white", {0, 0, 100}, {15, 15, 15}},
        {"no sector beyond 360", {420, 100, 100}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t record[3] = {c.in[0], c.in[1], c.in[2]};
        EXPECT_EQ(HSV2RGB(record), record);
        EXPECT_EQ(record[0], c.out[0]);
        EXPECT_EQ(record[1], c.out[1]);
        EXPECT_EQ(record[2], c.out[2]);
    }
}

TEST(ColourConversion, GreysSurviveTheRoundTrip)
{
    // The two ends of the range come back exactly, 15 by way of value 100. A level between them
    // may not: 5 becomes 33, and 33 percent of 15 is 4.95.
    for (int32_t level : {0, 15}) {
        int32_t record[3] = {level, level, level};
        HSV2RGB(RGB2HSV(record));
        EXPECT_EQ(record[0], level);
        EXPECT_EQ(record[1], level);
        EXPECT_EQ(record[2], level);
    }
}

TEST(CleanBuffer, ZeroesExactlyTheFirstBytes)
{
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(cleanBuffer(buffer, 5), buffer);
    // Compared with an explicit length, as a plain C string would end at the first zero and hide
    // the untouched "fgh".
    EXPECT_EQ(std::string(buffer, 8), std::string("\0\0\0\0\0fgh", 8));
}

TEST(FGetS, RemovesOnlyAFinalNewline)
{
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Covers a normal line, an empty one and a last line without a newline. The empty line must
    // give "" and not null, because null means the end of the file.
    std::fputs("first\n\nlast", file);
    std::rewind(file);
    char line[16];
    EXPECT_EQ(FGetS(line, sizeof(line), file), line);
    EXPECT_STREQ(line, "first");
    EXPECT_STREQ(FGetS(line, sizeof(line), file), "");
    EXPECT_STREQ(FGetS(line, sizeof(line), file), "last");
    EXPECT_EQ(FGetS(line, sizeof(line), file), nullptr);
    std::fclose(file);
}

// A strip: PROJECT { Open, PROJECT { Sub }, Quit }, EDIT { Quit }.
struct Strip {
    IntuiText texts[5];
    MenuItem items[5];
    Menu menus[2];
};
// The item points at the text in the same Strip, so a Strip must not be copied or moved after
// this. The item is also cleared here, so links to other items have to be set after the call.
void text(Strip &s, int i, const char *name)
{
    s.texts[i] = IntuiText{.FrontPen = 1,
                           .BackPen = 0,
                           .DrawMode = JAM1,
                           .LeftEdge = 0,
                           .TopEdge = 0,
                           .ITextFont = nullptr,
                           .IText = name,
                           .NextText = nullptr};
    s.items[i] = MenuItem{};
    s.items[i].Flags = ITEMTEXT;
    s.items[i].ItemFill = &s.texts[i];
}

TEST(CFFindMenuPtr, SearchesMenusThenItemsWithTheirSubItems)
{
    Strip s{};
    text(s, 0, "Open");
    text(s, 1, "PROJECT");
    text(s, 2, "Quit");
    text(s, 3, "Sub");
    text(s, 4, "Quit");
    s.items[0].NextItem = &s.items[1];
    s.items[1].NextItem = &s.items[2];
    // "Sub" hangs below the second item, which shares the label PROJECT with its menu; "Quit"
    // exists in both menus.
    s.items[1].SubItem = &s.items[3];
    s.menus[0] = Menu{};
    s.menus[0].MenuName = "PROJECT";
    s.menus[0].FirstItem = &s.items[0];
    s.menus[0].NextMenu = &s.menus[1];
    s.menus[1] = Menu{};
    s.menus[1].MenuName = "EDIT";
    s.menus[1].FirstItem = &s.items[4];

    EXPECT_EQ(CFFindMenuPtr(nullptr, "Open"), nullptr);
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "PROJECT"), &s.menus[0]); // menu before its item
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "Sub"), &s.items[3]);
    // The Quit of the first menu is found, not that of EDIT: the items of one menu are searched
    // before those of the next.
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "Quit"), &s.items[2]);
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "EDIT"), &s.menus[1]);
    // Upper and lower case count as different.
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "quit"), nullptr);
    EXPECT_EQ(CFFindMenuPtr(&s.menus[0], "Absent"), nullptr);
}

TEST(MenuAndGadgetTests, FlagBits)
{
    MenuItem item{};
    Gadget gadget{};
    EXPECT_EQ(IsMenuChecked(&item), 0);
    EXPECT_EQ(IsGadgetSelected(&gadget), 0);
    item.Flags = CHECKED | ITEMTEXT;
    gadget.Flags = GFLG_SELECTED;
    // The result is exactly 1, not the flag's own bit value.
    EXPECT_EQ(IsMenuChecked(&item), 1);
    EXPECT_EQ(IsGadgetSelected(&gadget), 1);
    // With each bit set except the one asked for, no other flag may be mistaken for it.
    item.Flags = static_cast<uint16_t>(~CHECKED);
    gadget.Flags = static_cast<uint16_t>(~GFLG_SELECTED);
    EXPECT_EQ(IsMenuChecked(&item), 0);
    EXPECT_EQ(IsGadgetSelected(&gadget), 0);
}

} // namespace
