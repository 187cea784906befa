// The server's rules, line by line: first what every line must be, then the
// comment block at the top, then the keys; the rules about the values come
// once every line is read, because continued values are joined first.
#include "dbfile/entry_rules.h"

#include <algorithm>
#include <array>

#include "common/utf8_text.h"
#include "disc/disc_id.h"
#include "disc/disc_info.h"

namespace
{

// Checks a CD database entry against a server's submission rules and prepares the text to send.
// CheckEntryRules splits the text into lines and passes each one to the comment checks or, after
// the leading comment block, to the key checks; these collect into Comments and Keys while Checker
// gathers the breaks. Rules about joined values and about the whole entry run last, since they
// need the final track count, disc length and identifiers. EntrySubmitBody and EntryFirstDiscId
// share the same line splitting and key parsing but check no rules. Lines and key names are views
// into the caller's text, which must outlive them.
struct RuleText {
    EntryRule rule;
    const CatalogMessage &message;
};

// EntryRuleMessage indexes this table directly with the rule's value, so a new rule needs its row
// at the same position as in the enum.
constexpr RuleText kRuleTexts[] = {
    {EntryRule::TooManyLines, MSG_RULE_TOO_MANY_LINES},
    {EntryRule::LineTooLong, MSG_RULE_LINE_TOO_LONG},
    {EntryRule::NotUtf8, MSG_RULE_NOT_UTF8},
    {EntryRule::BlankLine, MSG_RULE_BLANK_LINE},
    {EntryRule::FirstComment, MSG_RULE_FIRST_COMMENT},
    {EntryRule::NoOffsets, MSG_RULE_NO_OFFSETS},
    {EntryRule::BadOffset, MSG_RULE_BAD_OFFSET},
    {EntryRule::OffsetsNotIncreasing, MSG_RULE_OFFSETS_NOT_INCREASING},
    {EntryRule::TooManyOffsets, MSG_RULE_TOO_MANY_OFFSETS},
    {EntryRule::NoDiscLength, MSG_RULE_NO_DISC_LENGTH},
    {EntryRule::BadDiscLength, MSG_RULE_BAD_DISC_LENGTH},
    {EntryRule::DiscLengthShort, MSG_RULE_DISC_LENGTH_SHORT},
    {EntryRule::BadRevision, MSG_RULE_BAD_REVISION},
    {EntryRule::NoSubmittedVia, MSG_RULE_NO_SUBMITTED_VIA},
    {EntryRule::NotKeyValue, MSG_RULE_NOT_KEY_VALUE},
    {EntryRule::UnknownKey, MSG_RULE_UNKNOWN_KEY},
    {EntryRule::KeyOrder, MSG_RULE_KEY_ORDER},
    {EntryRule::KeyMissing, MSG_RULE_KEY_MISSING},
    {EntryRule::BadDiscId, MSG_RULE_BAD_DISCID},
    {EntryRule::DiscIdNotComputed, MSG_RULE_DISCID_NOT_COMPUTED},
    {EntryRule::TrackNumbering, MSG_RULE_TRACK_NUMBERING},
    {EntryRule::TrackCount, MSG_RULE_TRACK_COUNT},
    {EntryRule::BadYear, MSG_RULE_BAD_YEAR},
    {EntryRule::NoArtistTitle, MSG_RULE_NO_ARTIST_TITLE},
    {EntryRule::NoTrackTitle, MSG_RULE_NO_TRACK_TITLE},
    {EntryRule::GenericTrackTitle, MSG_RULE_GENERIC_TRACK_TITLE},
    {EntryRule::GenericDiscTitle, MSG_RULE_GENERIC_DISC_TITLE},
};

// Listed in the order of the rules, so that a rule finds its text by its value.
consteval bool RuleTextsInOrder()
{
    // Row i must hold the rule whose value is i; two swapped rows would pair a break with the
    // wrong message.
    for (size_t i = 0; i < std::size(kRuleTexts); ++i)
        if (static_cast<size_t>(kRuleTexts[i].rule) != i)
            return false;
    // The count catches a missing or surplus row, measured against GenericDiscTitle as the last
    // rule. A rule added after it in the enum means naming the new last one here.
    return std::size(kRuleTexts) == static_cast<size_t>(EntryRule::GenericDiscTitle) + 1;
}
// Evaluated while compiling, so a table out of step with the enum stops the build instead of
// giving wrong messages at run time.
static_assert(RuleTextsInOrder());

// The standard keys in their order; TTITLE and EXTT carry a track number.
enum class Key { Discid, Dtitle, Dyear, Dgenre, Ttitle, Extd, Extt, Playorder, Unknown };

struct KeyName {
    std::string_view name;
    Key key;
    bool numbered;
};

// Rows follow the order of the Key enum, whose values CheckKey compares to judge the order of
// lines. Numbered names match as a prefix followed by digits, the others only as a whole.
constexpr std::array<KeyName, 8> kKeys = {{
    {"DISCID", Key::Discid, false},
    {"DTITLE", Key::Dtitle, false},
    {"DYEAR", Key::Dyear, false},
    {"DGENRE", Key::Dgenre, false},
    {"TTITLE", Key::Ttitle, true},
    {"EXTD", Key::Extd, false},
    {"EXTT", Key::Extt, true},
    {"PLAYORDER", Key::Playorder, false},
}};

// The number of a key that carries none.
constexpr int64_t kNoNumber = -1;

struct KeyOf {
    Key key = Key::Unknown;
    int64_t number = kNoNumber;
};

// A number of at most 9 decimal digits that makes up all of text; -1 otherwise.
int64_t WholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Matching is case-sensitive. "TTITLE12" gives Ttitle with number 12, while "TTITLE", "TTITLEx"
// and a number of ten digits all come back as Unknown. Leading zeros are accepted, so "TTITLE07"
// has number 7.
KeyOf ClassifyKey(std::string_view key)
{
    for (const KeyName &known : kKeys) {
        if (!known.numbered) {
            if (key == known.name)
                return {known.key, kNoNumber};
        } else if (key.starts_with(known.name)) {
            const int64_t number = WholeNumber(key.substr(known.name.size()));
            if (number >= 0)
                return {known.key, number};
        }
    }
    return {};
}

struct Line {
    std::string_view text;  // without its line end
    // Kept so that the length rule can count the line end and EntrySubmitBody can copy lines byte
    // for byte.
    std::string_view whole; // with it
    int32_t number;
};

// Numbers lines from 1, leaving 0 free to mean the whole entry. "a\r\nb" gives "a" (whole "a\r\n")
// and "b" (whole "b"); a final line feed adds no empty line after it.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    int32_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        Line line{text.substr(0, end), text.substr(0, length), ++number};
        // One CR at most is taken off; a second one stays in the text and counts as part of the
        // value.
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The key of a KEY=value line; false for any other line.
bool KeyOfLine(std::string_view line, std::string_view *key, std::string_view *value)
{
    if (line.empty() || line.front() == '#')
        return false;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    *key = line.substr(0, equals);
    *value = line.substr(equals + 1);
    return true;
}

// The value as read: escapes decoded, blanks at either end dropped, ASCII
// letters in lower case (the server compares titles without regard to case).
std::string Comparable(std::string_view raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A backslash before any other character, or at the very end, stays as it is. Skipping the
        // second character keeps an escaped backslash from starting another escape.
        if (c == '\\' && i + 1 < raw.size() &&
            (raw[i + 1] == 'n' || raw[i + 1] == 't' || raw[i + 1] == '\\')) {
            c = raw[i + 1] == 'n' ? '\n' : raw[i + 1] == 't' ? '\t' : '\\';
            ++i;
        }
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    // Trimming comes after decoding, so an escaped tab or line feed at either end goes too:
    // "\\tTrack 1 " as raw text becomes "track 1".
    const size_t first = out.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return "";
    return out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
}

// "track", "audiotrack", either with the track's index or number, and the
// server's other placeholders (title in Comparable form, index from 0).
bool GenericTrackTitle(std::string_view title, int64_t index)
{
    if (title == "-" || title == "empty track" || title.starts_with("msg:") || title == "title not supplied!")
        return true;
    for (std::string_view word : {std::string_view("audiotrack"), std::string_view("track")}) {
        if (!title.starts_with(word))
            continue;
        // At index 3, "track", "track 3" and "track 4" are generic, but "track 7" is not. "tracks"
        // fails the blank test, and "track one" fails because its rest is no number.
        std::string_view rest = title.substr(word.size());
        if (rest.empty())
            return true;
        if (rest.front() != ' ' && rest.front() != '\t')
            return false;
        const int64_t number = WholeNumber(Trim(rest));
        return number >= 0 && (number == index || number == index + 1);
    }
    return false;
}

// Expects the Comparable form, as the patterns are in lower case and the comparisons are exact.
bool GenericDiscTitle(std::string_view title)
{
    return title == "empty" || title.starts_with("msg:") || title.starts_with("new artist") ||
           title == "unknown / unknown" || title == "unbekannt / unbekannt";
}

// Exactly eight digits in either case, so a shorter identifier without its leading zeros is
// refused. The output is untouched on failure.
bool HexId(std::string_view id, uint32_t *value)
{
    if (id.size() != 8)
        return false;
    uint32_t v = 0;
    for (char c : id) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(digit);
    }
    *value = v;
    return true;
}

// The items of a DISCID list, blanks around each dropped.
std::vector<std::string_view> DiscIdItems(std::string_view list)
{
    std::vector<std::string_view> items;
    while (true) {
        const size_t comma = list.find(',');
        items.push_back(Trim(list.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        list.remove_prefix(comma + 1);
    }
}

// One key's value joined over its lines, and where it starts.
struct Value {
    std::string text;
    // 0 means that the key was not seen, which tells an absent key from one present with an empty
    // value.
    int32_t line = 0;
};

void Append(std::vector<Value> &values, int64_t number, std::string_view text, int32_t line)
{
    if (values.size() <= static_cast<size_t>(number))
        values.resize(static_cast<size_t>(number) + 1);
    Value &value = values[static_cast<size_t>(number)];
    // Breaks about a joined value point at its first line, so later pieces leave the number alone.
    if (value.line == 0)
        value.line = line;
    value.text.append(text);
}

struct Checker {
    std::vector<EntryRuleBreak> breaks;

    void Break(EntryRule rule, int32_t line) { breaks.push_back({rule, line, EntryRuleMessage(rule).text}); }
    bool Broken(EntryRule rule) const
    {
        return std::any_of(breaks.begin(), breaks.end(),
                           [rule](const EntryRuleBreak &b) { return b.rule == rule; });
    }
};

// The comment block: the offsets, the disc length, the revision, the client.
struct Comments {
    std::vector<uint32_t> offsets;
    // Cleared for a bad, non-increasing or surplus offset; CheckDiscId then computes no identifier
    // from the list.
    bool offsetsUsable = true; // no offset refused
    int32_t headingLine = 0;   // "# Track frame offsets:"
    bool inOffsets = false;
    int64_t discLength = -1; // seconds; -1 when absent or refused
    // Set even when the length is refused, so a bad length is reported as BadDiscLength alone and
    // not as missing too.
    int32_t discLengthLine = 0;
    bool submittedVia = false;
};

void CheckComment(const Line &line, Comments &comments, Checker &checker)
{
    const std::string_view text = Trim(line.text.substr(1));
    if (comments.inOffsets) {
        // An offset line holds a number; anything else ends the block.
        if (!text.empty() &&
            ((text.front() >= '0' && text.front() <= '9') || text.front() == '-' || text.front() == '+')) {
            // The whole text must be the number: "150 minutes", "-5" and "+5" all give -1 and
            // break BadOffset. Zero is refused as well.
            const int64_t offset = WholeNumber(text);
            if (offset <= 0) {
                checker.Break(EntryRule::BadOffset, line.number);
                comments.offsetsUsable = false;
            } else if (!comments.offsets.empty() && offset <= comments.offsets.back()) {
                checker.Break(EntryRule::OffsetsNotIncreasing, line.number);
                comments.offsetsUsable = false;
            }
            // Tested for equality, not for more, so the break is reported once, at the first
            // surplus offset, however many follow.
            if (comments.offsets.size() == static_cast<size_t>(kMaxTracks)) {
                checker.Break(EntryRule::TooManyOffsets, line.number);
                comments.offsetsUsable = false;
            }
            // A refused offset still takes a place, as 0, so that the track count used by the
            // later checks matches the number of offset lines.
            comments.offsets.push_back(static_cast<uint32_t>(offset > 0 ? offset : 0));
            return;
        }
        // The line that ends the block goes on to the tests below, since it may itself be the disc
        // length. A bare "#" also ends it, and directly under the heading that means no offsets.
        comments.inOffsets = false;
        if (comments.offsets.empty())
            checker.Break(EntryRule::NoOffsets, comments.headingLine);
    }
    if (text.starts_with("Track frame offsets:")) {
        // Only the first heading opens an offset block; a repeated one is ignored.
        if (comments.headingLine == 0) {
            comments.headingLine = line.number;
            comments.inOffsets = true;
        }
    } else if (text.starts_with("Disc length:")) {
        std::string_view rest = Trim(text.substr(12));
        // find_first_not_of gives npos when the rest is all digits, and min turns that into its
        // size. "3012 seconds" splits into 3012 and "seconds"; a bare "3012" passes with an empty
        // unit.
        const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        const int64_t seconds = WholeNumber(rest.substr(0, digits));
        const std::string_view unit = Trim(rest.substr(digits));
        comments.discLengthLine = line.number;
        if (seconds <= 0 || !(unit.empty() || unit == "seconds" || unit == "secs")) {
            checker.Break(EntryRule::BadDiscLength, line.number);
            comments.discLength = -1;
        } else {
            comments.discLength = seconds;
        }
    } else if (text.starts_with("Revision:")) {
        if (WholeNumber(Trim(text.substr(9))) < 0)
            checker.Break(EntryRule::BadRevision, line.number);
    } else if (text.starts_with("Submitted via:")) {
        const std::string_view client = Trim(text.substr(14));
        // The client needs a name and something after it: "Foo 1.0" passes, "Foo" alone does not.
        const size_t blank = client.find_first_of(" \t");
        if (blank == std::string_view::npos || Trim(client.substr(blank)).empty())
            checker.Break(EntryRule::NoSubmittedVia, line.number);
        // Set for a faulty line too, so that CheckCommentsEnd does not report the same rule a
        // second time.
        comments.submittedVia = true;
    }
}

// Reports what only the end of the block can show. The disc length is compared with the last
// offset in whole seconds, rounded down, so a last track starting within the disc's final second
// still passes. A refused length is left out of that comparison.
void CheckCommentsEnd(Comments &comments, Checker &checker)
{
    if (comments.inOffsets && comments.offsets.empty())
        checker.Break(EntryRule::NoOffsets, comments.headingLine);
    comments.inOffsets = false;
    if (comments.headingLine == 0)
        checker.Break(EntryRule::NoOffsets, 0);
    if (comments.discLengthLine == 0)
        checker.Break(EntryRule::NoDiscLength, 0);
    else if (comments.discLength > 0 && !comments.offsets.empty() &&
             comments.discLength < comments.offsets.back() / kFramesPerSecond)
        checker.Break(EntryRule::DiscLengthShort, comments.discLengthLine);
    if (!comments.submittedVia)
        checker.Break(EntryRule::NoSubmittedVia, 0);
}

// The keys in their order, with the values joined over continued lines.
struct Keys {
    Value discid, dtitle, dyear, dgenre, extd, playorder;
    std::vector<Value> ttitle, extt;
    // The last key that was in order: where the next one may follow.
    bool any = false;
    KeyOf last;
    // The key of the line before, for continued values.
    std::string_view previousName;
};

// Ttitle and Extt have one value per track and go through Append instead, so they get null here.
Value *SingleValue(Keys &keys, Key key)
{
    switch (key) {
    case Key::Discid:
        return &keys.discid;
    case Key::Dtitle:
        return &keys.dtitle;
    case Key::Dyear:
        return &keys.dyear;
    case Key::Dgenre:
        return &keys.dgenre;
    case Key::Extd:
        return &keys.extd;
    case Key::Playorder:
        return &keys.playorder;
    default:
        return nullptr;
    }
}

// Judges the line's position and numbering, then joins its value. A line out of order still has
// its value collected, so one misplaced key does not also show up as missing.
void CheckKey(const Line &line, Keys &keys, Checker &checker)
{
    std::string_view name, value;
    if (!KeyOfLine(line.text, &name, &value)) {
        checker.Break(EntryRule::NotKeyValue, line.number);
        return;
    }
    const KeyOf key = ClassifyKey(name);
    if (key.key == Key::Unknown) {
        checker.Break(EntryRule::UnknownKey, line.number);
        return;
    }
    const bool numbered = key.number != kNoNumber;
    // Compares the names as written with the last known key's line, so "TTITLE0" followed by
    // "TTITLE00" is not a continuation. Unknown and malformed lines return earlier and do not
    // interrupt one.
    const bool continued = name == keys.previousName;
    keys.previousName = name;
    // Must come before Append, which sizes its vector by this number.
    if (numbered && key.number >= kMaxTracks) {
        checker.Break(EntryRule::TrackNumbering, line.number);
        return;
    }
    if (!continued) {
        const bool sameKind = keys.any && key.key == keys.last.key;
        // Unnumbered keys may not come back once another key has followed. After a break,
        // keys.last stays put, so the following lines are still measured against the last key that
        // was in order.
        if (keys.any &&
            (key.key < keys.last.key || (sameKind && (!numbered || key.number < keys.last.number)))) {
            checker.Break(EntryRule::KeyOrder, line.number);
        } else {
            // A numbered key follows its predecessor, or starts at 0.
            const int64_t expected = sameKind ? keys.last.number + 1 : 0;
            // The position moves on even after a gap, so TTITLE0, TTITLE2, TTITLE3 gives one
            // break, at TTITLE2.
            if (numbered && key.number != expected)
                checker.Break(EntryRule::TrackNumbering, line.number);
            keys.any = true;
            keys.last = key;
        }
    }
    if (key.key == Key::Ttitle)
        Append(keys.ttitle, key.number, value, line.number);
    else if (key.key == Key::Extt)
        Append(keys.extt, key.number, value, line.number);
    else if (Value *single = SingleValue(keys, key.key)) {
        // Continued DISCID lines are a list going on.
        if (key.key == Key::Discid && !single->text.empty() && single->text.back() != ',')
            single->text.push_back(',');
        if (single->line == 0)
            single->line = line.number;
        single->text.append(value);
    }
}

// Checks the form of each identifier first, then whether the one computed from the offsets is
// among them.
void CheckDiscId(const Keys &keys, const Comments &comments, Checker &checker)
{
    const size_t tracks = comments.offsets.size();
    std::vector<uint32_t> ids;
    bool bad = false;
    for (std::string_view item : DiscIdItems(keys.discid.text)) {
        uint32_t id = 0;
        // The low byte of a disc identifier is its track count, so on a 10-track disc each one
        // must end in 0a. Repeated identifiers are refused as well; all such faults together give
        // a single break.
        if (!HexId(item, &id) || (tracks > 0 && (id & 0xFF) != tracks) ||
            std::find(ids.begin(), ids.end(), id) != ids.end())
            bad = true;
        else
            ids.push_back(id);
    }
    if (bad)
        checker.Break(EntryRule::BadDiscId, keys.discid.line);
    // A refused offset or length would lead to a wrong identifier and a misleading second break.
    // The offsets flag also covers too many tracks, which keeps the copy below within the start
    // table.
    if (tracks == 0 || !comments.offsetsUsable || comments.discLength <= 0 ||
        checker.Broken(EntryRule::DiscLengthShort))
        return;
    DiscOffsets disc;
    disc.tracks = static_cast<int32_t>(tracks);
    std::copy(comments.offsets.begin(), comments.offsets.end(), disc.start.begin());
    // The entry after the last track holds the end of the disc, in frames like the offsets.
    disc.start[tracks] = static_cast<uint32_t>(comments.discLength) * kFramesPerSecond;
    if (std::find(ids.begin(), ids.end(), ComputeDiskID(disc)) == ids.end())
        checker.Break(EntryRule::DiscIdNotComputed, keys.discid.line);
}

void CheckValues(const Keys &keys, const Comments &comments, Checker &checker)
{
    // DYEAR and DGENRE may be absent. Missing keys share one break, however many there are.
    if (keys.discid.line == 0 || keys.dtitle.line == 0 || keys.extd.line == 0 || keys.playorder.line == 0)
        checker.Break(EntryRule::KeyMissing, 0);
    if (keys.discid.line != 0)
        CheckDiscId(keys, comments, checker);

    const size_t tracks = comments.offsets.size();
    // Each vector's size is its highest track number plus one; gaps inside are reported by
    // CheckKey. Without offsets there is no count to compare with.
    if (tracks > 0 && (keys.ttitle.size() != tracks || keys.extt.size() != tracks))
        checker.Break(EntryRule::TrackCount, 0);

    // An empty or absent year passes, as it has no character that is not a digit.
    if (keys.dyear.text.find_first_not_of("0123456789") != std::string::npos)
        checker.Break(EntryRule::BadYear, keys.dyear.line);

    if (keys.dtitle.line != 0) {
        const std::string title = Comparable(keys.dtitle.text);
        if (title.empty() || title == "/")
            checker.Break(EntryRule::NoArtistTitle, keys.dtitle.line);
        else if (GenericDiscTitle(title))
            checker.Break(EntryRule::GenericDiscTitle, keys.dtitle.line);
    }

    bool anyTitle = false;
    for (size_t k = 0; k < keys.ttitle.size(); ++k) {
        const std::string title = Comparable(keys.ttitle[k].text);
        anyTitle = anyTitle || !title.empty();
        if (keys.ttitle[k].line != 0 && GenericTrackTitle(title, static_cast<int64_t>(k)))
            checker.Break(EntryRule::GenericTrackTitle, keys.ttitle[k].line);
    }
    // A disc with a single track may leave its title empty. The larger count is used, so the rule
    // also works when offsets or titles are missing.
    if (!anyTitle && std::max(tracks, keys.ttitle.size()) >= 2)
        checker.Break(EntryRule::NoTrackTitle, 0);
}

} // namespace

const CatalogMessage &EntryRuleMessage(EntryRule rule)
{
    return kRuleTexts[static_cast<size_t>(rule)].message;
}

// Collects every break instead of stopping at the first; an empty result means that no rule was
// broken.
std::vector<EntryRuleBreak> CheckEntryRules(std::string_view text)
{
    const std::vector<Line> lines = SplitLines(text);
    Checker checker;
    if (lines.size() > static_cast<size_t>(kMaxSubmittedLines))
        checker.Break(EntryRule::TooManyLines, 0);
    if (lines.empty())
        checker.Break(EntryRule::FirstComment, 0);

    Comments comments;
    Keys keys;
    bool inComments = true;
    for (const Line &line : lines) {
        if (line.whole.size() > kMaxSubmittedLineBytes)
            checker.Break(EntryRule::LineTooLong, line.number);
        if (!IsValidUtf8(line.whole))
            checker.Break(EntryRule::NotUtf8, line.number);
        if (line.number == 1 && !line.text.starts_with("# xmcd"))
            checker.Break(EntryRule::FirstComment, 1);
        // Reported and skipped, so a blank line neither ends the comment block nor interrupts a
        // continued value.
        if (Trim(line.text).empty()) {
            checker.Break(EntryRule::BlankLine, line.number);
            continue;
        }
        if (inComments && line.text.front() == '#') {
            CheckComment(line, comments, checker);
            continue;
        }
        // The first line that is not a comment closes the block for good; a later "#" line goes to
        // CheckKey and breaks NotKeyValue.
        if (inComments) {
            CheckCommentsEnd(comments, checker);
            inComments = false;
        }
        CheckKey(line, keys, checker);
    }
    // A text made of comments alone has no key line to close the block.
    if (inComments)
        CheckCommentsEnd(comments, checker);
    CheckValues(keys, comments, checker);

    // By line, then the rules about the whole entry.
    std::stable_sort(checker.breaks.begin(), checker.breaks.end(),
                     [](const EntryRuleBreak &a, const EntryRuleBreak &b) {
                         const uint32_t left = a.line == 0 ? UINT32_MAX : static_cast<uint32_t>(a.line);
                         const uint32_t right = b.line == 0 ? UINT32_MAX : static_cast<uint32_t>(b.line);
                         return left < right;
                     });
    return checker.breaks;
}

// Copies comments and known keys unchanged, line ends included, and drops unknown keys. Lines that
// are not KEY=value pass through too, so a text should meet CheckEntryRules first.
std::string EntrySubmitBody(std::string_view text)
{
    std::string body;
    body.reserve(text.size());
    bool playOrderSent = false;
    for (const Line &line : SplitLines(text)) {
        std::string_view name, value;
        if (!KeyOfLine(line.text, &name, &value)) {
            body.append(line.whole);
            continue;
        }
        const Key key = ClassifyKey(name).key;
        if (key == Key::Unknown)
            continue; // kept on the local disk only
        if (key != Key::Playorder) {
            body.append(line.whole);
        } else if (!playOrderSent) {
            // The server empties it anyway; a local play order means nothing to others.
            body.append("PLAYORDER=");
            // The whole line from the end of its text on is just the line end: "\r\n", "\n", or
            // nothing on an unterminated last line.
            body.append(line.whole.substr(line.text.size())); // its own line end
            playOrderSent = true;
        }
    }
    return body;
}

// Gives the identifier in lower case: "DISCID=940AAC0D,12345678" yields "940aac0d". Only the first
// DISCID line counts; when its first item is malformed the result is empty, even if later ones are
// good.
std::string EntryFirstDiscId(std::string_view text)
{
    for (const Line &line : SplitLines(text)) {
        std::string_view name, value;
        if (!KeyOfLine(line.text, &name, &value) || name != "DISCID")
            continue;
        uint32_t id = 0;
        if (!HexId(DiscIdItems(value).front(), &id))
            return "";
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out(8, '0');
        // Fills the digits from the right, four bits at a time, so leading zeros are kept.
        for (int i = 7; i >= 0; --i, id >>= 4)
            out[static_cast<size_t>(i)] = kHex[id & 15];
        return out;
    }
    return "";
}
