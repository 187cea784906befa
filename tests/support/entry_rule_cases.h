// Entries for the server's rules: a standard-form entry that passes every
// rule, and changes of it that each break one (with the breaks the rules
// then report). The rules' own tests and the submission's share them.
// A test that includes this defines TW_STANDARD_ENTRY, the fixture's path.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dbfile/entry_rules.h"
#include "support/read_file.h"

namespace testsupport
{

// The three-track disc 13029403 in the standard form, every title typed.
inline std::string StandardEntry(void)
{
    const std::string text = ReadFile(TW_STANDARD_ENTRY);
    // EXPECT, since an ASSERT returns without a value and would not compile in a function that
    // returns a string. ReadFile gives an empty string for a file it cannot read, so this check is
    // what catches a missing fixture.
    EXPECT_FALSE(text.empty()) << TW_STANDARD_ENTRY;
    return text;
}

// Changes the first match only, in place, so the text searched for must be long enough to hit the
// intended line first. It is spelled as in the unchanged entry: when the fixture is reworded, the
// cases below have to follow.
inline void Replace(std::string &text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    // Ends this function only, not its caller: when the text is missing, the entry stays as it
    // was, the test is marked failed, and the remaining steps of a change still run.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The line end is the caller's to include. A count of 0 or less gives an empty string.
inline std::string Repeat(const std::string &line, int times)
{
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

using BrokenRules = std::vector<std::pair<EntryRule, int32_t>>;

// One row of the table: a change to make on a fresh copy of StandardEntry and what the rules must
// then report. Changes are not meant to be stacked, as one may remove the text another looks for.
struct RefusedEntry {
    const char *name;
    // A plain function pointer, so the lambdas in the table may capture nothing. It returns no
    // result; a change that does not find its text shows only as a gtest failure.
    void (*change)(std::string &);
    // Line numbers count from 1 in the changed entry, not in the fixture: a line put in before the
    // break moves it down. 0 stands for a break that no single line carries, such as a missing key
    // or a wrong number of tracks.
    BrokenRules broken; // every break, in the order the rules list them
};

// The fixture's lines: 3 the offsets heading, 4-6 the offsets, 8 the disc
// length, 10 the revision, 11 the client, 13 DISCID, 14 DTITLE, 15 DYEAR,
// 16 DGENRE, 17-19 TTITLE, 20 EXTD, 21-23 EXTT, 24 PLAYORDER.
inline const std::vector<RefusedEntry> &RefusedEntries(void)
{
    using R = EntryRule;
    // Several values lie just past an edge: the fixture has 24 lines, so 24 - 1 + 1002 makes 1025;
    // "TTITLE0=" with 248 letters and the line end makes 257 bytes; the last track starts at 32627
    // / 75 = 435 seconds, so a disc of 434 is too short. The identifier 13029403 follows from the
    // offsets: the tracks start at 2, 221 and 435 seconds, whose digits add up to 19 (hex 13), the
    // length less the first start is 660 (hex 294), and the 3 tracks end it.
    static const std::vector<RefusedEntry> cases = {
        {"1025 lines",
         [](std::string &t) { Replace(t, "EXTD=\n", Repeat("EXTD=\n", 1002)); },
         {{R::TooManyLines, 0}}},
        {"a line of 257 bytes",
         [](std::string &t) { Replace(t, "TTITLE0=Opening", "TTITLE0=" + std::string(248, 'o')); },
         {{R::LineTooLong, 17}}},
        {"Latin-1", [](std::string &t) { Replace(t, "Second Song", "Zw\xF6lf"); }, {{R::NotUtf8, 18}}},
        {"a blank line",
         [](std::string &t) { Replace(t, "DYEAR=1999\n", "DYEAR=1999\n \n"); },
         {{R::BlankLine, 16}}},
        {"another first comment",
         [](std::string &t) { Replace(t, "# xmcd", "# CD database entry"); },
         {{R::FirstComment, 1}}},
        {"a comment between heading and offsets",
         [](std::string &t) { Replace(t, "offsets:\n", "offsets:\n#\n"); },
         {{R::NoOffsets, 3}}},
        {"no offsets heading",
         [](std::string &t) { Replace(t, "# Track frame offsets:\n", ""); },
         {{R::NoOffsets, 0}}},
        {"a negative offset",
         [](std::string &t) { Replace(t, "#\t16612", "#\t-16612"); },
         {{R::BadOffset, 5}}},
        {"an offset of 0", [](std::string &t) { Replace(t, "#\t150", "#\t0"); }, {{R::BadOffset, 4}}},
        {"an offset with text",
         [](std::string &t) { Replace(t, "#\t16612", "#\t16612 frames"); },
         {{R::BadOffset, 5}}},
        {"offsets not increasing",
         [](std::string &t) { Replace(t, "#\t32627", "#\t16612"); },
         {{R::OffsetsNotIncreasing, 6}}},
        {"100 offsets",
         [](std::string &t) {
             std::string offsets;
             // Steps of 300 frames keep the offsets rising, and the last one, 150 + 99 * 300 =
             // 29850, lies at 398 seconds, inside the disc's 662. So neither the order of the
             // offsets nor the disc length adds a break.
             for (int k = 0; k < 100; ++k)
                 offsets += "#\t" + std::to_string(150 + k * 300) + "\n";
             Replace(t, "#\t150\n#\t16612\n#\t32627\n", offsets);
         },
         {{R::TooManyOffsets, 103}, {R::BadDiscId, 110}, {R::TrackCount, 0}}},
        {"no disc length",
         [](std::string &t) { Replace(t, "# Disc length: 662 seconds\n", ""); },
         {{R::NoDiscLength, 0}}},
        {"a disc length of 0",
         [](std::string &t) { Replace(t, "662 seconds", "0 seconds"); },
         {{R::BadDiscLength, 8}}},
        {"a disc length in frames",
         [](std::string &t) { Replace(t, "662 seconds", "49720 frames"); },
         {{R::BadDiscLength, 8}}},
        {"a disc length with a fraction",
         [](std::string &t) { Replace(t, "662 seconds", "662.5 seconds"); },
         {{R::BadDiscLength, 8}}},
        {"a disc shorter than its last track",
         [](std::string &t) { Replace(t, "662 seconds", "434 seconds"); },
         {{R::DiscLengthShort, 8}}},
        {"a negative revision",
         [](std::string &t) { Replace(t, "Revision: 0", "Revision: -1"); },
         {{R::BadRevision, 10}}},
        {"a revision in words",
         [](std::string &t) { Replace(t, "Revision: 0", "Revision: first"); },
         {{R::BadRevision, 10}}},
        {"a client without version",
         [](std::string &t) { Replace(t, "Trackwright 1.1", "Trackwright"); },
         {{R::NoSubmittedVia, 11}}},
        {"no client line",
         [](std::string &t) { Replace(t, "# Submitted via: Trackwright 1.1\n", ""); },
         {{R::NoSubmittedVia, 0}}},
        {"a comment among the keys",
         [](std::string &t) { Replace(t, "DGENRE=Rock\n", "DGENRE=Rock\n# note\n"); },
         {{R::NotKeyValue, 17}}},
        {"a line without =",
         [](std::string &t) { Replace(t, "EXTD=\n", "EXTD\n"); },
         {{R::NotKeyValue, 20}, {R::KeyMissing, 0}}},
        {"another program's key",
         [](std::string &t) { Replace(t, "DYEAR=", "DID3=12\nDYEAR="); },
         {{R::UnknownKey, 15}}},
        {"DGENRE before DYEAR",
         [](std::string &t) { Replace(t, "DYEAR=1999\nDGENRE=Rock", "DGENRE=Rock\nDYEAR=1999"); },
         {{R::KeyOrder, 16}}},
        {"DTITLE again after DYEAR",
         [](std::string &t) { Replace(t, "DGENRE=Rock\n", "DGENRE=Rock\nDTITLE=x\n"); },
         {{R::KeyOrder, 17}}},
        {"a title after EXTD",
         [](std::string &t) { Replace(t, "EXTD=\n", "EXTD=\nTTITLE2=x\n"); },
         {{R::KeyOrder, 21}}},
        {"no PLAYORDER", [](std::string &t) { Replace(t, "PLAYORDER=\n", ""); }, {{R::KeyMissing, 0}}},
        {"no DTITLE",
         [](std::string &t) { Replace(t, "DTITLE=Some Band / Some Album\n", ""); },
         {{R::KeyMissing, 0}}},
        {"a DISCID of 7 digits",
         [](std::string &t) { Replace(t, "DISCID=13029403", "DISCID=13029403,1302940"); },
         {{R::BadDiscId, 13}}},
        {"a DISCID twice",
         [](std::string &t) { Replace(t, "DISCID=13029403", "DISCID=13029403,13029403"); },
         {{R::BadDiscId, 13}}},
        {"a DISCID of another track count",
         [](std::string &t) { Replace(t, "DISCID=13029403", "DISCID=13029403,13029404"); },
         {{R::BadDiscId, 13}}},
        {"a DISCID the offsets do not give",
         [](std::string &t) { Replace(t, "DISCID=13029403", "DISCID=14029403"); },
         {{R::DiscIdNotComputed, 13}}},
        {"a gap in the EXTT numbers",
         [](std::string &t) { Replace(t, "EXTT1=\nEXTT2=\n", "EXTT2=\nEXTT3=\n"); },
         {{R::TrackNumbering, 22}, {R::TrackCount, 0}}},
        {"TTITLE99",
         [](std::string &t) { Replace(t, "EXTD=\n", "TTITLE99=x\nEXTD=\n"); },
         {{R::TrackNumbering, 20}}},
        {"titles starting at 1",
         [](std::string &t) {
             Replace(t, "TTITLE2=", "TTITLE3=");
             Replace(t, "TTITLE1=", "TTITLE2=");
             Replace(t, "TTITLE0=", "TTITLE1=");
         },
         {{R::TrackNumbering, 17}, {R::TrackCount, 0}}},
        {"an EXTT missing", [](std::string &t) { Replace(t, "EXTT2=\n", ""); }, {{R::TrackCount, 0}}},
        {"a year in words",
         [](std::string &t) { Replace(t, "DYEAR=1999", "DYEAR=nineteen"); },
         {{R::BadYear, 15}}},
        {"a year with a blank",
         [](std::string &t) { Replace(t, "DYEAR=1999", "DYEAR=1999 "); },
         {{R::BadYear, 15}}},
        {"DTITLE \" / \"",
         [](std::string &t) { Replace(t, "Some Band / Some Album", " / "); },
         {{R::NoArtistTitle, 14}}},
        {"DTITLE empty",
         [](std::string &t) { Replace(t, "Some Band / Some Album", ""); },
         {{R::NoArtistTitle, 14}}},
        {"no title typed",
         [](std::string &t) {
             Replace(t, "Opening", "");
             Replace(t, "Second Song", "");
             // A blank where the other two titles become empty: a title of blanks must count as
             // not typed as well.
             Replace(t, "Closing Time", " ");
         },
         {{R::NoTrackTitle, 0}}},
        {"Track N with the track's number",
         [](std::string &t) { Replace(t, "Second Song", "Track 2"); },
         {{R::GenericTrackTitle, 18}}},
        {"track N with the track's index",
         [](std::string &t) { Replace(t, "Second Song", "track 1"); },
         {{R::GenericTrackTitle, 18}}},
        {"AudioTrack 03",
         [](std::string &t) { Replace(t, "Closing Time", "AudioTrack 03"); },
         {{R::GenericTrackTitle, 19}}},
        {"every placeholder at once",
         [](std::string &t) {
             // A placeholder still counts as typed, so NoTrackTitle is not expected here; each
             // title is reported at its own line instead.
             Replace(t, "Opening", "Track");
             Replace(t, "Second Song", "-");
             Replace(t, "Closing Time", "Title Not Supplied!");
         },
         {{R::GenericTrackTitle, 17}, {R::GenericTrackTitle, 18}, {R::GenericTrackTitle, 19}}},
        {"audiotrack, empty track, MSG:",
         [](std::string &t) {
             Replace(t, "Opening", "audiotrack");
             Replace(t, "Second Song", "Empty Track");
             Replace(t, "Closing Time", "MSG: call me");
         },
         {{R::GenericTrackTitle, 17}, {R::GenericTrackTitle, 18}, {R::GenericTrackTitle, 19}}},
        {"Unknown / Unknown",
         [](std::string &t) { Replace(t, "Some Band / Some Album", "Unknown / Unknown"); },
         {{R::GenericDiscTitle, 14}}},
        {"unbekannt / UNBEKANNT",
         [](std::string &t) { Replace(t, "Some Band / Some Album", "unbekannt / UNBEKANNT"); },
         {{R::GenericDiscTitle, 14}}},
        {"New artist",
         [](std::string &t) { Replace(t, "Some Band / Some Album", "New Artist / New Album"); },
         {{R::GenericDiscTitle, 14}}},
        {"empty",
         [](std::string &t) { Replace(t, "Some Band / Some Album", "Empty"); },
         {{R::GenericDiscTitle, 14}}},
        {"MSG:",
         [](std::string &t) { Replace(t, "Some Band / Some Album", "MSG: hello"); },
         {{R::GenericDiscTitle, 14}}},
    };
    // The same table on every call, alive until the program ends, so callers may keep references
    // to its rows.
    return cases;
}

} // namespace testsupport
