// CD-TEXT packs to texts. Each pack carries twelve bytes of NUL-terminated
// strings; the first string of a pack belongs to the track in its byte 1,
// each further one to the next track, and a string may run on into the
// next pack of its type.
#include "disc/cd_text.h"

#include <algorithm>
#include <vector>

#include "disc/cd_text_charset.h"

namespace
{

bool lastTextMade = false;

constexpr size_t kHeaderSize = 4;
constexpr size_t kPackSize = 18;
constexpr size_t kPayloadSize = 12;
constexpr int kBlocks = 8;

constexpr uint8_t kTypeTitle = 0x80;
constexpr uint8_t kTypeDiscId = 0x86;
constexpr uint8_t kTypeCode = 0x8E;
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

// The kind of a text pack, or -1 for packs of no text kind used here (the
// genre, the TOC, the closed information).
int KindOf(uint8_t type)
{
    if (type >= kTypeTitle && type <= kTypeDiscId)
        return type - kTypeTitle;
    return type == kTypeCode ? static_cast<int>(CdTextKind::Code) : -1;
}

struct Block {
    bool seen = false;
    bool sizeInfo[3] = {};
    uint8_t info[36] = {};
    // By CdTextKind; index = track number (0 = the disc).
    std::array<std::array<RawText, kTrackTableSize>, kCdTextKinds> texts{};
    // The sequence number of the last pack of each kind taken, -1 for none:
    // a continued string whose pack before is missing has lost a piece.
    std::array<int, kCdTextKinds> lastSequence{-1, -1, -1, -1, -1, -1, -1, -1};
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

int ChooseBlock(const std::vector<Block> &blocks)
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

bool HasTitlesOrPerformers(const DiscText &text)
{
    const auto any = [](const std::array<std::string, kTrackTableSize> &texts) {
        return std::any_of(texts.begin() + 1, texts.end(), [](const std::string &s) { return !s.empty(); });
    };
    return !text.title.empty() || !text.performer.empty() || any(text.trackTitles) ||
           any(text.trackPerformers);
}

} // namespace

DiscText &LastDiscText()
{
    static DiscText text;
    lastTextMade = true;
    return text;
}

bool LastDiscTextMade()
{
    return lastTextMade;
}

const std::string &CdTextOf(const DiscText &text, CdTextKind kind, size_t track)
{
    static const std::string none;
    if (track >= kTrackTableSize)
        return none;
    switch (kind) {
    case CdTextKind::Title:
        return track == 0 ? text.title : text.trackTitles[track];
    case CdTextKind::Performer:
        return track == 0 ? text.performer : text.trackPerformers[track];
    default:
        return text.others[static_cast<size_t>(kind) - 2][track];
    }
}

void TakeImageText(DiscText &text, const ImageText &image, int32_t firstTrack)
{
    text.title = TidyCdText(image.title);
    text.performer = TidyCdText(image.performer);
    for (size_t t = 1; t < kTrackTableSize; ++t) {
        const int64_t index = static_cast<int64_t>(t) - firstTrack;
        const auto pick = [index](const std::vector<std::string> &list) {
            return index >= 0 && static_cast<size_t>(index) < list.size()
                       ? TidyCdText(list[static_cast<size_t>(index)])
                       : std::string();
        };
        text.trackTitles[t] = pick(image.trackTitles);
        text.trackPerformers[t] = pick(image.trackPerformers);
    }
    text.present = HasTitlesOrPerformers(text);
}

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
    // On the heap: eight blocks of every kind for every track are large.
    std::vector<Block> blocks(kBlocks);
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
        if (const int kind = KindOf(pack.type); kind >= 0) {
            block.seen = true;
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
    for (size_t t = 1; t < kTrackTableSize; ++t) {
        result.trackTitles[t] = FinalText(block, 0, t, charset);
        result.trackPerformers[t] = FinalText(block, 1, t, charset);
    }
    for (size_t k = 2; k < kCdTextKinds; ++k)
        for (size_t t = 0; t < kTrackTableSize; ++t)
            result.others[k - 2][t] = FinalText(block, static_cast<int>(k), t, charset);
    result.present = HasTitlesOrPerformers(result);
    return result;
}
