// The packs a drive returns for READ TOC format 5: a 4-byte header, then
// 18-byte packs of type, track, sequence, block/character position, twelve
// bytes of text and a CRC.
#include "platform/virtual/cd_text_packs.h"

#include <algorithm>
#include <array>
#include <iconv.h>

namespace
{

constexpr size_t kPayload = 12;
constexpr uint8_t kTypeTitle = 0x80;
constexpr uint8_t kTypePerformer = 0x81;
constexpr uint8_t kTypeSizeInfo = 0x8F;
constexpr uint8_t kLanguageEnglish = 0x09;
constexpr size_t kMaxPacks = 256;

using Pack = std::array<uint8_t, 18>;

void SealPack(Pack &pack)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < 16; ++i) {
        crc = static_cast<uint16_t>(crc ^ (pack[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    crc = static_cast<uint16_t>(~crc);
    pack[16] = static_cast<uint8_t>(crc >> 8);
    pack[17] = static_cast<uint8_t>(crc);
}

// Cue sheets are mostly UTF-8 today; the disc carries ISO-8859-1. Text that
// is not UTF-8 or has no Latin-1 form stays as it is.
std::string ToLatin1(const std::string &text)
{
    iconv_t cd = iconv_open("ISO-8859-1", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    std::string in = text;
    std::string out(text.size() + 1, '\0');
    char *from = in.data();
    size_t fromLeft = in.size();
    char *to = out.data();
    size_t toLeft = out.size();
    const size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return text;
    out.resize(out.size() - toLeft);
    return out;
}

// The packs of one type: the strings of tracks 0 (the disc) to last, each
// NUL-terminated, cut into twelve-byte pieces.
void AddType(std::vector<Pack> &packs, uint8_t type, const std::vector<std::string> &strings,
             uint8_t firstTrack, std::array<uint8_t, 16> &counts)
{
    if (std::all_of(strings.begin(), strings.end(), [](const std::string &s) { return s.empty(); }))
        return;
    // Each byte of the stream with the track its string belongs to and its
    // place in that string.
    std::string stream;
    std::vector<uint8_t> trackOf, positionOf;
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string text = ToLatin1(strings[i]) + '\0';
        const uint8_t track = static_cast<uint8_t>(i == 0 ? 0 : firstTrack + i - 1);
        for (size_t k = 0; k < text.size(); ++k) {
            stream.push_back(text[k]);
            trackOf.push_back(track);
            positionOf.push_back(static_cast<uint8_t>(std::min<size_t>(k, 15)));
        }
    }
    for (size_t at = 0; at < stream.size() && packs.size() < kMaxPacks - 3; at += kPayload) {
        Pack pack{};
        pack[0] = type;
        pack[1] = trackOf[at];
        pack[2] = static_cast<uint8_t>(packs.size());
        pack[3] = positionOf[at]; // block 0, single-byte
        for (size_t k = 0; k < kPayload && at + k < stream.size(); ++k)
            pack[4 + k] = static_cast<uint8_t>(stream[at + k]);
        SealPack(pack);
        packs.push_back(pack);
        ++counts[type - kTypeTitle];
    }
}

} // namespace

std::vector<uint8_t> EncodeCdTextReply(const CueTexts &texts, uint8_t firstTrack)
{
    std::vector<std::string> titles{texts.title}, performers{texts.performer};
    titles.insert(titles.end(), texts.trackTitles.begin(), texts.trackTitles.end());
    performers.insert(performers.end(), texts.trackPerformers.begin(), texts.trackPerformers.end());
    std::vector<Pack> packs;
    std::array<uint8_t, 16> counts{};
    AddType(packs, kTypeTitle, titles, firstTrack, counts);
    AddType(packs, kTypePerformer, performers, firstTrack, counts);
    if (packs.empty())
        return {};
    counts[kTypeSizeInfo - kTypeTitle] = 3;
    const size_t trackCount = std::max(texts.trackTitles.size(), texts.trackPerformers.size());
    std::array<uint8_t, 36> info{};
    info[0] = 0x00; // ISO-8859-1
    info[1] = firstTrack;
    info[2] = static_cast<uint8_t>(firstTrack + (trackCount == 0 ? 0 : trackCount - 1));
    std::copy(counts.begin(), counts.end(), info.begin() + 4);
    info[20] = static_cast<uint8_t>(packs.size() + 3 - 1); // last sequence number of block 0
    info[28] = kLanguageEnglish;
    for (uint8_t part = 0; part < 3; ++part) {
        Pack pack{};
        pack[0] = kTypeSizeInfo;
        pack[1] = part;
        pack[2] = static_cast<uint8_t>(packs.size());
        std::copy_n(info.begin() + part * kPayload, kPayload, pack.begin() + 4);
        SealPack(pack);
        packs.push_back(pack);
    }
    std::vector<uint8_t> reply(4, 0);
    const size_t length = packs.size() * 18 + 2;
    reply[0] = static_cast<uint8_t>(length >> 8);
    reply[1] = static_cast<uint8_t>(length);
    for (const Pack &pack : packs)
        reply.insert(reply.end(), pack.begin(), pack.end());
    return reply;
}

std::string CdTextFileFor(const std::string &imagePath)
{
    const size_t slash = imagePath.rfind('/');
    const size_t dot = imagePath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? imagePath.substr(0, dot) : imagePath) + ".cdt";
}
