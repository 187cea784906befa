// cdrdao TOC files, as "cdrdao read-toc" writes them and users keep them: a
// session type, CATALOG, the disc's CD_TEXT, then TRACK after TRACK with its
// flags, ISRC, CD_TEXT, PREGAP, START, INDEX and the data that fills it
// (FILE/AUDIOFILE, DATAFILE, SILENCE, ZERO). The tracks follow one another
// from the start of the program area; a track's table-of-contents address
// is where its index 1 (START) lies.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual/cd_text_packs.h"
#include "platform/virtual/data_files.h"
#include "platform/virtual/disc_image.h"
#include "platform/virtual/sheet_encoding.h"

namespace
{

// An audio frame has 2352 bytes and a stereo 16-bit sample has 4, which makes 588 samples; audio
// tracks are counted in samples and not in bytes.
constexpr uint32_t kSamplesPerFrame = 588;
// Blocks are numbered 0 to 7. EncodeCdTextBlocks also stops at eight, so no block read here is
// dropped there.
constexpr size_t kLanguages = 8;
constexpr size_t kTextTypes = 15; // pack types 80h to 8Eh
constexpr uint8_t kLanguageEnglish = 0x09;

// ---- Tokens -----------------------------------------------------------------

enum class Kind { End, Word, String, Number, Msf, Open, Close, Colon, Comma, Hash };

struct Token {
    Kind kind = Kind::End;
    std::string text;    // a word, or a string's bytes with escapes resolved
    uint64_t number = 0; // a number; for an msf, its frames
    size_t line = 1;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || IsDigit(c);
}

// A cursor over the text, which it views and does not own. Next moves `at` past one token and
// counts lines on the way; after a failure `problem` holds the reason.
struct Lexer {
    std::string_view text;
    size_t at = 0;
    size_t line = 1;
    std::string problem;

    // Returns false so that callers can fail in one statement. The first reason is kept: callers
    // further up often fail again with a more general message, which must not replace the exact
    // one.
    bool Fail(const std::string &why)
    {
        if (problem.empty())
            problem = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    // Digits at `at`; false when there are none or too many.
    bool Digits(uint64_t *value)
    {
        const size_t start = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        // from_chars refuses a value that does not fit in 64 bits, so a long run of digits fails
        // instead of wrapping around.
        auto [end, ec] = std::from_chars(text.data() + start, text.data() + at, *value);
        return at > start && ec == std::errc() && end == text.data() + at;
    }

    // Entered with `at` on the opening quote. A string may not span lines, so the line counter
    // needs no care here, and the error names the line the string began on.
    bool String(Token *token)
    {
        ++at; // the opening quote
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\n')
                return Fail("a string does not end on its line");
            if (c == '\\' && at < text.size()) {
                c = text[at++];
                if (c >= '0' && c <= '7') {
                    // Up to three octal digits give one byte: \351 is 3, then 3*8+5 = 29, then
                    // 29*8+1 = 233 (E9h). A value above 255, such as \777, keeps its low eight
                    // bits.
                    unsigned value = static_cast<unsigned>(c - '0');
                    for (int k = 0; k < 2 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++k)
                        value = value * 8 + static_cast<unsigned>(text[at++] - '0');
                    c = static_cast<char>(value & 0xFF);
                } else if (c == 'n') {
                    c = '\n';
                } else if (c == 't') {
                    c = '\t';
                } else if (c == '\n') {
                    return Fail("a string does not end on its line");
                }
            }
            token->text.push_back(c);
        }
        if (at >= text.size())
            return Fail("a string does not end");
        ++at;
        token->kind = Kind::String;
        return true;
    }

    // The next token; false with the problem when the text has none here.
    bool Next(Token *token)
    {
        *token = Token{};
        // Blanks and comments may alternate, so both are skipped until neither follows. A comment
        // stops before its newline, which leaves the newline to the blank loop and its line count.
        for (;;) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' ||
                                        text[at] == '\n' || text[at] == '\f' || text[at] == '\v')) {
                if (text[at] == '\n')
                    ++line;
                ++at;
            }
            if (at + 1 < text.size() && text[at] == '/' && text[at + 1] == '/') {
                while (at < text.size() && text[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        // Taken after the blanks, so that an error names the token's own line. At the end of the
        // text the token stays Kind::End and the call succeeds; calling again gives End again.
        token->line = line;
        if (at >= text.size())
            return true;
        const char c = text[at];
        if (c == '"')
            return String(token);
        if (IsDigit(c)) {
            uint64_t value = 0;
            if (!Digits(&value))
                return Fail("a number is too large");
            // mm:ss:ff, written without blanks.
            if (at + 1 < text.size() && text[at] == ':' && IsDigit(text[at + 1])) {
                // The colon belongs to a time only when a digit follows it directly. In "0: 9", as
                // a LANGUAGE_MAP entry may be written, the number ends first and the colon becomes
                // a token of its own.
                uint64_t seconds = 0, frames = 0;
                ++at;
                if (!Digits(&seconds) || at + 1 >= text.size() || text[at] != ':' || !IsDigit(text[at + 1]))
                    return Fail("a time is not mm:ss:ff");
                ++at;
                if (!Digits(&frames) || seconds > 59 || frames > 74 || value > 9999)
                    return Fail("a time is not mm:ss:ff (seconds below 60, frames below 75)");
                token->kind = Kind::Msf;
                // There are 75 frames in a second: 02:30:10 is (2*60+30)*75+10 = 11260 frames. The
                // bounds checked above keep this product small.
                token->number = (value * 60 + seconds) * 75 + frames;
                return true;
            }
            token->kind = Kind::Number;
            token->number = value;
            return true;
        }
        // Digits were handled before this, so a word cannot begin with one but may contain them,
        // as MODE1 does.
        if (IsWordChar(c)) {
            const size_t start = at;
            while (at < text.size() && IsWordChar(text[at]))
                ++at;
            token->kind = Kind::Word;
            token->text = std::string(text.substr(start, at - start));
            return true;
        }
        ++at;
        switch (c) {
        case '{':
            token->kind = Kind::Open;
            return true;
        case '}':
            token->kind = Kind::Close;
            return true;
        case ':':
            token->kind = Kind::Colon;
            return true;
        case ',':
            token->kind = Kind::Comma;
            return true;
        case '#':
            token->kind = Kind::Hash;
            return true;
        default:
            return Fail(std::string("the character '") + c + "' has no place in a cdrdao TOC file");
        }
    }
};

// ---- The disc being read ----------------------------------------------------

struct TrackMode {
    const char *name;
    uint32_t blockBytes; // bytes of one frame of the track's data in its files
    bool audio;
};

constexpr std::array<TrackMode, 9> kTrackModes = {{{"AUDIO", 2352, true},
                                                   {"MODE0", 2336, false},
                                                   {"MODE1", 2048, false},
                                                   {"MODE1_RAW", 2352, false},
                                                   {"MODE2", 2336, false},
                                                   {"MODE2_FORM1", 2048, false},
                                                   {"MODE2_FORM2", 2324, false},
                                                   {"MODE2_FORM_MIX", 2336, false},
                                                   {"MODE2_RAW", 2352, false}}};

// The match is exact, case included. The pointer refers to the constant table, so a Track can keep
// it for as long as it likes; null means the name is unknown.
const TrackMode *ModeNamed(std::string_view name)
{
    for (const TrackMode &mode : kTrackModes)
        if (name == mode.name)
            return &mode;
    return nullptr;
}

struct TextKey {
    const char *name;
    int type; // pack type - 80h; -1: read and not served
};

// SIZE_INFO is read for its character code only; the packs of the size
// information, the TOC and the genre are the drive's own.
constexpr std::array<TextKey, 13> kTextKeys = {{{"TITLE", 0x0},
                                                {"PERFORMER", 0x1},
                                                {"SONGWRITER", 0x2},
                                                {"COMPOSER", 0x3},
                                                {"ARRANGER", 0x4},
                                                {"MESSAGE", 0x5},
                                                {"DISC_ID", 0x6},
                                                {"GENRE", -1},
                                                {"TOC_INFO1", -1},
                                                {"TOC_INFO2", -1},
                                                {"UPC_EAN", 0xE},
                                                {"ISRC", 0xE},
                                                {"SIZE_INFO", -1}}};

// One CD-TEXT block as read. Each type's list grows only as far as the last track that names an
// item, so lists may have different lengths until ServeCdText pads them.
struct Language {
    bool used = false;
    bool charsetStated = false;
    uint8_t charset = 0x00;
    // [pack type - 80h][0 the disc, k track k]
    std::array<std::vector<std::string>, kTextTypes> strings;
};

struct Track {
    const TrackMode *mode = nullptr;
    // Never zero once TrackHeader has set it, since every mode has a block size; AddUnits and
    // ParseCdrdaoToc divide by it.
    uint32_t unitsPerFrame = 0; // samples (audio) or bytes (data) of one frame
    uint64_t units = 0;         // the data so far
    // Where index 1 lies, in units from the track's beginning. Empty until PREGAP or START sets
    // it, which is how a second one is noticed; ParseCdrdaoToc takes empty as 0.
    std::optional<uint64_t> start;
    // Control bits: 1 pre-emphasis, 2 copying permitted, 4 data track, 8 four channels.
    uint8_t control = 0;
    std::string isrc;
};

// A parser with one token of lookahead. Each parsing method starts with `token` on the first token
// it has to judge or skip, and on success leaves it on the first one it did not use. When a method
// returns false, the reason is in lexer.problem.
struct Reader {
    Lexer lexer;
    Token token;
    std::string directory;
    std::array<Language, kLanguages> languages{};
    std::array<std::optional<uint8_t>, kLanguages> languageCodes{};
    std::string catalog;
    std::vector<Track> tracks;

    // Shares the lexer's problem, so when Advance fails inside a condition and the caller then
    // reports its own message, the lexer's reason stands. The line is that of the current token,
    // which the caller may set back first.
    bool Fail(const std::string &why)
    {
        if (lexer.problem.empty())
            lexer.problem = "line " + std::to_string(token.line) + ": " + why;
        return false;
    }
    bool Advance() { return lexer.Next(&token); }
    bool IsWord(const char *word) const { return token.kind == Kind::Word && token.text == word; }
    bool Expect(Kind kind, const char *what)
    {
        if (token.kind != kind)
            return Fail(std::string("expected ") + what);
        return Advance();
    }

    // ---- CD_TEXT ----

    // A value: a string, or "{ n, n, ... }" bytes.
    bool TextValue(std::string *value)
    {
        // The value is appended to, so callers pass an empty string.
        if (token.kind == Kind::String) {
            *value = token.text;
            return Advance();
        }
        if (token.kind != Kind::Open)
            return Fail("a CD_TEXT item needs a string or { bytes }");
        if (!Advance())
            return false;
        while (token.kind != Kind::Close) {
            if (token.kind != Kind::Number || token.number > 255)
                return Fail("a CD_TEXT byte list holds numbers from 0 to 255");
            // The cast keeps the byte's bits, so 233 becomes E9h even where char is signed. Commas
            // are optional, and one before the closing brace is accepted.
            value->push_back(static_cast<char>(token.number));
            if (!Advance())
                return false;
            if (token.kind == Kind::Comma && !Advance())
                return false;
        }
        return Advance();
    }

    // trackIndex is the slot the strings go into: 0 for the disc, k for track k. The same language
    // is opened again for each track, and its items gather in one Language.
    bool LanguageBlock(size_t trackIndex)
    {
        // This bound also protects the index into `languages` just below.
        if (token.kind != Kind::Number || token.number >= kLanguages)
            return Fail("LANGUAGE needs a block number from 0 to 7");
        Language &language = languages[token.number];
        language.used = true;
        if (!Advance() || !Expect(Kind::Open, "'{' after LANGUAGE n"))
            return false;
        while (token.kind != Kind::Close) {
            if (token.kind != Kind::Word)
                return Fail("expected a CD_TEXT item such as TITLE or PERFORMER");
            const auto key = std::find_if(kTextKeys.begin(), kTextKeys.end(),
                                          [this](const TextKey &k) { return token.text == k.name; });
            if (key == kTextKeys.end())
                return Fail("'" + token.text + "' is no CD_TEXT item");
            // The value is read for every key, served or not, because the tokens must be consumed
            // before the next item can be found.
            std::string value;
            if (!Advance() || !TextValue(&value))
                return false;
            // The first byte of the size information is the character code, the same place
            // EncodeCdTextBlocks writes it. Once it is stated, ServeCdText leaves the strings'
            // bytes as they are.
            if (std::string_view(key->name) == "SIZE_INFO" && !value.empty()) {
                language.charsetStated = true;
                language.charset = static_cast<uint8_t>(value[0]);
            }
            if (key->type < 0)
                continue;
            // A byte list may carry its terminating NUL.
            value = value.substr(0, value.find('\0'));
            // UPC_EAN and ISRC share type 8Eh: the disc's code goes into slot 0 and each track's
            // into its own slot.
            std::vector<std::string> &strings = language.strings[static_cast<size_t>(key->type)];
            // Slots passed over become empty strings: a first TITLE in track 3 makes the list four
            // long, with 0 to 2 empty. A repeated item replaces the earlier one.
            if (strings.size() <= trackIndex)
                strings.resize(trackIndex + 1);
            strings[trackIndex] = value;
        }
        return Advance();
    }

    // The codes are kept apart from `languages`, so a block that is mapped but never opened by
    // LANGUAGE is not served.
    bool LanguageMap()
    {
        if (!Expect(Kind::Open, "'{' after LANGUAGE_MAP"))
            return false;
        while (token.kind != Kind::Close) {
            if (token.kind != Kind::Number || token.number >= kLanguages)
                return Fail("a LANGUAGE_MAP entry starts with a block number from 0 to 7");
            const size_t block = token.number;
            if (!Advance() || !Expect(Kind::Colon, "':' in a LANGUAGE_MAP entry"))
                return false;
            // A language code, or the name cdrdao writes for English.
            if (token.kind == Kind::Number && token.number <= 255)
                languageCodes[block] = static_cast<uint8_t>(token.number);
            else if (IsWord("EN"))
                languageCodes[block] = kLanguageEnglish;
            else
                return Fail("a LANGUAGE_MAP entry needs a language code from 0 to 255 or EN");
            if (!Advance())
                return false;
            if (token.kind == Kind::Comma && !Advance())
                return false;
        }
        return Advance();
    }

    bool CdText(size_t trackIndex)
    {
        if (!Advance() || !Expect(Kind::Open, "'{' after CD_TEXT"))
            return false;
        while (token.kind != Kind::Close) {
            if (IsWord("LANGUAGE_MAP") && trackIndex == 0) {
                if (!Advance() || !LanguageMap())
                    return false;
            } else if (IsWord("LANGUAGE")) {
                if (!Advance() || !LanguageBlock(trackIndex))
                    return false;
            } else {
                return Fail(trackIndex == 0 ? "expected LANGUAGE_MAP or LANGUAGE in the disc's CD_TEXT"
                                            : "expected LANGUAGE in a track's CD_TEXT");
            }
        }
        return Advance();
    }

    // ---- Tracks ----

    // A length: mm:ss:ff, or a plain number of samples (audio) or bytes.
    bool Length(const Track &track, bool plainIsBytes, uint64_t *units)
    {
        // A time is scaled to the track's units: 00:02:00 is 150 frames, so 88200 samples in an
        // AUDIO track or 307200 bytes in a MODE1 track. A plain byte count for audio is divided by
        // the 4 bytes of a sample: 2352 gives 588.
        if (token.kind == Kind::Msf)
            *units = token.number * track.unitsPerFrame;
        else if (token.kind == Kind::Number)
            *units = plainIsBytes && track.mode->audio ? token.number / 4 : token.number;
        else
            return Fail("expected a length (mm:ss:ff or a number)");
        return Advance();
    }

    // TrackHeader appends the track before it reads its items, so tracks.size() is the current
    // track's number. The limit is checked on the running sum, after each piece of data.
    bool AddUnits(Track &track, uint64_t units)
    {
        track.units += units;
        if (track.units / track.unitsPerFrame > kMaxDiscFrames)
            return Fail("track " + std::to_string(tracks.size()) + " is longer than a disc can be");
        return true;
    }

    // FILE/AUDIOFILE "name" [#offset] start [length], DATAFILE "name"
    // [#offset] [length]: the file is opened only for a length not written.
    bool FileData(Track &track, bool audioFile)
    {
        if (token.kind != Kind::String || token.text.empty())
            return Fail("expected the data file's name in quotes");
        // Name and line are copied because the next Advance overwrites the token, while the
        // messages below still need them.
        const std::string name = token.text;
        const size_t line = token.line;
        if (!Advance())
            return false;
        uint64_t byteOffset = 0;
        if (token.kind == Kind::Hash) {
            if (!Advance() || token.kind != Kind::Number)
                return Fail("expected a byte offset after '#'");
            byteOffset = token.number;
            if (!Advance())
                return false;
        }
        uint64_t start = 0;
        if (audioFile && !Length(track, false, &start))
            return false;
        uint64_t length = 0;
        // Any other token begins the next item and means that no length was written. A written
        // length is used as it stands; offset and start count only when the file has to be
        // measured.
        if (token.kind == Kind::Msf || token.kind == Kind::Number) {
            if (!Length(track, !audioFile, &length))
                return false;
        } else {
            // The parts are joined without a separator, so `directory` must end in a slash or be
            // empty.
            const std::string path = name[0] == '/' ? name : directory + name;
            const bool wave = name.size() > 4 && (name.ends_with(".wav") || name.ends_with(".WAV"));
            uint64_t bytes = 0;
            std::string why;
            if (!DataFileBytes(path, wave, &bytes, &why)) {
                // By now the token is the one after the statement, perhaps lines further down.
                // Setting its line back makes the message point at the file name.
                token.line = line;
                return Fail(why + " (its length is not written in the file)");
            }
            const uint64_t perUnit = track.mode->audio ? 4 : 1;
            // An offset at or past the end gives 0 instead of wrapping, and then fails the start
            // check below. For audio, 2352000 bytes without an offset are 588000 samples; with a
            // start of 588 the length is 587412. Bytes short of a whole sample are dropped.
            const uint64_t available = bytes > byteOffset ? (bytes - byteOffset) / perUnit : 0;
            if (start >= available) {
                token.line = line;
                return Fail("track " + std::to_string(tracks.size()) + " starts beyond the end of '" + name +
                            "'");
            }
            length = available - start;
        }
        return AddUnits(track, length);
    }

    // Reads one item of the track; TrackHeader calls it until the next TRACK or the end of the
    // text. The flags may come in any order and the last one on a given bit decides.
    bool TrackItem(Track &track)
    {
        if (IsWord("NO")) {
            if (!Advance())
                return false;
            if (IsWord("COPY"))
                track.control = static_cast<uint8_t>(track.control & ~0x02);
            else if (IsWord("PRE_EMPHASIS"))
                track.control = static_cast<uint8_t>(track.control & ~0x01);
            else
                return Fail("expected COPY or PRE_EMPHASIS after NO");
            return Advance();
        }
        if (IsWord("COPY") || IsWord("PRE_EMPHASIS") || IsWord("TWO_CHANNEL_AUDIO") ||
            IsWord("FOUR_CHANNEL_AUDIO")) {
            track.control |= IsWord("COPY")                 ? 0x02
                             : IsWord("PRE_EMPHASIS")       ? 0x01
                             : IsWord("FOUR_CHANNEL_AUDIO") ? 0x08
                                                            : 0;
            // TWO_CHANNEL_AUDIO added no bit above; it works by clearing the four-channel bit.
            if (IsWord("TWO_CHANNEL_AUDIO"))
                track.control = static_cast<uint8_t>(track.control & ~0x08);
            return Advance();
        }
        if (IsWord("ISRC")) {
            if (!Advance())
                return false;
            const bool valid = token.kind == Kind::String && token.text.size() == 12 &&
                               std::all_of(token.text.begin(), token.text.end(), [](char c) {
                                   return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                               });
            if (!valid)
                return Fail("ISRC needs twelve letters and digits in quotes (\"CCOOOYYSSSSS\")");
            track.isrc = token.text;
            return Advance();
        }
        // The track number serves as the text slot, since slot 0 belongs to the disc.
        if (IsWord("CD_TEXT"))
            return CdText(tracks.size());
        if (IsWord("PREGAP")) {
            if (track.units != 0 || track.start)
                return Fail("PREGAP comes before the track's data");
            if (!Advance() || token.kind != Kind::Msf)
                return Fail("PREGAP needs a time mm:ss:ff");
            // A pregap is both data and a start: 00:02:00 in an AUDIO track adds 88200 samples and
            // puts index 1 right behind them. It therefore has to come first and rules out a
            // START.
            track.start = token.number * track.unitsPerFrame;
            return AddUnits(track, *track.start) && Advance();
        }
        if (IsWord("START")) {
            if (track.start)
                return Fail("a track has one START (or PREGAP)");
            if (!Advance())
                return false;
            // Without a time, index 1 lies after the data read so far. A time is counted from the
            // track's beginning and adds no data. The token after a bare START belongs to the next
            // item, so it is not consumed.
            track.start = track.units;
            if (token.kind == Kind::Msf) {
                track.start = token.number * track.unitsPerFrame;
                return Advance();
            }
            return true;
        }
        // Later indexes are checked for their form and then dropped, since the table of contents
        // holds only index 1.
        if (IsWord("INDEX")) {
            if (!Advance() || token.kind != Kind::Msf)
                return Fail("INDEX needs a time mm:ss:ff");
            return Advance();
        }
        if (IsWord("SILENCE")) {
            uint64_t units = 0;
            return Advance() && Length(track, false, &units) && AddUnits(track, units);
        }
        if (IsWord("ZERO")) {
            if (!Advance())
                return false;
            // An optional data mode and sub-channel mode, then the length.
            uint32_t blockBytes = track.mode->audio ? 0 : track.unitsPerFrame;
            // The mode named here describes the zeros and may differ from the track's own. A block
            // size of 0 stands for audio, where no conversion takes place.
            if (token.kind == Kind::Word) {
                const TrackMode *mode = ModeNamed(token.text);
                if (mode == nullptr)
                    return Fail("'" + token.text + "' is no data mode");
                blockBytes = mode->audio ? 0 : mode->blockBytes;
                if (!Advance())
                    return false;
            }
            if ((IsWord("RW") || IsWord("RW_RAW")) && !Advance())
                return false;
            uint64_t units = 0;
            // Noted before Length moves past the token. A plain byte count is turned into frames
            // of the given mode and then into the track's units: ZERO MODE1 4096 in a MODE1_RAW
            // track is 2 frames, so 4704 bytes. A time is already in the track's units.
            const bool plain = token.kind == Kind::Number;
            if (!Length(track, false, &units))
                return false;
            // Bytes of the given mode, counted as frames of the track's.
            if (plain && blockBytes != 0 && !track.mode->audio)
                units = units / blockBytes * track.unitsPerFrame;
            return AddUnits(track, units);
        }
        if (IsWord("FILE") || IsWord("AUDIOFILE"))
            return Advance() && FileData(track, true);
        if (IsWord("DATAFILE"))
            return Advance() && FileData(track, false);
        if (IsWord("FIFO")) {
            uint64_t units = 0;
            if (!Advance() || token.kind != Kind::String || !Advance())
                return Fail("FIFO needs a name in quotes and a length");
            // The length must be written here, as a FIFO is not opened to measure it; a plain
            // number counts bytes, for audio too.
            return Length(track, true, &units) && AddUnits(track, units);
        }
        if (token.kind == Kind::Word)
            return Fail("'" + token.text + "' has no place in a cdrdao track");
        return Fail("expected a track's data, flags or TRACK");
    }

    bool TrackHeader()
    {
        if (!Advance())
            return false;
        const TrackMode *mode = token.kind == Kind::Word ? ModeNamed(token.text) : nullptr;
        if (mode == nullptr)
            return Fail("TRACK needs a mode (AUDIO, MODE1, MODE2_FORM1, ...)");
        // Checked before the track is added, which also keeps the last track number within its
        // byte.
        if (tracks.size() == 99)
            return Fail("a disc holds at most 99 tracks");
        Track track;
        track.mode = mode;
        track.control = mode->audio ? 0 : 0x04;
        if (!Advance())
            return false;
        bool subChannel = false;
        if (IsWord("RW") || IsWord("RW_RAW")) {
            subChannel = true;
            if (!Advance())
                return false;
        }
        // Sub-channel data adds 96 bytes to each frame of a data track: MODE1 with RW has 2144.
        // Audio is counted in samples, so its number stays the same.
        track.unitsPerFrame = mode->audio ? kSamplesPerFrame : mode->blockBytes + (subChannel ? 96 : 0);
        // Added before its items are read, because messages and CD_TEXT slots take their number
        // from tracks.size(). The items append no track, so the reference from back() stays valid.
        tracks.push_back(track);
        while (token.kind != Kind::End && !IsWord("TRACK"))
            if (!TrackItem(tracks.back()))
                return false;
        return true;
    }

    // Reads the whole text: the disc's items in any order up to the first TRACK, then the tracks.
    // The session type is accepted and not kept, as each track states its own mode.
    bool Read()
    {
        if (!Advance())
            return false;
        while (token.kind != Kind::End && !IsWord("TRACK")) {
            if (IsWord("CD_DA") || IsWord("CD_ROM") || IsWord("CD_ROM_XA") || IsWord("CD_I")) {
                if (!Advance())
                    return false;
            } else if (IsWord("CATALOG")) {
                if (!Advance())
                    return false;
                if (token.kind != Kind::String || token.text.size() != 13 ||
                    !std::all_of(token.text.begin(), token.text.end(), IsDigit))
                    return Fail("CATALOG needs 13 digits in quotes");
                catalog = token.text;
                if (!Advance())
                    return false;
            } else if (IsWord("CD_TEXT")) {
                if (!CdText(0))
                    return false;
            } else {
                return Fail(token.kind == Kind::Word
                                ? "'" + token.text + "' has no place before the first TRACK"
                                : std::string("expected CD_DA, CATALOG, CD_TEXT or TRACK"));
            }
        }
        while (IsWord("TRACK"))
            if (!TrackHeader())
                return false;
        if (tracks.empty())
            return Fail("the file names no TRACK");
        return true;
    }
};

// The CD-TEXT of the file's languages as a drive serves it. A block that
// states no character code and holds UTF-8 (a file written by hand) is put
// into a code a disc can carry, as a cue sheet's text is.
void ServeCdText(const Reader &reader, VirtualDisc *disc)
{
    // These three lists run in step, one entry for each language used. Unused languages are
    // skipped, so a position here can differ from the block number in the file.
    std::vector<CdTextBlock> blocks;
    std::vector<bool> exact;
    std::vector<ImageText> original;
    const size_t count = reader.tracks.size();
    for (size_t n = 0; n < kLanguages; ++n) {
        const Language &language = reader.languages[n];
        if (!language.used)
            continue;
        CdTextBlock block;
        block.charset = language.charset;
        // Without a LANGUAGE_MAP entry, block 0 counts as English and the others get code 0.
        block.language = reader.languageCodes[n].value_or(n == 0 ? kLanguageEnglish : 0);
        std::vector<uint32_t> points;
        // Stays true only if the file states no character code and every string is valid UTF-8.
        // `wide` tells whether a byte above 7Fh occurs at all; without one the text is plain ASCII
        // and needs no conversion.
        bool utf8 = !language.charsetStated;
        bool wide = false;
        for (size_t t = 0; t < kTextTypes; ++t) {
            block.strings[t] = language.strings[t];
            // Pads each list to the disc and all tracks. The encoder numbers tracks by position,
            // and the copies below rely on element 0 being there.
            block.strings[t].resize(count + 1);
            for (const std::string &s : block.strings[t]) {
                utf8 = utf8 && Utf8CodePoints(s, &points);
                wide = wide || std::any_of(s.begin(), s.end(), [](char c) { return (c & 0x80) != 0; });
            }
        }
        // Copied before EncodeUtf8Block rewrites the block's strings in place.
        ImageText text;
        text.title = block.strings[0][0];
        text.performer = block.strings[1][0];
        text.trackTitles.assign(block.strings[0].begin() + 1, block.strings[0].end());
        text.trackPerformers.assign(block.strings[1].begin() + 1, block.strings[1].end());
        // False only when a conversion took place and lost characters. A Hangul title, for
        // example, fits neither ISO-8859-1 nor Shift_JIS and is stored with '?' in its place.
        const bool kept = !(utf8 && wide) || EncodeUtf8Block(block);
        blocks.push_back(std::move(block));
        exact.push_back(kept);
        original.push_back(std::move(text));
    }
    disc->cdText = EncodeCdTextBlocks(blocks, disc->firstTrack, disc->lastTrack);
    if (disc->cdText.empty())
        return;
    // The block a reader takes: the first in English, else the first.
    size_t chosen = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].language == kLanguageEnglish) {
            chosen = b;
            break;
        }
    // The packs of the chosen block lost characters, so the disc also carries the texts as the
    // file wrote them. Otherwise imageText is left alone.
    if (!exact[chosen])
        disc->imageText = std::move(original[chosen]);
}

} // namespace

// Reads the text into a disc. `*disc` is assigned only on success, so a failed call leaves the
// caller's disc as it was. The text is only viewed and must stay alive during the call.
bool ParseCdrdaoToc(std::string_view text, const std::string &directory, VirtualDisc *disc,
                    std::string *problem)
{
    Reader reader;
    reader.lexer.text = text;
    reader.directory = directory;
    if (!reader.Read()) {
        *problem = reader.lexer.problem;
        return false;
    }
    VirtualDisc result;
    result.firstTrack = 1;
    result.lastTrack = static_cast<uint8_t>(reader.tracks.size());
    uint64_t begin = 0; // where the track begins, from the start of the program area
    for (size_t i = 0; i < reader.tracks.size(); ++i) {
        const Track &track = reader.tracks[i];
        // A last frame that is only partly filled counts as a whole one: 600 samples are
        // (600+587)/588 = 2 frames. The start below is rounded down instead.
        const uint64_t frames = (track.units + track.unitsPerFrame - 1) / track.unitsPerFrame;
        const uint64_t start = track.start.value_or(0) / track.unitsPerFrame;
        if (frames == 0) {
            *problem = "track " + std::to_string(i + 1) + " holds no data";
            return false;
        }
        if (start >= frames) {
            *problem = "track " + std::to_string(i + 1) + " starts (START or PREGAP) at or after its end";
            return false;
        }
        // Addresses include the 150 frames (two seconds) before the program area. After a first
        // track of 1000 frames, a second one with PREGAP 00:02:00 gets 150+1000+150 = 1300.
        const uint64_t address = 150 + begin + start;
        // Capped one past the limit: the value then fits in 32 bits and cannot wrap into an
        // address that looks valid.
        result.trackStarts.push_back(static_cast<uint32_t>(std::min<uint64_t>(address, kMaxDiscFrames + 1)));
        result.trackControl.push_back(track.control);
        result.isrcs.push_back(track.isrc);
        // The whole track counts, its pregap included, so the next track begins after all of this
        // one's data. The cap below keeps the sum from growing without bound.
        begin += frames;
        if (begin > kMaxDiscFrames)
            begin = kMaxDiscFrames + 1;
    }
    result.leadOut = static_cast<uint32_t>(std::min<uint64_t>(150 + begin, kMaxDiscFrames + 1));
    result.catalog = reader.catalog;
    if (!CheckDisc(result, problem))
        return false;
    // Comes after the track numbers are set, since the encoder writes them into the packs, and
    // after CheckDisc, so a rejected disc gets no CD-TEXT.
    ServeCdText(reader, &result);
    *disc = std::move(result);
    return true;
}
