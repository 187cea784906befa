// trackwright-discid against an independent computation of the identifier
// (libcddb), on many generated tables of contents, and its cue-sheet, entry
// file and failure behaviour.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include <cddb/cddb.h>

#include "support/drive_support.h"

namespace
{

using drivetest::ScratchDir;

// Runs the trackwright-discid program as a separate process and compares its exit status, standard
// output and standard error with expected text. The tests write images into a scratch directory,
// pass quoted paths to discid(), and take the Outcome it reads back from two files there. For
// generated discs the expected line comes from libcddb through cddbLine(), so it does not rest on
// the program's own arithmetic. Other cases pin exact text for entry files, CD-TEXT, MusicBrainz
// links and catalogue codes. A status of -1 means that the command did not end normally.
struct Outcome {
    int status;
    std::string out, err;
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes one shell word of s. Inside single quotes only the quote itself is special, so it closes
// the quotes, adds an escaped one and opens them again: it's becomes 'it'\''s'.
std::string quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// shell: put before the command (a directory change, variables).
Outcome discid(const ScratchDir &dir, const std::string &args, const std::string &shell = "")
{
    // Both files are overwritten by the next run in the same directory, so they are read before
    // returning. args goes to the shell as it is: callers quote the paths, and may add
    // redirections or further commands.
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    // Bounded: a run that waited on a FIFO would otherwise hold the suite.
    const std::string command =
        shell + "timeout 10 " + quoted(TW_DISCID_EXE) + " " + args + " >" + quoted(out) + " 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

// A table of contents as the tests hold it. starts has one entry per track in rising order,
// leadOut lies behind the last track, and track numbers run on from first without a gap. Offsets
// count 75 frames a second.
struct Toc {
    int first;
    std::vector<uint32_t> starts; // frames with the lead-in
    uint32_t leadOut;
    std::string text() const
    {
        // Gives the one-line image: first and last track, lead-out, then the starts. For the
        // three-track disc the last track is 1 + 3 - 1 = 3 and the line is "1 3 49720 150 16612
        // 32627".
        std::ostringstream s;
        s << first << ' ' << first + static_cast<int>(starts.size()) - 1 << ' ' << leadOut;
        for (uint32_t o : starts)
            s << ' ' << o;
        s << '\n';
        return s.str();
    }
};

// The identifier line as libcddb computes it.
std::string cddbLine(const Toc &toc)
{
    // For the three-track disc, the start seconds 2, 221 and 435 have the digit sum 2 + 5 + 12 =
    // 19, hex 13; the length is 662 - 2 = 660 seconds, hex 0294; then 03 tracks, giving 13029403.
    // toc.first takes no part, so numbering from 5 changes nothing.
    cddb_disc_t *disc = cddb_disc_new();
    for (uint32_t offset : toc.starts) {
        cddb_track_t *track = cddb_track_new();
        cddb_track_set_frame_offset(track, static_cast<int>(offset));
        // The disc owns the track from here on, and cddb_disc_destroy frees both.
        cddb_disc_add_track(disc, track);
    }
    // libcddb takes whole seconds: 49720 / 75 is cut to 662.
    cddb_disc_set_length(disc, toc.leadOut / 75);
    cddb_disc_calc_discid(disc);
    char id[16];
    std::snprintf(id, sizeof id, "%08x", cddb_disc_get_discid(disc));
    cddb_disc_destroy(disc);
    std::ostringstream s;
    s << id << ' ' << toc.starts.size();
    for (uint32_t o : toc.starts)
        s << ' ' << o;
    s << ' ' << toc.leadOut / 75 << '\n';
    return s.str();
}

// A disc of n tracks, each between minLength and maxLength frames long.
Toc generate(std::mt19937 &random, int first, int n, uint32_t minLength, uint32_t maxLength,
             uint32_t start = 150)
{
    // Tracks follow one another without gaps, so each start is the sum of the lengths before it,
    // and the lead-out is where a further track would begin. A start above 150 leaves room before
    // track 1. The generator is passed by reference: the discs depend on the order of the calls.
    std::uniform_int_distribution<uint32_t> length(minLength, maxLength);
    Toc toc{first, {}, 0};
    uint32_t at = start;
    for (int i = 0; i < n; ++i) {
        toc.starts.push_back(at);
        at += length(random);
    }
    toc.leadOut = at;
    return toc;
}

std::vector<std::pair<std::string, Toc>> generatedDiscs()
{
    // The fixed seed repeats the same discs in each run with the same standard library, so a
    // failure can be met again. A draw inserted among the calls changes the discs generated after
    // it.
    std::mt19937 random(20261220);
    std::vector<std::pair<std::string, Toc>> discs;
    discs.emplace_back("three tracks", Toc{1, {150, 16612, 32627}, 49720});
    discs.emplace_back("one track", Toc{1, {150}, 204760});
    discs.emplace_back("99 tracks", generate(random, 1, 99, 75 * 20, 75 * 60));
    discs.emplace_back("99 short tracks", generate(random, 1, 99, 75 * 4, 75 * 5));
    discs.emplace_back("first track 5", generate(random, 5, 9, 75 * 120, 75 * 400));
    discs.emplace_back("tracks 90 to 99", generate(random, 90, 10, 75 * 60, 75 * 300));
    discs.emplace_back("over 90 minutes", generate(random, 1, 20, 75 * 280, 75 * 300));
    discs.emplace_back("one 100-minute track", Toc{1, {150}, 150 + 100 * 4500});
    discs.emplace_back("hidden first-track gap", generate(random, 1, 11, 75 * 100, 75 * 500, 33000));
    // The identifier's first byte is the digit sum modulo 255, so a sum of 255 gives 00 and not
    // ff. Sixty tracks of nearly three minutes push the sum past that point.
    discs.emplace_back("digit sum 255 and more", generate(random, 1, 60, 75 * 160, 75 * 170));
    for (int i = 0; i < 80; ++i) {
        const int n = std::uniform_int_distribution<int>(1, 99)(random);
        // Keeps the last number, first + n - 1, at 99 or below: with n = 40, first is at most 60
        // and the last track 99.
        const int first = std::uniform_int_distribution<int>(1, 100 - n)(random);
        // Average track lengths from 5 s to over a minute a track past what fits 80 minutes.
        const uint32_t longest = std::uniform_int_distribution<uint32_t>(75 * 5, 75 * 7200 / n)(random);
        // The upper bound shrinks as n grows: it is at most 540000 / n frames, so 99 tracks get no
        // more than 5454 frames each, and the tracks together stay within two hours.
        discs.emplace_back("random " + std::to_string(i),
                           generate(random, first, n, 75 * 4, std::max(longest, 75u * 4)));
    }
    return discs;
}

TEST(Discid, AgreesWithLibcddbOnGeneratedDiscs)
{
    ScratchDir dir;
    for (const auto &[name, toc] : generatedDiscs()) {
        SCOPED_TRACE(name + ": " + toc.text());
        const std::string image = dir.write("disc.toc", toc.text());
        const Outcome run = discid(dir, quoted(image));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, cddbLine(toc));
    }
}

// The same disc as a cue sheet over one sparse data file.
std::string cueSheetFor(const ScratchDir &dir, const Toc &toc)
{
    // The data file has no lead-in, so it is 150 frames shorter than the lead-out says, and each
    // INDEX 01 is 150 below the track's start: 16612 becomes 16462, or 03:39:37. Tracks are
    // numbered from 1, so this fits only a disc whose first is 1.
    dir.sparse("disc.bin", toc.leadOut - 150);
    std::ostringstream s;
    s << "FILE \"disc.bin\" BINARY\n";
    for (size_t i = 0; i < toc.starts.size(); ++i) {
        const uint32_t f = toc.starts[i] - 150;
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n    INDEX 01 %02u:%02u:%02u\n", i + 1,
                      f / 4500, f / 75 % 60, f % 75);
        s << line;
    }
    return dir.write("disc.cue", s.str());
}

TEST(Discid, CueSheetPrintsWhatItsTocFilePrints)
{
    ScratchDir dir;
    std::mt19937 random(7);
    // The last disc starts at 375 instead of 150, so its first INDEX 01 is 00:03:00: the three
    // seconds before it have to count into the offsets.
    const std::vector<std::pair<std::string, Toc>> discs = {
        {"three tracks", Toc{1, {150, 16612, 32627}, 49720}},
        {"twelve tracks", generate(random, 1, 12, 75 * 150, 75 * 330)},
        {"99 tracks", generate(random, 1, 99, 75 * 20, 75 * 55)},
        {"pregap before track 1", generate(random, 1, 4, 75 * 200, 75 * 300, 150 + 75 * 3)},
    };
    for (const auto &[name, toc] : discs) {
        SCOPED_TRACE(name);
        const Outcome fromToc = discid(dir, quoted(dir.write("disc.toc", toc.text())));
        const Outcome fromCue = discid(dir, quoted(cueSheetFor(dir, toc)));
        EXPECT_EQ(fromToc.status, 0) << fromToc.err;
        EXPECT_EQ(fromCue.status, 0) << fromCue.err;
        EXPECT_EQ(fromCue.out, fromToc.out);
        EXPECT_EQ(fromCue.out, cddbLine(toc));
    }
    // The sample sheet of the project, with its data file made here.
    const std::string sheet =
        dir.write("three-tracks.cue", slurp(drivetest::discsDir() + "/three-tracks.cue"));
    dir.sparse("three-tracks.bin", 49720 - 150);
    EXPECT_EQ(discid(dir, quoted(sheet)).out,
              discid(dir, quoted(drivetest::discsDir() + "/three-tracks.toc")).out);
}

TEST(Discid, EntryFileOfTheDisc)
{
    ScratchDir dir;
    const Outcome run = discid(dir, "--xmcd " + quoted(drivetest::discsDir() + "/three-tracks.toc"));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 31u);
    EXPECT_EQ(lines[0], "# xcmd CD database file");
    EXPECT_EQ(lines[9], "# Disk FileName:  \"Rock/13029403\"");
    EXPECT_EQ(lines[13], "#       000150 minutes: 03; seconds: 41; frames: 37");
    EXPECT_EQ(lines[15], "#       017025 minutes: 03; seconds: 47; frames: 68");
    EXPECT_EQ(lines[17], "# Disc length: 662 seconds");
    EXPECT_EQ(lines[19], "DISCID=13029403");
    EXPECT_EQ(lines[20], "DTITLE= / ");
    // This form fills in what the disc cannot tell: the year is 1900 and the title a fixed text,
    // where the standard form leaves both empty.
    EXPECT_EQ(lines[21], "DYEAR=1900");
    EXPECT_EQ(lines[22], "DGENRE=Rock");
    EXPECT_EQ(lines[23], "TTITLE0=Title Not Supplied!");
    EXPECT_EQ(lines.back(), "PLAYORDER=");
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.err, "");
}

// --xmcd=standard: the standard form, which libcddb reads from its cache.
TEST(Discid, StandardEntryFileOfTheDisc)
{
    ScratchDir dir;
    const Outcome run = discid(dir, "--xmcd=standard " + quoted(drivetest::discsDir() + "/three-tracks.toc"));
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 matches only at the very start, so nothing may come before the header;
    // the help text and the error prefixes are tested the same way below.
    EXPECT_EQ(run.out.rfind("# xmcd\n#\n# Track frame offsets:\n#\t150\n#\t16612\n#\t32627\n#\n"
                            "# Disc length: 662 seconds\n#\n# Revision: 0\n",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("\nDISCID=13029403\nDTITLE= / \nDYEAR=\nDGENRE=Rock\nTTITLE0=\n"),
              std::string::npos)
        << run.out;
    // libcddb looks for <cache directory>/<category>/<discid>, so the printed entry is put where a
    // server's answer would have been stored. The folder name is in lower case, although DGENRE
    // says Rock.
    std::filesystem::create_directory(dir.file("rock"));
    dir.write("rock/13029403", run.out);
    cddb_conn_t *conn = cddb_new();
    cddb_cache_set_dir(conn, dir.path().c_str());
    // Keeps the read off the network: a miss in the cache fails instead of asking a server.
    cddb_cache_only(conn);
    cddb_disc_t *disc = cddb_disc_new();
    cddb_disc_set_category_str(disc, "rock");
    cddb_disc_set_discid(disc, 0x13029403);
    EXPECT_EQ(cddb_read(conn, disc), 1);
    EXPECT_EQ(cddb_disc_get_track_count(disc), 3);
    EXPECT_EQ(cddb_disc_get_length(disc), 662u);
    cddb_disc_destroy(disc);
    cddb_destroy(conn);
}

// The entry goes straight to standard output: the same bytes without a
// temporary directory, nothing made in the current one, and a failed write
// is reported.
TEST(Discid, EntryFilesAreWrittenToStandardOutputOnly)
{
    ScratchDir dir;
    const std::string toc = quoted(drivetest::discsDir() + "/three-tracks.toc");
    std::filesystem::create_directory(dir.file("empty"));
    for (const char *form : {"--xmcd ", "--xmcd=standard "}) {
        SCOPED_TRACE(form);
        const Outcome usual = discid(dir, form + toc);
        ASSERT_EQ(usual.status, 0) << usual.err;
        // The run starts in an empty directory with a TMPDIR that does not exist, so a temporary
        // file would either fail or show up there. The shell opens the output files after the cd,
        // so their paths have to be absolute.
        const Outcome bare =
            discid(dir, form + toc, "cd " + quoted(dir.file("empty")) + " && TMPDIR=/nonexistent ");
        EXPECT_EQ(bare.status, 0) << bare.err;
        EXPECT_EQ(bare.out, usual.out);
        EXPECT_EQ(bare.err, "");
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty")));

        const std::string err = dir.file("full-stderr");
        // /dev/full can be opened but fails writes with ENOSPC, so the error may first show when
        // buffered output is flushed. The command is built by hand because discid() sends standard
        // output to a file of its own.
        const int raw = std::system(
            ("timeout 10 " + quoted(TW_DISCID_EXE) + " " + form + toc + " >/dev/full 2>" + quoted(err))
                .c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
        EXPECT_EQ(slurp(err), "trackwright-discid: cannot write the entry to standard output: " +
                                  std::string(std::strerror(ENOSPC)) + "\n");
    }
}

// Several images in one run: one line each, in the order given, whatever the
// image before left behind (99 tracks, then one).
TEST(Discid, BatchPrintsEachImageInOrder)
{
    ScratchDir dir;
    std::string args, expected;
    int n = 0;
    for (const auto &[name, toc] : generatedDiscs()) {
        // Each image gets a name of its own, as one run reads all of them; the whole batch shares
        // the ten seconds of the timeout.
        args += " " + quoted(dir.write("disc" + std::to_string(n++) + ".toc", toc.text()));
        expected += cddbLine(toc);
    }
    const Outcome run = discid(dir, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

// A failing image in the middle gives its line on standard error and exit 1
// at the end; the images after it are still read.
TEST(Discid, BatchGoesOnPastAFailingImage)
{
    ScratchDir dir;
    const Toc one{1, {150, 16612, 32627}, 49720};
    const Toc two{1, {150}, 204760};
    const std::string first = quoted(dir.write("one.toc", one.text()));
    const std::string second = quoted(dir.write("two.toc", two.text()));
    const std::string missing = dir.file("nowhere.toc");
    const std::string broken = dir.write("broken.toc", "1 2 3\n");

    // The good image closes the list, so its second line proves that reading went on after both
    // failures, and the exit status of 1 that a later success does not clear it.
    const Outcome run =
        discid(dir, first + " " + quoted(missing) + " " + second + " " + quoted(broken) + " " + first);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, cddbLine(one) + cddbLine(two) + cddbLine(one));
    const size_t missingAt =
        run.err.find("trackwright-discid: no such disc image or drive: '" + missing + "'\n");
    // With the reason on the same line.
    const size_t brokenAt =
        run.err.find("trackwright-discid: cannot open '" + broken + "' (unit 0): Disc image '" + broken);
    EXPECT_NE(missingAt, std::string::npos) << run.err;
    EXPECT_NE(brokenAt, std::string::npos) << run.err;
    EXPECT_LT(missingAt, brokenAt) << run.err;

    // The failing image last: still exit 1, everything before it printed.
    const Outcome last = discid(dir, first + " " + quoted(missing));
    EXPECT_EQ(last.status, 1);
    EXPECT_EQ(last.out, cddbLine(one));
    // Entry files, one after the other.
    const Outcome entries = discid(dir, "--xmcd " + first + " " + second);
    EXPECT_EQ(entries.status, 0) << entries.err;
    const size_t at = entries.out.find("DISCID=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(entries.out.find("DISCID=", at + 1), std::string::npos);
}

// Sent to the same file, the results and the messages between them come
// out in the order they happened, however the results are buffered.
TEST(Discid, ResultsAndMessagesOnOneTargetKeepTheirOrder)
{
    ScratchDir dir;
    const Toc one{1, {150, 16612, 32627}, 49720};
    const Toc two{1, {150}, 204760};
    const std::string first = quoted(dir.write("one.toc", one.text()));
    const std::string second = quoted(dir.write("two.toc", two.text()));
    const std::string missing = dir.file("nowhere.toc");
    const std::string all = dir.file("all");
    // 2>&1 gives both streams one open file and one position. Standard output to a file is
    // normally buffered in full, so without a flush before the message both results would land
    // behind it. discid() keeps the streams apart and cannot show this.
    const std::string command = "timeout 10 " + quoted(TW_DISCID_EXE) + " " + first + " " + quoted(missing) +
                                " " + second + " >" + quoted(all) + " 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(slurp(all), cddbLine(one) + "trackwright-discid: no such disc image or drive: '" + missing +
                              "'\n" + cddbLine(two));
}

// The CD-TEXT file beside an image is read only for --cdtext: a damaged one
// costs the other reads nothing, not even a warning.
TEST(Discid, ACdTextFileIsReadOnlyForTheText)
{
    ScratchDir dir;
    const std::string toc = quoted(dir.write("disc.toc", "1 3 49720 150 16612 32627\n"));
    // 65536 + 8 bytes, just over the limit of 64 KiB that the warning names, so a run that looked
    // at the file would say so.
    dir.write("disc.cdt", std::string(0x10000 + 8, '\x80'));
    for (const char *option : {"", "--xmcd ", "--musicbrainz "}) {
        SCOPED_TRACE(option);
        const Outcome run = discid(dir, option + toc);
        EXPECT_EQ(run.err, "");
    }
    const Outcome text = discid(dir, "--cdtext " + toc);
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.err.find("was not read (larger than 64 KiB)"), std::string::npos) << text.err;
}

TEST(Discid, OptionsAndFailures)
{
    ScratchDir dir;
    const std::string good = quoted(drivetest::discsDir() + "/three-tracks.toc");
    const std::string broken = quoted(dir.write("broken.toc", "1 2 3\n"));
    // A cue sheet whose data file is a FIFO: refused at once, not waited on.
    const std::string fifoCue =
        dir.write("fifo.cue", "FILE \"pipe\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    // The FIFO serves two cases: named directly, and as the data file of fifo.cue. Nothing ever
    // writes to it, so an ordinary open for reading would wait until the timeout ended the run.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        const char *name;
        std::string args;
        int status;
        std::string out;         // exact, or "" for none
        std::string errLastLine; // the last line of standard error, or "" for none
    };
    // Status 2 marks arguments that the program refuses with a pointer to --help; status 1 marks a
    // device it could not open. Units end at 255: 255 passes and 256 does not.
    const Case cases[] = {
        {"unit given", "--unit 3 " + good, 0, "13029403 3 150 16612 32627 662\n", ""},
        {"unit joined", "--unit=255 " + good, 0, "13029403 3 150 16612 32627 662\n", ""},
        {"after --", "-- " + good, 0, "13029403 3 150 16612 32627 662\n", ""},
        {"no device", "", 2, "", "Try 'trackwright-discid --help' for more information."},
        {"unit out of range", "--unit 256 " + good, 2, "",
         "Try 'trackwright-discid --help' for more information."},
        {"unit not a number", "--unit x1 " + good, 2, "",
         "Try 'trackwright-discid --help' for more information."},
        {"unknown option", "--verbose " + good, 2, "",
         "Try 'trackwright-discid --help' for more information."},
        {"missing image", quoted(dir.file("nowhere.toc")), 1, "",
         "trackwright-discid: no such disc image or drive: '" + dir.file("nowhere.toc") + "'"},
        // A mistyped image name is no drive: it must not fall back to /dev/sr0.
        {"mistyped name", "sample.tco", 1, "",
         "trackwright-discid: no such disc image or drive: 'sample.tco'"},
        // Neither a directory nor a pipe is a disc: refused, not taken for /dev/sr0.
        {"directory", quoted(dir.file("")), 1, "",
         "trackwright-discid: " + dir.file("") + ": is a directory or a pipe, not a drive or an image file"},
        {"pipe", quoted(dir.file("pipe")), 1, "",
         "trackwright-discid: " + dir.file("pipe") +
             ": is a directory or a pipe, not a drive or an image file"},
        {"fifo data file", "--unit 0 " + quoted(fifoCue), 1, "",
         "trackwright-discid: cannot open '" + fifoCue + "' (unit 0)"},
        {"broken image", broken, 1, "",
         "trackwright-discid: cannot open '" + dir.file("broken.toc") + "' (unit 0): Disc image '" +
             dir.file("broken.toc") + "' "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = discid(dir, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // Takes the last line without its newline: "a\nb\n" loses the final newline, then
        // everything up to the last one left, and gives "b". A text of one line has no newline
        // left and stays whole.
        std::string last = run.err;
        if (!last.empty() && last.back() == '\n')
            last.pop_back();
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        // A failed open is one line that ends with its reason.
        if (c.status == 1) {
            // With status 1 the expected text may be only the beginning of the line, leaving the
            // reason open; the second check demands that nothing stands before or after that line.
            EXPECT_EQ(last.rfind(c.errLastLine, 0), 0u) << run.err;
            EXPECT_EQ(run.err, last + "\n") << "more than one line";
        } else {
            EXPECT_EQ(last, c.errLastLine) << run.err;
        }
    }
    const Outcome help = discid(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(
                  "Usage: trackwright-discid [--unit N] [--xmcd[=standard] | --musicbrainz] DEVICE...\n", 0),
              0u);
    const Outcome version = discid(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "trackwright-discid 1.1\n");
}

} // namespace

namespace
{

std::string msf(uint32_t frames)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
    return text;
}

// The Enhanced CD of the published example: ten audio tracks, then a MODE1
// data track, in one file.
std::string enhancedCue(const ScratchDir &dir)
{
    const uint32_t starts[] = {150,    12767,  40487,  63225,  93410, 118115,
                               151865, 184340, 215260, 247455, 281735};
    dir.sparse("enhanced.bin", 333801 - 150);
    std::string sheet = "FILE \"enhanced.bin\" BINARY\n";
    for (int k = 0; k < 11; ++k) {
        char track[64];
        std::snprintf(track, sizeof track, "  TRACK %02d %s\n    INDEX 01 ", k + 1,
                      k < 10 ? "AUDIO" : "MODE1/2352");
        sheet += track + msf(starts[k] - 150) + "\n";
    }
    return dir.write("enhanced.cue", sheet);
}

TEST(Discid, MusicBrainzIdentifierAndLinkOfAnEnhancedCd)
{
    ScratchDir dir;
    const std::string cue = quoted(enhancedCue(dir));
    const Outcome plain = discid(dir, cue);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The length of 4450 - 2 = 4448 seconds is hex 1160, and 0b counts eleven tracks, the data
    // track among them.
    EXPECT_EQ(plain.out.substr(0, 11), "9e11600b 11") << "every track counts for the freedb identifier";
    const Outcome run = discid(dir, "--musicbrainz " + cue);
    ASSERT_EQ(run.status, 0) << run.err;
    // The link covers the audio session alone: ten tracks, with a lead-out of 281735 - 11400 =
    // 270335, which is the data track's start less the gap between the sessions.
    EXPECT_EQ(run.out,
              "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-\n"
              "https://musicbrainz.org/cdtoc/attach?id=9AQWqQ0eCCwktwPPrIUIYkUw2Uo-&tracks=10&toc=1+10+"
              "270335+150+12767+40487+63225+93410+118115+151865+184340+215260+247455\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(discid(dir, "--musicbrainz --xmcd " + cue).status, 2);
}

// The dynamic loader names every library it maps when LD_DEBUG=libs is set.
TEST(Discid, OnlyTheMusicBrainzRunLoadsTheDigestLibrary)
{
    ScratchDir dir;
    const std::string toc = quoted(drivetest::discsDir() + "/three-tracks.toc");
    // The first command is the one that timeout runs, with its output thrown away. LD_DEBUG is set
    // only for the second, so the loader's report, which goes to standard error, covers the
    // program and not timeout. The status and output kept are those of the second.
    const Outcome plain =
        discid(dir, "--xmcd " + toc + " >/dev/null; LD_DEBUG=libs " + quoted(TW_DISCID_EXE) + " " + toc);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Without this, an empty report would pass the next check for the wrong reason.
    ASSERT_NE(plain.err.find("libc.so"), std::string::npos) << "the loader reports its work";
    EXPECT_EQ(plain.err.find("libnettle"), std::string::npos);
    const Outcome mb = discid(dir, "--xmcd " + toc + " >/dev/null; LD_DEBUG=libs " + quoted(TW_DISCID_EXE) +
                                       " --musicbrainz " + toc);
    ASSERT_EQ(mb.status, 0) << mb.err;
    EXPECT_NE(mb.err.find("libnettle.so.8"), std::string::npos);
}

} // namespace

namespace
{

// --cdtext prints what the window drafts from: the disc's lines, then each
// track's; a disc without text prints nothing and succeeds.
TEST(Discid, CdTextOfABarePackFileAndOfADiscWithout)
{
    ScratchDir dir;
    dir.write("plain.toc", "1 3 49720 150 16612 32627\n");
    const Outcome none = discid(dir, "--cdtext " + quoted(dir.file("plain.toc")));
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");

    // A cdrdao file with its text, and the same text as bare packs beside a
    // one-line TOC file (taken from the drive's reply for the first).
    dir.write("text.toc",
              "CD_DA\n"
              "CD_TEXT { LANGUAGE 0 { TITLE \"Caf\\351\" PERFORMER \"Band\" SONGWRITER \"Writer\" "
              "UPC_EAN \"0731454797924\" } }\n"
              "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One\" ISRC \"GBAYE0600001\" } }\n"
              "SILENCE 03:39:37\n"
              "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"Two\" PERFORMER \"Guest\" } }\n"
              "SILENCE 03:33:40\n"
              "TRACK AUDIO\nSILENCE 03:47:68\n");
    // The file holds the four characters \351, octal for the Latin-1 é, and the output has it in
    // UTF-8 as C3 A9. Track 3 has no text and so no line; the disc's lines come before the
    // tracks'.
    const std::string expected = "TITLE=Caf\xC3\xA9\n"
                                 "PERFORMER=Band\n"
                                 "SONGWRITER=Writer\n"
                                 "UPC_EAN=0731454797924\n"
                                 "TRACK01_TITLE=One\n"
                                 "TRACK01_ISRC=GBAYE0600001\n"
                                 "TRACK02_TITLE=Two\n"
                                 "TRACK02_PERFORMER=Guest\n";
    const Outcome fromCdrdao = discid(dir, "--cdtext " + quoted(dir.file("text.toc")));
    EXPECT_EQ(fromCdrdao.status, 0) << fromCdrdao.err;
    EXPECT_EQ(fromCdrdao.out, expected);
    // The SILENCE lengths alone place the tracks: 16462 + 16015 = 32477 frames, and 150 more give
    // the third start, 32627.
    const Outcome line = discid(dir, quoted(dir.file("text.toc")));
    EXPECT_EQ(line.out, "13029403 3 150 16612 32627 662\n") << "the three-track disc";
}

// A cdrdao file and the cue sheet of the same disc: one identifier line.
TEST(Discid, CdrdaoFilePrintsWhatItsCueSheetPrints)
{
    ScratchDir dir;
    dir.sparse("disc.bin", 49570);
    dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    INDEX 00 03:37:37\n    INDEX 01 03:39:37\n"
                          "  TRACK 03 AUDIO\n    INDEX 01 07:13:02\n");
    // Track 2 begins two seconds into its part of the file: 03:37:37 plus START 00:02:00 is
    // 03:39:37, the INDEX 01 of the sheet. The two seconds before it are pregap and must not move
    // the track's start.
    dir.write("disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0 03:37:37\n"
                          "TRACK AUDIO\nFILE \"disc.bin\" 03:37:37 03:35:40\nSTART 00:02:00\n"
                          "TRACK AUDIO\nFILE \"disc.bin\" 07:13:02\n");
    const Outcome cue = discid(dir, quoted(dir.file("disc.cue")));
    const Outcome toc = discid(dir, quoted(dir.file("disc.toc")));
    EXPECT_EQ(cue.status, 0) << cue.err;
    EXPECT_EQ(toc.status, 0) << toc.err;
    EXPECT_EQ(toc.out, cue.out);
    EXPECT_EQ(toc.out, "13029403 3 150 16612 32627 662\n");
}

TEST(Discid, CdTextOptionAndHelp)
{
    ScratchDir dir;
    dir.write("plain.toc", "1 3 49720 150 16612 32627\n");
    for (const char *other : {"--xmcd", "--musicbrainz", "--lookup --email a@b.c"}) {
        SCOPED_TRACE(other);
        const Outcome both =
            discid(dir, std::string("--cdtext ") + other + " " + quoted(dir.file("plain.toc")));
        EXPECT_EQ(both.status, 2);
        EXPECT_EQ(both.out, "");
    }
    const Outcome help = discid(dir, "--help");
    // Each mode's paragraph whole, one after the other.
    EXPECT_NE(help.out.find("  --musicbrainz\n"
                            "             print the MusicBrainz disc identifier and, on a second line,\n"
                            "             the link that submits the disc to MusicBrainz\n"
                            "  --cdtext "),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("  --lookup   ask gnudb and MusicBrainz about the disc and print their matches,\n"
                            "             one a line, fields apart by a TAB:\n"
                            "               musicbrainz <release id> <artist / title> <year>\n"
                            "               gnudb <category>/<discid> <artist / title> (no year)\n"
                            "             with --xmcd=standard, the first exact match as an entry\n"),
              std::string::npos)
        << help.out;
}

} // namespace

namespace
{

// The nineteen-track sheet with a catalogue number and ISRCs, beside its
// sparse data file.
std::string nineteenCodes(const ScratchDir &dir)
{
    dir.sparse("nineteen-codes.bin", 293207 - 150);
    return dir.write("nineteen-codes.cue", slurp(std::string(TW_DISC_FIXTURES) + "/nineteen-codes.cue"));
}

// --mcn and --isrc print the checked codes for scripts: the number on a line
// of its own, then "<track>\t<ISRC>" for each track that has a valid one.
TEST(Discid, CatalogueNumberAndIsrcsForScripts)
{
    ScratchDir dir;
    const std::string cue = quoted(nineteenCodes(dir));
    std::string isrcs;
    // An ISRC has twelve characters, so the zeros fill the number to five digits: GBTWR0700009 for
    // track 9 and GBTWR0700010 for track 10.
    for (int t = 1; t <= 19; ++t)
        if (t != 11 && t != 12) // one code on two tracks: taken for neither
            isrcs += std::to_string(t) + "\tGBTWR07" + std::string(t < 10 ? "0000" : "000") +
                     std::to_string(t) + "\n";
    const std::string plainToc = quoted(dir.write("plain.toc", "1 3 49720 150 16612 32627\n"));
    struct Case {
        const char *name;
        std::string args, out;
    };
    // The order of output is fixed by the program and not by the options: --isrc --mcn still
    // prints the number first. A disc without codes adds no line, not even an empty one, so in the
    // last case the two numbers stand together.
    const Case cases[] = {
        {"mcn", "--mcn " + cue, "5099749534728\n"},
        {"isrc", "--isrc " + cue, isrcs},
        {"both, the number first", "--isrc --mcn " + cue, "5099749534728\n" + isrcs},
        {"a disc without codes", "--mcn --isrc " + plainToc, ""},
        {"each disc in turn", "--mcn " + cue + " " + plainToc + " " + cue, "5099749534728\n5099749534728\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = discid(dir, c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(discid(dir, cue).out,
              "0b0f4313 19 150 15137 24757 42377 54680 70365 85280 102880 119920 137100 "
              "151345 165640 183267 191357 208572 226807 239990 253945 278952 3909\n");
    for (const char *other : {"--xmcd", "--musicbrainz", "--cdtext", "--lookup --email a@b.c"}) {
        SCOPED_TRACE(other);
        const Outcome both = discid(dir, std::string("--mcn ") + other + " " + cue);
        EXPECT_EQ(both.status, 2);
        EXPECT_EQ(both.out, "");
    }
    const Outcome help = discid(dir, "--help");
    EXPECT_NE(
        help.out.find("  --isrc     print each track's ISRC, one \"<track number><TAB><ISRC>\" a line,\n"),
        std::string::npos)
        << help.out;
}

// MusicBrainz refuses a disc whose first track is not 1: the identifier
// alone, and standard error says why there is no link.
TEST(Discid, MusicBrainzGivesNoLinkWhenTheFirstTrackIsNotOne)
{
    ScratchDir dir;
    const Outcome run =
        discid(dir, "--musicbrainz " + quoted(dir.write("five.toc", "5 7 49720 150 16612 32627\n")));
    // The missing link is no failure: the status is 0, and the explanation goes to standard error,
    // so a script that reads the output gets the identifier alone.
    EXPECT_EQ(run.status, 0) << run.err;
    // 28 characters of identifier and the newline. The 20 bytes of a SHA-1 digest take 28
    // characters in Base64 form, whatever the disc.
    ASSERT_EQ(run.out.size(), 29u) << run.out;
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find("http"), std::string::npos);
    EXPECT_EQ(run.err,
              "trackwright-discid: the disc's first track is 5, and MusicBrainz refuses a disc whose "
              "first track is not 1: no submission link\n");
}

} // namespace
