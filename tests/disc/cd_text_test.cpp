// CD-TEXT decoding: packs across blocks, character codes, TAB, damaged packs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "disc/cd_text.h"

namespace
{

using Bytes = std::vector<uint8_t>;
using Pack = std::array<uint8_t, 18>;

struct BlockSpec {
    uint8_t block = 0;
    uint8_t charset = 0x00; // 00h ISO-8859-1, 01h ASCII, 80h MS-JIS
    uint8_t language = 0x09;
    std::vector<std::string> titles;     // [0] the disc, [k] track k
    std::vector<std::string> performers; // the same
};

void seal(Pack &pack)
{
    const uint16_t crc = CdTextPackCrc(pack.data());
    pack[16] = static_cast<uint8_t>(crc >> 8);
    pack[17] = static_cast<uint8_t>(crc);
}

// The packs of one block as a disc carries them; double-byte text ends with
// two NULs.
std::vector<Pack> packsOf(const BlockSpec &spec, uint8_t &sequence)
{
    const bool dbcs = spec.charset == 0x80;
    const size_t unit = dbcs ? 2 : 1;
    std::vector<Pack> packs;
    auto addType = [&](uint8_t type, const std::vector<std::string> &strings) {
        std::string stream;
        std::vector<uint8_t> track, position;
        for (size_t i = 0; i < strings.size(); ++i) {
            const std::string text = strings[i] + std::string(unit, '\0');
            for (size_t k = 0; k < text.size(); ++k) {
                stream.push_back(text[k]);
                track.push_back(static_cast<uint8_t>(i));
                position.push_back(static_cast<uint8_t>(std::min<size_t>(k / unit, 15)));
            }
        }
        for (size_t at = 0; at < stream.size(); at += 12) {
            Pack pack{};
            pack[0] = type;
            pack[1] = track[at];
            pack[2] = sequence++;
            pack[3] = static_cast<uint8_t>((dbcs ? 0x80 : 0) | spec.block << 4 | position[at]);
            for (size_t k = 0; k < 12 && at + k < stream.size(); ++k)
                pack[4 + k] = static_cast<uint8_t>(stream[at + k]);
            seal(pack);
            packs.push_back(pack);
        }
    };
    if (!spec.titles.empty())
        addType(0x80, spec.titles);
    if (!spec.performers.empty())
        addType(0x81, spec.performers);
    std::array<uint8_t, 36> info{};
    info[0] = spec.charset;
    info[1] = 1;
    info[2] = static_cast<uint8_t>(spec.titles.size() - 1);
    // Every block's size information carries the whole language table; the
    // test gives only its own entry, which is what the decoder reads.
    info[28 + spec.block] = spec.language;
    for (uint8_t part = 0; part < 3; ++part) {
        Pack pack{};
        pack[0] = 0x8F;
        pack[1] = part;
        pack[2] = sequence++;
        pack[3] = static_cast<uint8_t>(spec.block << 4);
        std::copy_n(info.begin() + part * 12, 12, pack.begin() + 4);
        seal(pack);
        packs.push_back(pack);
    }
    return packs;
}

Bytes replyOf(const std::vector<Pack> &packs)
{
    const size_t length = packs.size() * 18 + 2;
    Bytes reply{static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 0};
    for (const Pack &pack : packs)
        reply.insert(reply.end(), pack.begin(), pack.end());
    return reply;
}

std::vector<Pack> blocks(const std::vector<BlockSpec> &specs)
{
    std::vector<Pack> all;
    for (const BlockSpec &spec : specs) {
        uint8_t sequence = 0;
        const std::vector<Pack> packs = packsOf(spec, sequence);
        all.insert(all.end(), packs.begin(), packs.end());
    }
    return all;
}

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
    BlockSpec spec;
    spec.titles = {"A Disc Title Longer Than One Pack", "Caf\xE9", "\t", "Last"};
    spec.performers = {"The Performer"};
    const DiscText text = decode(replyOf(blocks({spec})));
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
    BlockSpec spec;
    spec.charset = 0x01;
    spec.titles = {"Tr\xE4ume", "x"};
    EXPECT_EQ(decode(replyOf(blocks({spec}))).title, "Tr\xC3\xA4ume");
}

TEST(CdText, ShiftJisDoubleByteText)
{
    BlockSpec spec;
    spec.charset = 0x80;
    spec.language = 0x69; // Japanese
    // "日本" and "音楽" in Shift_JIS; track 2 is a double TAB.
    spec.titles = {"\x93\xFA\x96\x7B", "\x89\xB9\x8A\x79", "\t\t"};
    const DiscText text = decode(replyOf(blocks({spec})));
    EXPECT_EQ(text.title, "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(text.trackTitles[1], "\xE9\x9F\xB3\xE6\xA5\xBD");
    EXPECT_EQ(text.trackTitles[2], "\xE9\x9F\xB3\xE6\xA5\xBD");
}

TEST(CdText, TheEnglishBlockWinsElseTheFirst)
{
    BlockSpec german;
    german.block = 0;
    german.language = 0x08;
    german.titles = {"Deutscher Titel", "Eins"};
    BlockSpec english = german;
    english.block = 1;
    english.language = 0x09;
    english.titles = {"English Title", "One"};
    EXPECT_EQ(decode(replyOf(blocks({german, english}))).title, "English Title");
    BlockSpec french = english;
    french.language = 0x0F;
    french.titles = {"Titre", "Un"};
    EXPECT_EQ(decode(replyOf(blocks({german, french}))).title, "Deutscher Titel");
}

TEST(CdText, BadCrcPacksAreDroppedAndZeroCrcsAccepted)
{
    BlockSpec spec;
    spec.titles = {"A Disc Title Longer Than One Pack", "One", "Two"};
    spec.performers = {"Performer"};
    std::vector<Pack> packs = blocks({spec});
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
    BlockSpec spec;
    spec.titles = {"A Title Longer Than Twelve", "One"};
    Bytes reply = replyOf(blocks({spec}));
    // A data length shorter than what arrived bounds the packs.
    reply[0] = 0;
    reply[1] = 2 + 18;
    EXPECT_FALSE(decode(reply).present) << "only the first pack counts, its title is cut";
    spec.charset = 0x81; // Korean: not supported
    EXPECT_FALSE(decode(replyOf(blocks({spec}))).present);
}

} // namespace
