// Builds CD-TEXT replies as discs carry them, for the decoder and disc tests.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/cd_text.h"

namespace cdtexttest
{

using Bytes = std::vector<uint8_t>;
using Pack = std::array<uint8_t, 18>;

struct TextBlock {
    uint8_t block = 0;
    uint8_t charset = 0x00; // 00h ISO-8859-1, 01h ASCII, 80h MS-JIS
    uint8_t language = 0x09;
    std::vector<std::string> titles;     // [0] the disc, [k] track k
    std::vector<std::string> performers; // the same
};

inline void seal(Pack &pack)
{
    const uint16_t crc = CdTextPackCrc(pack.data());
    pack[16] = static_cast<uint8_t>(crc >> 8);
    pack[17] = static_cast<uint8_t>(crc);
}

// The packs of one block as a disc carries them; double-byte text ends with
// two NULs.
inline std::vector<Pack> packsOf(const TextBlock &blockText, uint8_t &sequence)
{
    const bool dbcs = blockText.charset == 0x80;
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
            pack[3] = static_cast<uint8_t>((dbcs ? 0x80 : 0) | blockText.block << 4 | position[at]);
            for (size_t k = 0; k < 12 && at + k < stream.size(); ++k)
                pack[4 + k] = static_cast<uint8_t>(stream[at + k]);
            seal(pack);
            packs.push_back(pack);
        }
    };
    if (!blockText.titles.empty())
        addType(0x80, blockText.titles);
    if (!blockText.performers.empty())
        addType(0x81, blockText.performers);
    std::array<uint8_t, 36> info{};
    info[0] = blockText.charset;
    info[1] = 1;
    info[2] = static_cast<uint8_t>(blockText.titles.size() - 1);
    // Every block's size information carries the whole language table; the
    // test gives only its own entry, which is what the decoder reads.
    info[28 + blockText.block] = blockText.language;
    for (uint8_t part = 0; part < 3; ++part) {
        Pack pack{};
        pack[0] = 0x8F;
        pack[1] = part;
        pack[2] = sequence++;
        pack[3] = static_cast<uint8_t>(blockText.block << 4);
        std::copy_n(info.begin() + part * 12, 12, pack.begin() + 4);
        seal(pack);
        packs.push_back(pack);
    }
    return packs;
}

inline Bytes replyOf(const std::vector<Pack> &packs)
{
    const size_t length = packs.size() * 18 + 2;
    Bytes reply{static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 0};
    for (const Pack &pack : packs)
        reply.insert(reply.end(), pack.begin(), pack.end());
    return reply;
}

inline std::vector<Pack> blocks(const std::vector<TextBlock> &textBlocks)
{
    std::vector<Pack> all;
    for (const TextBlock &blockText : textBlocks) {
        uint8_t sequence = 0;
        const std::vector<Pack> packs = packsOf(blockText, sequence);
        all.insert(all.end(), packs.begin(), packs.end());
    }
    return all;
}

} // namespace cdtexttest
