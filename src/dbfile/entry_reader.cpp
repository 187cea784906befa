// The entry reader. The whole text is checked and parsed into a local
// record first; the caller's record changes only when all of it was good.
#include "dbfile/entry_reader.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "disc/disc_info.h"
#include "platform/dos.h"

namespace
{

// Keys longer than this are no CD database keys; the writer could not keep
// such a line within the format's line length.
constexpr size_t kMaxKeyLength = 64;

// The text without the control characters that a file or a server may slip
// into values (ESC sequences, BEL, BS, a CR inside a line): they are dropped,
// not refused. Tab and line ends stay; a CR counts as part of a line end only
// right before one.
std::string LinesWithoutControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            const size_t next = text.find_first_not_of('\r', i);
            if (next == std::string_view::npos || text[next] == '\n')
                out += '\r';
            continue;
        }
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
            continue;
        out += static_cast<char>(c);
    }
    return out;
}

void AppendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// What Windows-1252 puts at 0x80..0x9F; 0 where it has nothing (those bytes
// would be C1 control characters and are dropped).
constexpr std::array<uint16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Other programs' "Latin-1" is mostly Windows-1252: its quotes, dashes and
// the euro sign come out as what they are, not as C1 controls.
std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0) {
            if (kWindows1252[c - 0x80] != 0)
                AppendUtf8(out, kWindows1252[c - 0x80]);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// UTF-8 text without the C1 controls U+0080..U+009F (a terminal takes U+009B
// as the start of a sequence).
std::string WithoutC1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC2' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Value by value, once its lines are joined: a value that another program
// split inside a UTF-8 sequence stays UTF-8, and one broken value (a cut
// title) does not turn the rest of a UTF-8 file into Latin-1.
std::string Unescape(std::string_view raw)
{
    const std::string converted = IsValidUtf8(raw) ? WithoutC1(raw) : Latin1ToUtf8(raw);
    const std::string_view value = converted;
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A decimal number of at most 9 digits that makes up all of text.
bool ParseNumber(std::string_view text, int64_t &value)
{
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The leading decimal digits of text (at most 9), or -1.
int64_t LeadingNumber(std::string_view text)
{
    text = TrimBlanks(text);
    size_t digits = 0;
    while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    int64_t value = -1;
    if (digits == 0 || !ParseNumber(text.substr(0, digits), value))
        return -1;
    return value;
}

// "a1b2c3d4,0f0f0f0f ..." into ids; elements that are not hexadecimal are skipped.
void ParseDiscIds(std::string_view list, std::vector<uint32_t> &ids)
{
    while (!list.empty()) {
        const size_t comma = list.find_first_of(", ");
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (item.empty() || item.size() > 8)
            continue;
        uint32_t id = 0;
        bool hex = true;
        for (char c : item) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                hex = false;
                break;
            }
            id = id << 4 | static_cast<uint32_t>(digit);
        }
        if (hex)
            ids.push_back(id);
    }
}

// Values are joined before escapes are decoded: a writer that split a value
// inside an escape still reads back whole.
struct RawEntry {
    std::string discId, dtitle, dyear, dgenre, extd, playOrder;
    std::vector<std::string> ttitle, extt;
    std::vector<std::pair<std::string, std::string>> other;
    // Where each key of other is: a repeated key is found without a search,
    // so many distinct keys cost no more than as many lines. The keys are
    // views of the text being read.
    std::unordered_map<std::string_view, size_t> otherIndex;
};

// The comment block: frame offsets, disc length, revision.
struct CommentState {
    bool inOffsets = false;
};

// An offset line's number: all its leading digits, followed by the end or a
// blank. -1 for a line that does not start with a digit, -2 for one whose
// digits run into other text or are too many to be frames ("17aaaaaaa347"
// is no offset 17).
int64_t OffsetNumber(std::string_view text)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0)
        return -1;
    int64_t value = -1;
    if ((digits < text.size() && text[digits] != ' ' && text[digits] != '\t') ||
        !ParseNumber(text.substr(0, digits), value))
        return -2;
    return value;
}

// False for an offset line that is not one.
bool ReadComment(std::string_view line, CommentState &state, EntryRecord &record)
{
    std::string_view text = line.substr(1);
    text = TrimBlanks(text);
    if (text.starts_with("Track frame offsets:")) {
        state.inOffsets = true;
        return true;
    }
    if (state.inOffsets) {
        // "#\t150" (the standard form) or "#       000150 minutes: ..." (the default form)
        const int64_t offset = OffsetNumber(text);
        if (offset == -2)
            return false;
        if (offset >= 0) {
            record.frameOffsets.push_back(static_cast<uint32_t>(offset));
            return true;
        }
        if (!text.empty() || !record.frameOffsets.empty())
            state.inOffsets = false;
        // A bare "#" may stand between the heading and the numbers.
    }
    if (text.starts_with("Disc length:")) {
        const int64_t seconds = LeadingNumber(text.substr(12));
        if (seconds >= 0)
            record.discLength = static_cast<int32_t>(seconds);
    } else if (text.starts_with("Revision:")) {
        // All its digits: a revision read in part would make the next save count down.
        const std::string_view number = TrimBlanks(text.substr(9));
        size_t digits = 0;
        int64_t revision = 0;
        while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') {
            revision = revision * 10 + (number[digits] - '0');
            if (revision >= INT32_MAX)
                return false; // no room to count on
            ++digits;
        }
        if (digits > 0)
            record.revision = static_cast<int32_t>(revision);
    }
    return true;
}

// The number after a TTITLE or EXTT prefix; -1 when the key is another one.
int64_t TrackKeyNumber(std::string_view key, std::string_view prefix)
{
    if (!key.starts_with(prefix))
        return -1;
    // A number too long to hold is a track past any disc, not another key.
    const std::string_view digits = key.substr(prefix.size());
    if (!digits.empty() && digits.size() > 9 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos)
        return INT32_MAX;
    int64_t number = -1;
    if (!ParseNumber(key.substr(prefix.size()), number))
        return -1;
    return number;
}

void Append(std::vector<std::string> &values, int64_t number, std::string_view value)
{
    if (values.size() <= static_cast<size_t>(number))
        values.resize(static_cast<size_t>(number) + 1);
    values[static_cast<size_t>(number)].append(value);
}

// False when the key would be one unknown key too many.
bool AppendOther(RawEntry &raw, std::string_view key, std::string_view value)
{
    const auto [at, added] = raw.otherIndex.try_emplace(key, raw.other.size());
    if (!added) {
        raw.other[at->second].second.append(value);
        return true;
    }
    if (raw.other.size() >= kMaxEntryOtherKeys) {
        raw.otherIndex.erase(at);
        return false;
    }
    raw.other.emplace_back(std::string(key), std::string(value));
    return true;
}

EntryReadResult Failure(EntryReadStatus status, int32_t line = 0)
{
    EntryReadResult result;
    result.status = status;
    result.line = line;
    return result;
}

EntryReadResult TrackResult(int32_t line, int64_t number, int32_t limit)
{
    EntryReadResult result = Failure(EntryReadStatus::TrackPastDisc, line);
    // A number too long for any disc is shown as the largest nine digits.
    result.number = static_cast<int32_t>(number < 999999999 ? number : 999999999);
    result.limit = limit;
    return result;
}

void SplitTitle(EntryRecord &record)
{
    const size_t slash = record.dtitle.find(" / ");
    if (slash == std::string::npos) {
        record.artist = record.title = record.dtitle;
    } else {
        record.artist = record.dtitle.substr(0, slash);
        record.title = record.dtitle.substr(slash + 3);
    }
}

} // namespace

int32_t EntryYear(const EntryRecord &record)
{
    const int64_t year = LeadingNumber(record.year);
    return year < 0 ? 0 : static_cast<int32_t>(year);
}

bool EntryHasDiscId(const EntryRecord &record, uint32_t id)
{
    for (uint32_t own : record.discIds)
        if (own == id)
            return true;
    return false;
}

EntryReadResult ReadEntryText(std::string_view input, int32_t trackLimit, EntryRecord &out)
{
    out = EntryRecord{};
    if (input.size() > kMaxEntrySize)
        return Failure(EntryReadStatus::TooLarge);
    if (input.find('\0') != std::string_view::npos)
        return Failure(EntryReadStatus::Binary);
    const std::string cleaned = LinesWithoutControls(input);
    std::string_view text = cleaned;

    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    EntryRecord record;
    RawEntry raw;
    CommentState comments;
    bool sawDiscId = false;
    // Track keys are checked once the comments (which may name the offsets) are all read.
    int64_t highestTrack = -1;
    int32_t highestTrackLine = 0;
    int32_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (static_cast<size_t>(++lineNumber) > kMaxEntryLines) {
            EntryReadResult result = Failure(EntryReadStatus::TooManyLines);
            result.limit = static_cast<int32_t>(kMaxEntryLines);
            return result;
        }
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (TrimBlanks(line).empty() || line == ".")
            continue; // blank lines, and the end mark of a server's reply
        if (const std::string_view comment = TrimBlanks(line); comment.front() == '#') {
            const bool revisionLine = TrimBlanks(comment.substr(1)).starts_with("Revision:");
            if (!ReadComment(comment, comments, record))
                return Failure(revisionLine ? EntryReadStatus::BadRevision : EntryReadStatus::BadOffset,
                               lineNumber);
            continue;
        }
        comments.inOffsets = false;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals > kMaxKeyLength)
            return Failure(EntryReadStatus::BadLine, lineNumber);
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        const std::string_view value = line.substr(equals + 1);
        if (key.empty())
            return Failure(EntryReadStatus::BadLine, lineNumber);

        if (key == "DISCID") {
            sawDiscId = true;
            if (!raw.discId.empty() && raw.discId.back() != ',')
                raw.discId += ',';
            raw.discId.append(value);
        } else if (key == "DTITLE") {
            raw.dtitle.append(value);
        } else if (key == "DYEAR") {
            raw.dyear.append(value);
        } else if (key == "DGENRE") {
            raw.dgenre.append(value);
        } else if (key == "EXTD") {
            raw.extd.append(value);
        } else if (key == "PLAYORDER") {
            raw.playOrder.append(value);
        } else if (const int64_t t = TrackKeyNumber(key, "TTITLE"); t >= 0) {
            if (t >= kMaxTracks)
                return TrackResult(lineNumber, t, kMaxTracks);
            Append(raw.ttitle, t, value);
            if (t > highestTrack) {
                highestTrack = t;
                highestTrackLine = lineNumber;
            }
        } else if (const int64_t e = TrackKeyNumber(key, "EXTT"); e >= 0) {
            if (e >= kMaxTracks)
                return TrackResult(lineNumber, e, kMaxTracks);
            Append(raw.extt, e, value);
            if (e > highestTrack) {
                highestTrack = e;
                highestTrackLine = lineNumber;
            }
        } else if (!AppendOther(raw, key, value)) {
            EntryReadResult result = Failure(EntryReadStatus::TooManyKeys, lineNumber);
            result.limit = static_cast<int32_t>(kMaxEntryOtherKeys);
            return result;
        }
    }

    if (sawDiscId)
        ParseDiscIds(raw.discId, record.discIds);
    if (record.discIds.empty())
        return Failure(EntryReadStatus::NoDiscId);

    int32_t limit = trackLimit > 0 ? trackLimit : static_cast<int32_t>(record.frameOffsets.size());
    if (limit <= 0 || limit > kMaxTracks)
        limit = kMaxTracks;
    if (highestTrack >= limit)
        return TrackResult(highestTrackLine, highestTrack, limit);

    record.dtitle = Unescape(raw.dtitle);
    SplitTitle(record);
    record.year = Unescape(raw.dyear);
    record.genre = Unescape(raw.dgenre);
    record.extd = Unescape(raw.extd);
    record.playOrder = Unescape(raw.playOrder);
    for (const std::string &title : raw.ttitle)
        record.trackTitles.push_back(Unescape(title));
    for (const std::string &extt : raw.extt)
        record.extt.push_back(Unescape(extt));
    for (const auto &[key, value] : raw.other)
        record.otherKeys.emplace_back(key, Unescape(value));
    out = std::move(record);
    return EntryReadResult{};
}

EntryReadResult ReadEntryFileText(const char *path, std::string *text)
{
    EntryReadResult result;
    char expanded[PATH_MAX];
    if (path == nullptr || path[0] == '\0' || !ExpandHomePath(path, expanded, sizeof expanded)) {
        result.status = EntryReadStatus::Unreadable;
        result.code = path == nullptr || path[0] == '\0' ? EINVAL : ENAMETOOLONG;
        return result;
    }
    // Only a regular file: a FIFO or a device would block or never end, and
    // so would a read of a file in /proc that waits for the kernel.
    SetIoErr(0);
    FILE *file = OpenReadStreamNoWait(expanded);
    if (file == nullptr) {
        result.status = EntryReadStatus::Unreadable;
        result.code = IoErr() != 0 ? IoErr() : EIO;
        return result;
    }
    // One byte more than the limit tells a file that is too large.
    text->clear();
    char block[8192];
    size_t got = 0;
    while (text->size() <= kMaxEntrySize && (got = std::fread(block, 1, sizeof block, file)) > 0)
        text->append(block, got);
    const bool failed = std::ferror(file) != 0;
    const int code = errno;
    std::fclose(file);
    if (failed) {
        // A directory opens but cannot be read.
        result.status = EntryReadStatus::Unreadable;
        result.code = code != 0 ? code : EIO;
    } else if (text->size() > kMaxEntrySize) {
        result.status = EntryReadStatus::TooLarge;
    }
    return result;
}

EntryReadResult ReadEntryFile(const char *path, int32_t trackLimit, EntryRecord &out)
{
    out = EntryRecord{};
    std::string text;
    const EntryReadResult read = ReadEntryFileText(path, &text);
    if (read.status != EntryReadStatus::Ok)
        return read;
    return ReadEntryText(text, trackLimit, out);
}

const CatalogMessage &EntryReadMessage(EntryReadStatus status)
{
    switch (status) {
    case EntryReadStatus::Unreadable:
        return MSG_ENTRY_UNREADABLE;
    case EntryReadStatus::TooLarge:
        return MSG_ENTRY_TOO_LARGE;
    case EntryReadStatus::Binary:
        return MSG_ENTRY_BINARY;
    case EntryReadStatus::NoDiscId:
        return MSG_ENTRY_NO_DISCID;
    case EntryReadStatus::TrackPastDisc:
        return MSG_ENTRY_TRACK_PAST_DISC;
    case EntryReadStatus::BadOffset:
        return MSG_ENTRY_BAD_OFFSET;
    case EntryReadStatus::BadRevision:
        return MSG_ENTRY_BAD_REVISION;
    case EntryReadStatus::TooManyKeys:
        return MSG_ENTRY_TOO_MANY_KEYS;
    case EntryReadStatus::TooManyLines:
        return MSG_ENTRY_TOO_MANY_LINES;
    case EntryReadStatus::BadLine:
    case EntryReadStatus::Ok:
        break;
    }
    return MSG_ENTRY_BAD_LINE;
}

void FormatEntryReadError(char *buffer, size_t size, const char *name, const EntryReadResult &result)
{
    if (buffer == nullptr || size == 0)
        return;
    if (name == nullptr)
        name = "";
    const char *format = CMsg(EntryReadMessage(result.status));
    switch (result.status) {
    case EntryReadStatus::Unreadable:
        std::snprintf(buffer, size, format, name, static_cast<int>(result.code));
        break;
    case EntryReadStatus::TrackPastDisc:
        // Users count tracks from 1.
        std::snprintf(buffer, size, format, name, static_cast<int>(result.line),
                      static_cast<int>(result.number) + 1, static_cast<int>(result.limit));
        break;
    case EntryReadStatus::BadLine:
    case EntryReadStatus::BadOffset:
    case EntryReadStatus::BadRevision:
        std::snprintf(buffer, size, format, name, static_cast<int>(result.line));
        break;
    case EntryReadStatus::TooManyKeys:
    case EntryReadStatus::TooManyLines:
        std::snprintf(buffer, size, format, name, static_cast<int>(result.limit));
        break;
    default:
        std::snprintf(buffer, size, format, name);
        break;
    }
}
