// The standard entry form against an independent reader (libcddb's local
// cache), and read back by Trackwright's own reader.
#include "support/writer_fixture.h"

#include <cddb/cddb.h>

#include <string_view>
#include <vector>

#include "config/config.h"
#include "dbfile/entry_reader.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_id.h"
#include "disc/toc_table.h"
#include "support/toc_replies.h"

namespace
{

struct DiscCase {
    const char *name;
    uint8_t first;
    std::vector<uint32_t> starts; // absolute frames, lead-in included
    uint32_t leadOut;
};

std::vector<uint32_t> EvenTracks(int count, uint32_t frames)
{
    std::vector<uint32_t> starts;
    for (int k = 0; k < count; ++k)
        starts.push_back(150 + static_cast<uint32_t>(k) * frames);
    return starts;
}

// The title of track k: long ones with two-, three- and four-byte characters
// where a 256-byte line must be cut.
std::string TitleOf(size_t k)
{
    std::string title = "Track " + std::to_string(k + 1);
    if (k == 0) {
        // With "TTITLE0=" a line holds 247 bytes of value: each of these
        // prefixes puts that cut inside a character.
        title = "ab";
        for (int i = 0; i < 200; ++i)
            title += "\xC3\xA4"; // ä
    } else if (k == 1) {
        title += " ";
        for (int i = 0; i < 100; ++i)
            title += "\xE2\x82\xAC"; // €
    } else if (k == 2) {
        title += " ";
        for (int i = 0; i < 90; ++i)
            title += "\xF0\x9F\x8E\xB5"; // a musical note, four bytes
    }
    return title;
}

// Title rows longer than the window's 256-byte rows: the writer must split
// what it is handed, whatever held it.
std::vector<std::string> longRows(100);
char *LongRow(int32_t row)
{
    return longRows[static_cast<size_t>(row)].data();
}

// libcddb reads its cache directory, so the entry goes into a file there.
class StandardFormTest : public EntryFileTest, public ::testing::WithParamInterface<DiscCase>
{
  protected:
    void SetUp() override
    {
        EntryFileTest::SetUp();
        longRows.assign(100, std::string());
        discEntryReaders.titleRow = LongRow;
    }

    // The disc of the case in discInfo, as "Read in CD!" leaves it.
    static void ReadIn(const DiscCase &disc)
    {
        std::vector<Msf> addresses;
        for (uint32_t start : disc.starts)
            addresses.push_back(MsfOfFrames(start));
        addresses.push_back(MsfOfFrames(disc.leadOut));
        const uint8_t last = static_cast<uint8_t>(disc.first + disc.starts.size() - 1);
        discInfo.TOCBuf = MakeReply(disc.first, last, addresses);
        ASSERT_EQ(read_TOC_table(discInfo.TOCBuf, discInfo), static_cast<int32_t>(disc.starts.size()));
        discInfo.outputDiskID = ComputeDiskID(discInfo.offsets);
    }

    void FillUserData(size_t tracks)
    {
        userData.artist =
            "The " + std::string(140, 'x') + " \xC3\x9C" + std::string(120, 'y'); // over 256 bytes
        userData.diskTitle = "Some Album";
        userData.year = 1999;
        gotDiskYear = 1;
        for (size_t k = 0; k < tracks; ++k)
            longRows[k + 1] = std::to_string(k + 1) + ": " + TitleOf(k);
    }
};

TEST_P(StandardFormTest, LibcddbReadsTheWholeEntry)
{
    const DiscCase &disc = GetParam();
    ReadIn(disc);
    FillUserData(disc.starts.size());
    char id[16];
    std::snprintf(id, sizeof id, "%08x", discInfo.outputDiskID);
    const std::string text = Entry(EntryForm::Standard);
    dir.write(std::string("rock/") + id, text);

    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 1 - start, 256u) << text.substr(start, end - start);
        start = end + 1;
    }

    // The first title's first line stops one byte short: the next byte is inside a character.
    const size_t first = text.find("\nTTITLE0=");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find('\n', first + 1) - first - 1, 8u + 246u);

    cddb_conn_t *conn = cddb_new();
    ASSERT_NE(conn, nullptr);
    cddb_cache_set_dir(conn, scratch.c_str());
    cddb_cache_only(conn);
    cddb_disc_t *read = cddb_disc_new();
    cddb_disc_set_category_str(read, "rock");
    cddb_disc_set_discid(read, discInfo.outputDiskID);
    ASSERT_EQ(cddb_read(conn, read), 1) << cddb_error_str(cddb_errno(conn));

    EXPECT_STREQ(cddb_disc_get_artist(read), userData.artist.c_str());
    EXPECT_STREQ(cddb_disc_get_title(read), "Some Album");
    EXPECT_EQ(cddb_disc_get_year(read), 1999u);
    EXPECT_STREQ(cddb_disc_get_genre(read), "Rock");
    EXPECT_EQ(cddb_disc_get_length(read), disc.leadOut / 75);
    EXPECT_EQ(cddb_disc_get_revision(read), 0u);
    ASSERT_EQ(cddb_disc_get_track_count(read), static_cast<int>(disc.starts.size()));
    for (size_t k = 0; k < disc.starts.size(); ++k) {
        cddb_track_t *track = cddb_disc_get_track(read, static_cast<int>(k));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(cddb_track_get_frame_offset(track), static_cast<int>(disc.starts[k])) << k;
        EXPECT_STREQ(cddb_track_get_title(track), TitleOf(k).c_str()) << k;
    }
    cddb_disc_destroy(read);
    cddb_destroy(conn);

    // And Trackwright's own reader gives back the same texts.
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(text, static_cast<int32_t>(disc.starts.size()), record).status,
              EntryReadStatus::Ok);
    EXPECT_EQ(record.artist, userData.artist);
    EXPECT_EQ(record.title, "Some Album");
    EXPECT_EQ(record.year, "1999");
    ASSERT_EQ(record.trackTitles.size(), disc.starts.size());
    for (size_t k = 0; k < disc.starts.size(); ++k)
        EXPECT_EQ(record.trackTitles[k], TitleOf(k)) << k;
    EXPECT_EQ(record.frameOffsets, disc.starts);
    EXPECT_EQ(record.discLength, static_cast<int32_t>(disc.leadOut / 75));
    EXPECT_EQ(record.revision, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Discs, StandardFormTest,
    ::testing::Values(DiscCase{"three_tracks", 1, {150, 16612, 32627}, 49720},
                      DiscCase{"first_track_3", 3, {150, 20000, 40000, 60000}, 80000},
                      DiscCase{"ninety_nine_tracks", 1, EvenTracks(99, 4000), 150 + 99 * 4000},
                      DiscCase{"over_ninety_minutes", 1, EvenTracks(12, 36000), 150 + 12 * 36000 + 1234}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(WriterTest, StandardFormLinesAndEscapes)
{
    SetUpThreeTrackExample();
    discInfo.offsets = DiscOffsetsOf(ThreeTrackReply());
    gotDiskYear = 0; // never confirmed: readers get an empty year
    userData.diskTitle = "Tab\there, back\\slash";
    const std::string expected =
        "# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t16612\n#\t32627\n#\n"
        "# Disc length: 662 seconds\n#\n# Revision: 0\n# Submitted via: Trackwright 1.1\n#\n"
        "DISCID=13029403\nDTITLE=Some Band / Tab\\there, back\\\\slash\nDYEAR=\nDGENRE=Rock\n"
        "TTITLE0=Opening\nTTITLE1=Second Song\nTTITLE2=\nEXTD=\nEXTT0=\nEXTT1=\nEXTT2=\n"
        "PLAYORDER=\n";
    EXPECT_EQ(Entry(EntryForm::Standard), expected);
}

// A loaded entry keeps what the window does not show; the revision counts on
// from each save that reached its file.
TEST_F(EntryFileTest, StandardFormKeepsTheLoadedEntry)
{
    SetUpThreeTrackExample();
    discInfo.offsets = DiscOffsetsOf(ThreeTrackReply());
    gotDiskYear = 1;
    const std::string longExtd = std::string(300, 'e') + "\nsecond line";
    const std::string other = "# xmcd\n# Revision: 4\nDISCID=13029403\nDTITLE=Some Band / Some Album\n"
                              "DGENRE=Chamber Rock\nTTITLE0=Opening\nTTITLE1=Second Song\nTTITLE2=\n"
                              "EXTD=" +
                              longExtd.substr(0, 200) + "\nEXTD=" + longExtd.substr(200, 100) +
                              "\\nsecond line\nEXTT1=about\\tit\nPLAYORDER=2,1\nDNOTES=kept\n";
    ASSERT_EQ(ReadEntryText(other, 3, loadedEntry.record).status, EntryReadStatus::Ok);
    loadedEntry.present = true;
    loadedEntry.category = "Rock";
    loadedEntry.shownArtist = "Some Band";
    loadedEntry.shownTitle = "Some Album";
    loadedEntry.shownTrackTitles = {"Opening", "Second Song", ""};
    TTEntryFormatStandard = true;
    std::string path = Path("entry");
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    EntryRecord again;
    ASSERT_EQ(ReadEntryText(ReadFile(path), 3, again).status, EntryReadStatus::Ok);
    EXPECT_EQ(again.revision, 5);
    EXPECT_EQ(again.genre, "Chamber Rock");
    EXPECT_EQ(again.extd, longExtd);
    ASSERT_EQ(again.extt.size(), 3u);
    EXPECT_EQ(again.extt[1], "about\tit");
    EXPECT_EQ(again.playOrder, "2,1");
    ASSERT_EQ(again.otherKeys.size(), 1u);
    EXPECT_EQ(again.otherKeys[0].first, "DNOTES");
    EXPECT_EQ(again.otherKeys[0].second, "kept");
    EXPECT_EQ(loadedEntry.path, path);

    // A save that never reached its file leaves the loaded entry as it was.
    std::string nowhere = Path("missing/entry");
    ::testing::internal::CaptureStderr();
    EXPECT_NE(writeDataBaseFile(nowhere.data()), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loadedEntry.path, path);
    EXPECT_EQ(loadedEntry.record.revision, 5);

    // A second save counts on; another genre replaces the free text.
    StringNCopy(DiskCategory, "Jazz", kDiskCategorySize);
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    ASSERT_EQ(ReadEntryText(ReadFile(path), 3, again).status, EntryReadStatus::Ok);
    EXPECT_EQ(again.revision, 6);
    EXPECT_EQ(again.genre, "Jazz");
}

// An entry freedb merged from three pressings, without a year, loaded for
// one of them and saved again: the list and the empty year stay in both
// forms, the standard form counts the revision on, and libcddb reads it.
TEST_F(EntryFileTest, APressingsEntryWithoutAYearIsSavedWhole)
{
    SetUpThreeTrackExample();
    discInfo.offsets = DiscOffsetsOf(ThreeTrackReply());
    const std::string loaded = "# xmcd\n# Revision: 2\nDISCID=470a6507,13029403,4d0a6c07\n"
                               "DTITLE=Some Band / Some Album\nDYEAR=\nDGENRE=Rock\n"
                               "TTITLE0=Opening\nTTITLE1=Second Song\nTTITLE2=\n";
    ASSERT_EQ(ReadEntryText(loaded, 3, loadedEntry.record).status, EntryReadStatus::Ok);
    loadedEntry.present = true;
    loadedEntry.category = "Rock";
    loadedEntry.shownArtist = "Some Band";
    loadedEntry.shownTitle = "Some Album";
    loadedEntry.shownTrackTitles = {"Opening", "Second Song", ""};
    loadedEntry.shownYear = 1900; // what the field shows for no year
    loadedEntry.yearMissing = true;
    userData.year = 1900;
    gotDiskYear = 0;
    const std::vector<uint32_t> ids{0x470a6507, 0x13029403, 0x4d0a6c07};

    std::filesystem::create_directories(Path("rock"));
    for (const EntryForm form : {EntryForm::Default, EntryForm::Standard}) {
        SCOPED_TRACE(form == EntryForm::Standard ? "standard" : "default");
        TTEntryFormatStandard = form == EntryForm::Standard;
        std::string path = Path("rock/13029403");
        ASSERT_EQ(writeDataBaseFile(path.data()), 0);
        const std::string text = ReadFile(path);
        EXPECT_NE(text.find("\nDISCID=470a6507,13029403,4d0a6c07\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nDYEAR=\n"), std::string::npos) << text;
        EntryRecord again;
        ASSERT_EQ(ReadEntryText(text, 3, again).status, EntryReadStatus::Ok);
        EXPECT_EQ(again.discIds, ids);
        EXPECT_EQ(again.year, "");
        EXPECT_EQ(again.revision, form == EntryForm::Standard ? 3 : -1);
    }

    cddb_conn_t *conn = cddb_new();
    ASSERT_NE(conn, nullptr);
    cddb_cache_set_dir(conn, scratch.c_str());
    cddb_cache_only(conn);
    cddb_disc_t *read = cddb_disc_new();
    cddb_disc_set_category_str(read, "rock");
    cddb_disc_set_discid(read, 0x13029403);
    ASSERT_EQ(cddb_read(conn, read), 1) << cddb_error_str(cddb_errno(conn));
    EXPECT_STREQ(cddb_disc_get_title(read), "Some Album");
    EXPECT_EQ(cddb_disc_get_year(read), 0u);
    EXPECT_EQ(cddb_disc_get_revision(read), 3u);
    cddb_disc_destroy(read);
    cddb_destroy(conn);
}

} // namespace
