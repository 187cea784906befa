// The entry reader: both forms Trackwright writes, what other programs
// write, and the files it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "dbfile/entry_reader.h"
#include "support/scratch_dir.h"

namespace
{

// Entry texts go through ReadEntryText, and files through ReadEntryFile, into an EntryRecord whose
// fields are then compared with what the text should give. The accepted texts cover joined lines,
// escapes, character sets and dropped control characters. The refused ones are mostly rows of
// BadCase, which check the status, the line it names and that the record comes back empty.
// FormatEntryReadError turns such a result into the message for the user. The track count passed
// in bounds the track numbers; 0 gives no such bound, though listed offsets and the limit of 99
// tracks still apply.
std::string Fixture(const char *name)
{
    std::ifstream in(std::string(TW_WRITER_FIXTURES) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(EntryReader, ReadsTheDefaultForm)
{
    // The expected file of the writer's full example, with its path filled in.
    std::string text = Fixture("13029403.expected");
    // Fixture gives an empty string when the file cannot be opened, so a missing fixture stops
    // here and not in a confusing comparison.
    ASSERT_FALSE(text.empty());
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(text, 3, record).status, EntryReadStatus::Ok);
    EXPECT_EQ(record.discIds, std::vector<uint32_t>{0x13029403});
    EXPECT_EQ(record.artist, "Some Band");
    EXPECT_EQ(record.title, "Some Album");
    EXPECT_EQ(record.year, "1999");
    EXPECT_EQ(EntryYear(record), 1999);
    EXPECT_EQ(record.genre, "Rock");
    // The third title is the text the entry holds, read like any other title and not turned into
    // an empty one.
    EXPECT_EQ(record.trackTitles,
              (std::vector<std::string>{"Opening", "Second Song", "Title Not Supplied!"}));
    EXPECT_EQ(record.frameOffsets, (std::vector<uint32_t>{150, 15975, 17025}));
    EXPECT_EQ(record.discLength, 662);
    EXPECT_EQ(record.revision, -1);
    EXPECT_TRUE(record.otherKeys.empty());
}

TEST(EntryReader, ReadsWhatOtherProgramsWrite)
{
    // CRLF, comments between the keys, a DISCID list over two lines, a DTITLE
    // over three lines, an extra key repeated, Latin-1 text, escapes.
    const std::string text = "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t20000\r\n#\r\n"
                             "# Disc length: 400 seconds\r\n# Revision: 4\r\n"
                             "DISCID=0a0b0c0d,1a1b1c1d\r\nDISCID=2a2b2c2d\r\n"
                             "DTITLE=Caf\xE9 Players / A \r\n# a note in the middle\r\nDTITLE=long \r\n"
                             "DTITLE=title\r\nDYEAR=1987\r\nDGENRE=Chamber Rock\r\n"
                             "TTITLE0=One\\nTwo\r\nTTITLE1=Back\\\\slash\\t!\r\nEXTD=YEAR: 1987\r\n"
                             "EXTT0=\r\nEXTT1=note\r\nPLAYORDER=\r\nGRIPKEY=a\r\nGRIPKEY=b\r\n";
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(text, 2, record).status, EntryReadStatus::Ok);
    EXPECT_EQ(record.discIds, (std::vector<uint32_t>{0x0a0b0c0d, 0x1a1b1c1d, 0x2a2b2c2d}));
    // Asks for the third number, which stands on the second DISCID line, so the search must cover
    // more than the first one.
    EXPECT_TRUE(EntryHasDiscId(record, 0x2a2b2c2d));
    // The single Latin-1 byte E9 comes out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(record.artist, "Caf\xC3\xA9 Players");
    // The three DTITLE values are joined before the split at the slash: "A " + "long " + "title".
    // The blanks at the line ends must survive until then, or the words would run together.
    EXPECT_EQ(record.title, "A long title");
    EXPECT_EQ(record.genre, "Chamber Rock");
    // In the file these are a backslash followed by n, two backslashes, and a backslash followed
    // by t. They become a line feed, one backslash and a tab.
    EXPECT_EQ(record.trackTitles, (std::vector<std::string>{"One\nTwo", "Back\\slash\t!"}));
    EXPECT_EQ(record.extd, "YEAR: 1987");
    EXPECT_EQ(record.extt, (std::vector<std::string>{"", "note"}));
    // Only GRIPKEY counts as another key; PLAYORDER is known to the reader. Its two lines make one
    // key whose values are joined in file order.
    ASSERT_EQ(record.otherKeys.size(), 1u);
    EXPECT_EQ(record.otherKeys[0].second, "ab");
    EXPECT_EQ(record.frameOffsets, (std::vector<uint32_t>{150, 20000}));
    EXPECT_EQ(record.discLength, 400);
    EXPECT_EQ(record.revision, 4);
}

TEST(EntryReader, TitleWithoutSlashIsArtistAndTitle)
{
    EntryRecord record;
    ASSERT_EQ(ReadEntryText("DISCID=01020304\nDTITLE=Just One Name\nTTITLE0=x\n", 0, record).status,
              EntryReadStatus::Ok);
    EXPECT_EQ(record.artist, "Just One Name");
    EXPECT_EQ(record.title, "Just One Name");
    // Only a slash with blanks around it separates, and only the first one does: the slash in
    // AC/DC stays in the artist and the second " / " stays in the title. The record is reused, so
    // the first entry's values must be gone.
    ASSERT_EQ(ReadEntryText("DISCID=01020304\nDTITLE=AC/DC / Live / Again\n", 0, record).status,
              EntryReadStatus::Ok);
    EXPECT_EQ(record.artist, "AC/DC");
    EXPECT_EQ(record.title, "Live / Again");
}

TEST(EntryReader, LinesOfAnyLength)
{
    const std::string title(600000, 't');
    EntryRecord record;
    ASSERT_EQ(ReadEntryText("DISCID=01020304\nTTITLE0=" + title + "\n", 1, record).status,
              EntryReadStatus::Ok);
    // at() throws when no title was read, where an index would read past the end.
    EXPECT_EQ(record.trackTitles.at(0), title);
}

struct BadCase {
    const char *name;
    // A std::string and not a C string, because the binary row has a NUL inside its text that
    // would otherwise end it.
    std::string text;
    // The disc's number of tracks, so 3 allows TTITLE0 to TTITLE2; 0 when it is not given.
    int32_t trackLimit;
    EntryReadStatus status;
    // Counted from 1; 0 where the refusal concerns the entry as a whole and names no line.
    int32_t line;
};

class BadEntry : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadEntry, GivesItsStatusAndLoadsNothing)
{
    const BadCase &c = GetParam();
    EntryRecord record;
    // Filled beforehand, so the checks below show that a refused read clears the record and does
    // not merely leave it untouched.
    record.artist = "left over";
    const EntryReadResult result = ReadEntryText(c.text, c.trackLimit, record);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.line, c.line);
    EXPECT_TRUE(record.artist.empty());
    EXPECT_TRUE(record.discIds.empty());
    EXPECT_TRUE(record.trackTitles.empty());
    // The message names the file and says what is wrong.
    char message[512];
    FormatEntryReadError(message, sizeof message, "some/entry", result);
    EXPECT_NE(std::strstr(message, "some/entry"), nullptr) << message;
}

const std::string kHead = "# xmcd\nDISCID=01020304\nDTITLE=A / B\n";

// Several rows sit on a limit. The length 12 in the binary row counts the NUL and the line feed.
// TTITLE99 would be a hundredth track, as numbering starts at 0. The twenty-digit number does not
// fit in 64 bits and must be refused, not wrapped into a valid track. An offset of ten digits is
// refused although 1234567890 fits in 32 bits, and so is a revision equal to the largest int32_t.
INSTANTIATE_TEST_SUITE_P(
    Files, BadEntry,
    ::testing::Values(
        BadCase{"binary", kHead + std::string("TTITLE0=a\0b\n", 12), 0, EntryReadStatus::Binary, 0},
        BadCase{"too_large", kHead + "EXTD=" + std::string(kMaxEntrySize, 'x') + "\n", 0,
                EntryReadStatus::TooLarge, 0},
        BadCase{"no_discid", "# xmcd\nDTITLE=A / B\nTTITLE0=x\n", 0, EntryReadStatus::NoDiscId, 0},
        BadCase{"empty_discid", "DISCID=\nDTITLE=A / B\n", 0, EntryReadStatus::NoDiscId, 0},
        BadCase{"not_hex_discid", "DISCID=zzzz\nDTITLE=A / B\n", 0, EntryReadStatus::NoDiscId, 0},
        BadCase{"empty_file", "", 0, EntryReadStatus::NoDiscId, 0},
        BadCase{"title_past_disc", kHead + "TTITLE0=a\nTTITLE3=d\n", 3, EntryReadStatus::TrackPastDisc, 5},
        BadCase{"extt_past_disc", kHead + "EXTT2=a\n", 2, EntryReadStatus::TrackPastDisc, 4},
        BadCase{"title_past_offsets", "# Track frame offsets:\n#\t150\nDISCID=01020304\nTTITLE1=x\n", 0,
                EntryReadStatus::TrackPastDisc, 4},
        BadCase{"title_past_99", kHead + "TTITLE99=x\n", 0, EntryReadStatus::TrackPastDisc, 4},
        BadCase{"huge_number", kHead + "TTITLE99999999999999999999=x\n", 0, EntryReadStatus::TrackPastDisc,
                4},
        BadCase{"not_key_value", kHead + "just some words\n", 0, EntryReadStatus::BadLine, 4},
        BadCase{"empty_key", kHead + "=value\n", 0, EntryReadStatus::BadLine, 4},
        BadCase{"key_too_long", kHead + std::string(100, 'K') + "=v\n", 0, EntryReadStatus::BadLine, 4},
        BadCase{"offset_runs_into_text", "# Track frame offsets:\n#\t150\n#        17aaaaaaa347\n" + kHead, 0,
                EntryReadStatus::BadOffset, 3},
        BadCase{"default_form_offset_into_text",
                "# Track frame offsets:\n#\n#       000150x minutes: 03\n" + kHead, 0,
                EntryReadStatus::BadOffset, 3},
        BadCase{"offset_too_long", "# Track frame offsets:\n#\t1234567890\n" + kHead, 0,
                EntryReadStatus::BadOffset, 2},
        BadCase{"revision_past_counting", "# Revision: 2147483647\n" + kHead, 0, EntryReadStatus::BadRevision,
                1},
        BadCase{"revision_eleven_digits", kHead + "  # Revision: 12345678901\n", 0,
                EntryReadStatus::BadRevision, 4},
        BadCase{"too_many_lines", kHead + std::string(kMaxEntryLines, '\n'), 0, EntryReadStatus::TooManyLines,
                0}),
    [](const auto &param) { return std::string(param.param.name); });

// The offsets are numbers followed by the end of the line or a blank; a
// refused one is named by its line.
TEST(EntryReader, OffsetLines)
{
    EntryRecord record;
    // A number may end at a blank, a tab or the line end, and what follows the blank is not used.
    // 036594 is decimal despite its leading zero, and the bare "#" adds no offset.
    ASSERT_EQ(ReadEntryText("# Track frame offsets:\n#\t150 \n#  20000\t\n"
                            "#       036594 minutes: 03; seconds: 47; frames: 68\n#\n" +
                                kHead,
                            0, record)
                  .status,
              EntryReadStatus::Ok);
    EXPECT_EQ(record.frameOffsets, (std::vector<uint32_t>{150, 20000, 36594}));

    const EntryReadResult result =
        ReadEntryText("# Track frame offsets:\n#\t150\n#        17aaaaaaa347\n" + kHead, 0, record);
    char message[512];
    FormatEntryReadError(message, sizeof message, "some/entry", result);
    // The full text is compared here, with its line break, where the BadEntry rows only look for
    // the file name.
    EXPECT_STREQ(message,
                 "some/entry, line 3, under \"# Track frame offsets:\",\nholds no number of frames.");
}

// Gives the keys K0 to K(count - 1), all different, one a line after the three lines of kHead. Key
// n is therefore on line n + 4.
std::string UnknownKeys(size_t count)
{
    std::string text = kHead;
    for (size_t k = 0; k < count; ++k)
        text += "K" + std::to_string(k) + "=v\n";
    return text;
}

// Each new key is added without a search through the others: this many
// would take minutes otherwise (bench/entry_reading times it). One more
// than the cap is refused, naming the line and the cap.
TEST(EntryReader, ManyUnknownKeys)
{
    EntryRecord record;
    // The extra K7 line comes when the cap is already reached. It repeats a known key, so it adds
    // to that value, "v" + "w", and does not count as one more.
    ASSERT_EQ(ReadEntryText(UnknownKeys(kMaxEntryOtherKeys) + "K7=w\n", 0, record).status,
              EntryReadStatus::Ok);
    ASSERT_EQ(record.otherKeys.size(), kMaxEntryOtherKeys);
    EXPECT_EQ(record.otherKeys[7], (std::pair<std::string, std::string>{"K7", "vw"}));
    EXPECT_EQ(record.otherKeys.back().first, "K" + std::to_string(kMaxEntryOtherKeys - 1));

    const EntryReadResult result = ReadEntryText(UnknownKeys(kMaxEntryOtherKeys + 1), 0, record);
    EXPECT_EQ(result.status, EntryReadStatus::TooManyKeys);
    EXPECT_EQ(result.line, static_cast<int32_t>(kMaxEntryOtherKeys + 4));
    EXPECT_TRUE(record.otherKeys.empty());
    char message[512];
    FormatEntryReadError(message, sizeof message, "some/entry", result);
    EXPECT_STREQ(message, "some/entry holds more than 100000 keys that are no CD database keys:\n"
                          "not a CD database entry.");
}

// Control characters from a file or a server are dropped, not refused: an
// ESC sequence, BEL, BS, a CR inside a line and C1 controls; the entry's own
// escapes keep their meaning.
TEST(EntryReader, DropsControlCharacters)
{
    // The literals are split after \x07 and \x9B because a hex escape takes every hex digit that
    // follows: the B of Band and the 31 would become part of the number.
    const std::string text = "DISCID=01020304\r\nDTITLE=\x1b]0;owned\x07"
                             "Band\b / Al\x1b[2Jbum\r\n"
                             "TTITLE0=One\rDISCID=ffffffff\r\r\nEXTD=line 1\\nline 2\\ttab\x7f\n"
                             "NOTE\x1b=\xC2\x9B"
                             "31mred\xC2\xA0\n";
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(text, 1, record).status, EntryReadStatus::Ok);
    // A CR inside a line does not end it, so the DISCID text behind it stays part of the title and
    // adds no disc ID.
    EXPECT_EQ(record.discIds, std::vector<uint32_t>{0x01020304});
    // Only the control bytes go. The printable rest of the sequence stays, since the reader does
    // not interpret it.
    EXPECT_EQ(record.artist, "]0;ownedBand");
    EXPECT_EQ(record.title, "Al[2Jbum");
    EXPECT_EQ(record.trackTitles, std::vector<std::string>{"OneDISCID=ffffffff"});
    EXPECT_EQ(record.extd, "line 1\nline 2\ttab");
    ASSERT_EQ(record.otherKeys.size(), 1u);
    // C2 9B is the control U+009B in UTF-8 and is dropped; C2 A0 is a no-break space and is kept.
    // The key loses its ESC in the same way as a value.
    EXPECT_EQ(record.otherKeys[0], (std::pair<std::string, std::string>{"NOTE", "31mred\xC2\xA0"}));
}

// What other programs write: Windows-1252 for Latin-1, comments indented,
// revisions of ten digits.
TEST(EntryReader, OtherProgramsDetails)
{
    EntryRecord record;
    ASSERT_EQ(ReadEntryText("  # Revision: 1234567890\n\t# a note\nDISCID=01020304\n"
                            "DTITLE=\x93Quoted\x94 \x80 5 \x96 it\x92s / caf\xE9\x81\n",
                            0, record)
                  .status,
              EntryReadStatus::Ok);
    EXPECT_EQ(record.revision, 1234567890);
    // In Windows-1252 the bytes 93 and 94 are the curly quotes, 80 the euro sign, 96 an en dash
    // and 92 an apostrophe. Latin-1 would make control characters of them.
    EXPECT_EQ(record.artist, "\u201CQuoted\u201D \u20AC 5 \u2013 it\u2019s");
    // Byte 81 has no character in Windows-1252 and is dropped.
    EXPECT_EQ(record.title, "caf\u00E9");
    EXPECT_TRUE(record.otherKeys.empty());
}

TEST(EntryReader, FilesThatCannotBeRead)
{
    testsupport::ScratchDir dir{"tw-reader"};
    EntryRecord record;
    const EntryReadResult missing =
        ReadEntryFile((std::filesystem::path(dir.path()) / "none").c_str(), 0, record);
    EXPECT_EQ(missing.status, EntryReadStatus::Unreadable);
    EXPECT_EQ(missing.code, ENOENT);
    // A directory can be opened but not read as a file, so it must be refused too.
    EXPECT_EQ(ReadEntryFile(dir.path().c_str(), 0, record).status, EntryReadStatus::Unreadable);
    // A FIFO is refused at once instead of waiting for a writer.
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const EntryReadResult fromFifo = ReadEntryFile(fifo.c_str(), 0, record);
    EXPECT_EQ(fromFifo.status, EntryReadStatus::Unreadable);
    EXPECT_EQ(fromFifo.code, EINVAL);
    // One byte over the limit, read from a file.
    const std::filesystem::path large = std::filesystem::path(dir.path()) / "large";
    {
        // The inner block closes the stream, so the whole text is on disk before it is read back.
        std::ofstream out(large, std::ios::binary);
        out << "DISCID=01020304\nEXTD=" << std::string(kMaxEntrySize, 'x') << "\n";
    }
    EXPECT_EQ(ReadEntryFile(large.c_str(), 0, record).status, EntryReadStatus::TooLarge);
}

} // namespace
