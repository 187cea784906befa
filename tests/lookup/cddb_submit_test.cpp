// The submission against the local test server playing submit.cgi: the one
// POST and what it carries, the server's answers in words, and everything
// that is refused before a byte is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lookup/cddb_submit.h"
#include "platform/test_seams.h"
#include "support/cddb_test_server.h"
#include "support/entry_rule_cases.h"

namespace
{

using testsupport::CddbServerMode;
using testsupport::CddbTestServer;
using testsupport::RecordedRequest;
using testsupport::Replace;
using testsupport::StandardEntry;

// Runs the submission functions against a CddbTestServer on the local machine that records what it
// receives, then compares both the returned result and that record with what is expected. Two
// paths are covered: CddbSubmit, which hands back the final result itself, and CddbStartSubmit,
// whose result Poll collects through CddbPollSubmit. The length of the record is the evidence that
// a post went out once or not at all. The background submission has no handle and belongs to the
// whole process, so a test has to poll or cancel it before the next one begins.
class CddbSubmitTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // Runs even when an ASSERT has ended the test early. The cancel comes first because a
    // submission left running would otherwise outlast its server and show up in the next test's
    // polls.
    void TearDown() override
    {
        CddbCancelSubmit();
        server.Stop();
    }

    // Builds a new copy on each call, so a test can spoil one value without touching the next
    // call. The mode is left at its default, which the first test shows to be test mode.
    CddbSubmitSettings settings(int timeoutMs = 5000) const
    {
        CddbSubmitSettings s;
        s.url = server.SubmitUrl();
        s.email = "jo@example.org";
        s.timeoutMs = timeoutMs;
        return s;
    }

    std::string ServerName() const { return "127.0.0.1:" + std::to_string(server.Port()); }

    // Runs the window's submission to its end, as the window's ticks do.
    static CddbSubmitResult Poll(void)
    {
        CddbSubmitResult result;
        // Up to 1000 turns of 10 ms, so it waits at least ten seconds, longer than the time limits
        // of the submissions polled here. If it gives up, the result is not a finished one, so
        // callers have to check the outcome.
        for (int i = 0; i < 1000 && !CddbPollSubmit(&result); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return result;
    }

    CddbTestServer server{TW_LOOKUP_FIXTURES "/exact"};
};

TEST_F(CddbSubmitTest, ATestSubmissionIsOnePostWithTheProtocolsHeadersAndTheEntry)
{
    // As saved: with the identifiers' and another program's keys, and a play order.
    std::string saved = StandardEntry();
    // One replacement gives the play order a value and adds two keys behind it, so the later
    // comparison with the untouched standard entry proves that all three changes are undone in the
    // body.
    Replace(saved, "PLAYORDER=\n", "PLAYORDER=2,1,3\nDISC_MCN=5099749534728\nTARTIST0=Someone\n");

    // The category goes in as "Rock" and has to arrive as "rock" in the header.
    const CddbSubmitResult result = CddbSubmit(settings(), "Rock", saved);
    ASSERT_EQ(result.outcome, CddbSubmitOutcome::Sent) << result.message;
    EXPECT_EQ(result.reply, 200);
    EXPECT_EQ(result.message, ServerName() +
                                  " took the entry of the disc 13029403 in test mode: nothing was stored.\n"
                                  "The server's verdict comes by e-mail to jo@example.org.");

    const std::vector<RecordedRequest> requests = server.Recorded();
    // Fatal, because requests[0] below would read past the end of an empty list.
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest &post = requests[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/~cddb/submit.cgi");
    EXPECT_EQ(post.Header("Category"), "rock");
    EXPECT_EQ(post.Header("Discid"), "13029403");
    EXPECT_EQ(post.Header("User-Email"), "jo@example.org");
    EXPECT_EQ(post.Header("Submit-Mode"), "test");
    EXPECT_EQ(post.Header("Charset"), "UTF-8");
    EXPECT_NE(post.Header("X-Cddbd-Note").find("Trackwright"), std::string::npos) << post.head;
    // The length has to be that of the body after the local keys are taken out, not that of the
    // saved text.
    EXPECT_EQ(post.Header("Content-Length"), std::to_string(post.body.size()));
    // The standard form as it was, less the local keys, the play order empty.
    EXPECT_EQ(post.body, StandardEntry());

    // Only SUBMIT sends a real submission.
    CddbSubmitSettings real = settings();
    real.mode = CddbSubmitMode::Submit;
    const CddbSubmitResult sent = CddbSubmit(real, "soundtrack", StandardEntry());
    ASSERT_EQ(sent.outcome, CddbSubmitOutcome::Sent) << sent.message;
    EXPECT_EQ(sent.message.find("test mode"), std::string::npos) << sent.message;
    // The record keeps the first post as well, so the newest one is taken from its end.
    EXPECT_EQ(server.Recorded().back().Header("Submit-Mode"), "submit");
    EXPECT_EQ(server.Recorded().back().Header("Category"), "soundtrack");
}

// Stops between preparing and sending: CddbPrepareSubmission checks and fills the submission, and
// the question is worded from that alone. The final check on the record shows that neither step
// contacts the server.
TEST_F(CddbSubmitTest, TheQuestionBeforeSendingNamesModeServerCategoryIdAndAddress)
{
    CddbSubmission submission;
    CddbSubmitResult result;
    ASSERT_TRUE(CddbPrepareSubmission(settings(), "JAZZ", StandardEntry(), &submission, &result))
        << result.message;
    EXPECT_EQ(submission.category, "jazz");
    EXPECT_EQ(submission.discid, "13029403");
    EXPECT_EQ(CddbSubmitQuestion(submission),
              "Send the entry of the disc 13029403 (jazz) to " + ServerName() +
                  " in TEST mode?\n\nThe server checks it and stores nothing.\n"
                  "Its verdict comes by e-mail to jo@example.org.");
    // Changing the mode in the prepared submission is enough to change the wording, so the
    // question follows the submission itself and not the settings it was made from.
    submission.mode = CddbSubmitMode::Submit;
    EXPECT_NE(CddbSubmitQuestion(submission).find("a real submission"), std::string::npos);
    EXPECT_TRUE(server.Recorded().empty());
}

struct ServerAnswer {
    const char *reply;
    CddbSubmitOutcome outcome;
    const char *words; // part of the message
};

// Each row sets the server's reply, submits once and looks for a fragment of the message. Refused
// stands for a reply with a known error code, Failed for text that is no submission reply at all.
TEST_F(CddbSubmitTest, TheServersAnswerInWordsAndNoRetry)
{
    // Two rows share the code 500 but expect different explanations, so the text after the code
    // counts too. In the row with two lines the leading 200 must not pass for success, and 201 is
    // not accepted although it begins with a 2.
    const ServerAnswer cases[] = {
        {"400 Could not forward the submission.\r\n", CddbSubmitOutcome::Refused,
         "   400 Could not forward the submission.\n\nIt could not pass the entry on."},
        {"401 Submission rejected.\r\n", CddbSubmitOutcome::Refused, "It rejected the entry."},
        {"500 Missing required header information.\r\n", CddbSubmitOutcome::Refused,
         "   500 Missing required header information.\n\nA header it needs is missing from the request."},
        {"501 Invalid header information.\r\n", CddbSubmitOutcome::Refused,
         "   501 Invalid header information.\n\nA header of the request is invalid"},
        {"530 Server error.\r\n", CddbSubmitOutcome::Refused, "It has an error of its own."},
        {"500 Unknown developer email\r\n", CddbSubmitOutcome::Refused,
         "does not accept this build's client name:\n\n   500 Unknown developer email\n\ngnudb takes entries "
         "only from programs it has registered"},
        {"200 note\r\n403 Unauthorized client Trackwright\r\n", CddbSubmitOutcome::Refused,
         "   403 Unauthorized client Trackwright\n"},
        {"<html><body>Not here</body></html>\r\n", CddbSubmitOutcome::Failed,
         "gave an answer that is no submission reply:\n\n   <html><body>Not here</body></html>"},
        {"201 Fine, I guess\r\n", CddbSubmitOutcome::Failed, "no submission reply"},
    };
    // The record is not emptied between rows, so this is a running total: 1 after the first row, 9
    // after the last. A single retry would put that row and the following ones out of step.
    size_t requests = 0;
    for (const ServerAnswer &c : cases) {
        server.SetSubmitReply(c.reply);
        const CddbSubmitResult result = CddbSubmit(settings(), "rock", StandardEntry());
        EXPECT_EQ(result.outcome, c.outcome) << c.reply;
        EXPECT_NE(result.message.find(c.words), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(ServerName()), std::string::npos) << result.message;
        EXPECT_EQ(server.Recorded().size(), ++requests) << "sent again: " << c.reply;
    }

    // The server's own judge: everything it needs is there.
    server.SetSubmitReply("");
    EXPECT_EQ(CddbSubmit(settings(), "rock", StandardEntry()).outcome, CddbSubmitOutcome::Sent);

    // A redirection is no answer, and the entry does not follow it.
    server.SetMode(CddbServerMode::RedirectLoop);
    const CddbSubmitResult moved = CddbSubmit(settings(), "rock", StandardEntry());
    EXPECT_EQ(moved.outcome, CddbSubmitOutcome::Failed);
    EXPECT_NE(moved.message.find("HTTP status 302"), std::string::npos) << moved.message;
    // The total stands at 9 after the table; the accepted post and the redirected one make 11.
    // Following the redirection would add a twelfth.
    EXPECT_EQ(server.Recorded().size(), requests + 2);
}

TEST_F(CddbSubmitTest, NothingIsSentWithoutAnAddressACategoryOrAnHttpAddress)
{
    struct Case {
        const char *email;
        const char *category;
        const char *url; // null: the server's
        const char *words;
    };
    // Each row spoils one value and keeps the others valid, so the message can be traced to that
    // value alone. A value that is present but wrong, such as 'nobody' or 'Pop', is quoted back to
    // the user.
    const Case cases[] = {
        {"", "rock", nullptr, "CDDBEMAIL=you@example.org"},
        {"nobody", "rock", nullptr, "CDDBEMAIL must be your own e-mail address (user@host), not 'nobody'"},
        {"jo@example.org", "Pop", nullptr, "'Pop' is none of the eleven CDDB categories"},
        {"jo@example.org", "", nullptr, "none of the eleven"},
        {"jo@example.org", "rock", "ftp://127.0.0.1/submit.cgi", "CDDBSUBMIT is not an http:// or https://"},
    };
    for (const Case &c : cases) {
        // Taken anew for each row, so that a bad address or URL does not carry over into the next
        // one.
        CddbSubmitSettings s = settings();
        s.email = c.email;
        if (c.url != nullptr)
            s.url = c.url;
        const CddbSubmitResult result = CddbSubmit(s, c.category, StandardEntry());
        EXPECT_EQ(result.outcome, CddbSubmitOutcome::NotSent) << c.words;
        EXPECT_NE(result.message.find(c.words), std::string::npos) << result.message;
        CddbSubmitResult started;
        // The background path has to refuse before any work starts: it returns false, fills in the
        // reason and leaves nothing running, so there is nothing to poll for.
        EXPECT_FALSE(CddbStartSubmit(s, c.category, StandardEntry(), &started));
        EXPECT_EQ(started.outcome, CddbSubmitOutcome::NotSent);
        EXPECT_FALSE(CddbSubmitRunning());
    }
    EXPECT_TRUE(server.Recorded().empty());
}

// Each entry of the rules' table: refused here, its rule named, nothing sent.
TEST_F(CddbSubmitTest, AnEntryThatBreaksARuleIsRefusedHereAndNothingIsSent)
{
    for (const testsupport::RefusedEntry &c : testsupport::RefusedEntries()) {
        std::string entry = StandardEntry();
        c.change(entry);
        const CddbSubmitResult result = CddbSubmit(settings(), "rock", entry);
        // The only row that goes on to send. The total of one post checked after the loop
        // therefore relies on the table having a single entry whose first broken rule is
        // UnknownKey; a second such entry needs that number raised.
        if (c.broken.front().first == EntryRule::UnknownKey) {
            // Another program's key is left out of the body instead.
            EXPECT_EQ(result.outcome, CddbSubmitOutcome::Sent) << c.name << ": " << result.message;
            continue;
        }
        EXPECT_EQ(result.outcome, CddbSubmitOutcome::NotSent) << c.name;
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(result.breaks.empty()) << c.name;
        EXPECT_EQ(result.breaks.front().rule, c.broken.front().first) << c.name;
        // Position 0 means that the message begins with this sentence, not just that it contains
        // it.
        EXPECT_EQ(result.message.find("The server would refuse this entry, so nothing was sent:"), 0u)
            << result.message;
        EXPECT_NE(result.message.find(EntryRuleMessage(c.broken.front().first).text), std::string::npos)
            << c.name << ": " << result.message;
        CddbSubmitResult started;
        EXPECT_FALSE(CddbStartSubmit(settings(), "rock", entry, &started)) << c.name;
        EXPECT_EQ(started.outcome, CddbSubmitOutcome::NotSent) << c.name;
    }
    ASSERT_EQ(server.Recorded().size(), 1u); // the entry with another program's key
    EXPECT_EQ(server.Recorded()[0].body.find("DID3="), std::string::npos);

    // Every line is listed with its number, up to twenty, then a count.
    std::string titles = StandardEntry();
    Replace(titles, "Second Song", "Track 2");
    const CddbSubmitResult two = CddbSubmit(settings(), "rock", titles);
    EXPECT_NE(two.message.find("\n   line 18: a track title the server refuses as generic"),
              std::string::npos)
        << two.message;
    std::string blank = StandardEntry();
    Replace(blank, "DGENRE=Rock\n", "DGENRE=Rock\n" + testsupport::Repeat("\n", 25));
    const CddbSubmitResult many = CddbSubmit(settings(), "rock", blank);
    // The limit of twenty applies to the message; the list of breaks keeps all 25.
    EXPECT_EQ(many.breaks.size(), 25u);
    EXPECT_NE(many.message.find("\n   line 36: a blank line\n   ... and 5 more"), std::string::npos)
        << many.message;
    EXPECT_EQ(server.Recorded().size(), 1u);
}

// Four runs in a row: a prompt answer, a slow one, none at all, and a cancel. Each is polled or
// cancelled to its end before the next starts, as they share the one background submission.
TEST_F(CddbSubmitTest, TheWindowsSubmissionRunsInTheBackgroundTimesOutAndIsCancelled)
{
    CddbSubmitResult result;
    ASSERT_TRUE(CddbStartSubmit(settings(), "rock", StandardEntry(), &result)) << result.message;
    EXPECT_TRUE(CddbSubmitRunning());
    result = Poll();
    EXPECT_EQ(result.outcome, CddbSubmitOutcome::Sent) << result.message;
    EXPECT_FALSE(CddbSubmitRunning());

    // A slow answer within the time limit still comes.
    server.SetMode(CddbServerMode::Slow, 300);
    ASSERT_TRUE(CddbStartSubmit(settings(), "rock", StandardEntry(), &result));
    EXPECT_EQ(Poll().outcome, CddbSubmitOutcome::Sent);

    // No answer in time: given up, said so, and not sent again.
    server.SetMode(CddbServerMode::Silent);
    // Earlier runs are already in the record, so the check below is made against this count.
    const size_t before = server.Recorded().size();
    // The limit of 400 ms is reported as "1 seconds"; plain whole-number division by 1000 would
    // give 0.
    ASSERT_TRUE(CddbStartSubmit(settings(400), "rock", StandardEntry(), &result));
    result = Poll();
    EXPECT_EQ(result.outcome, CddbSubmitOutcome::Failed);
    EXPECT_EQ(result.message,
              "The server " + ServerName() +
                  " did not answer within 1 seconds: the submission was cancelled\nand is not sent again.");
    EXPECT_EQ(server.Recorded().size(), before + 1);

    // Escape: gone at once, nothing of it arrives later.
    ASSERT_TRUE(CddbStartSubmit(settings(10000), "rock", StandardEntry(), &result));
    const auto start = std::chrono::steady_clock::now();
    CddbCancelSubmit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(CddbSubmitRunning());
    // Leaves a moment for a late result to turn up before the poll that must find none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(CddbPollSubmit(&result));
}

TEST_F(CddbSubmitTest, WithoutTheHttpLibraryItSaysWhatToInstall)
{
    // Stays on for both calls and is switched off before the first check, so no early end of the
    // test can leave it on for others.
    SeamFailHttpLibrary(true);
    const CddbSubmitResult result = CddbSubmit(settings(), "rock", StandardEntry());
    CddbSubmitResult started;
    const bool start = CddbStartSubmit(settings(), "rock", StandardEntry(), &started);
    SeamFailHttpLibrary(false);
    // Failed and not NotSent: the entry and the settings were in order, the means to send them was
    // missing.
    EXPECT_EQ(result.outcome, CddbSubmitOutcome::Failed);
    EXPECT_NE(result.message.find("libcurl4"), std::string::npos) << result.message;
    EXPECT_FALSE(start);
    EXPECT_EQ(started.message, result.message);
    EXPECT_TRUE(server.Recorded().empty());
}

} // namespace
