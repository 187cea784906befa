// Sending an entry to a CDDB server (gnudb's submit.cgi): one POST with the
// protocol's headers and the entry raw as its body. The entry is checked by
// the server's rules first and nothing is sent when it breaks one; the
// server's immediate answer comes back in words (its real verdict comes
// later, by e-mail). No retries. The window starts the submission and polls
// it from its event loop, as it does the lookup's steps.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbfile/entry_rules.h"

inline constexpr const char *kCddbSubmitUrl = "https://gnudb.gnudb.org/~cddb/submit.cgi";

enum class CddbSubmitMode {
    Test,   // the server checks the entry and mails its verdict; nothing is stored
    Submit, // a real submission
};

struct CddbSubmitSettings {
    std::string url = kCddbSubmitUrl;
    std::string email; // user@host: the User-Email header, where the verdict goes
    CddbSubmitMode mode = CddbSubmitMode::Test;
    int32_t timeoutMs = 10000;
};

// The request as it goes out, for the question before sending and for tests.
struct CddbSubmission {
    std::string url;
    std::string category; // lower case, one of the eleven
    std::string discid;   // 8 lower-case hex digits from the entry's DISCID
    CddbSubmitMode mode = CddbSubmitMode::Test;
    std::string email;
    std::vector<std::string> headers; // "Name: value" lines
    std::string body;                 // the entry as it is sent
};

enum class CddbSubmitOutcome {
    Sent,      // 200: the server took the entry (its verdict comes by e-mail)
    NotSent,   // refused here, nothing sent: no address, a bad category or URL, broken rules
    Refused,   // the server answered and did not take it
    Failed,    // no usable answer: connection, timeout, a wrong answer
    Cancelled, // CddbCancelSubmit
};

struct CddbSubmitResult {
    CddbSubmitOutcome outcome = CddbSubmitOutcome::Failed;
    std::vector<EntryRuleBreak> breaks; // NotSent for broken rules: every one of them
    int32_t reply = 0;                  // the server's reply code (200, 500, ...); 0 when none came
    std::string message;                // what to tell the user (empty for Cancelled)
};

// The eleven categories of the server, lower case.
bool CddbIsCategory(std::string_view category);

// Builds the request for an entry text in the standard form (as saved: the
// local-only keys are left out here) filed under category (any case; sent
// lower case). False, with *result saying why and nothing to send, without
// a usable address, with a category that is none of the eleven, with a URL
// that is no http(s) one, or when the body breaks a rule of the server.
bool CddbPrepareSubmission(const CddbSubmitSettings &settings, std::string_view category,
                           std::string_view entryText, CddbSubmission *submission, CddbSubmitResult *result);

// The question before sending: the mode, the server, the category and the
// id, and where the verdict goes.
std::string CddbSubmitQuestion(const CddbSubmission &submission);

// The broken rules as the user reads them: one line each ("line 12: ..."),
// under a heading, the first maxShown of them and a count of the rest.
std::string CddbRulesText(const std::vector<EntryRuleBreak> &breaks, size_t maxShown);

// Prepares and sends on the caller's thread.
CddbSubmitResult CddbSubmit(const CddbSubmitSettings &settings, std::string_view category,
                            std::string_view entryText);

// For the window: prepares and starts the POST in the background; false with
// *result filled when nothing was sent (see CddbPrepareSubmission) or the
// request could not start. A submission already running is cancelled first.
bool CddbStartSubmit(const CddbSubmitSettings &settings, std::string_view category,
                     std::string_view entryText, CddbSubmitResult *result);
// True once the running submission has ended, with its result.
bool CddbPollSubmit(CddbSubmitResult *result);
bool CddbSubmitRunning(void);
// Stops the running submission at once; nothing of it arrives later. (What
// was already sent may still reach the server.)
void CddbCancelSubmit(void);
