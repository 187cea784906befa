// The MusicBrainz lookup against the local test server playing the web
// service: the request's URL and User-Agent, the pace of one request a
// second, and every bad answer with a message naming it. No test reaches
// any other address than 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "drive/drive_init.h"
#include "drive/drive_output.h"
#include "drive/scsi_transport.h"
#include "lookup/musicbrainz_lookup.h"
#include "support/cddb_test_server.h"

namespace
{

using testsupport::CddbServerMode;
using testsupport::CddbTestServer;

// Sends disc lookups to a local test server that picks its answer by the disc id in the URL, and
// checks the outcome, the message and the recorded requests. MusicBrainzLookup returns the
// finished result; MusicBrainzStart runs the same lookup in the background, to be collected with
// MusicBrainzPoll or dropped with MusicBrainzCancel. Requests are spaced a second apart across
// both paths, so tests with several lookups take seconds by design. The URL is also checked by
// itself, without a request.
constexpr const char *kSampleDisc = TW_DISCS_DIR "/sample.toc";

// The background lookup has no handle, so TearDown cancels whatever a test left running before its
// server goes away.
class MusicBrainzLookupTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override
    {
        MusicBrainzCancel();
        server.Stop();
    }

    MusicBrainzSettings settings(int timeoutMs = 5000) const
    {
        MusicBrainzSettings s;
        // Just scheme, host and port: the lookup adds the path from /ws/2 on by itself.
        s.server = "http://127.0.0.1:" + std::to_string(server.Port());
        s.email = "jo@example.org";
        s.timeoutMs = timeoutMs;
        return s;
    }

    // A disc of three tracks known by this id.
    static MusicBrainzDisc disc(const std::string &id, int32_t tracks = 3)
    {
        MusicBrainzDisc d;
        d.id = id;
        d.toc.first = 1;
        d.toc.last = tracks;
        // Entry 0 holds the end of the disc, which goes into the toc before the track starts. At
        // 40000 it lies behind the last track for up to four tracks; a fifth would start at 40150.
        d.toc.offsets[0] = 40000;
        // Tracks start 10000 apart from 150, so three of them give 150, 10150 and 20150.
        for (int32_t t = 1; t <= tracks; ++t)
            d.toc.offsets[static_cast<size_t>(t)] = 150 + 10000 * static_cast<uint32_t>(t - 1);
        d.audioTracks = tracks;
        return d;
    }

    static MusicBrainzResult poll(void)
    {
        MusicBrainzResult result;
        // Waits at least ten seconds, which covers both the pause before a request may go out and
        // its answer.
        for (int i = 0; i < 1000 && !MusicBrainzPoll(&result); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return result;
    }

    CddbTestServer server{TW_LOOKUP_FIXTURES "/musicbrainz"};
};

TEST_F(MusicBrainzLookupTest, TheRequestCarriesTheTocAndTheUserAgent)
{
    const MusicBrainzResult result = MusicBrainzLookup(settings(), disc("TwoMediaDiscB0000000000000-"));
    ASSERT_EQ(result.outcome, MusicBrainzOutcome::Releases) << result.message;
    ASSERT_EQ(result.releases.size(), 1u);
    EXPECT_EQ(result.releases[0].title, "Songs in Two Halves (Disc 2)");
    const std::vector<testsupport::RecordedRequest> requests = server.Recorded();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The toc reads first track 1, last track 3, end 40000, then the three starts, all from
    // disc().
    EXPECT_EQ(requests[0].target, "/ws/2/discid/TwoMediaDiscB0000000000000-?inc=recordings+artist-credits"
                                  "&cdstubs=no&toc=1+3+40000+150+10150+20150&fmt=json");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Trackwright/1.1 ( jo@example.org )");
}

TEST_F(MusicBrainzLookupTest, TheUrlOfTheSampleDiscAndOneWithoutTrackOne)
{
    SetDriveOutput(stderr);
    // The device is opened, read and closed in this order. What was read stays in the global
    // discInfo, which is used after the close.
    ASSERT_EQ(initializeDevice(kSampleDisc, 0), 0);
    generateCDInformation(kSampleDisc, 0);
    closeCDDevice();
    SetDriveOutput(nullptr);
    MusicBrainzDisc sample;
    std::string message;
    ASSERT_TRUE(MusicBrainzDiscOf(discInfo.offsets, &sample, &message)) << message;
    // The server is given with a slash at its end here and without one below; both must lead to a
    // single slash before "ws".
    EXPECT_EQ(
        MusicBrainzLookupUrl("https://musicbrainz.org/", sample),
        "https://musicbrainz.org/ws/2/discid/gbeAzltLg_vcS4AeVPLJ4WuR5UU-?inc=recordings+artist-credits"
        "&cdstubs=no&toc=1+12+241779+150+19217+36594+56697+71690+95130+113516+135100+151702+171497+193852+"
        "211596&fmt=json");
    // The service refuses a toc that does not start at track 1: the id alone is asked.
    MusicBrainzDisc late = disc("LateStart");
    // Only the first track number changes, and the whole toc parameter has to disappear while the
    // rest of the query stays.
    late.toc.first = 2;
    EXPECT_EQ(MusicBrainzLookupUrl("http://mb.example", late),
              "http://mb.example/ws/2/discid/LateStart?inc=recordings+artist-credits&cdstubs=no&fmt=json");
}

TEST_F(MusicBrainzLookupTest, EveryBadAnswerGivesAMessageNamingItAndNoRelease)
{
    // Failed covers answers that cannot be used, NoRelease a proper answer that knows nothing of
    // the disc. Callers can tell the two apart without reading the message.
    const struct {
        const char *id;
        MusicBrainzOutcome outcome;
        const char *words;
    } cases[] = {
        {"StubDisc0000000000000000-", MusicBrainzOutcome::Failed, "CD stub"},
        {"BadToc00000000000000000-", MusicBrainzOutcome::Failed, "refused the request: Invalid TOC"},
        {"Busy000000000000000000000-", MusicBrainzOutcome::Failed, "busy (HTTP 503)"},
        {"Garbage000000000000000000-", MusicBrainzOutcome::Failed, "no JSON"},
        {"UnknownDisc00000000000000-", MusicBrainzOutcome::NoRelease,
         "knows no release for the disc "
         "UnknownDisc00000000000000-"},
        {"NoneFound0000000000000000-", MusicBrainzOutcome::NoRelease, "knows no release"},
    };
    // The six lookups keep to the pace of one a second, so this loop takes about five seconds.
    for (const auto &c : cases) {
        const MusicBrainzResult result = MusicBrainzLookup(settings(), disc(c.id));
        EXPECT_EQ(result.outcome, c.outcome) << c.id;
        EXPECT_TRUE(result.releases.empty()) << c.id;
        EXPECT_NE(result.message.find(c.words), std::string::npos) << c.id << ": " << result.message;
        EXPECT_NE(result.message.find("127.0.0.1"), std::string::npos) << c.id << ": " << result.message;
    }
}

TEST_F(MusicBrainzLookupTest, ASlowAnswerTimesOutAndASilentServerIsCancelledAtOnce)
{
    const MusicBrainzResult slow = MusicBrainzLookup(settings(1000), disc("SlowDisc0000000000000000-"));
    EXPECT_EQ(slow.outcome, MusicBrainzOutcome::Failed);
    EXPECT_NE(slow.message.find("did not answer within 1 seconds"), std::string::npos) << slow.message;

    // With a silent server no answer can slip in before the cancel, so the failed poll afterwards
    // is due to the cancel.
    server.SetMode(CddbServerMode::Silent);
    MusicBrainzResult failure;
    ASSERT_TRUE(MusicBrainzStart(settings(), disc("TwoMediaDiscB0000000000000-"), &failure))
        << failure.message;
    EXPECT_TRUE(MusicBrainzRunning());
    MusicBrainzCancel();
    EXPECT_FALSE(MusicBrainzRunning());
    MusicBrainzResult late;
    EXPECT_FALSE(MusicBrainzPoll(&late));
}

TEST_F(MusicBrainzLookupTest, AtMostOneRequestASecond)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Three lookups here and one in the background make four requests with three pauses between
    // them, some 3000 ms. The check for 2900 leaves a little room for timing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MusicBrainzLookup(settings(), disc("NoneFound0000000000000000-")).outcome,
                  MusicBrainzOutcome::NoRelease);
    // The window's request waits its turn too, polled.
    MusicBrainzResult failure;
    ASSERT_TRUE(MusicBrainzStart(settings(), disc("VariousDisc00000000000000-", 2), &failure));
    const MusicBrainzResult polled = poll();
    EXPECT_EQ(polled.outcome, MusicBrainzOutcome::Releases) << polled.message;
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2900));
    // The same disc is asked for three times and each request must still reach the server, so no
    // answer is reused.
    EXPECT_EQ(server.Recorded().size(), 4u);
}

TEST_F(MusicBrainzLookupTest, AnAddressThatCannotGoIntoTheUserAgentSendsNothing)
{
    // Empty, without an @, with a line break that would begin a new header line, and with a blank
    // inside.
    for (const char *email : {"", "nobody", "jo@example.org\r\nX-Evil: 1", "jo @example.org"}) {
        MusicBrainzSettings s = settings();
        s.email = email;
        const MusicBrainzResult result = MusicBrainzLookup(s, disc("TwoMediaDiscB0000000000000-"));
        EXPECT_EQ(result.outcome, MusicBrainzOutcome::Failed) << email;
        // The message names the setting that the address comes from, so the user knows what to
        // change.
        EXPECT_NE(result.message.find("CDDBEMAIL"), std::string::npos) << result.message;
    }
    EXPECT_TRUE(server.Recorded().empty());
}

TEST_F(MusicBrainzLookupTest, ARefusedConnectionAndABadServerAddress)
{
    // Taken while the server runs, as the port is needed. After the stop nothing listens there and
    // the connection is refused. TearDown calls Stop once more, so a second call has to be
    // harmless.
    MusicBrainzSettings s = settings();
    server.Stop();
    MusicBrainzResult result = MusicBrainzLookup(s, disc("TwoMediaDiscB0000000000000-"));
    EXPECT_EQ(result.outcome, MusicBrainzOutcome::Failed);
    EXPECT_NE(result.message.find("Cannot reach the server 127.0.0.1"), std::string::npos) << result.message;
    // The scheme is the fault this time, so the message must name the setting and not speak of a
    // server out of reach.
    s.server = "ftp://mb.example";
    result = MusicBrainzLookup(s, disc("TwoMediaDiscB0000000000000-"));
    EXPECT_EQ(result.outcome, MusicBrainzOutcome::Failed);
    EXPECT_NE(result.message.find("MBSERVER"), std::string::npos) << result.message;
}

} // namespace
