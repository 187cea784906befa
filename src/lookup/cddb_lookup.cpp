// Runs the protocol over the platform's HTTP service and turns every way a
// lookup can fail into one message for the user.
#include "lookup/cddb_lookup.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "disc/disc_info.h"
#include "lookup/http_failure.h"
#include "lookup/user_agent.h"
#include "platform/http.h"

namespace
{

// Finish picks the reply parser by this value, so it must name the command that was really sent.
enum class Step { Query, Read };

// Module state: the one step the window has running.
struct RunningStep {
    // Not null exactly while a step runs: Start sets it once the request exists, CddbPoll and
    // CddbCancel clear it. The other fields mean something only while it is set.
    HttpRequest *request = nullptr;
    Step step = Step::Query;
    // A copy, because the caller's settings need not live until CddbPoll builds its messages from
    // them.
    CddbSettings settings;
    std::string discid;
};
// constinit makes the compiler refuse an initialiser that would have to run at program start.
constinit RunningStep running;

// CMsg supplies the format string, so the values must fit its placeholders in number and type;
// callers pass a std::string through c_str().
template <class... A> std::string format(const CatalogMessage &message, A... values)
{
    char text[1024];
    Utf8Format(text, sizeof text, CMsg(message), values...);
    return text;
}

std::string ServerName(const std::string &url)
{
    return CddbServerName(url);
}

} // namespace

std::string CddbServerName(const std::string &url)
{
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const size_t end = url.find_first_of("/?", start);
    const std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return host.empty() ? url : host;
}

namespace
{

HttpOptions OptionsFor(const CddbSettings &settings)
{
    HttpOptions options;
    options.timeoutMs = settings.timeoutMs;
    options.maxBytes = 1u << 20;
    options.maxRedirects = 5;
    options.userAgent = ProgramUserAgent().c_str();
    return options;
}

CddbResult Failed(std::string message)
{
    CddbResult result;
    result.outcome = CddbOutcome::Failed;
    result.message = std::move(message);
    return result;
}

// A transport failure, or an HTTP status that is not 200, as the user's message.
bool TransportFailed(const CddbSettings &settings, const HttpResult &http, CddbResult *result)
{
    const std::string server = ServerName(settings.server);
    switch (http.status) {
    case HttpStatus::Ok:
        // Only HTTP 200 is taken to carry a CDDB reply. Returning false leaves *result untouched
        // for Finish to fill.
        if (http.code == 200)
            return false;
        *result = Failed(format(MSG_LOOKUP_HTTP, server.c_str(), http.code));
        return true;
    case HttpStatus::Cancelled:
        // Only the outcome is set: a cancelled step has no message for the user.
        result->outcome = CddbOutcome::Cancelled;
        return true;
    case HttpStatus::BadUrl:
        *result = Failed(format(MSG_LOOKUP_BAD_URL, settings.server.c_str()));
        return true;
    default:
        break;
    }
    std::string message;
    HttpTransportMessage(server, settings.timeoutMs, http, &message);
    *result = Failed(message);
    return true;
}

CddbResult ProtocolFailure(const CddbSettings &settings, const CddbReply &reply, const std::string &discid)
{
    const std::string server = ServerName(settings.server);
    // What reply.text holds depends on the kind: the server's line for Refused, the DISCID value
    // found for DiscMismatch.
    switch (reply.kind) {
    case CddbReplyKind::Refused:
        return Failed(format(MSG_LOOKUP_SERVER_SAYS, server.c_str(), reply.text.c_str()));
    case CddbReplyKind::NoLineEnd:
        return Failed(format(MSG_LOOKUP_NO_LINE_END, server.c_str()));
    case CddbReplyKind::DiscMismatch:
        return Failed(format(MSG_LOOKUP_DISCID, server.c_str(), reply.text.c_str(), discid.c_str()));
    default: {
        // The server's line is shown as it came, cut to a readable length.
        std::string line(Utf8Cut(reply.text, 200));
        return Failed(format(MSG_LOOKUP_WRONG_CODE, server.c_str(), line.empty() ? "-" : line.c_str()));
    }
    }
}

CddbResult Finish(Step step, const CddbSettings &settings, const std::string &discid, const HttpResult &http)
{
    CddbResult result;
    if (TransportFailed(settings, http, &result))
        return result;
    // Decoded before parsing, so titles, the entry and quoted server lines are all UTF-8 from here
    // on.
    const std::string text = CddbDecodeText(http.body);
    if (step == Step::Query) {
        const CddbReply reply = ParseCddbQueryReply(text);
        // No match is an ordinary answer with its own message. It is taken out before
        // ProtocolFailure, whose default case would report it as a wrong code.
        if (reply.kind == CddbReplyKind::NoMatch) {
            result.outcome = CddbOutcome::NoMatch;
            result.message = format(MSG_LOOKUP_NONE, ServerName(settings.server).c_str(), discid.c_str());
            return result;
        }
        if (reply.kind != CddbReplyKind::Matches)
            return ProtocolFailure(settings, reply, discid);
        result.outcome = CddbOutcome::Matches;
        result.exact = reply.exact;
        result.matches = reply.matches;
        return result;
    }
    const CddbReply reply = ParseCddbReadReply(text, discid);
    if (reply.kind != CddbReplyKind::Entry)
        return ProtocolFailure(settings, reply, discid);
    result.outcome = CddbOutcome::Entry;
    result.entry = reply.entry;
    return result;
}

std::string DiscidText(void)
{
    // Eight hex digits and the terminator need 9 of the 16 bytes. Leading zeros are kept: 0x2a
    // becomes "0000002a".
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(discInfo.outputDiskID));
    return text;
}

// The identifier as the read command names it: the match's own, lower case.
std::string LowerCase(std::string text)
{
    // ParseCddbReadReply folds only the identifiers inside the entry, so the expected one must
    // already be lower case. CddbReadCommand still sends the server's own spelling.
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool Start(Step step, const CddbSettings &settings, const std::string &command, const std::string &discid,
           CddbResult *result)
{
    // The earlier step ends first, even when the new one then fails to start, so running never has
    // to hold two requests.
    CddbCancel();
    std::string message;
    const std::string url = CddbUrl(settings, command, &message);
    if (url.empty()) {
        *result = Failed(message);
        return false;
    }
    HttpResult failure;
    HttpRequest *request = HttpStart(url.c_str(), OptionsFor(settings), &failure);
    // The reason for a null request is in failure, which is worded by the same function as a
    // request that failed later.
    if (request == nullptr) {
        TransportFailed(settings, failure, result);
        return false;
    }
    // Recorded only after the request exists, so a failed start leaves CddbRunning false.
    running.request = request;
    running.step = step;
    running.settings = settings;
    running.discid = discid;
    return true;
}

} // namespace

CddbSettings CddbConfiguredSettings(void)
{
    // A std::string must not be assigned from a null pointer, hence the tests.
    CddbSettings settings;
    settings.server = TTCddbServer != nullptr ? TTCddbServer : "";
    settings.email = TTCddbEmail != nullptr ? TTCddbEmail : "";
    // Configured in seconds, used in milliseconds: 10 becomes 10000.
    settings.timeoutMs = TTCddbTimeout * 1000;
    return settings;
}

std::string CddbQueryForDisc(uint32_t id, const DiscOffsets &disc)
{
    // One start per track, in track order. The lead-out goes in as seconds, converted from frames.
    std::vector<unsigned> offsets;
    for (int32_t d = 0; d < disc.tracks; ++d)
        offsets.push_back(disc.start[static_cast<size_t>(d)]);
    return CddbQueryCommand(id, offsets, LeadOutFrames(disc) / kFramesPerSecond);
}

std::string CddbQueryForDisc(void)
{
    return CddbQueryForDisc(discInfo.outputDiskID, discInfo.offsets);
}

std::string CddbUrl(const CddbSettings &settings, const std::string &command, std::string *message)
{
    std::string user, host;
    if (!CddbSplitAddress(settings.email, &user, &host)) {
        *message = format(MSG_LOOKUP_BAD_ADDRESS, settings.email.c_str());
        return "";
    }
    return CddbRequestUrl(settings.server, command, user, host, kVersionText);
}

CddbResult CddbQuery(const CddbSettings &settings)
{
    std::string message;
    const std::string url = CddbUrl(settings, CddbQueryForDisc(), &message);
    if (url.empty())
        return Failed(message);
    // Waits for the answer and touches nothing in running, so a step started by CddbStartQuery is
    // not disturbed.
    return Finish(Step::Query, settings, DiscidText(), HttpGet(url.c_str(), OptionsFor(settings)));
}

CddbResult CddbRead(const CddbSettings &settings, const CddbMatch &match)
{
    std::string message;
    const std::string url = CddbUrl(settings, CddbReadCommand(match), &message);
    if (url.empty())
        return Failed(message);
    return Finish(Step::Read, settings, LowerCase(match.discid), HttpGet(url.c_str(), OptionsFor(settings)));
}

bool CddbStartQuery(const CddbSettings &settings, CddbResult *result)
{
    return Start(Step::Query, settings, CddbQueryForDisc(), DiscidText(), result);
}

bool CddbStartRead(const CddbSettings &settings, const CddbMatch &match, CddbResult *result)
{
    return Start(Step::Read, settings, CddbReadCommand(match), LowerCase(match.discid), result);
}

bool CddbPoll(CddbResult *result)
{
    HttpResult http;
    // False means either that no step runs or that it has not ended; CddbRunning tells the two
    // apart.
    if (running.request == nullptr || !HttpDone(running.request, &http))
        return false;
    // Cleared as soon as the end is reported, so a later poll cannot deliver the same result
    // twice.
    running.request = nullptr;
    *result = Finish(running.step, running.settings, running.discid, http);
    return true;
}

bool CddbRunning(void)
{
    return running.request != nullptr;
}

void CddbCancel(void)
{
    // From here on CddbPoll returns false, so a step stopped this way delivers no result, not even
    // a Cancelled one.
    HttpCancel(running.request);
    running.request = nullptr;
}
