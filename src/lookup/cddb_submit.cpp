// The submission: the request made from the entry once it passes the
// server's rules, one POST, and the server's first line turned into words.
#include "lookup/cddb_submit.h"

#include <array>
#include <cstdio>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "lookup/cddb_lookup.h"
#include "lookup/cddb_protocol.h"
#include "lookup/user_agent.h"
#include "platform/http.h"

namespace
{

// All in lower case, because CddbIsCategory compares exactly. The size must match the list:
// std::array would fill missing places with empty views, and an empty category would then be
// accepted.
constexpr std::array<std::string_view, 11> kCategories = {
    "blues", "classical", "country", "data", "folk", "jazz", "misc", "newage", "reggae", "rock", "soundtrack",
};

// Put at the top of a rejection notice. Fixed English: it goes into a
// header line, which must stay ASCII whatever the user's language.
std::string Note(void)
{
    return std::string("Sent by Trackwright ") + kVersionText +
           ", a Linux program that makes CD database entries from audio CDs.";
}

// At most this many broken rules are listed; a count stands for the rest.
constexpr size_t kRulesShown = 20;

// Module state: the one submission the window has running.
struct RunningSubmission {
    // Not null exactly while a submission runs; CddbPollSubmit and CddbCancelSubmit clear it.
    HttpRequest *request = nullptr;
    // Kept until the answer arrives, because Answer takes the server, mode, disc and address for
    // its message from it.
    CddbSubmission submission;
    int32_t timeoutMs = 0;
};
// Separate from the lookup's own running step, so starting or cancelling one leaves the other
// alone.
RunningSubmission running;

template <class... A> std::string format(const CatalogMessage &message, A... values)
{
    char text[2048];
    Utf8Format(text, sizeof text, CMsg(message), values...);
    return text;
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool HttpAddress(std::string_view url)
{
    const std::string lower = LowerCase(url.substr(0, 8));
    return (lower.starts_with("http://") && url.size() > 7) ||
           (lower.starts_with("https://") && url.size() > 8);
}

// A reply of 0 means that no code from the server is attached to the outcome.
CddbSubmitResult Outcome(CddbSubmitOutcome outcome, std::string message, int32_t reply = 0)
{
    CddbSubmitResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    result.reply = reply;
    return result;
}

HttpOptions OptionsFor(int32_t timeoutMs)
{
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    options.maxBytes = 64 * 1024; // a reply is one line; a page of HTML fits too
    options.userAgent = ProgramUserAgent().c_str();
    return options;
}

// Copies the headers and body, since the submission is still needed afterwards to word the answer.
HttpPostData PostFor(const CddbSubmission &submission)
{
    HttpPostData post;
    post.headers = submission.headers;
    post.body = submission.body;
    return post;
}

// What a refusal code means, in the protocol's words.
const CatalogMessage &Meaning(int code)
{
    switch (code) {
    case 400:
        return MSG_SUBMIT_MEANS_400;
    case 401:
        return MSG_SUBMIT_MEANS_401;
    case 500:
        return MSG_SUBMIT_MEANS_500;
    case 501:
        return MSG_SUBMIT_MEANS_501;
    case 530:
        return MSG_SUBMIT_MEANS_530;
    default:
        return MSG_SUBMIT_MEANS_OTHER;
    }
}

// gnudb's words for a client name it has not registered.
bool UnregisteredClient(std::string_view answer)
{
    // The answer is lowered before the search, so the phrases below must be written in lower case.
    const std::string lower = LowerCase(answer);
    return lower.find("unknown developer email") != std::string::npos ||
           lower.find("unauthorized client") != std::string::npos;
}

// The answer's first line that says something, cut to a readable length.
std::string FirstLine(std::string_view answer)
{
    // Leading line breaks are skipped, but a line of blanks counts as a line.
    size_t start = answer.find_first_not_of("\r\n");
    if (start == std::string_view::npos)
        return "";
    // For "\r\n200 OK\r\n" start is 2 and the end 8, so 6 characters remain. Without a line break
    // the end is npos; the difference is still larger than what is left, and substr stops at the
    // end.
    std::string_view line = answer.substr(start, answer.find_first_of("\r\n", start) - start);
    return std::string(Utf8Cut(line, 200));
}

// The line that names the refusal, for the message.
std::string LineWith(std::string_view answer)
{
    size_t start = 0;
    while (start < answer.size()) {
        // A last line without "\n" ends at the size of the answer; start then goes past it and the
        // loop stops.
        const size_t end = std::min(answer.find('\n', start), answer.size());
        std::string_view line = answer.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The phrases hold no line break, so one found in the whole answer also lies within a
        // single line and is found here.
        if (UnregisteredClient(line))
            return std::string(Utf8Cut(line, 200));
        start = end + 1;
    }
    return FirstLine(answer);
}

// Tests run from the most specific to the least: a transport failure, an unregistered client,
// success, a refusal code, an HTTP error, and last an answer that fits nothing. Changing the order
// changes which message the user sees.
CddbSubmitResult Answer(const CddbSubmission &submission, int32_t timeoutMs, const HttpResult &http)
{
    const std::string server = CddbServerName(submission.url);
    switch (http.status) {
    case HttpStatus::Ok:
        break;
    case HttpStatus::Cancelled:
        return Outcome(CddbSubmitOutcome::Cancelled, "");
    case HttpStatus::Unavailable:
        return Outcome(CddbSubmitOutcome::Failed, format(MSG_SUBMIT_NO_LIBRARY, http.error.c_str()));
    case HttpStatus::BadUrl:
        return Outcome(CddbSubmitOutcome::Failed, format(MSG_SUBMIT_BAD_URL, submission.url.c_str()));
    case HttpStatus::TimedOut:
        // Rounded up to whole seconds, so a short limit never shows as 0: 500 ms gives 1, 1500
        // gives 2 and 10000 gives 10.
        return Outcome(CddbSubmitOutcome::Failed, format(MSG_SUBMIT_TIMEOUT, server.c_str(),
                                                         static_cast<int>((timeoutMs + 999) / 1000)));
    case HttpStatus::TooLarge:
        return Outcome(CddbSubmitOutcome::Failed,
                       format(MSG_SUBMIT_WRONG_ANSWER, server.c_str(), HttpStatusName(http.status)));
    default: {
        // The library's own error text is preferred; the name of the status stands in when there
        // is none.
        const std::string why = http.error.empty() ? HttpStatusName(http.status) : http.error;
        return Outcome(CddbSubmitOutcome::Failed, format(MSG_LOOKUP_CONNECT, server.c_str(), why.c_str()));
    }
    }

    const std::string answer = CddbDecodeText(http.body);
    // Tested before any code, because this answer has its own explanation whatever HTTP status or
    // reply code comes with it. The code passed on is -1 when the first line has none.
    if (UnregisteredClient(answer))
        return Outcome(CddbSubmitOutcome::Refused,
                       format(MSG_SUBMIT_UNREGISTERED, server.c_str(), LineWith(answer).c_str()),
                       CddbReplyCode(FirstLine(answer)));
    const std::string line = FirstLine(answer);
    const int code = CddbReplyCode(line);
    // Both levels must agree: a reply line of 200 under another HTTP status is reported as an HTTP
    // failure below.
    if (code == 200 && http.code == 200) {
        const bool test = submission.mode == CddbSubmitMode::Test;
        return Outcome(CddbSubmitOutcome::Sent,
                       format(test ? MSG_SUBMIT_SENT_TEST : MSG_SUBMIT_SENT, server.c_str(),
                              submission.discid.c_str(), submission.email.c_str()),
                       code);
    }
    // Ahead of the HTTP test, so the server's own reason is shown even when the HTTP status is an
    // error as well.
    if (code >= 400 && code <= 599)
        return Outcome(CddbSubmitOutcome::Refused,
                       format(MSG_SUBMIT_SERVER_SAYS, server.c_str(), line.c_str(), CMsg(Meaning(code))),
                       code);
    if (http.code != 200)
        return Outcome(CddbSubmitOutcome::Failed, format(MSG_SUBMIT_HTTP, server.c_str(), http.code));
    return Outcome(CddbSubmitOutcome::Failed,
                   format(MSG_SUBMIT_WRONG_ANSWER, server.c_str(), line.empty() ? "-" : line.c_str()));
}

} // namespace

bool CddbIsCategory(std::string_view category)
{
    for (std::string_view known : kCategories)
        if (category == known)
            return true;
    return false;
}

// *submission is written only on success and *result only on failure. Nothing is sent here, so
// every refusal is NotSent.
bool CddbPrepareSubmission(const CddbSubmitSettings &settings, std::string_view category,
                           std::string_view entryText, CddbSubmission *submission, CddbSubmitResult *result)
{
    std::string user, host;
    if (settings.email.empty()) {
        *result = Outcome(CddbSubmitOutcome::NotSent, CMsg(MSG_SUBMIT_NO_ADDRESS));
        return false;
    }
    if (!CddbSplitAddress(settings.email, &user, &host)) {
        *result = Outcome(CddbSubmitOutcome::NotSent, format(MSG_SUBMIT_BAD_ADDRESS, settings.email.c_str()));
        return false;
    }
    // Checked and sent in lower case, while the message for an unknown category repeats what the
    // caller gave.
    const std::string lower = LowerCase(category);
    if (!CddbIsCategory(lower)) {
        *result = Outcome(CddbSubmitOutcome::NotSent,
                          format(MSG_SUBMIT_BAD_CATEGORY, std::string(category).c_str()));
        return false;
    }
    if (!HttpAddress(settings.url)) {
        *result = Outcome(CddbSubmitOutcome::NotSent, format(MSG_SUBMIT_BAD_URL, settings.url.c_str()));
        return false;
    }
    // The rules are checked on the body as it will be sent, not on entryText, so the line numbers
    // in the breaks count lines of the body.
    std::string body = EntrySubmitBody(entryText);
    std::vector<EntryRuleBreak> breaks = CheckEntryRules(body);
    if (!breaks.empty()) {
        *result = Outcome(CddbSubmitOutcome::NotSent, CddbRulesText(breaks, kRulesShown));
        // The message lists at most kRulesShown breaks, while result->breaks carries them all. The
        // move comes after CddbRulesText has read them.
        result->breaks = std::move(breaks);
        return false;
    }

    CddbSubmission out;
    out.url = settings.url;
    out.category = lower;
    // Taken from the body, so the header names the disc that the entry itself names.
    out.discid = EntryFirstDiscId(body);
    out.mode = settings.mode;
    out.email = settings.email;
    // Built while body still holds its text: Content-Length counts its bytes, and after the move
    // below the size could no longer be relied on. The address can go on a header line because
    // CddbSplitAddress has refused line breaks in it.
    out.headers = {
        "Category: " + out.category,
        "Discid: " + out.discid,
        "User-Email: " + out.email,
        std::string("Submit-Mode: ") + (out.mode == CddbSubmitMode::Test ? "test" : "submit"),
        "Charset: UTF-8",
        "X-Cddbd-Note: " + Note(),
        "Content-Length: " + std::to_string(body.size()),
    };
    out.body = std::move(body);
    *submission = std::move(out);
    return true;
}

std::string CddbSubmitQuestion(const CddbSubmission &submission)
{
    // Worded from the prepared submission, so the user is asked about the category and disc that
    // passed the checks.
    const std::string server = CddbServerName(submission.url);
    return format(submission.mode == CddbSubmitMode::Test ? MSG_SUBMIT_CONFIRM_TEST : MSG_SUBMIT_CONFIRM_REAL,
                  submission.discid.c_str(), submission.category.c_str(), server.c_str(),
                  submission.email.c_str());
}

std::string CddbRulesText(const std::vector<EntryRuleBreak> &breaks, size_t maxShown)
{
    std::string text = CMsg(MSG_SUBMIT_BROKEN_RULES);
    // With 23 breaks and maxShown 20, twenty are listed and the last line gives the remaining 3.
    for (size_t i = 0; i < breaks.size() && i < maxShown; ++i) {
        const char *rule = CMsg(EntryRuleMessage(breaks[i].rule));
        text += "\n   ";
        // A break whose line is 0 belongs to no particular line and is shown as the bare rule.
        text += breaks[i].line > 0 ? format(MSG_SUBMIT_RULE_AT_LINE, static_cast<int>(breaks[i].line), rule)
                                   : std::string(rule);
    }
    if (breaks.size() > maxShown)
        text += "\n   " + format(MSG_SUBMIT_MORE_RULES, static_cast<int>(breaks.size() - maxShown));
    return text;
}

CddbSubmitResult CddbSubmit(const CddbSubmitSettings &settings, std::string_view category,
                            std::string_view entryText)
{
    CddbSubmission submission;
    CddbSubmitResult result;
    if (!CddbPrepareSubmission(settings, category, entryText, &submission, &result))
        return result;
    // Waits for the server and leaves running alone, unlike CddbStartSubmit.
    const HttpResult http =
        HttpPost(submission.url.c_str(), PostFor(submission), OptionsFor(settings.timeoutMs));
    return Answer(submission, settings.timeoutMs, http);
}

bool CddbStartSubmit(const CddbSubmitSettings &settings, std::string_view category,
                     std::string_view entryText, CddbSubmitResult *result)
{
    // Done before the checks, so a running submission is stopped even when the new one is then
    // refused.
    CddbCancelSubmit();
    CddbSubmission submission;
    if (!CddbPrepareSubmission(settings, category, entryText, &submission, result))
        return false;
    HttpResult failure;
    HttpRequest *request =
        HttpStartPost(submission.url.c_str(), PostFor(submission), OptionsFor(settings.timeoutMs), &failure);
    // failure is worded by Answer just like a request that failed after it started.
    if (request == nullptr) {
        *result = Answer(submission, settings.timeoutMs, failure);
        return false;
    }
    running.request = request;
    // The local submission is empty of use after this move, so nothing below may read it.
    running.submission = std::move(submission);
    running.timeoutMs = settings.timeoutMs;
    return true;
}

bool CddbPollSubmit(CddbSubmitResult *result)
{
    HttpResult http;
    // False, with *result untouched, both while the request is under way and when none runs;
    // CddbSubmitRunning tells which.
    if (running.request == nullptr || !HttpDone(running.request, &http))
        return false;
    // Cleared before the answer is worded, so each submission is reported once.
    running.request = nullptr;
    *result = Answer(running.submission, running.timeoutMs, http);
    return true;
}

bool CddbSubmitRunning(void)
{
    return running.request != nullptr;
}

void CddbCancelSubmit(void)
{
    // Stops the waiting and drops the result: CddbPollSubmit reports nothing afterwards. The
    // stored submission stays until the next start overwrites it.
    HttpCancel(running.request);
    running.request = nullptr;
}
