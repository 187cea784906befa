// The HTTP service's POST against the local test server: what arrives, a
// redirection that is not followed, header lines that are refused, and the
// worker thread's end, time limit and cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/background_work.h"
#include "platform/http.h"
#include "platform/test_seams.h"
#include "support/cddb_test_server.h"
#include "support/hang_guard.h"
#include "support/wake_recorder.h"

namespace
{

using testsupport::CddbServerMode;
using testsupport::CddbTestServer;
using testsupport::RecordedRequest;

// Posts data to a local test server that records what arrives, and checks the outcome both at the
// sender and in that record. HttpPost returns the finished result, while HttpStartPost returns a
// handle that is followed with HttpDone until it reports true, or ended with HttpCancel. A null
// handle means that nothing was started and the reason is in the failure result. The count from
// BackgroundWorkRunning shows whether a worker is still there.
class HttpPostTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        // A set reply, because bodies such as "entry" are no real submissions and the tests here
        // are about the transfer alone.
        server.SetSubmitReply("200 thanks\r\n");
    }
    void TearDown() override { server.Stop(); }

    // Counts by searching again one position after each hit. The caller lowers the case first, as
    // header names may come in either, and puts "\r\n" before the name so that only the start of a
    // line matches.
    static size_t Count(const std::string &text, const std::string &part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    static std::string LowerCase(std::string text)
    {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes above 127 have where char is signed.
        for (char &c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    static HttpResult Wait(HttpRequest *request)
    {
        HttpResult result;
        // Waits at least ten seconds in steps of 10 ms. If that runs out, the request is still
        // going and the result is not a finished one.
        for (int i = 0; i < 1000 && !HttpDone(request, &result); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return result;
    }

    CddbTestServer server{TW_LOOKUP_FIXTURES "/exact"};
};

TEST_F(HttpPostTest, TheHeaderLinesAndTheRawBodyArriveAsGiven)
{
    // Larger than any threshold for "Expect: 100-continue", and with the
    // bytes a form encoding would change.
    std::string body = "DTITLE=A & B / 100% + more\r\n";
    // A zero byte after the first 28 bytes: a body handed on as a C string would end there, so the
    // length has to travel with it.
    body.push_back('\0');
    // Adds 14 bytes a turn to the 29 already there and stops at 204807, the first length not below
    // 204800. The Content-Length line is made from the size, so the body must be complete by then.
    while (body.size() < 200 * 1024)
        body += "TTITLE0=x=y&z\n";
    HttpPostData post;
    post.headers = {"Category: rock", "X-Note: two  blanks",
                    "Content-Length: " + std::to_string(body.size())};
    post.body = body;
    HttpOptions options;
    options.userAgent = "tw-test/1";
    const HttpResult result = HttpPost(server.SubmitUrl().c_str(), post, options);
    ASSERT_EQ(result.status, HttpStatus::Ok) << result.error;
    EXPECT_EQ(result.code, 200);
    EXPECT_EQ(result.body, "200 thanks\r\n");

    const std::vector<RecordedRequest> requests = server.Recorded();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/~cddb/submit.cgi");
    // Compared inside EXPECT_TRUE so that a failure prints the size and not two bodies of 200 KB.
    EXPECT_TRUE(request.body == body) << "the body arrived changed, " << request.body.size() << " bytes";
    EXPECT_EQ(request.Header("Category"), "rock");
    EXPECT_EQ(request.Header("X-Note"), "two  blanks");
    EXPECT_EQ(request.Header("User-Agent"), "tw-test/1");
    // The given Content-Length stands alone; the library adds no form type
    // and does not wait for a 100 Continue.
    EXPECT_EQ(Count(LowerCase(request.head), "\r\ncontent-length:"), 1u) << request.head;
    EXPECT_FALSE(request.HasHeader("Content-Type")) << request.head;
    EXPECT_FALSE(request.HasHeader("Expect")) << request.head;

    // Without a Content-Length line, the library's own counts the body.
    post.headers = {"Category: jazz"};
    // The headers were replaced as a whole just before, since the old Content-Length of 204807
    // would be wrong for these five bytes.
    post.body = "short";
    ASSERT_EQ(HttpPost(server.SubmitUrl().c_str(), post, HttpOptions{}).status, HttpStatus::Ok);
    const RecordedRequest second = server.Recorded().back();
    EXPECT_EQ(second.Header("Content-Length"), "5");
    EXPECT_EQ(second.body, "short");
    EXPECT_FALSE(second.HasHeader("Content-Type"));
}

TEST_F(HttpPostTest, ARedirectionIsTheAnswerAndIsNotFollowed)
{
    server.SetMode(CddbServerMode::RedirectLoop);
    HttpPostData post;
    post.body = "entry";
    const HttpResult result = HttpPost(server.SubmitUrl().c_str(), post, HttpOptions{});
    // Ok says that the transfer was completed, not that the server agreed: the 302 is found in the
    // code alone, so callers have to look at both.
    ASSERT_EQ(result.status, HttpStatus::Ok) << result.error;
    EXPECT_EQ(result.code, 302);
    const std::vector<RecordedRequest> requests = server.Recorded();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
}

TEST_F(HttpPostTest, WhatCannotBeSentSafelyIsNotSentAtAll)
{
    HttpPostData post;
    post.body = "entry";
    // A line break inside, one at the end, and a bare carriage return: each could end the header
    // line early and let the rest pass for another header or for the body.
    for (const char *line : {"X-A: b\r\nX-Injected: c", "X-A: b\n", "X-A: b\rc"}) {
        // A good line stands before the bad one, so the whole request has to be refused and not
        // just the line left out.
        post.headers = {"Category: rock", line};
        const HttpResult result = HttpPost(server.SubmitUrl().c_str(), post, HttpOptions{});
        EXPECT_EQ(result.status, HttpStatus::Failed) << line;
        HttpResult failure;
        EXPECT_EQ(HttpStartPost(server.SubmitUrl().c_str(), post, HttpOptions{}, &failure), nullptr);
        EXPECT_EQ(failure.status, HttpStatus::Failed);
    }
    // Without the bad line, the next two refusals can come only from the URL and from the missing
    // library.
    post.headers.clear();
    EXPECT_EQ(HttpPost("ftp://127.0.0.1/submit", post, HttpOptions{}).status, HttpStatus::BadUrl);

    SeamFailHttpLibrary(true);
    const HttpResult missing = HttpPost(server.SubmitUrl().c_str(), post, HttpOptions{});
    SeamFailHttpLibrary(false);
    EXPECT_EQ(missing.status, HttpStatus::Unavailable);
    EXPECT_TRUE(server.Recorded().empty());
}

TEST_F(HttpPostTest, InTheBackgroundItEndsTimesOutOrIsCancelledAtOnce)
{
    // Later counts are compared with this one and not with zero, as other work may be running in
    // the process.
    const int32_t before = BackgroundWorkRunning();
    HttpPostData post;
    post.headers = {"Category: rock"};
    post.body = "entry";
    HttpResult result;
    HttpRequest *answered = HttpStartPost(server.SubmitUrl().c_str(), post, HttpOptions{}, &result);
    ASSERT_NE(answered, nullptr) << result.error;
    // Changed while the worker may still be sending. The server must record "entry" all the same,
    // which shows that the request holds its own copy.
    post.body = "changed after the start";
    result = Wait(answered);
    EXPECT_EQ(result.status, HttpStatus::Ok) << result.error;
    EXPECT_EQ(result.body, "200 thanks\r\n");
    EXPECT_EQ(server.Recorded().back().body, "entry");
    EXPECT_EQ(BackgroundWorkRunning(), before);

    server.SetMode(CddbServerMode::Silent);
    HttpOptions quick;
    quick.timeoutMs = 300;
    HttpRequest *silent = HttpStartPost(server.SubmitUrl().c_str(), post, quick, &result);
    ASSERT_NE(silent, nullptr) << result.error;
    EXPECT_EQ(Wait(silent).status, HttpStatus::TimedOut);

    HttpRequest *cancelled = HttpStartPost(server.SubmitUrl().c_str(), post, HttpOptions{}, &result);
    ASSERT_NE(cancelled, nullptr) << result.error;
    // Checked straight after the start, so the work has to be counted by the time HttpStartPost
    // returns.
    EXPECT_EQ(BackgroundWorkRunning(), before + 1);
    const auto start = std::chrono::steady_clock::now();
    HttpCancel(cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // The count must be back down once HttpCancel returns, with no further waiting.
    EXPECT_EQ(BackgroundWorkRunning(), before);
}

// The worker wakes the program as soon as its transfer is over, with the
// result already there to take: nobody has to poll for it.
TEST_F(HttpPostTest, AFinishedTransferWakesTheProgramWithItsResultReady)
{
    testsupport::HangGuard guard;
    // Set up before the request starts, or a quick transfer could send its wake with nobody there
    // to count it.
    testsupport::WakeRecorder wakes;
    HttpPostData post;
    post.body = "entry";
    HttpResult result;
    HttpRequest *request = HttpStartPost(server.SubmitUrl().c_str(), post, HttpOptions{}, &result);
    ASSERT_NE(request, nullptr) << result.error;
    wakes.WaitForWake();
    // Asked once and not in a loop: the result has to be stored before the wake is sent.
    ASSERT_TRUE(HttpDone(request, &result)) << "woken before the result was there";
    EXPECT_EQ(result.status, HttpStatus::Ok) << result.error;
    EXPECT_EQ(wakes.Wakes(), 1);
}

} // namespace
