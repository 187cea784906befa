// CD-TEXT decoding: packs across blocks, character codes, TAB, damaged packs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cd_text_builder.h"
#include "disc/cd_text.h"

namespace
{

using namespace cdtexttest;

DiscText decode(const Bytes &reply)
{
    return DecodeCdText(reply.data(), reply.size());
}

TEST(CdText, PackCrcMatchesTheCcittCheck)
{
    // CRC-16/XMODEM of "123456789" is 31C3h; the pack stores it inverted.
    Pack nine{};
    // The same CRC over sixteen bytes: check the known value with the
    // first nine bytes and seven zero bytes ahead, which a leading zero
    // run leaves unchanged.
    const std::string check = "123456789";
    std::copy(check.begin(), check.end(), nine.begin() + 7);
    EXPECT_EQ(CdTextPackCrc(nine.data()), static_cast<uint16_t>(~0x31C3));
}

TEST(CdText, LatinTextAcrossPacksWithTab)
{
    TextBlock blockText;
    blockText.titles = {"A Disc Title Longer Than One Pack", "Caf\xE9", "\t", "Last"};
    blockText.performers = {"The Performer"};
    const DiscText text = decode(replyOf(blocks({blockText})));
    ASSERT_TRUE(text.present);
    EXPECT_EQ(text.title, "A Disc Title Longer Than One Pack");
    EXPECT_EQ(text.performer, "The Performer");
    EXPECT_EQ(text.trackTitles[1], "Caf\xC3\xA9");
    EXPECT_EQ(text.trackTitles[2], "Caf\xC3\xA9") << "TAB: the same as the track before";
    EXPECT_EQ(text.trackTitles[3], "Last");
    EXPECT_EQ(text.trackTitles[4], "");
}

TEST(CdText, AsciiBlocksAreReadAsLatin1)
{
    TextBlock blockText;
    blockText.charset = 0x01;
    blockText.titles = {"Tr\xE4ume", "x"};
    EXPECT_EQ(decode(replyOf(blocks({blockText}))).title, "Tr\xC3\xA4ume");
}

TEST(CdText, ShiftJisDoubleByteText)
{
    TextBlock blockText;
    blockText.charset = 0x80;
    blockText.language = 0x69; // Japanese
    // "日本" and "音楽" in Shift_JIS; track 2 is a double TAB.
    blockText.titles = {"\x93\xFA\x96\x7B", "\x89\xB9\x8A\x79", "\t\t"};
    const DiscText text = decode(replyOf(blocks({blockText})));
    EXPECT_EQ(text.title, "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(text.trackTitles[1], "\xE9\x9F\xB3\xE6\xA5\xBD");
    EXPECT_EQ(text.trackTitles[2], "\xE9\x9F\xB3\xE6\xA5\xBD");
}

TEST(CdText, TheEnglishBlockWinsElseTheFirst)
{
    TextBlock german;
    german.block = 0;
    german.language = 0x08;
    german.titles = {"Deutscher Titel", "Eins"};
    TextBlock english = german;
    english.block = 1;
    english.language = 0x09;
    english.titles = {"English Title", "One"};
    EXPECT_EQ(decode(replyOf(blocks({german, english}))).title, "English Title");
    TextBlock french = english;
    french.language = 0x0F;
    french.titles = {"Titre", "Un"};
    EXPECT_EQ(decode(replyOf(blocks({german, french}))).title, "Deutscher Titel");
}

TEST(CdText, BadCrcPacksAreDroppedAndZeroCrcsAccepted)
{
    TextBlock blockText;
    blockText.titles = {"A Disc Title Longer Than One Pack", "One", "Two"};
    blockText.performers = {"Performer"};
    std::vector<Pack> packs = blocks({blockText});
    // Pack 1 holds the middle of the disc title: without it the title is
    // damaged and left out rather than shown with a piece missing.
    packs[1][16] ^= 0xFF;
    // The performer's pack without any CRC, as some discs are pressed.
    for (Pack &pack : packs)
        if (pack[0] == 0x81)
            pack[16] = pack[17] = 0;
    const DiscText text = decode(replyOf(packs));
    EXPECT_EQ(text.title, "");
    EXPECT_EQ(text.performer, "Performer");
    EXPECT_EQ(text.trackTitles[2], "Two");
}

TEST(CdText, EmptyShortAndUnsupportedRepliesGiveNoText)
{
    EXPECT_FALSE(decode({}).present);
    EXPECT_FALSE(decode({0, 2, 0, 0}).present);
    TextBlock blockText;
    blockText.titles = {"A Title Longer Than Twelve", "One"};
    Bytes reply = replyOf(blocks({blockText}));
    // A data length shorter than what arrived bounds the packs.
    reply[0] = 0;
    reply[1] = 2 + 18;
    EXPECT_FALSE(decode(reply).present) << "only the first pack counts, its title is cut";
    blockText.charset = 0x81; // Korean: not supported
    EXPECT_FALSE(decode(replyOf(blocks({blockText}))).present);
}

} // namespace
