// The lookup against the local test server: what the request carries, the
// answers, and every bad answer with its message. No test reaches any other
// address than 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "drive/drive_init.h"
#include "drive/drive_output.h"
#include "drive/scsi_transport.h"
#include "lookup/cddb_lookup.h"
#include "platform/background_work.h"
#include "platform/http.h"
#include "platform/test_seams.h"
#include "support/cddb_test_server.h"

namespace
{

using testsupport::CddbServerMode;
using testsupport::CddbTestServer;

// Runs CDDB queries and reads end to end over loopback HTTP. The suite reads the sample disc once
// into the global discInfo, which the queries then describe; each test starts a fresh server and
// hands its URL over through settings(). A query yields matches, and one of them goes into a read
// that yields the entry, either in blocking calls or as background steps that are started and then
// polled. TearDown cancels a pending step before it stops the server, so none outlives its test.
constexpr const char *kSampleDisc = TW_DISCS_DIR "/sample.toc";

class CddbLookup : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // The sample disc (a30c950c, twelve tracks) through the virtual drive.
        SetDriveOutput(stderr);
        // The drive must be initialised before generateCDInformation can read it. It can be closed
        // straight afterwards, because the tests need only what is left in discInfo.
        ASSERT_EQ(initializeDevice(kSampleDisc, 0), 0);
        generateCDInformation(kSampleDisc, 0);
        closeCDDevice();
        SetDriveOutput(nullptr);
        // The identifier can be checked by hand. Its last byte 0x0c is the twelve tracks, and the
        // middle 0x0c95 is 3221 seconds, the disc's end at 3223 less the 2 seconds (150 frames)
        // before track 1. The first byte 0xa3 is 163, the digit sum of the twelve start times in
        // whole seconds, modulo 255.
        ASSERT_EQ(discInfo.outputDiskID, 0xa30c950cu);
    }

    // A fatal failure here makes googletest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override
    {
        CddbCancel();
        server.Stop();
    }

    // Tests that expect a failure pass a shorter limit, so that a silent server does not hold them
    // up for five seconds.
    CddbSettings settings(int timeoutMs = 5000) const
    {
        CddbSettings s;
        s.server = server.Url();
        s.email = "jo@example.org";
        s.timeoutMs = timeoutMs;
        return s;
    }

    // Runs one asynchronous step to its end, as the window's ticks do.
    static CddbResult poll(void)
    {
        CddbResult result;
        // Waits up to about ten seconds, twice the default time limit, so a request that times out
        // still delivers its own result. After that the result is returned as it stands, and the
        // caller's check of the outcome has to catch it.
        for (int i = 0; i < 1000 && !CddbPoll(&result); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return result;
    }

    CddbTestServer server{TW_LOOKUP_FIXTURES "/exact"};
};

TEST_F(CddbLookup, TheExactMatchAndItsEntryWithTheAddressAndLevel6InTheHello)
{
    const CddbResult query = CddbQuery(settings());
    ASSERT_EQ(query.outcome, CddbOutcome::Matches) << query.message;
    EXPECT_TRUE(query.exact);
    // Must stop the test on failure, since the first match is indexed below and passed to the
    // read.
    ASSERT_EQ(query.matches.size(), 1u);
    EXPECT_EQ(query.matches[0].category, "rock");
    EXPECT_EQ(query.matches[0].title, "The Sample Players / Twelve Little Pieces");

    const CddbResult read = CddbRead(settings(), query.matches[0]);
    ASSERT_EQ(read.outcome, CddbOutcome::Entry) << read.message;
    EXPECT_NE(read.entry.find("DTITLE=The Sample Players / Twelve Little Pieces\n"), std::string::npos);
    EXPECT_NE(read.entry.find("TTITLE11=Piece 12\n"), std::string::npos);

    // One HTTP request per command, each with the whole handshake.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Keeps only the form fields after the question mark, which is what DecodeFormField is given.
    const std::string query0 = requests[0].substr(requests[0].find('?') + 1);
    // After the identifier come the track count, the twelve track offsets in frames (75 to a
    // second) and the end of the disc in seconds.
    EXPECT_EQ(testsupport::DecodeFormField(query0, "cmd"),
              "cddb query a30c950c 12 150 19217 36594 56697 71690 95130 113516 135100 151702 171497 193852 "
              "211596 3223");
    EXPECT_EQ(testsupport::DecodeFormField(query0, "hello"), "jo example.org Trackwright 1.1");
    EXPECT_EQ(testsupport::DecodeFormField(query0, "proto"), "6");
    EXPECT_EQ(testsupport::DecodeFormField(requests[1].substr(requests[1].find('?') + 1), "cmd"),
              "cddb read rock a30c950c");
}

TEST_F(CddbLookup, WithoutAUsableAddressNothingIsSent)
{
    // One address is empty and the other has no @, so neither can be split into a user and a host.
    for (const char *address : {"", "nobody"}) {
        CddbSettings s = settings();
        s.email = address;
        const CddbResult result = CddbQuery(s);
        EXPECT_EQ(result.outcome, CddbOutcome::Failed);
        EXPECT_NE(result.message.find("CDDBEMAIL"), std::string::npos) << result.message;
        CddbResult started;
        // The background start refuses as the blocking call does and returns false, so there is no
        // step to poll.
        EXPECT_FALSE(CddbStartQuery(s, &started));
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CddbLookup, SeveralMatchesNoneAndALatin1Entry)
{
    CddbTestServer several(TW_LOOKUP_FIXTURES "/several");
    ASSERT_TRUE(several.Start());
    CddbSettings s = settings();
    // Only this copy points at the second server. Plain settings() still reaches the fixture's own
    // server, which the missing entry below relies on.
    s.server = several.Url();
    const CddbResult query = CddbQuery(s);
    ASSERT_EQ(query.outcome, CddbOutcome::Matches) << query.message;
    // The number of matches does not decide this: a 210 list of two matches counts as exact, a 211
    // list does not.
    EXPECT_FALSE(query.exact);
    ASSERT_EQ(query.matches.size(), 2u);
    EXPECT_EQ(query.matches[1].category, "jazz");

    const CddbResult jazz = CddbRead(s, query.matches[1]);
    ASSERT_EQ(jazz.outcome, CddbOutcome::Entry) << jazz.message;
    // The bytes C3 A9 are the UTF-8 form of é, so the entry has been converted by the time the
    // caller sees it.
    EXPECT_NE(jazz.entry.find("DTITLE=The Sample Trio / Caf\xC3\xA9 Standards\n"), std::string::npos);

    // The exact fixtures know no jazz entry, and a read of a missing entry is 401.
    const CddbResult missing = CddbRead(settings(), query.matches[1]);
    EXPECT_EQ(missing.outcome, CddbOutcome::Failed);
    EXPECT_NE(missing.message.find("401 jazz a30c950c No such CD entry"), std::string::npos)
        << missing.message;

    CddbTestServer empty(TW_LOOKUP_FIXTURES "/none");
    ASSERT_TRUE(empty.Start());
    s.server = empty.Url();
    const CddbResult none = CddbQuery(s);
    EXPECT_EQ(none.outcome, CddbOutcome::NoMatch);
    EXPECT_EQ(none.message, "The server 127.0.0.1:" + std::to_string(empty.Port()) +
                                " knows no entry for the disc a30c950c.");
}

// The message is a fragment to be found within the full text, not the whole of it.
struct BadAnswer {
    CddbServerMode mode;
    bool read; // the fault is in the answer to the read
    const char *message;
};

TEST_F(CddbLookup, EveryBadAnswerGivesItsMessageAndNothingLoads)
{
    const BadAnswer cases[] = {
        {CddbServerMode::Oversize, false, "larger than 1 MiB"},
        {CddbServerMode::NoLineEnd, false, "stops in the middle of a line"},
        {CddbServerMode::WrongCode, false, "no CDDB reply:\n\n   666 The answer to a question nobody asked"},
        {CddbServerMode::RedirectLoop, false, "redirects in a loop"},
        {CddbServerMode::WrongDiscid, true, "is for the disc 0badd15c, not for a30c950c"},
        {CddbServerMode::Silent, false, "did not answer within 1 seconds"},
    };
    // Built by hand, so that the faulty read can be tested without a query first.
    const CddbMatch rock{"rock", "a30c950c", "The Sample Players / Twelve Little Pieces"};
    for (const BadAnswer &c : cases) {
        server.SetMode(c.mode);
        // The limit of 400 ms is reported as "within 1 seconds", so part of a second is not shown
        // as 0.
        const CddbResult result = c.read ? CddbRead(settings(400), rock) : CddbQuery(settings(400));
        EXPECT_EQ(result.outcome, CddbOutcome::Failed) << c.message;
        // A failed result carries neither matches nor an entry, so a caller has nothing partial to
        // load.
        EXPECT_TRUE(result.matches.empty() && result.entry.empty()) << c.message;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
}

// Each refused redirection and an answer that is no HTTP name their own cause,
// not the settings' address.
TEST_F(CddbLookup, RedirectionsAwayAndAnswersThatAreNoHttpSayWhy)
{
    struct Away {
        const char *location;
        const char *message;
    };
    const Away cases[] = {
        {"file:///etc/passwd", "sent the request on to an address that is not http:// or https://"},
        {"ftp://127.0.0.1/entry", "sent the request on to an address that is not http:// or https://"},
        {"gopher://127.0.0.1/", "sent the request on to an address that is not http:// or https://"},
    };
    server.SetMode(CddbServerMode::RedirectAway);
    for (const Away &c : cases) {
        // The target is read per request, so it must be set before the query of its case.
        server.SetRedirectTarget(c.location);
        const CddbResult result = CddbQuery(settings(400));
        EXPECT_EQ(result.outcome, CddbOutcome::Failed) << c.location;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_EQ(result.message.find("CDDBSERVER"), std::string::npos) << result.message;
    }
    server.SetMode(CddbServerMode::NotHttp);
    const CddbResult bare = CddbQuery(settings(400));
    EXPECT_EQ(bare.outcome, CddbOutcome::Failed);
    EXPECT_NE(bare.message.find("did not answer in HTTP"), std::string::npos) << bare.message;
    EXPECT_EQ(bare.message.find("CDDBSERVER"), std::string::npos) << bare.message;
}

TEST_F(CddbLookup, AServerThatIsNotThereOrAServerAddressThatIsNoHttp)
{
    // A port that was just free: nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from the zeroed structure lets the kernel choose a free port at bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // Reads back the port the kernel chose, in network byte order, hence the ntohs below.
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // The socket never listened, and closing it releases the port, so a connection there is
    // refused.
    close(probe);
    CddbSettings s = settings();
    s.server = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/~cddb/cddb.cgi";
    const CddbResult refused = CddbQuery(s);
    EXPECT_EQ(refused.outcome, CddbOutcome::Failed);
    EXPECT_NE(refused.message.find("Cannot reach the server 127.0.0.1:"), std::string::npos)
        << refused.message;

    // Here the unsuitable scheme is in the settings themselves, so the message differs from that
    // of a redirection to such an address.
    s.server = "file:///etc/passwd";
    const CddbResult file = CddbQuery(s);
    EXPECT_EQ(file.outcome, CddbOutcome::Failed);
    EXPECT_NE(file.message.find("is not an http:// or https:// address"), std::string::npos) << file.message;
}

TEST_F(CddbLookup, WithoutTheHttpLibraryTheLookupSaysWhatToInstall)
{
    SeamFailHttpLibrary(true);
    const CddbResult result = CddbQuery(settings());
    // Reset before the checks; left on, it would make later lookups in this process fail too.
    SeamFailHttpLibrary(false);
    EXPECT_EQ(result.outcome, CddbOutcome::Failed);
    EXPECT_NE(result.message.find("libcurl4"), std::string::npos) << result.message;
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CddbLookup, TheWindowsStepsRunInTheBackgroundAndACancelEndsThemAtOnce)
{
    CddbResult result;
    ASSERT_TRUE(CddbStartQuery(settings(), &result));
    EXPECT_TRUE(CddbRunning());
    result = poll();
    ASSERT_EQ(result.outcome, CddbOutcome::Matches) << result.message;
    // Fetching the result ends the step, which leaves room for the read that follows.
    EXPECT_FALSE(CddbRunning());
    ASSERT_TRUE(CddbStartRead(settings(), result.matches[0], &result));
    result = poll();
    EXPECT_EQ(result.outcome, CddbOutcome::Entry) << result.message;

    // A server that never answers: the step runs until it is cancelled, and
    // nothing of it arrives afterwards.
    server.SetMode(CddbServerMode::Silent);
    // With a limit of ten seconds the timeout cannot end the step during the 200 ms of polling
    // below, so only the cancel can.
    ASSERT_TRUE(CddbStartQuery(settings(10000), &result));
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(CddbPoll(&result));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto before = std::chrono::steady_clock::now();
    CddbCancel();
    // Far below the ten-second limit, which shows that cancelling does not wait for the request to
    // time out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_FALSE(CddbRunning());
    // A cancelled step leaves no late result to be picked up by the next poll.
    EXPECT_FALSE(CddbPoll(&result));

    // A slow server within the time limit still answers.
    server.SetMode(CddbServerMode::Slow, 300);
    ASSERT_TRUE(CddbStartQuery(settings(5000), &result));
    result = poll();
    EXPECT_EQ(result.outcome, CddbOutcome::Matches) << result.message;
}

// A request running beside the program counts as background work until its
// result is taken or it is cancelled, and is not counted again afterwards.
TEST_F(CddbLookup, RequestsCountAsBackgroundWorkUntilTakenOrCancelled)
{
    // Counts are compared with this starting value, not with 0, so other background work does not
    // disturb the test.
    const int32_t before = BackgroundWorkRunning();
    // A complete request written by hand, because this test uses the HTTP layer directly, below
    // the CDDB calls.
    const std::string url = server.Url() + "?cmd=stat&hello=jo+example.org+tw+1&proto=6";
    HttpResult result;
    // A refused start returns null and adds nothing to the count, so it needs no cancel.
    EXPECT_EQ(HttpStart("ftp://127.0.0.1/", HttpOptions{}, &result), nullptr);
    EXPECT_EQ(BackgroundWorkRunning(), before);

    HttpRequest *answered = HttpStart(url.c_str(), HttpOptions{}, &result);
    ASSERT_NE(answered, nullptr) << result.error;
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    bool done = false;
    // The assignment in the condition is intended: the loop ends with the first true, and its body
    // runs only while the request is pending, when the count must still be one higher. It waits
    // about five seconds at most.
    for (int i = 0; i < 500 && !(done = HttpDone(answered, &result)); ++i) {
        EXPECT_EQ(BackgroundWorkRunning(), before + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(BackgroundWorkRunning(), before);

    server.SetMode(CddbServerMode::Silent);
    HttpRequest *cancelled = HttpStart(url.c_str(), HttpOptions{}, &result);
    ASSERT_NE(cancelled, nullptr) << result.error;
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    // The count drops within the call itself, although the silent server has not answered.
    HttpCancel(cancelled);
    EXPECT_EQ(BackgroundWorkRunning(), before);
    // Both calls accept a null request and leave the count alone, so a caller may pass on the
    // result of a refused start.
    HttpCancel(nullptr);
    EXPECT_FALSE(HttpDone(nullptr, &result));
    EXPECT_EQ(BackgroundWorkRunning(), before);
}

} // namespace
