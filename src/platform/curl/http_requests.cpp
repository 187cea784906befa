// HTTP GET and POST through libcurl: on the caller's thread, or on a detached
// worker thread that the event loop polls. A cancelled request is forgotten
// at once; its worker notices at libcurl's next progress call and ends by
// itself.
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/background_work.h"
#include "platform/curl/curl_library.h"
#include "platform/http.h"

namespace
{

// Checks an address, loads libcurl and runs one request, either directly or on a worker thread.
// Prepare must succeed before Perform, which sets the options, runs the transfer and turns
// libcurl's code into an HttpStatus. HttpGet and HttpPost return that result themselves, while
// HttpStart and HttpStartPost hand the work to a thread through Start. Worker and caller share an
// HttpState: its done flag publishes the result, its cancelled flag stops the transfer. A handle
// ends with one successful HttpDone or one HttpCancel and must not be used afterwards.
struct Transfer {
    const std::atomic<bool> *cancelled = nullptr;
    size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
};

size_t TakeBody(char *data, size_t size, size_t count, void *context)
{
    auto *transfer = static_cast<Transfer *>(context);
    const size_t bytes = size * count;
    // The body never grows past maxBytes, so this subtraction cannot wrap, while adding the two
    // sizes could. With maxBytes 100 and 90 bytes held, 10 more are taken and 11 stop the
    // transfer.
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // libcurl stops with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A nonzero answer makes easyPerform return kAbortedByCallback, which StatusFor turns into
// Cancelled. The blocking calls pass no flag and so cannot be cancelled. Relaxed order is enough
// because the flag publishes no other data.
int CheckCancel(void *context, int64_t, int64_t, int64_t, int64_t)
{
    const auto *transfer = static_cast<const Transfer *>(context);
    return transfer->cancelled != nullptr && transfer->cancelled->load(std::memory_order_relaxed) ? 1 : 0;
}

bool StartsWithNoCase(std::string_view url, std::string_view prefix)
{
    if (url.size() <= prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((url[i] | 0x20) != prefix[i])
            return false;
    return true;
}

bool HttpUrl(std::string_view url)
{
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// The request's own address was checked before it started: a refused
// protocol or a malformed address now came with a redirection, and a refused
// protocol at the first address is an answer that is no HTTP.
HttpStatus StatusFor(twcurl::Code code, const Transfer &transfer, std::string_view url,
                     std::string_view reached)
{
    // An empty reached means libcurl named no effective address, which counts as no redirection.
    const bool redirected = !reached.empty() && reached != url;
    switch (code) {
    case twcurl::kOk:
        return HttpStatus::Ok;
    case twcurl::kUnsupportedProtocol:
        if (!redirected)
            return HttpStatus::NotHttp;
        // From https to http is Downgraded; from https to ftp, or from http to ftp, is
        // RedirectRefused.
        return StartsWithNoCase(url, "https://") && StartsWithNoCase(reached, "http://")
                   ? HttpStatus::Downgraded
                   : HttpStatus::RedirectRefused;
    case twcurl::kUrlMalformat:
        return redirected ? HttpStatus::RedirectRefused : HttpStatus::BadUrl;
    case twcurl::kCouldntConnect:
        return HttpStatus::Refused;
    case twcurl::kCouldntResolveHost:
    case twcurl::kCouldntResolveProxy:
        return HttpStatus::Unreachable;
    case twcurl::kOperationTimedOut:
        return HttpStatus::TimedOut;
    case twcurl::kTooManyRedirects:
        return HttpStatus::TooManyRedirects;
    case twcurl::kAbortedByCallback:
        return HttpStatus::Cancelled;
    case twcurl::kWriteError:
        // TakeBody's refusal arrives as the same code as other write errors; only tooLarge tells
        // them apart.
        return transfer.tooLarge ? HttpStatus::TooLarge : HttpStatus::Failed;
    default:
        return HttpStatus::Failed;
    }
}

// What one request sends, owned by it: the worker gets its own copy.
struct Request {
    std::string url;
    std::string userAgent;
    // Its userAgent pointer is null here; the string above holds the text.
    HttpOptions options;
    bool post = false;
    std::vector<std::string> headers;
    std::string body;
};

Request MakeRequest(const char *url, const HttpOptions &options)
{
    Request request;
    request.url = url;
    request.userAgent = options.userAgent != nullptr ? options.userAgent : "";
    request.options = options;
    request.options.userAgent = nullptr; // the copy above is the one used
    return request;
}

Request MakePost(const char *url, const HttpPostData &post, const HttpOptions &options)
{
    Request request = MakeRequest(url, options);
    request.post = true;
    request.headers = post.headers;
    request.body = post.body;
    return request;
}

// Matches the name before the colon without regard to ASCII case. For "Expect", the line "expect:
// x" matches, but "Expected: x" does not, as its colon is not at index 6. The length test comes
// first so that this index lies inside the line.
bool NamesHeader(const std::vector<std::string> &headers, std::string_view name)
{
    for (const std::string &line : headers) {
        if (line.size() <= name.size() || line[name.size()] != ':')
            continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i)
            same = (line[i] | 0x20) == (name[i] | 0x20);
        if (same)
            return true;
    }
    return false;
}

// The POST's header list, with libcurl's own Content-Type and Expect taken
// out (an empty "Name:" removes a header libcurl would add): the body is no
// form, and a server that does not know 100-continue would make libcurl wait.
void *HeaderList(const twcurl::Api &curl, const std::vector<std::string> &headers)
{
    std::vector<std::string> lines = headers;
    if (!NamesHeader(headers, "Content-Type"))
        lines.emplace_back("Content-Type:");
    if (!NamesHeader(headers, "Expect"))
        lines.emplace_back("Expect:");
    void *list = nullptr;
    for (const std::string &line : lines) {
        // libcurl copies the line and returns the head of the list. On failure it returns null and
        // leaves the old list alone, so that list still has to be freed here.
        void *longer = curl.slistAppend(list, line.c_str());
        if (longer == nullptr) {
            curl.slistFreeAll(list);
            return nullptr;
        }
        list = longer;
    }
    return list;
}

// The library is loaded by the caller before this runs on any thread.
HttpResult Perform(const twcurl::Api &curl, const Request &request, const std::atomic<bool> *cancelled)
{
    HttpResult result;
    void *handle = curl.easyInit();
    if (handle == nullptr) {
        result.error = "libcurl could not make a request";
        return result;
    }
    void *headers = nullptr;
    // A POST's list holds at least a Content-Type and an Expect line, given or added, so null can
    // only mean that an append failed.
    if (request.post && (headers = HeaderList(curl, request.headers)) == nullptr) {
        curl.easyCleanup(handle);
        result.error = "out of memory";
        return result;
    }
    const HttpOptions &options = request.options;
    // libcurl keeps the addresses of transfer and errorText, so both must live until easyPerform
    // returns.
    Transfer transfer;
    transfer.cancelled = cancelled;
    transfer.maxBytes = options.maxBytes;
    char errorText[twcurl::kErrorBufferSize] = "";
    using WriteFn = size_t (*)(char *, size_t, size_t, void *);
    using ProgressFn = int (*)(void *, int64_t, int64_t, int64_t, int64_t);
    // To libcurl a total timeout of 0 means no limit, so zero and negative values become 1 ms.
    const long timeout = options.timeoutMs > 0 ? options.timeoutMs : 1;
    // easySetopt is variadic, so no argument is converted to the type libcurl reads: numeric
    // options need a long, hence 1L and 0L, and the large POST size needs 64 bits.
    curl.easySetopt(handle, twcurl::kOptUrl, request.url.c_str());
    curl.easySetopt(handle, twcurl::kOptErrorBuffer, errorText);
    // Signals belong to the whole process, so libcurl must not use them for timeouts while it runs
    // on a worker thread.
    curl.easySetopt(handle, twcurl::kOptNoSignal, 1L);
    curl.easySetopt(handle, twcurl::kOptTimeoutMs, timeout);
    curl.easySetopt(handle, twcurl::kOptConnectTimeoutMs, timeout);
    // A redirected POST would go on as a GET, or carry the entry elsewhere.
    const bool follow = !request.post && options.maxRedirects > 0;
    curl.easySetopt(handle, twcurl::kOptFollowLocation, follow ? 1L : 0L);
    curl.easySetopt(handle, twcurl::kOptMaxRedirs, static_cast<long>(options.maxRedirects));
    // Nothing but http and https, also after a redirection.
    if (curl.easySetopt(handle, twcurl::kOptProtocolsStr, "http,https") != twcurl::kOk)
        curl.easySetopt(handle, twcurl::kOptProtocols, twcurl::kProtoHttp | twcurl::kProtoHttps);
    // An older libcurl rejects the string option as unknown, and the bit mask then sets the same
    // limit. For an https request a redirection to http thus ends in kUnsupportedProtocol, which
    // StatusFor reports as Downgraded.
    if (curl.easySetopt(handle, twcurl::kOptRedirProtocolsStr, twcurl::RedirectProtocols(request.url)) !=
        twcurl::kOk)
        curl.easySetopt(handle, twcurl::kOptRedirProtocols, twcurl::RedirectProtocolBits(request.url));
    if (!request.userAgent.empty())
        curl.easySetopt(handle, twcurl::kOptUserAgent, request.userAgent.c_str());
    if (request.post) {
        curl.easySetopt(handle, twcurl::kOptPost, 1L);
        // libcurl does not copy the body, so request must outlive the transfer. The explicit size
        // lets the body contain NUL bytes; without it libcurl would stop at the first one.
        curl.easySetopt(handle, twcurl::kOptPostFields, request.body.data());
        curl.easySetopt(handle, twcurl::kOptPostFieldSizeLarge, static_cast<int64_t>(request.body.size()));
        curl.easySetopt(handle, twcurl::kOptHttpHeader, headers);
    }
    curl.easySetopt(handle, twcurl::kOptWriteFunction, static_cast<WriteFn>(TakeBody));
    curl.easySetopt(handle, twcurl::kOptWriteData, &transfer);
    curl.easySetopt(handle, twcurl::kOptXferInfoFunction, static_cast<ProgressFn>(CheckCancel));
    curl.easySetopt(handle, twcurl::kOptXferInfoData, &transfer);
    // libcurl calls CheckCancel only when this option is 0; otherwise a cancel would go unnoticed
    // until the transfer ended.
    curl.easySetopt(handle, twcurl::kOptNoProgress, 0L);

    const twcurl::Code code = curl.easyPerform(handle);
    const char *reached = nullptr;
    // The address belongs to the handle, so it must be used before easyCleanup.
    if (code != twcurl::kOk && curl.easyGetinfo(handle, twcurl::kInfoEffectiveUrl, &reached) != twcurl::kOk)
        reached = nullptr;
    result.status = StatusFor(code, transfer, request.url, reached != nullptr ? reached : "");
    // Ok means that an HTTP answer arrived, whatever it says: a 404 gives Ok with code 404 and its
    // body.
    if (result.status == HttpStatus::Ok) {
        long status = 0;
        curl.easyGetinfo(handle, twcurl::kInfoResponseCode, &status);
        result.code = status;
        result.body = std::move(transfer.body);
    } else {
        // The error buffer can stay empty; the general text for the code is used then.
        result.error = errorText[0] != '\0' ? errorText : curl.easyStrerror(code);
    }
    curl.easyCleanup(handle);
    // Freed after the handle, which refers to the list until its cleanup.
    if (headers != nullptr)
        curl.slistFreeAll(headers);
    return result;
}

// A header line that would end the header early, or start a second request.
bool HeadersUsable(const HttpPostData &post)
{
    for (const std::string &line : post.headers)
        if (line.find_first_of("\r\n") != std::string::npos)
            return false;
    return true;
}

// Checks the URL and loads the library; false with the result filled when
// the request cannot even start.
bool Prepare(const char *url, const HttpPostData *post, const twcurl::Api **curl, HttpResult *failure)
{
    if (url == nullptr || !HttpUrl(url)) {
        failure->status = HttpStatus::BadUrl;
        failure->error = "the address does not start with http:// or https://";
        return false;
    }
    if (post != nullptr && !HeadersUsable(*post)) {
        failure->status = HttpStatus::Failed;
        failure->error = "a header line holds a line break";
        return false;
    }
    std::string why;
    *curl = twcurl::LoadCurl(&why);
    // Loading comes last, so a bad address or header is reported as such even where libcurl is not
    // installed.
    if (*curl == nullptr) {
        failure->status = HttpStatus::Unavailable;
        failure->error = why;
        return false;
    }
    return true;
}

} // namespace

const char *twcurl::RedirectProtocols(std::string_view url)
{
    return StartsWithNoCase(url, "https://") ? "https" : "http,https";
}

long twcurl::RedirectProtocolBits(std::string_view url)
{
    // Must make the same choice as RedirectProtocols: https gives 2, anything else 1 | 2 = 3.
    return StartsWithNoCase(url, "https://") ? kProtoHttps : kProtoHttp | kProtoHttps;
}

// Shared by the caller's handle and the worker; the last one to let go frees it.
struct HttpState {
    std::atomic<bool> cancelled{false};
    // Set once, after result is written; the caller may not touch result before it reads true.
    std::atomic<bool> done{false};
    HttpResult result;
};

// Deleting this drops only the caller's share; a running worker keeps the state alive through its
// own.
struct HttpRequest {
    std::shared_ptr<HttpState> state;
};

namespace
{

HttpRequest *Start(const twcurl::Api *curl, Request request, HttpResult *failure)
{
    auto *handle = new (std::nothrow) HttpRequest;
    if (handle == nullptr) {
        failure->status = HttpStatus::Failed;
        failure->error = "out of memory";
        return nullptr;
    }
    handle->state = std::make_shared<HttpState>();
    try {
        // The worker owns its request and its share of the state, so it uses neither the caller's
        // strings nor the handle. The curl pointer refers to the table LoadCurl keeps for the rest
        // of the run.
        std::thread worker([curl, state = handle->state, request = std::move(request)] {
            HttpResult result = Perform(*curl, request, &state->cancelled);
            state->result = std::move(result);
            // Must follow the move into result: the release pairs with the acquire in HttpDone, so
            // a caller that sees true also sees the whole result.
            state->done.store(true, std::memory_order_release);
            NoteBackgroundWorkFinished();
        });
        worker.detach();
    } catch (const std::exception &error) {
        // Nothing has been counted as started yet, so freeing the handle is all there is to undo.
        delete handle;
        failure->status = HttpStatus::Failed;
        failure->error = std::string("no worker thread: ") + error.what();
        return nullptr;
    }
    // Until HttpDone hands its result over or HttpCancel forgets it; either
    // frees the handle, so no request is counted twice.
    NoteBackgroundWorkStarted();
    return handle;
}

} // namespace

HttpResult HttpGet(const char *url, const HttpOptions &options)
{
    HttpResult result;
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, nullptr, &curl, &result))
        return result;
    return Perform(*curl, MakeRequest(url, options), nullptr);
}

HttpResult HttpPost(const char *url, const HttpPostData &post, const HttpOptions &options)
{
    HttpResult result;
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, &post, &curl, &result))
        return result;
    return Perform(*curl, MakePost(url, post, options), nullptr);
}

HttpRequest *HttpStart(const char *url, const HttpOptions &options, HttpResult *failure)
{
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, nullptr, &curl, failure))
        return nullptr;
    return Start(curl, MakeRequest(url, options), failure);
}

HttpRequest *HttpStartPost(const char *url, const HttpPostData &post, const HttpOptions &options,
                           HttpResult *failure)
{
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, &post, &curl, failure))
        return nullptr;
    return Start(curl, MakePost(url, post, options), failure);
}

bool HttpDone(HttpRequest *request, HttpResult *result)
{
    // While the worker runs, both request and *result stay untouched and the caller can poll
    // again.
    if (request == nullptr || !request->state->done.load(std::memory_order_acquire))
        return false;
    *result = std::move(request->state->result);
    delete request;
    NoteBackgroundWorkEnded();
    return true;
}

void HttpCancel(HttpRequest *request)
{
    if (request == nullptr)
        return;
    // Does not wait for the worker. If the request has already finished, its result is dropped
    // with the state.
    request->state->cancelled.store(true, std::memory_order_relaxed);
    delete request;
    NoteBackgroundWorkEnded();
}

void HttpLoadAhead(void)
{
    // Optional: without it, the first request opens the library itself.
    twcurl::MapCurlAhead();
}

const char *HttpStatusName(HttpStatus status)
{
    switch (status) {
    case HttpStatus::Ok:
        return "answered";
    case HttpStatus::Unavailable:
        return "no HTTP client library";
    case HttpStatus::BadUrl:
        return "not an http or https address";
    case HttpStatus::Refused:
        return "connection refused";
    case HttpStatus::Unreachable:
        return "host not found";
    case HttpStatus::TimedOut:
        return "timed out";
    case HttpStatus::TooLarge:
        return "answer too large";
    case HttpStatus::TooManyRedirects:
        return "too many redirections";
    case HttpStatus::Downgraded:
        return "redirected from https to plain http";
    case HttpStatus::RedirectRefused:
        return "redirected to an address that is not http or https";
    case HttpStatus::NotHttp:
        return "the answer is not HTTP";
    case HttpStatus::Cancelled:
        return "cancelled";
    // Shares the final return with values outside the enumeration, so the caller never gets null.
    case HttpStatus::Failed:
        break;
    }
    return "failed";
}
