// Runs the request over the platform's HTTP service and turns every way it
// can fail into one message naming it.
#include "lookup/musicbrainz_lookup.h"

#include <chrono>
#include <thread>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "lookup/cddb_lookup.h"
#include "lookup/cddb_protocol.h"
#include "lookup/http_failure.h"
#include "lookup/user_agent.h"
#include "platform/http.h"

namespace
{

using Clock = std::chrono::steady_clock;
// Counted from one sending to the next, not from the end of an answer.
constexpr auto kRequestGap = std::chrono::seconds(1);

// Module state: when the last request went out (the service allows one a
// second per address), and the window's request, running or waiting.
struct RunningRequest {
    // Null while the request waits for its turn, and again once its result is taken or it is
    // cancelled.
    HttpRequest *request = nullptr;
    bool waiting = false; // for its turn: not sent yet
    // Copies, since sending and reading the answer can happen in later polls, when the caller's
    // arguments may be gone.
    MusicBrainzSettings settings;
    MusicBrainzDisc disc;
    std::string url;
    std::string agent;
};
constinit RunningRequest running;
// False until the first request; lastSent means nothing before that.
bool anySent = false;
Clock::time_point lastSent;

template <class... A> std::string format(const CatalogMessage &message, A... values)
{
    char text[1024];
    Utf8Format(text, sizeof text, CMsg(message), values...);
    return text;
}

// The earliest time a request may go out. Before the first one it is the clock's epoch, so nothing
// has to wait.
Clock::time_point NextTurn(void)
{
    return anySent ? lastSent + kRequestGap : Clock::time_point{};
}

// The blocking lookup and the window's request both record their sending here and so share one
// gap. The state carries no lock, so both have to be used from one thread.
void Sent(void)
{
    anySent = true;
    lastSent = Clock::now();
}

MusicBrainzResult Failed(std::string message)
{
    MusicBrainzResult result;
    result.outcome = MusicBrainzOutcome::Failed;
    result.message = std::move(message);
    return result;
}

// The options only point at agent's characters, so agent must outlive their use; Send passes the
// string kept in running, which lasts beyond the call.
HttpOptions OptionsFor(const MusicBrainzSettings &settings, const std::string &agent)
{
    HttpOptions options;
    options.timeoutMs = settings.timeoutMs;
    options.maxBytes = 1u << 20;
    options.maxRedirects = 5;
    options.userAgent = agent.c_str();
    return options;
}

// The service's own words from an error answer, cut to a readable length.
std::string ServiceWords(const std::string &body, const MusicBrainzDisc &disc)
{
    // An error body may hold anything, so it goes through the reply reader and counts only with
    // the status Error; otherwise "-" fills the gap in the message.
    const MusicBrainzReply reply = ReadMusicBrainzReply(body, disc.id, disc.audioTracks);
    const std::string words(Utf8Cut(WithoutControls(reply.text), 200));
    return reply.status == MusicBrainzReplyStatus::Error && !words.empty() ? words : "-";
}

// Both the blocking and the polled path end here. The checks go from the outside in: transport
// status, HTTP code, then the body, which is searched for releases only after a 200.
MusicBrainzResult Finish(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc,
                         const HttpResult &http)
{
    const std::string server = CddbServerName(settings.server);
    MusicBrainzResult result;
    if (http.status == HttpStatus::Cancelled) {
        result.outcome = MusicBrainzOutcome::Cancelled;
        return result;
    }
    // Has to come before HttpTransportMessage, which returns false for a bad URL just as for an
    // answer; the code checks below would then judge a reply that never came.
    if (http.status == HttpStatus::BadUrl)
        return Failed(format(MSG_MB_BAD_URL, settings.server.c_str()));
    std::string message;
    if (HttpTransportMessage(server, settings.timeoutMs, http, &message))
        return Failed(message);
    // The service does not know the disc: an outcome of its own, not a failure.
    if (http.code == 404) {
        result.outcome = MusicBrainzOutcome::NoRelease;
        result.message = format(MSG_MB_NONE, server.c_str(), disc.id.c_str());
        return result;
    }
    if (http.code == 503)
        return Failed(format(MSG_MB_BUSY, server.c_str()));
    if (http.code == 400)
        return Failed(format(MSG_MB_REFUSED, server.c_str(), ServiceWords(http.body, disc).c_str()));
    if (http.code != 200)
        return Failed(format(MSG_MB_HTTP, server.c_str(), http.code));
    MusicBrainzReply reply = ReadMusicBrainzReply(http.body, disc.id, disc.audioTracks);
    switch (reply.status) {
    case MusicBrainzReplyStatus::Releases:
        result.outcome = MusicBrainzOutcome::Releases;
        result.releases = std::move(reply.releases);
        return result;
    case MusicBrainzReplyStatus::NoRelease:
        result.outcome = MusicBrainzOutcome::NoRelease;
        result.message = format(MSG_MB_NONE, server.c_str(), disc.id.c_str());
        return result;
    case MusicBrainzReplyStatus::NotJson:
        return Failed(format(MSG_MB_NOT_JSON, server.c_str()));
    case MusicBrainzReplyStatus::Stub:
        return Failed(format(MSG_MB_STUB, server.c_str()));
    case MusicBrainzReplyStatus::Error:
        return Failed(format(MSG_MB_REFUSED, server.c_str(), ServiceWords(http.body, disc).c_str()));
    case MusicBrainzReplyStatus::WrongShape:
        break;
    }
    // Only WrongShape gets here; reply.text names what was missing, such as "no releases".
    return Failed(format(MSG_MB_WRONG_SHAPE, server.c_str(), reply.text.c_str()));
}

// The URL and agent; false with the failure when the address cannot be used.
bool Prepare(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc, std::string *url,
             std::string *agent, MusicBrainzResult *failure)
{
    std::string user, host;
    // Only the check matters: user and host are dropped, and the whole address goes into the
    // agent.
    if (!CddbSplitAddress(settings.email, &user, &host)) {
        *failure = Failed(format(MSG_LOOKUP_BAD_ADDRESS, settings.email.c_str()));
        return false;
    }
    *url = MusicBrainzLookupUrl(settings.server, disc);
    *agent = MusicBrainzUserAgent(settings.email);
    return true;
}

// Needs url, agent, settings and disc already in running. False means that the request never
// started and *failure is filled; after true, MusicBrainzPoll collects the answer.
bool Send(MusicBrainzResult *failure)
{
    HttpResult http;
    running.request = HttpStart(running.url.c_str(), OptionsFor(running.settings, running.agent), &http);
    running.waiting = false;
    // A start that failed uses up the turn as well.
    Sent();
    if (running.request == nullptr) {
        *failure = Finish(running.settings, running.disc, http);
        return false;
    }
    return true;
}

} // namespace

MusicBrainzSettings MusicBrainzConfiguredSettings(void)
{
    MusicBrainzSettings settings;
    // A std::string must not be built from a null pointer, so an unset value becomes an empty
    // string.
    settings.server = TTMbServer != nullptr ? TTMbServer : "";
    settings.email = TTCddbEmail != nullptr ? TTCddbEmail : "";
    settings.timeoutMs = TTCddbTimeout * 1000;
    return settings;
}

// The id is computed from the TOC, so that is filled first. After false, *disc may be partly
// written and is not to be used.
bool MusicBrainzDiscOf(const DiscOffsets &offsets, MusicBrainzDisc *disc, std::string *message)
{
    if (!MusicBrainzTocOf(offsets, &disc->toc)) {
        *message = CMsg(MSG_MB_NO_AUDIO);
        return false;
    }
    disc->id = MusicBrainzDiscId(disc->toc);
    if (disc->id.empty()) {
        *message = CMsg(MSG_MB_NO_DIGEST);
        return false;
    }
    // Both ends count: first 1 and last 12 give 12 tracks.
    disc->audioTracks = disc->toc.last - disc->toc.first + 1;
    return true;
}

std::string MusicBrainzLookupUrl(std::string_view server, const MusicBrainzDisc &disc)
{
    std::string url(server);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += "/ws/2/discid/" + disc.id + "?inc=recordings+artist-credits&cdstubs=no";
    const MusicBrainzToc &toc = disc.toc;
    // Besides the first track's number, last must stay inside the offset table that the loop below
    // reads.
    if (toc.first == 1 && toc.last >= 1 && toc.last < kTrackTableSize) {
        // The order is first, last, slot 0, then each track's offset: tracks 1 to 2 with slots
        // 95000, 150, 20000 give "&toc=1+2+95000+150+20000".
        url += "&toc=" + std::to_string(toc.first) + "+" + std::to_string(toc.last) + "+" +
               std::to_string(toc.offsets[0]);
        for (int32_t t = toc.first; t <= toc.last; ++t)
            url += "+" + std::to_string(toc.offsets[static_cast<size_t>(t)]);
    }
    return url + "&fmt=json";
}

std::string MusicBrainzUserAgent(std::string_view email)
{
    return ProgramUserAgent() + " ( " + std::string(email) + " )";
}

// Blocks the calling thread through the wait and the request. It leaves running alone, so a window
// request under way goes on.
MusicBrainzResult MusicBrainzLookup(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc)
{
    std::string url, agent;
    MusicBrainzResult failure;
    if (!Prepare(settings, disc, &url, &agent, &failure))
        return failure;
    std::this_thread::sleep_until(NextTurn());
    // Noted before the blocking call, so a slow answer does not push the next turn back.
    Sent();
    return Finish(settings, disc, HttpGet(url.c_str(), OptionsFor(settings, agent)));
}

bool MusicBrainzStart(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc,
                      MusicBrainzResult *result)
{
    // Comes first, since the fields of running are about to be overwritten and an earlier
    // request's pointer would be lost.
    MusicBrainzCancel();
    if (!Prepare(settings, disc, &running.url, &running.agent, result))
        return false;
    running.settings = settings;
    running.disc = disc;
    // Set only after Prepare has succeeded, so a refused address leaves nothing for a poll to
    // send.
    running.waiting = true;
    if (Clock::now() >= NextTurn())
        return Send(result);
    return true;
}

bool MusicBrainzPoll(MusicBrainzResult *result)
{
    // A successful Send gives false here too; later polls then fetch the answer.
    if (running.waiting) // sent once its turn has come; over at once when sending fails
        return Clock::now() >= NextTurn() && !Send(result);
    HttpResult http;
    if (running.request == nullptr || !HttpDone(running.request, &http))
        return false;
    // Cleared so that the result is handed out once and MusicBrainzRunning turns false.
    running.request = nullptr;
    *result = Finish(running.settings, running.disc, http);
    return true;
}

bool MusicBrainzRunning(void)
{
    return running.waiting || running.request != nullptr;
}

// Dropping waiting keeps an unsent request from going out at a later poll. lastSent stays, so
// cancelling and starting again does not shorten the gap.
void MusicBrainzCancel(void)
{
    HttpCancel(running.request);
    running.request = nullptr;
    running.waiting = false;
}

std::string MusicBrainzReleaseRow(const MusicBrainzRelease &release)
{
    std::string row;
    // An empty part adds neither text nor blanks, so a title and a date alone give "Title  2007".
    for (const std::string *part : {&release.title, &release.artist, &release.date, &release.country,
                                    &release.barcode, &release.format, &release.disambiguation})
        if (!part->empty())
            row += (row.empty() ? "" : "  ") + *part;
    if (release.fuzzy)
        row += std::string("  ") + CMsg(MSG_MB_FUZZY);
    return row;
}
