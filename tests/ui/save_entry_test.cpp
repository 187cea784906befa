// Save and Save To with the real writer, the real genre chooser (answered
// through posted key events) and the requester responder.
#include <gtest/gtest.h>

#include <QTimer>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "disc/disc_info.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/startup.h"
#include "platform/test_seams.h"
#include "support/scratch_dir.h"
#include "ui/genre_chooser.h"
#include "ui/main_window.h"
#include "ui/save_entry.h"

namespace
{

namespace fs = std::filesystem;

// Printed in hexadecimal this is 13029403, the file name and the DISCID line the tests look for. A
// value of 0 in its place stands for no disc read in, as the first rows of kChecks use it.
constexpr uint32_t kDiscId = 0x13029403;
// Directory names in the chooser's own spelling. With the default folder setting Save does not
// make them itself, so a test that expects an entry to be filed calls makeGenres first.
const char *const kGenres[] = {"Blues", "Classical", "Country", "Data", "Folk",      "Jazz",
                               "Misc",  "NewAge",    "Reggae",  "Rock", "SoundTrack"};

// These three are plain functions because discEntryReaders holds function pointers. Together the
// first two give the line DTITLE=Some Band / Some Album.
const char *artist()
{
    return "Some Band";
}
const char *diskTitle()
{
    return "Some Album";
}
int32_t year()
{
    return 1999;
}

// A file that cannot be opened gives an empty string and no error, so a later find() in the text
// returns npos and the expectation on it fails there.
std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys for the genre chooser, typed once it is open (it runs its own loop).
std::string pendingChooserKeys;

// Has to be called before SaveMI, which does not return until the chooser has been left. The timer
// then fires inside the chooser's loop and posts all keys in one go: "bd" picks Blues and presses
// DONE!, and "d" alone accepts the genre already set.
void answerChooser(const std::string &keys)
{
    // Kept outside the function because the lambda runs after answerChooser has returned, when a
    // reference to keys could be dangling. There is one such string, so a second call before the
    // first timer has fired would replace its keys.
    pendingChooserKeys = keys;
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // The window is not open yet: the timer keeps running and looks again 10 ms later.
        if (DBCWnd == nullptr)
            return;
        for (char key : pendingChooserKeys)
            SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, static_cast<uint16_t>(key), 0, nullptr);
        pendingChooserKeys.clear();
        timer->stop();
        // The lambda is running from this timer's own signal, so the object may only be destroyed
        // once control is back in the event loop.
        timer->deleteLater();
    });
    timer->start();
}

// Each test runs with a fresh scratch directory as the current directory, so a relative root such
// as "db" lands there. The flags, DiskCategory, the readers and the recorded requests are global
// to the process, which is why they are set in SetUp and put back in TearDown. A test that sets
// TTDBasePathName calls ResetConfiguration itself.
class Save : public ::testing::Test
{
  protected:
    const testsupport::ScratchDir scratch{"tw-save"};
    // Members are initialised in the order they are declared, so this must stay below scratch,
    // whose path it reads.
    const fs::path dir = scratch.path();
    fs::path previous;

    void SetUp() override
    {
        // Remembered so that TearDown can leave the scratch directory before the scratch member is
        // destroyed, which happens after TearDown.
        previous = fs::current_path();
        fs::current_path(dir);
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(SetupProgram(), 0);

        ResetDiscInfo();
        // Set after ResetDiscInfo, so that the reset cannot undo it.
        discInfo.outputDiskID = kDiscId;
        // No reader for the track rows is given; the tests look only at the DISCID, DTITLE and
        // DGENRE lines of what is written.
        discEntryReaders = {.artist = artist, .diskTitle = diskTitle, .year = year, .titleRow = nullptr};
        // A known starting genre: the tests compare against it to see whether a save changed the
        // category or left it alone.
        snprintf(DiskCategory, sizeof DiskCategory, "%s", "Rock");
        confirmAll();
    }
    void TearDown() override
    {
        ShutdownProgram();
        SeamResetWindowing();
        ResetDiscInfo();
        discEntryReaders = {};
        resetForNextCD();
        snprintf(DiskCategory, sizeof DiskCategory, "%s", "Rock");
        fs::current_path(previous);
    }

    // A save needs all three flags at 1 and sets them to 0 once the entry is written, so a test
    // that saves again must call this first.
    static void confirmAll() { gotArtistString = gotDiskTitleString = gotDiskYear = 1; }
    // True only while all three are 1. A false result therefore proves just that at least one was
    // cleared; where all three matter, a test compares their sum with 0.
    static bool flagsSet() { return gotArtistString == 1 && gotDiskTitleString == 1 && gotDiskYear == 1; }

    // create_directories accepts a directory that exists already, so a loop may call this on every
    // pass.
    void makeGenres(const fs::path &root)
    {
        for (const char *genre : kGenres)
            fs::create_directories(root / genre);
    }

    // Lists regular files only: empty genre directories and FIFOs do not show up, and a missing
    // root gives an empty list. The order of the walk is unspecified, so compare the result with
    // lists of at most one file or sort it first.
    std::vector<std::string> filesUnder(const fs::path &root)
    {
        std::vector<std::string> files;
        if (fs::exists(root))
            for (const auto &entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files.push_back(fs::relative(entry.path(), root).string());
        return files;
    }

    // Returns copies in the order the requests were recorded, so index 0 is the earliest of that
    // kind.
    static std::vector<SeamRequest> requestsOf(SeamRequestKind kind)
    {
        std::vector<SeamRequest> found;
        for (const SeamRequest &request : SeamRequests())
            if (request.kind == kind)
                found.push_back(request);
        return found;
    }
};

// One state of the disc and the three flags, with the requester it must lead to. The message is
// held by reference, so its text is read when the test runs and not while the static tables are
// being built.
struct CheckCase {
    const char *name;
    uint32_t discId;
    uint16_t artist, title, year;
    const char *expectedTitle;
    const CatalogMessage &how; // the body: which field, and how to confirm it
};

// The rows fix the order of the checks: disc, artist, title, year. Where several items are
// missing, the first in that order must be named: title_missing leaves the year at 0 too and still
// expects the title's message.
const CheckCase kChecks[] = {
    {"no_disc_read_in", 0, 1, 1, 1, "Place a CD in the Drive first!", MSG_NEED_CD_HOW},
    {"no_disc_comes_before_the_fields", 0, 0, 0, 0, "Place a CD in the Drive first!", MSG_NEED_CD_HOW},
    {"nothing_confirmed_names_the_artist", kDiscId, 0, 0, 0, "Enter the Artists name first!",
     MSG_NEED_ARTIST_HOW},
    {"artist_missing_alone", kDiscId, 0, 1, 1, "Enter the Artists name first!", MSG_NEED_ARTIST_HOW},
    {"title_missing", kDiscId, 1, 0, 0, "Enter the Disk Title first!", MSG_NEED_DISK_TITLE_HOW},
    {"year_missing", kDiscId, 1, 1, 0, "Enter the latest Disk Year first!", MSG_NEED_YEAR_HOW},
};

struct Command {
    const char *name;
    uint16_t (*action)(void);
};
const Command kCommands[] = {{"Save", SaveMI}, {"SaveTo", SaveToMI}};

// Runs each command against each check: 2 commands times 6 rows make 12 tests.
class SaveChecks : public Save, public ::testing::WithParamInterface<std::tuple<Command, CheckCase>>
{
};

TEST_P(SaveChecks, NameTheFirstMissingItemAndWriteNothing)
{
    const auto &[command, c] = GetParam();
    // The directories are there on purpose, so that an empty database afterwards is due to the
    // check and not to a failed open. No chooser keys are prepared, because the command has to
    // return before the chooser would open.
    makeGenres(dir / "db");
    TTDBasePathName = const_cast<char *>("db");
    discInfo.outputDiskID = c.discId;
    gotArtistString = c.artist;
    gotDiskTitleString = c.title;
    gotDiskYear = c.year;

    EXPECT_EQ(command.action(), 1);
    // Done before the assertions, since a failing ASSERT leaves the function at once and would
    // skip it.
    ResetConfiguration();

    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    EXPECT_EQ(easy[0].body, std::string("User ERROR:\n\n") + c.how.text);
    EXPECT_EQ(easy[0].title, c.expectedTitle);
    // For Save To this shows that the check comes before the file requester.
    EXPECT_TRUE(requestsOf(SeamRequestKind::File).empty());
    EXPECT_TRUE(filesUnder(dir / "db").empty());
    // A refused command must leave the confirmations as they were, including those already given.
    EXPECT_EQ(gotArtistString, c.artist);
    EXPECT_EQ(gotDiskTitleString, c.title);
    EXPECT_EQ(gotDiskYear, c.year);
}

INSTANTIATE_TEST_SUITE_P(Order, SaveChecks,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kChecks)),
                         [](const auto &row) {
                             // Test names must be unique and consist of letters, digits and
                             // underscores. Joining both names does that, as in Save_year_missing
                             // and SaveTo_year_missing.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// Escape and the chooser's close button cancel the save: nothing is
// written, the genre clicked meanwhile is not kept and the fields stay confirmed.
TEST_F(Save, LeavingTheGenreChooserCancelsTheSave)
{
    // The second pass starts from what the first one left: neither the flags nor DiskCategory are
    // set anew, so a cancel that changed them would show there as well.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        makeGenres(dir / "db");
        TTDBasePathName = const_cast<char *>("db");
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, escape] {
            if (DBCWnd == nullptr)
                return;
            // Posted before the event that leaves the chooser, so that a genre other than Rock has
            // been picked when the cancel arrives.
            SeamPostEvent(DBCWnd, IDCMP_VANILLAKEY, 'b', 0, nullptr); // Blues
            if (escape)
                SeamPostEvent(DBCWnd, IDCMP_RAWKEY, RAWKEY_ESCAPE, 0, nullptr);
            else
                SeamPostEvent(DBCWnd, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
            timer->stop();
            timer->deleteLater();
        });
        timer->start();

        EXPECT_EQ(SaveMI(), 1);
        ResetConfiguration();
        EXPECT_TRUE(filesUnder(dir / "db").empty());
        EXPECT_STREQ(DiskCategory, "Rock");
        EXPECT_EQ(gotArtistString + gotDiskTitleString + gotDiskYear, 3);
    }
}

TEST_F(Save, FilesTheEntryUnderTheChosenGenreAndClearsTheFlags)
{
    // The colon is an ordinary character in this directory name; the path is still joined with
    // slashes, giving root, genre and identifier.
    makeGenres(dir / "FreeDB:Discs");
    TTDBasePathName = const_cast<char *>("FreeDB:Discs");
    answerChooser("bd"); // Blues, then DONE!

    EXPECT_EQ(SaveMI(), 1);
    ResetConfiguration();

    EXPECT_STREQ(TempFilePath, "FreeDB:Discs/Blues/13029403");
    // The title bar says where the entry went.
    ASSERT_NE(DDBWnd, nullptr);
    EXPECT_STREQ(DDBWnd->Title, "Trackwright - entry written to FreeDB:Discs/Blues/13029403");
    EXPECT_STREQ(DiskCategory, "Blues");
    EXPECT_EQ(filesUnder(dir / "FreeDB:Discs"), std::vector<std::string>{"Blues/13029403"});
    const std::string entry = readFile(dir / "FreeDB:Discs/Blues/13029403");
    EXPECT_NE(entry.find("\nDISCID=13029403\n"), std::string::npos);
    EXPECT_NE(entry.find("\nDTITLE=Some Band / Some Album\n"), std::string::npos);
    EXPECT_NE(entry.find("\nDGENRE=Blues\n"), std::string::npos);
    EXPECT_EQ(gotArtistString + gotDiskTitleString + gotDiskYear, 0);
    EXPECT_TRUE(requestsOf(SeamRequestKind::Easy).empty());

    // The same disc again without confirming the fields anew.
    EXPECT_EQ(SaveMI(), 1);
    // The first save raised no requester and cleared the flags, so the single one found here comes
    // from the second save, stopped at the artist check. That check precedes the chooser, which is
    // why no keys were prepared for it.
    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    EXPECT_EQ(easy[0].title, "Enter the Artists name first!");
}

TEST_F(Save, WhenTheGenreChooserCannotOpenTheEntryIsFiledUnderJazz)
{
    makeGenres(dir / "db");
    TTDBasePathName = const_cast<char *>("db");
    // Without a free signal no window can get its port, so the chooser fails.
    std::vector<MsgPort *> held;
    // Takes ports until none can be made, which uses up the free signals. The ports are kept in
    // held so that they can be given back.
    while (MsgPort *port = CreateMsgPort())
        held.push_back(port);

    SaveMI();
    // Given back straight after the save, before any assertion can leave the test, so that
    // teardown and later tests can create ports again.
    for (MsgPort *port : held)
        DeleteMsgPort(port);
    ResetConfiguration();

    // The fallback replaces the Rock set in SetUp, both in DiskCategory and in the DGENRE line of
    // the file.
    EXPECT_STREQ(DiskCategory, "Jazz");
    EXPECT_EQ(filesUnder(dir / "db"), std::vector<std::string>{"Jazz/13029403"});
    EXPECT_NE(readFile(dir / "db/Jazz/13029403").find("\nDGENRE=Jazz\n"), std::string::npos);
    EXPECT_FALSE(flagsSet());
}

TEST_F(Save, AnEmptyRootFilesTheGenreDirectoryUnderTheCurrentDirectory)
{
    // The genre directories go straight into the scratch directory, which is also the current
    // directory.
    makeGenres(dir);
    TTDBasePathName = const_cast<char *>("");
    answerChooser("rd");

    SaveMI();
    ResetConfiguration();

    // The path has no leading slash, so it is relative and resolves against the current directory
    // set in SetUp.
    EXPECT_STREQ(TempFilePath, "Rock/13029403");
    EXPECT_TRUE(fs::exists(dir / "Rock/13029403"));
}

TEST_F(Save, AMissingGenreDirectoryIsReportedAndTheFlagsStay)
{
    fs::create_directories(dir / "db"); // no genre directories
    TTDBasePathName = const_cast<char *>("db");
    answerChooser("md");

    SaveMI();

    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    // Error 2 is ENOENT. The reason names the missing directory, not the file, because the
    // directory is what the user has to make.
    EXPECT_EQ(easy[0].body,
              "Could NOT open db/Misc/13029403 file!\n\nSystem returned Error #2!\nReason: the directory "
              "'db/Misc' does not exist: make the genre directories under the database root");
    EXPECT_EQ(easy[0].title, "Entry Not Saved:");
    EXPECT_TRUE(flagsSet());
    EXPECT_TRUE(filesUnder(dir / "db").empty());

    // Once the directory is there, Save asks again and succeeds.
    fs::create_directories(dir / "db/Misc");
    // Only DONE! is pressed: the failed save left Misc as the genre, and the flags are still set,
    // so nothing has to be confirmed again.
    answerChooser("d");
    SaveMI();
    ResetConfiguration();
    EXPECT_TRUE(fs::exists(dir / "db/Misc/13029403"));
    EXPECT_FALSE(flagsSet());
}

// GENREFOLDERS=LOWERCASE: the readers' folder, made with a missing root;
// an entry loaded from the other spelling is written to this one.
TEST_F(Save, LowerCaseFoldersAreMadeWithTheRoot)
{
    TTGenreFoldersLowercase = true;
    TTDBasePathName = const_cast<char *>("new/cddb");
    // Only the Rock spelling exists beforehand. The folder newage does not, so finding the entry
    // in it shows that Save made the folder.
    fs::create_directories(dir / "new/cddb/Rock");
    answerChooser("nd"); // NewAge

    SaveMI();

    EXPECT_STREQ(TempFilePath, "new/cddb/newage/13029403");
    EXPECT_TRUE(requestsOf(SeamRequestKind::Easy).empty());
    EXPECT_EQ(filesUnder(dir / "new/cddb"), std::vector<std::string>{"newage/13029403"});
    // Only the folder is put in lower case; the DGENRE line keeps the chooser's spelling.
    EXPECT_NE(readFile(dir / "new/cddb/newage/13029403").find("\nDGENRE=NewAge\n"), std::string::npos);

    // A root that is a file cannot take folders: the usual failure, with its reason.
    confirmAll();
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // SaveMI runs.
    std::ofstream(dir / "blocked") << "x";
    TTDBasePathName = const_cast<char *>("blocked");
    answerChooser("rd");
    SaveMI();
    ResetConfiguration();
    // The list still covers the first save of this test, which raised no requester, so exactly one
    // is expected.
    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    EXPECT_EQ(
        easy[0].body,
        "Could NOT open blocked/rock/13029403 file!\n\nSystem returned Error #20!\nReason: Not a directory");
    EXPECT_TRUE(flagsSet());
}

TEST_F(Save, ARootTooLongForThePathIsRefusedWithTheFileRequester)
{
    // Each component has 200 characters, within the usual limit of 255 for one name, so it is the
    // length of the whole path that is too much.
    std::string root = (dir / std::string(200, 'd')).string();
    fs::create_directories(root);
    // Adds 201 characters a pass until the root alone fills TempFilePath, leaving no room for the
    // genre, the identifier or the terminating zero.
    while (root.size() < kTempFilePathSize)
        root += "/" + std::string(200, 'd');
    // TTDBasePathName points into root's own buffer, so root must neither change nor go away while
    // the save runs.
    TTDBasePathName = root.data();
    answerChooser("rd");

    SaveMI();
    ResetConfiguration();

    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(easy[0].body.rfind("Could NOT open " + dir.string(), 0), 0u);
    EXPECT_LE(easy[0].body.size(), 511u);
    EXPECT_EQ(easy[0].title, "Entry Not Saved:");
    // The path is left empty and not cut short, since a shortened path could name some other file.
    EXPECT_STREQ(TempFilePath, "");
    EXPECT_TRUE(flagsSet());
    EXPECT_TRUE(filesUnder(dir).empty());
}

TEST_F(Save, SaveToOffersTheIdentifierAndWritesTheChosenFile)
{
    // Save To does not open the genre chooser: the entry takes the category already set, and no
    // keys are prepared.
    snprintf(DiskCategory, sizeof DiskCategory, "%s", "Reggae");
    SeamAnswerFile(true, dir.c_str(), "my entry");

    EXPECT_EQ(SaveToMI(), 1);

    const std::vector<SeamRequest> files = requestsOf(SeamRequestKind::File);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].title, "Enter a different File Name to save to...");
    // The requester starts out with the disc identifier as the file name; the user's answer "my
    // entry" then replaces it.
    EXPECT_EQ(files[0].file, "13029403");
    const std::string entry = readFile(dir / "my entry");
    EXPECT_NE(entry.find("\nDGENRE=Reggae\n"), std::string::npos);
    EXPECT_FALSE(flagsSet());
    EXPECT_STREQ(DiskCategory, "Reggae");
}

TEST_F(Save, CancellingSaveToChangesNothing)
{
    // The answer carries a name although it is a cancel, so a command that looked only at the name
    // would write a file and be caught below.
    SeamAnswerFile(false, dir.c_str(), "ignored");

    EXPECT_EQ(SaveToMI(), 1);

    EXPECT_TRUE(flagsSet());
    EXPECT_TRUE(filesUnder(dir).empty());
    EXPECT_TRUE(requestsOf(SeamRequestKind::Easy).empty());
}

TEST_F(Save, SaveToADirectoryThatIsMissingIsReported)
{
    SeamAnswerFile(true, (dir / "missing").c_str(), "entry");

    SaveToMI();

    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    // Save To shares the failure message with Save, including the hint about genre directories.
    EXPECT_EQ(easy[0].body, "Could NOT open " + (dir / "missing/entry").string() +
                                " file!\n\nSystem returned Error #2!\nReason: the directory '" +
                                (dir / "missing").string() +
                                "' does not exist: make the genre directories under the database root");
    EXPECT_TRUE(flagsSet());
}

TEST_F(Save, SaveToAFifoIsRefusedAsAFailedOpenAndLeavesIt)
{
    // Such a target is refused before anything is asked or written: one
    // requester, the write-failure message, the FIFO as it was.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    SeamAnswerFile(true, dir.c_str(), "pipe");

    // Opening a FIFO for writing normally blocks until a reader appears. There is none here, so a
    // plain open would hang the test.
    SaveToMI();

    const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
    ASSERT_EQ(easy.size(), 1u);
    EXPECT_EQ(easy[0].body, "Could NOT open " + (dir / "pipe").string() +
                                " file!\n\nSystem returned Error #" + std::to_string(EINVAL) +
                                "!\nReason: " + std::strerror(EINVAL));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    // Counts every directory entry, not only regular files, so the one allowed is the FIFO itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "nothing else was written";
    EXPECT_TRUE(flagsSet());
}

// An entry already there is replaced only when the user says so; the
// default (Return, Escape, the close button) keeps it. Save and Save To alike.
TEST_F(Save, AnExistingEntryIsReplacedOnlyAfterAsking)
{
    struct Case {
        const char *name;
        bool saveTo;
        int32_t answer; // raw button: 1 keeps, 0 replaces
        bool replaced;
    };
    const Case cases[] = {
        {"save_keeps", false, 1, false},
        {"save_replaces", false, 0, true},
        {"save_to_keeps", true, 1, false},
        {"save_to_replaces", true, 0, true},
    };
    // The cases share one fixture, so each pass sets up its own state: the request list is cleared
    // to make the count of one hold for this pass, and the flags are set again because a replaced
    // entry clears them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeamResetWindowing();
        SeamSetResponderStrict(true);
        confirmAll();
        makeGenres(dir / "db");
        TTDBasePathName = const_cast<char *>("db");
        const fs::path target = c.saveTo ? dir / "chosen" : dir / "db/Rock/13029403";
        {
            std::FILE *old = std::fopen(target.c_str(), "w");
            ASSERT_NE(old, nullptr);
            std::fputs("the older entry\n", old);
            std::fclose(old);
        }
        // The answers are prepared first because SaveMI and SaveToMI ask their questions before
        // they return.
        SeamAnswerEasy(c.answer);
        if (c.saveTo) {
            SeamAnswerFile(true, dir.c_str(), "chosen");
            SaveToMI();
        } else {
            answerChooser("rd");
            SaveMI();
        }
        ResetConfiguration();

        const std::vector<SeamRequest> easy = requestsOf(SeamRequestKind::Easy);
        ASSERT_EQ(easy.size(), 1u);
        EXPECT_EQ(easy[0].title, "The Entry Exists Already:");
        EXPECT_NE(easy[0].body.find(c.saveTo ? (dir / "chosen").string() : "db/Rock/13029403"),
                  std::string::npos)
            << easy[0].body;
        EXPECT_EQ(easy[0].buttons, "KEEP THE OLDER ENTRY!|REPLACE IT!");
        EXPECT_TRUE(easy[0].safeEscape);
        const std::string now = readFile(target);
        // Checks both directions at once: the old text must survive when the entry is kept and
        // must be gone when it is replaced.
        EXPECT_EQ(now == "the older entry\n", !c.replaced) << now;
        EXPECT_EQ(flagsSet(), !c.replaced) << "a kept entry keeps the confirmations for another try";
        fs::remove(target);
    }
}

// Has the form PlatformRun calls. The arguments are ignored because InitGoogleTest has already
// read them in main.
int runTests(int, char **)
{
    return RUN_ALL_TESTS();
}

} // namespace

// The windowing libraries stay open for the whole run, as in the program.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("LANGUAGE", "en", 1); // the texts compared are the built-in ones
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    return PlatformRun(argc, argv, runTests);
}
