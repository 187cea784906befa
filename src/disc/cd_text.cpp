// CD-TEXT packs to texts. Each pack carries twelve bytes of NUL-terminated
// strings; the first string of a pack belongs to the track in its byte 1,
// each further one to the next track, and a string may run on into the
// next pack of its type.
#include "disc/cd_text.h"

#include <algorithm>
#include <vector>

#include "disc/cd_text_charset.h"

DiscText discText;

namespace
{

constexpr size_t kHeaderSize = 4;
constexpr size_t kPackSize = 18;
constexpr size_t kPayloadSize = 12;
constexpr int kBlocks = 8;

constexpr uint8_t kTypeTitle = 0x80;
constexpr uint8_t kTypePerformer = 0x81;
constexpr uint8_t kTypeSizeInfo = 0x8F;
constexpr uint8_t kLanguageEnglish = 0x09;
// Character position 15 stands for "15 or more".
constexpr uint8_t kPositionUnknown = 15;

struct Pack {
    uint8_t type, track, sequence, block, position;
    bool doubleByte;
    const uint8_t *payload;
};

// One string being assembled: its raw bytes and whether a piece went missing.
struct RawText {
    std::string bytes;
    bool damaged = false;
    bool seen = false;
    bool complete = false; // its terminating NUL arrived
};

struct Block {
    bool seen = false;
    bool sizeInfo[3] = {};
    uint8_t info[36] = {};
    // [0] titles, [1] performers; index = track number (0 = the disc).
    std::array<std::array<RawText, kTrackTableSize>, 2> texts{};
    // The sequence number of the last pack of each kind taken, -1 for none:
    // a continued string whose pack before is missing has lost a piece.
    std::array<int, 2> lastSequence{-1, -1};
};

bool CrcAccepts(const uint8_t *pack)
{
    if (pack[16] == 0 && pack[17] == 0)
        return true; // discs that carry no CRC at all
    const uint16_t stored = static_cast<uint16_t>(pack[16] << 8 | pack[17]);
    return stored == CdTextPackCrc(pack);
}

// Appends one pack's payload to the strings of its type.
void AddText(Block &block, int kind, const Pack &pack)
{
    const size_t unit = pack.doubleByte ? 2 : 1;
    size_t track = pack.track;
    size_t at = 0;
    bool first = true;
    while (at + unit <= kPayloadSize && track < kTrackTableSize) {
        // Where this pack's piece of the current string ends.
        size_t end = at;
        bool terminated = false;
        while (end + unit <= kPayloadSize) {
            const bool nul = pack.payload[end] == 0 && (unit == 1 || pack.payload[end + 1] == 0);
            if (nul) {
                terminated = true;
                break;
            }
            end += unit;
        }
        RawText &text = block.texts[static_cast<size_t>(kind)][track];
        const size_t position = first ? pack.position : 0;
        if (position == 0) {
            text = RawText{};
        } else if (!text.seen ||
                   block.lastSequence[static_cast<size_t>(kind)] != (pack.sequence + 255) % 256 ||
                   (position < kPositionUnknown ? text.bytes.size() / unit != position
                                                : text.bytes.size() / unit < position)) {
            // The start of this string was in a pack that was dropped.
            text.damaged = true;
        }
        text.seen = true;
        text.bytes.append(reinterpret_cast<const char *>(pack.payload + at), end - at);
        text.complete = terminated;
        if (!terminated)
            return;
        at = end + unit;
        ++track;
        first = false;
    }
}

int ChooseBlock(const std::array<Block, kBlocks> &blocks)
{
    int firstSeen = -1;
    for (int b = 0; b < kBlocks; ++b) {
        if (!blocks[static_cast<size_t>(b)].seen)
            continue;
        if (firstSeen < 0)
            firstSeen = b;
        // The language table sits in every block's size information.
        const Block &own = blocks[static_cast<size_t>(b)];
        if (own.sizeInfo[2] && own.info[28 + b] == kLanguageEnglish)
            return b;
    }
    return firstSeen;
}

// The text of track t of one kind, TAB resolved, converted; empty when
// damaged or absent.
std::string FinalText(const Block &block, int kind, size_t track, CdTextCharset charset)
{
    const auto &texts = block.texts[static_cast<size_t>(kind)];
    // A TAB repeats the text of the track before (resolved backwards).
    size_t t = track;
    for (;;) {
        const RawText &text = texts[t];
        if (!text.seen || text.damaged || !text.complete)
            return {};
        const bool tab = charset == CdTextCharset::ShiftJis ? text.bytes == "\t\t" : text.bytes == "\t";
        if (!tab)
            return ConvertCdText(text.bytes, charset);
        if (t == 0)
            return {};
        --t;
    }
}

} // namespace

uint16_t CdTextPackCrc(const uint8_t *pack)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < 16; ++i) {
        crc = static_cast<uint16_t>(crc ^ (pack[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<uint16_t>(~crc);
}

DiscText DecodeCdText(const uint8_t *reply, size_t size)
{
    DiscText result;
    if (reply == nullptr || size < kHeaderSize + kPackSize)
        return result;
    const size_t announced = (static_cast<size_t>(reply[0]) << 8 | reply[1]) + 2;
    const size_t end = std::min(size, announced);
    std::array<Block, kBlocks> blocks{};
    for (size_t at = kHeaderSize; at + kPackSize <= end; at += kPackSize) {
        const uint8_t *bytes = reply + at;
        if (bytes[0] < kTypeTitle || bytes[0] > kTypeSizeInfo || !CrcAccepts(bytes))
            continue;
        const Pack pack{bytes[0],
                        static_cast<uint8_t>(bytes[1] & 0x7F),
                        bytes[2],
                        static_cast<uint8_t>(bytes[3] >> 4 & 0x07),
                        static_cast<uint8_t>(bytes[3] & 0x0F),
                        (bytes[3] & 0x80) != 0,
                        bytes + 4};
        Block &block = blocks[pack.block];
        if (pack.type == kTypeSizeInfo) {
            if (pack.track < 3) {
                std::copy_n(pack.payload, kPayloadSize, block.info + pack.track * kPayloadSize);
                block.sizeInfo[pack.track] = true;
            }
            continue;
        }
        if ((bytes[1] & 0x80) != 0)
            continue; // extension packs carry no text of these kinds
        if (pack.type == kTypeTitle || pack.type == kTypePerformer) {
            block.seen = true;
            const int kind = pack.type == kTypeTitle ? 0 : 1;
            AddText(block, kind, pack);
            block.lastSequence[static_cast<size_t>(kind)] = pack.sequence;
        }
    }
    const int chosen = ChooseBlock(blocks);
    if (chosen < 0)
        return result;
    const Block &block = blocks[static_cast<size_t>(chosen)];
    CdTextCharset charset = CdTextCharset::Latin1;
    if (block.sizeInfo[0]) {
        charset = CdTextCharsetOf(block.info[0]);
        if (charset == CdTextCharset::Unsupported)
            return result;
    }
    result.title = FinalText(block, 0, 0, charset);
    result.performer = FinalText(block, 1, 0, charset);
    for (size_t t = 1; t < kTrackTableSize; ++t)
        result.trackTitles[t] = FinalText(block, 0, t, charset);
    result.present = !result.title.empty() || !result.performer.empty() ||
                     std::any_of(result.trackTitles.begin() + 1, result.trackTitles.end(),
                                 [](const std::string &s) { return !s.empty(); });
    return result;
}
