// The reader of the MusicBrainz web service's disc-id answers: the medium of
// this disc, fuzzy answers, Various Artists, the MCN's release first, and
// that no answer of any shape throws or loads something.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lookup/musicbrainz_reply.h"

namespace
{

// A fixture's body, after its status line.
std::string Body(const std::string &name)
{
    // The fixture directory comes from the macro TW_LOOKUP_FIXTURES, which the build has to define
    // as a string. Binary mode keeps the bytes as they lie on disk, so the reader gets the body
    // unaltered.
    std::ifstream in(std::string(TW_LOOKUP_FIXTURES) + "/musicbrainz/mb-" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    // A file that cannot be opened leaves the text empty and is reported here under its name. The
    // check is not fatal, so the function still goes on to return a string.
    EXPECT_FALSE(whole.empty()) << name;
    // Text without a newline comes back whole: find gives npos, and npos + 1 wraps round to 0, so
    // substr starts at the beginning and does not throw.
    return whole.substr(whole.find('\n') + 1);
}

TEST(MusicBrainzReply, TheMediumHoldingTheDiscIdOfATwoDiscRelease)
{
    // One string both picks the fixture file and is the disc id looked for in it, so the two
    // cannot drift apart.
    const std::string id = "TwoMediaDiscB0000000000000-";
    const MusicBrainzReply reply = ReadMusicBrainzReply(Body(id), id, 3);
    ASSERT_EQ(reply.status, MusicBrainzReplyStatus::Releases);
    // Fatal, because front() on an empty vector is undefined; the same holds for the other size
    // checks that come before an index.
    ASSERT_EQ(reply.releases.size(), 1u);
    const MusicBrainzRelease &release = reply.releases.front();
    EXPECT_EQ(release.id, "5b11f4ce-a62d-471e-81fc-a69a8278c7da");
    EXPECT_EQ(release.title, "Songs in Two Halves (Disc 2)");
    EXPECT_EQ(release.artist, "Ann Example & The Testers");
    EXPECT_EQ(release.date, "2007-05-02");
    EXPECT_EQ(release.year, "2007");
    EXPECT_EQ(release.country, "GB");
    EXPECT_EQ(release.barcode, "5099749534728");
    EXPECT_EQ(release.format, "CD");
    EXPECT_FALSE(release.fuzzy);
    // The second medium's tracks; a track without a title takes its recording's.
    EXPECT_EQ(release.tracks, (std::vector<std::string>{"Second Half Opening", "Named Only in the Recording",
                                                        "Second Half Closing"}));
    // The other medium of the same release is the other disc.
    const MusicBrainzReply first = ReadMusicBrainzReply(Body(id), "TwoMediaDiscA0000000000000-", 2);
    // Same body, other disc id and a track count of 2: the suffix of the title and the track list
    // both change, which shows that the choice of medium follows the arguments and not the order
    // in the answer.
    ASSERT_EQ(first.releases.size(), 1u);
    EXPECT_EQ(first.releases.front().title, "Songs in Two Halves (Disc 1)");
    EXPECT_EQ(first.releases.front().tracks.front(), "First Half Opening");
}

TEST(MusicBrainzReply, AFuzzyAnswerIsMatchedByTrackCountAndMarked)
{
    const MusicBrainzReply reply =
        ReadMusicBrainzReply(Body("FuzzyDisc000000000000000-"), "FuzzyDisc000000000000000-", 3);
    ASSERT_EQ(reply.status, MusicBrainzReplyStatus::Releases);
    // The nine-track release has no medium for a three-track disc.
    ASSERT_EQ(reply.releases.size(), 2u);
    // What the two remaining releases have in common. The three tracks of each equal the count
    // passed in, which is the ground on which they were picked.
    for (const MusicBrainzRelease &release : reply.releases) {
        EXPECT_TRUE(release.fuzzy) << release.id;
        EXPECT_EQ(release.tracks.size(), 3u) << release.id;
        EXPECT_EQ(release.artist, "Fuzzy Band");
        EXPECT_EQ(release.year, "1998");
    }
    // These checks go by index, so they also fix the order of the releases in the reply.
    EXPECT_EQ(reply.releases[0].disambiguation, "club edition");
    EXPECT_EQ(reply.releases[1].format, "Enhanced CD");
    // A date without a day stays as short as it was given, while the year checked above is still
    // the full 1998.
    EXPECT_EQ(reply.releases[1].date, "1998-10");
    // No medium of the disc's track count: a well-formed answer without a release.
    EXPECT_EQ(ReadMusicBrainzReply(Body("FuzzyDisc000000000000000-"), "FuzzyDisc000000000000000-", 7).status,
              MusicBrainzReplyStatus::NoRelease);
}

TEST(MusicBrainzReply, VariousArtistsGivesVariousAndArtistSlashTitleRows)
{
    const std::string id = "VariousDisc00000000000000-";
    const MusicBrainzReply reply = ReadMusicBrainzReply(Body(id), id, 2);
    ASSERT_EQ(reply.releases.size(), 1u);
    // The credit of the whole release becomes the one word "Various", and the artists move into
    // the track rows, each as artist, " / ", title. A joined credit such as "Singer One feat.
    // Guest" stays in one piece before the slash.
    EXPECT_EQ(reply.releases[0].artist, "Various");
    EXPECT_EQ(reply.releases[0].title, "Sampler of the Year");
    EXPECT_EQ(reply.releases[0].tracks,
              (std::vector<std::string>{"Singer One feat. Guest / Opening Song", "Band Two / Closing Song"}));
}

TEST(MusicBrainzReply, EveryBadAnswerGivesItsStatusAndNoRelease)
{
    // One row for each bad answer. The text is the stub's title, the service's own message or a
    // short word on the shape, and stays empty where the status says enough.
    const struct {
        const char *label;
        std::string body;
        MusicBrainzReplyStatus status;
        const char *text;
    } cases[] = {
        {"garbage", Body("Garbage000000000000000000-"), MusicBrainzReplyStatus::NotJson, ""},
        {"empty", "", MusicBrainzReplyStatus::NotJson, ""},
        {"cut short", R"({"releases":[{"id":"x","media":[)", MusicBrainzReplyStatus::NotJson, ""},
        {"a stub", Body("StubDisc0000000000000000-"), MusicBrainzReplyStatus::Stub, "Someone's Mixtape"},
        {"the service's error", Body("BadToc00000000000000000-"), MusicBrainzReplyStatus::Error,
         "Invalid TOC"},
        {"an array", "[1,2,3]", MusicBrainzReplyStatus::WrongShape, "no object"},
        {"a number", "42", MusicBrainzReplyStatus::WrongShape, "no object"},
        {"no releases", R"({"id":"x","offsets":[150]})", MusicBrainzReplyStatus::WrongShape, "no releases"},
        {"releases not a list", R"({"releases":{"id":"x"}})", MusicBrainzReplyStatus::WrongShape,
         "no releases"},
        {"an empty list", R"({"releases":[]})", MusicBrainzReplyStatus::NoRelease, ""},
        // Wrong types everywhere: skipped, never taken for values.
        {"wrong types",
         R"({"releases":[7,"x",null,{"media":"no"},{"media":[{"discs":[{"id":5}],"track-count":"3"}]}]})",
         MusicBrainzReplyStatus::NoRelease, ""},
    };
    // Every row is read for disc "x" with 3 tracks. In the "wrong types" row the disc id is the
    // number 5 and the track count the string "3", so neither the id nor the count can select that
    // medium, and the outcome is NoRelease.
    for (const auto &c : cases) {
        const MusicBrainzReply reply = ReadMusicBrainzReply(c.body, "x", 3);
        EXPECT_EQ(reply.status, c.status) << c.label;
        EXPECT_TRUE(reply.releases.empty()) << c.label;
        EXPECT_EQ(reply.text, c.text) << c.label;
    }
}

TEST(MusicBrainzReply, ValuesOfTheWrongTypeAreLeftEmpty)
{
    // Only the disc id "x" and the title "One" are usable strings among the medium's values. The
    // medium is therefore found by its id, and the release is kept although nearly every other
    // field has the wrong type.
    const std::string body =
        R"({"releases":[{"id":1,"title":["t"],"date":20070502,"barcode":null,"country":{},
        "artist-credit":[{"name":"A","joinphrase":null},{"name":3,"joinphrase":" x "}],
        "media":[{"position":"2","discs":[{"id":"x"}],"tracks":[{"title":"One"},{"title":null},5]}]}]})";
    const MusicBrainzReply reply = ReadMusicBrainzReply(body, "x", 3);
    ASSERT_EQ(reply.releases.size(), 1u);
    const MusicBrainzRelease &release = reply.releases[0];
    // The number 1 is not turned into the text "1"; a field is filled from a JSON string or left
    // empty.
    EXPECT_EQ(release.id, "");
    EXPECT_EQ(release.title, "");
    // The date came as the number 20070502, so there is no text to keep, and the year, which is
    // the start of the date, is empty as well.
    EXPECT_EQ(release.date, "");
    EXPECT_EQ(release.year, "");
    EXPECT_EQ(release.barcode, "");
    // The null join phrase adds nothing after "A". The second credit has a number for a name and
    // adds only its join phrase " x ", hence the space at the end.
    EXPECT_EQ(release.artist, "A x ");
    // A null title and a bare 5 in place of a track each keep an empty row. Dropping them would
    // move later titles to the wrong track number.
    EXPECT_EQ(release.tracks, (std::vector<std::string>{"One", "", ""}));
}

TEST(MusicBrainzReply, ControlCharactersNeverReachATitle)
{
    const std::string body =
        R"({"releases":[{"title":"Bad\u001b]0;owned\u0007 Title\u0085","artist-credit":[{"name":"Tab\tArtist"}],
        "media":[{"discs":[{"id":"x"}],"tracks":[{"title":"Line\nBreak\r"}]}]}]})";
    const MusicBrainzReply reply = ReadMusicBrainzReply(body, "x", 1);
    ASSERT_EQ(reply.releases.size(), 1u);
    // Escape, bell and U+0085 vanish, and the printable rest "]0;owned" stays. Tab, line feed and
    // carriage return become one space each, so "Line\nBreak\r" ends in a space.
    EXPECT_EQ(reply.releases[0].title, "Bad]0;owned Title");
    EXPECT_EQ(reply.releases[0].artist, "Tab Artist");
    EXPECT_EQ(reply.releases[0].tracks, std::vector<std::string>{"Line Break "});
}

TEST(MusicBrainzReply, TheYearIsTheDatesFirstFourDigits)
{
    // The year needs four digits at the front: "1998-10" gives "1998", while "07" is too short and
    // "20x7" has a letter among its first four characters, so both give an empty year.
    const struct {
        const char *date, *year;
    } cases[] = {{"2007", "2007"}, {"2007-05-02", "2007"}, {"1998-10", "1998"}, {"", ""}, {"07", ""},
                 {"20x7", ""}};
    for (const auto &c : cases) {
        // The date is pasted into the JSON as it is, so a new row must not hold a quote or a
        // backslash. The track list is empty, and the call below passes a count of 0 to agree with
        // it.
        const std::string body = std::string(R"({"releases":[{"date":")") + c.date +
                                 R"(","media":[{"discs":[{"id":"x"}],"tracks":[]}]}]})";
        const MusicBrainzReply reply = ReadMusicBrainzReply(body, "x", 0);
        ASSERT_EQ(reply.releases.size(), 1u) << c.date;
        EXPECT_EQ(reply.releases[0].year, c.year) << c.date;
    }
}

TEST(MusicBrainzReply, TheReleaseOfTheDiscsMcnComesFirst)
{
    // The id "-" is not the one this fixture is named for, yet the count of 3 still yields its two
    // releases.
    const MusicBrainzReply reply = ReadMusicBrainzReply(Body("FuzzyDisc000000000000000-"), "-", 3);
    ASSERT_EQ(reply.releases.size(), 2u);
    const struct {
        const char *mcn;
        // What the call returns: 0 when a release matched, since that one then stands in front,
        // and -1 when none did and the order is left alone.
        int32_t index;
        const char *first;
    } cases[] = {
        // The second release's barcode is 13 digits; the first's 11, padded.
        {"0075678264520", 0, "0a000000-0000-0000-0000-00000000000a"},
        {"", -1, "0a000000-0000-0000-0000-00000000000a"},
        {"5099749534728", -1, "0a000000-0000-0000-0000-00000000000a"},
        {"75678264520x", -1, "0a000000-0000-0000-0000-00000000000a"},
    };
    for (const auto &c : cases) {
        // A fresh copy for each row, because the call reorders the vector it is given and would
        // otherwise pass its changes on to the next row.
        std::vector<MusicBrainzRelease> releases = reply.releases;
        EXPECT_EQ(PutMcnReleaseFirst(&releases, c.mcn), c.index) << c.mcn;
        EXPECT_EQ(releases[0].id, c.first) << c.mcn;
        EXPECT_EQ(releases.size(), 2u);
    }
    // A barcode matched only after padding still comes first when it is second.
    std::vector<MusicBrainzRelease> swapped = {reply.releases[1], reply.releases[0]};
    // The release at the back gets the very number that is asked for, so only a real move can
    // bring it to the front.
    swapped[1].barcode = "4006381333931";
    // The result is 0 and not 1, the place where the match was found: the index is the one after
    // the move.
    EXPECT_EQ(PutMcnReleaseFirst(&swapped, "4006381333931"), 0);
    EXPECT_EQ(swapped[0].id, "0a000000-0000-0000-0000-00000000000a");
    // The release that stood in front has moved back one place and is not lost.
    EXPECT_EQ(swapped[1].id, "0c000000-0000-0000-0000-00000000000c");
}

TEST(MusicBrainzReply, DeepOrHugeJsonNeitherThrowsNorCrashes)
{
    // 200000 brackets that are never closed. A reader that recursed once for each level could run
    // out of stack here instead of giving a status.
    std::string deep(200000, '[');
    EXPECT_EQ(ReadMusicBrainzReply(deep, "x", 1).status, MusicBrainzReplyStatus::NotJson);
    // With the closing brackets added the text is well-formed JSON, but its outermost value is an
    // array, so the status changes from NotJson to WrongShape.
    deep += std::string(200000, ']');
    EXPECT_EQ(ReadMusicBrainzReply(deep, "x", 1).status, MusicBrainzReplyStatus::WrongShape);
    // The bytes ff and fe cannot occur in UTF-8, so the text is refused as JSON before the type of
    // "releases" matters.
    EXPECT_EQ(ReadMusicBrainzReply(std::string("{\"releases\":\"\xff\xfe\"}"), "x", 1).status,
              MusicBrainzReplyStatus::NotJson);
}

} // namespace
