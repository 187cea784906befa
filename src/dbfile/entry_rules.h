// The rules a CDDB server applies to a submitted entry, checked here on the
// entry's text before anything is sent, and the body that is sent. Pure
// text work on the standard form: no disc, no window, no settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/messages.h"

inline constexpr int32_t kMaxSubmittedLines = 1024;
inline constexpr size_t kMaxSubmittedLineBytes = 256; // with the line end

// GenericDiscTitle stays the last: the rules' texts are a table in this order.
enum class EntryRule {
    TooManyLines,         // more than kMaxSubmittedLines lines
    LineTooLong,          // a line of more than kMaxSubmittedLineBytes bytes, its line end included
    NotUtf8,              // bytes that are not UTF-8
    BlankLine,            // an empty or all-blank line
    FirstComment,         // the first line is not "# xmcd..."
    NoOffsets,            // no "# Track frame offsets:" heading directly followed by offsets
    BadOffset,            // an offset line that is no positive number
    OffsetsNotIncreasing, // an offset not above the one before
    TooManyOffsets,       // more than 99 offsets
    NoDiscLength,         // no "# Disc length:" line
    BadDiscLength,        // a disc length that is no whole number of seconds above 0
    DiscLengthShort,      // a disc length below the last offset's seconds
    BadRevision,          // "# Revision:" without a non-negative integer
    NoSubmittedVia,       // no "# Submitted via: <client> <version>"
    NotKeyValue,          // a line after the comments that is not KEY=value
    UnknownKey,           // a key outside DISCID ... PLAYORDER
    KeyOrder,             // a key out of the order DISCID DTITLE DYEAR DGENRE TTITLEn EXTD EXTTn PLAYORDER
    KeyMissing,           // DISCID, DTITLE, EXTD or PLAYORDER missing
    BadDiscId,            // a DISCID that is not 8 hex digits ending in the track count, or repeated
    DiscIdNotComputed,    // no DISCID is the id of the offsets and the disc length
    TrackNumbering,       // a TTITLE or EXTT number out of sequence, or past 98
    TrackCount,           // fewer or more TTITLEs or EXTTs than offsets
    BadYear,              // a DYEAR that is neither empty nor digits
    NoArtistTitle,        // DTITLE empty or " / "
    NoTrackTitle,         // every TTITLE blank on a disc of two or more tracks
    GenericTrackTitle,    // "Track 3", "audiotrack", "-", "empty track", "MSG:...", "Title Not Supplied!"
    GenericDiscTitle,     // "empty", "MSG:...", "New artist...", "Unknown / Unknown", "Unbekannt / Unbekannt"
};

struct EntryRuleBreak {
    EntryRule rule;
    int32_t line;            // counted from 1; 0 when the rule is about the whole entry
    const char *description; // English: the default of EntryRuleMessage(rule)
};

// Every rule the text breaks, by line in the order of the text, then the
// rules about the whole entry; empty when a server would take it. A rule
// broken on several lines is listed for each of them.
std::vector<EntryRuleBreak> CheckEntryRules(std::string_view text);

// The catalog message that names a rule (its default is the description).
const CatalogMessage &EntryRuleMessage(EntryRule rule);

// The body to send for an entry text in the standard form: the lines of keys
// outside the standard ones (identifiers, other programs' keys) left out,
// PLAYORDER sent empty, every other byte as it is.
std::string EntrySubmitBody(std::string_view text);

// The first identifier of the entry's DISCID, in 8 lower-case hex digits;
// empty when there is none.
std::string EntryFirstDiscId(std::string_view text);
