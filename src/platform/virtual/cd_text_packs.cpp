// The packs a drive returns for READ TOC format 5: a 4-byte header, then
// 18-byte packs of type, track, sequence, block/character position, twelve
// bytes of text and a CRC.
#include "platform/virtual/cd_text_packs.h"

#include "platform/virtual/sheet_encoding.h"

#include <algorithm>
#include <iconv.h>
#include <string_view>

namespace
{

constexpr size_t kPayload = 12;
constexpr size_t kPackSize = 18;
constexpr size_t kHeaderSize = 4;
constexpr uint8_t kTypeFirst = 0x80;
constexpr uint8_t kTypeSizeInfo = 0x8F;
constexpr uint8_t kCharsetLatin1 = 0x00;
constexpr uint8_t kCharsetMsJis = 0x80;
constexpr uint8_t kLanguageJapanese = 0x69;
constexpr size_t kMaxBlocks = 8;
constexpr size_t kMaxPacks = 256;

using Pack = std::array<uint8_t, kPackSize>;

uint16_t PackCrc(const uint8_t *pack)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < 16; ++i) {
        crc = static_cast<uint16_t>(crc ^ (pack[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<uint16_t>(~crc);
}

void SealPack(Pack &pack)
{
    const uint16_t crc = PackCrc(pack.data());
    pack[16] = static_cast<uint8_t>(crc >> 8);
    pack[17] = static_cast<uint8_t>(crc);
}

// The text in Shift_JIS, when it converts there and back unchanged (the
// decoder reads the block with the same converter).
bool ToShiftJis(const std::string &text, std::string *out)
{
    const auto convert = [](const char *to, const char *from, const std::string &in, std::string *result) {
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        std::string input = in;
        std::string output(in.size() * 4 + 4, '\0');
        char *src = input.data();
        size_t srcLeft = input.size();
        char *dst = output.data();
        size_t dstLeft = output.size();
        const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        iconv_close(cd);
        if (done == static_cast<size_t>(-1) || srcLeft != 0)
            return false;
        output.resize(output.size() - dstLeft);
        *result = std::move(output);
        return true;
    };
    std::string back;
    return convert("SHIFT_JIS", "UTF-8", text, out) && convert("UTF-8", "SHIFT_JIS", *out, &back) &&
           back == text;
}

// The packs of one type of one block: the strings of the disc and of each
// track, each ending in a NUL (two for double-byte text), cut into
// twelve-byte pieces.
void AddType(std::vector<Pack> &packs, uint8_t type, const std::vector<std::string> &strings,
             uint8_t blockNumber, bool doubleByte, uint8_t firstTrack, std::array<uint8_t, 16> &counts,
             size_t packLimit)
{
    if (std::all_of(strings.begin(), strings.end(), [](const std::string &s) { return s.empty(); }))
        return;
    const size_t unit = doubleByte ? 2 : 1;
    // Each byte of the stream with the track its string belongs to and its
    // character position in that string.
    std::string stream;
    std::vector<uint8_t> trackOf, positionOf;
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string text = strings[i] + std::string(unit, '\0');
        const auto track = static_cast<uint8_t>(i == 0 ? 0 : firstTrack + i - 1);
        for (size_t k = 0; k < text.size(); ++k) {
            stream.push_back(text[k]);
            trackOf.push_back(track);
            positionOf.push_back(static_cast<uint8_t>(std::min<size_t>(k / unit, 15)));
        }
    }
    for (size_t at = 0; at < stream.size() && packs.size() < packLimit; at += kPayload) {
        Pack pack{};
        pack[0] = type;
        pack[1] = trackOf[at];
        pack[2] = static_cast<uint8_t>(packs.size());
        pack[3] = static_cast<uint8_t>((doubleByte ? 0x80 : 0) | blockNumber << 4 | positionOf[at]);
        for (size_t k = 0; k < kPayload && at + k < stream.size(); ++k)
            pack[4 + k] = static_cast<uint8_t>(stream[at + k]);
        SealPack(pack);
        packs.push_back(pack);
        ++counts[type - kTypeFirst];
    }
}

// Whole packs of a file from `offset` on that are CD-TEXT packs with a
// checked CRC.
size_t CheckedPacks(const std::vector<uint8_t> &file, size_t offset)
{
    size_t count = 0;
    for (size_t at = offset; at + kPackSize <= file.size(); at += kPackSize) {
        const uint8_t *pack = file.data() + at;
        if (pack[0] >= kTypeFirst && pack[0] <= kTypeSizeInfo && (pack[16] != 0 || pack[17] != 0) &&
            PackCrc(pack) == static_cast<uint16_t>(pack[16] << 8 | pack[17]))
            ++count;
    }
    return count;
}

// The packs the disc's own string of a type takes at the start of its stream.
size_t DiscStringPacks(const std::vector<std::string> &strings, bool doubleByte)
{
    if (std::all_of(strings.begin(), strings.end(), [](const std::string &s) { return s.empty(); }))
        return 0;
    return (strings.front().size() + (doubleByte ? 2 : 1) + kPayload - 1) / kPayload;
}

} // namespace

std::vector<uint8_t> EncodeCdTextBlocks(const std::vector<CdTextBlock> &blocks, uint8_t firstTrack,
                                        uint8_t lastTrack)
{
    const size_t blockCount = std::min(blocks.size(), kMaxBlocks);
    std::vector<std::vector<Pack>> packsOf(blockCount);
    std::vector<std::array<uint8_t, 16>> countsOf(blockCount);
    for (size_t b = 0; b < blockCount; ++b) {
        countsOf[b] = {};
        const bool doubleByte = blocks[b].charset == kCharsetMsJis;
        // The disc's strings of the later types keep their room: long track
        // titles must not push out the disc's performer.
        size_t reserved = 0;
        for (const auto &strings : blocks[b].strings)
            reserved += DiscStringPacks(strings, doubleByte);
        for (size_t t = 0; t < blocks[b].strings.size(); ++t) {
            reserved -= DiscStringPacks(blocks[b].strings[t], doubleByte);
            const size_t room = kMaxPacks - 3;
            AddType(packsOf[b], static_cast<uint8_t>(kTypeFirst + t), blocks[b].strings[t],
                    static_cast<uint8_t>(b), doubleByte, firstTrack, countsOf[b],
                    reserved < room ? room - reserved : 0);
        }
    }
    if (std::all_of(packsOf.begin(), packsOf.end(), [](const std::vector<Pack> &p) { return p.empty(); }))
        return {};
    // Every block's size information holds the last sequence number and the
    // language of all blocks.
    std::array<uint8_t, 8> lastSequence{}, languages{};
    for (size_t b = 0; b < blockCount; ++b) {
        lastSequence[b] = static_cast<uint8_t>(packsOf[b].size() + 3 - 1);
        languages[b] = blocks[b].language;
    }
    std::vector<uint8_t> reply(kHeaderSize, 0);
    for (size_t b = 0; b < blockCount; ++b) {
        std::array<uint8_t, 36> info{};
        info[0] = blocks[b].charset;
        info[1] = firstTrack;
        info[2] = lastTrack;
        countsOf[b][kTypeSizeInfo - kTypeFirst] = 3;
        std::copy(countsOf[b].begin(), countsOf[b].end(), info.begin() + 4);
        std::copy(lastSequence.begin(), lastSequence.end(), info.begin() + 20);
        std::copy(languages.begin(), languages.end(), info.begin() + 28);
        std::vector<Pack> &packs = packsOf[b];
        for (uint8_t part = 0; part < 3; ++part) {
            Pack pack{};
            pack[0] = kTypeSizeInfo;
            pack[1] = part;
            pack[2] = static_cast<uint8_t>(packs.size());
            pack[3] = static_cast<uint8_t>(b << 4);
            std::copy_n(info.begin() + part * kPayload, kPayload, pack.begin() + 4);
            SealPack(pack);
            packs.push_back(pack);
        }
        for (const Pack &pack : packs)
            reply.insert(reply.end(), pack.begin(), pack.end());
    }
    const size_t length = reply.size() - 2;
    reply[0] = static_cast<uint8_t>(length >> 8);
    reply[1] = static_cast<uint8_t>(length);
    return reply;
}

bool EncodeUtf8Block(CdTextBlock &block)
{
    std::vector<uint32_t> points;
    bool latin1 = true;
    for (const auto &strings : block.strings)
        for (const std::string &s : strings)
            if (Utf8CodePoints(s, &points) &&
                std::any_of(points.begin(), points.end(), [](uint32_t cp) { return cp > 0xFF; }))
                latin1 = false;
    if (!latin1) {
        CdTextBlock japanese = block;
        bool fits = true;
        for (auto &strings : japanese.strings)
            for (std::string &s : strings) {
                std::string sjis;
                fits = fits && ToShiftJis(s, &sjis);
                // Double-byte strings end on a character pair; the decoder
                // drops the trailing blank.
                if (fits && sjis.size() % 2 != 0)
                    sjis.push_back(' ');
                s = sjis;
            }
        if (fits) {
            japanese.charset = kCharsetMsJis;
            japanese.language = kLanguageJapanese;
            block = std::move(japanese);
            return true;
        }
    }
    // ISO-8859-1; bytes that are not UTF-8 are taken as they are.
    for (auto &strings : block.strings)
        for (std::string &s : strings) {
            if (!Utf8CodePoints(s, &points))
                continue;
            std::string out;
            for (uint32_t cp : points)
                out.push_back(static_cast<char>(cp <= 0xFF ? cp : '?'));
            s = out;
        }
    block.charset = kCharsetLatin1;
    return latin1;
}

SheetCdText EncodeSheetText(const CueTexts &texts, uint8_t firstTrack)
{
    CdTextBlock block;
    std::vector<std::string> &titles = block.strings[0];
    std::vector<std::string> &performers = block.strings[1];
    titles = {texts.title};
    performers = {texts.performer};
    titles.insert(titles.end(), texts.trackTitles.begin(), texts.trackTitles.end());
    performers.insert(performers.end(), texts.trackPerformers.begin(), texts.trackPerformers.end());
    SheetCdText result;
    result.exact = EncodeUtf8Block(block);
    const size_t trackCount = std::max(texts.trackTitles.size(), texts.trackPerformers.size());
    result.reply = EncodeCdTextBlocks(
        {block}, firstTrack, static_cast<uint8_t>(firstTrack + (trackCount == 0 ? 0 : trackCount - 1)));
    if (result.reply.empty())
        result.exact = true;
    return result;
}

std::vector<uint8_t> EncodeCdTextReply(const CueTexts &texts, uint8_t firstTrack)
{
    return EncodeSheetText(texts, firstTrack).reply;
}

std::string CdTextFileFor(const std::string &imagePath)
{
    const size_t slash = imagePath.rfind('/');
    const size_t dot = imagePath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? imagePath.substr(0, dot) : imagePath) + ".cdt";
}

std::vector<uint8_t> CdTextFileReply(const std::vector<uint8_t> &file)
{
    const size_t bare = CheckedPacks(file, 0);
    const size_t headed = CheckedPacks(file, kHeaderSize);
    // Bare packs fill the file but for a possible trailing NUL; a reply has
    // four bytes more.
    const bool isBare = bare != headed ? bare > headed : file.size() % kPackSize <= 1;
    if (!isBare || file.size() < kPackSize)
        return file;
    const size_t packs = std::min(file.size() / kPackSize, kMaxBlocks * kMaxPacks);
    const size_t length = packs * kPackSize + 2;
    std::vector<uint8_t> reply{static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 0};
    reply.insert(reply.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(packs * kPackSize));
    return reply;
}
