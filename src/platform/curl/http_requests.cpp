// HTTP GET through libcurl: on the caller's thread, or on a detached worker
// thread that the event loop polls. A cancelled request is forgotten at once;
// its worker notices at libcurl's next progress call and ends by itself.
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <thread>

#include "platform/background_work.h"
#include "platform/curl/curl_library.h"
#include "platform/http.h"

namespace
{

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
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // libcurl stops with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int CheckCancel(void *context, int64_t, int64_t, int64_t, int64_t)
{
    const auto *transfer = static_cast<const Transfer *>(context);
    return transfer->cancelled != nullptr && transfer->cancelled->load(std::memory_order_relaxed) ? 1 : 0;
}

bool HttpUrl(std::string_view url)
{
    auto startsWithNoCase = [url](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if ((url[i] | 0x20) != prefix[i])
                return false;
        return true;
    };
    return startsWithNoCase("http://") || startsWithNoCase("https://");
}

HttpStatus StatusFor(twcurl::Code code, const Transfer &transfer)
{
    switch (code) {
    case twcurl::kOk:
        return HttpStatus::Ok;
    case twcurl::kUnsupportedProtocol:
    case twcurl::kUrlMalformat:
        return HttpStatus::BadUrl;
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
        return transfer.tooLarge ? HttpStatus::TooLarge : HttpStatus::Failed;
    default:
        return HttpStatus::Failed;
    }
}

// The library is loaded by the caller before this runs on any thread.
HttpResult Perform(const twcurl::Api &curl, const std::string &url, const HttpOptions &options,
                   const std::string &userAgent, const std::atomic<bool> *cancelled)
{
    HttpResult result;
    void *handle = curl.easyInit();
    if (handle == nullptr) {
        result.error = "libcurl could not make a request";
        return result;
    }
    Transfer transfer;
    transfer.cancelled = cancelled;
    transfer.maxBytes = options.maxBytes;
    char errorText[twcurl::kErrorBufferSize] = "";
    using WriteFn = size_t (*)(char *, size_t, size_t, void *);
    using ProgressFn = int (*)(void *, int64_t, int64_t, int64_t, int64_t);
    const long timeout = options.timeoutMs > 0 ? options.timeoutMs : 1;
    curl.easySetopt(handle, twcurl::kOptUrl, url.c_str());
    curl.easySetopt(handle, twcurl::kOptErrorBuffer, errorText);
    curl.easySetopt(handle, twcurl::kOptNoSignal, 1L);
    curl.easySetopt(handle, twcurl::kOptTimeoutMs, timeout);
    curl.easySetopt(handle, twcurl::kOptConnectTimeoutMs, timeout);
    curl.easySetopt(handle, twcurl::kOptFollowLocation, options.maxRedirects > 0 ? 1L : 0L);
    curl.easySetopt(handle, twcurl::kOptMaxRedirs, static_cast<long>(options.maxRedirects));
    // Nothing but http and https, also after a redirection.
    if (curl.easySetopt(handle, twcurl::kOptProtocolsStr, "http,https") != twcurl::kOk)
        curl.easySetopt(handle, twcurl::kOptProtocols, twcurl::kProtoHttp | twcurl::kProtoHttps);
    if (curl.easySetopt(handle, twcurl::kOptRedirProtocolsStr, "http,https") != twcurl::kOk)
        curl.easySetopt(handle, twcurl::kOptRedirProtocols, twcurl::kProtoHttp | twcurl::kProtoHttps);
    if (!userAgent.empty())
        curl.easySetopt(handle, twcurl::kOptUserAgent, userAgent.c_str());
    curl.easySetopt(handle, twcurl::kOptWriteFunction, static_cast<WriteFn>(TakeBody));
    curl.easySetopt(handle, twcurl::kOptWriteData, &transfer);
    curl.easySetopt(handle, twcurl::kOptXferInfoFunction, static_cast<ProgressFn>(CheckCancel));
    curl.easySetopt(handle, twcurl::kOptXferInfoData, &transfer);
    curl.easySetopt(handle, twcurl::kOptNoProgress, 0L);

    const twcurl::Code code = curl.easyPerform(handle);
    result.status = StatusFor(code, transfer);
    if (result.status == HttpStatus::Ok) {
        long status = 0;
        curl.easyGetinfo(handle, twcurl::kInfoResponseCode, &status);
        result.code = status;
        result.body = std::move(transfer.body);
    } else {
        result.error = errorText[0] != '\0' ? errorText : curl.easyStrerror(code);
    }
    curl.easyCleanup(handle);
    return result;
}

// Checks the URL and loads the library; false with the result filled when
// the request cannot even start.
bool Prepare(const char *url, const twcurl::Api **curl, HttpResult *failure)
{
    if (url == nullptr || !HttpUrl(url)) {
        failure->status = HttpStatus::BadUrl;
        failure->error = "the address does not start with http:// or https://";
        return false;
    }
    std::string why;
    *curl = twcurl::LoadCurl(&why);
    if (*curl == nullptr) {
        failure->status = HttpStatus::Unavailable;
        failure->error = why;
        return false;
    }
    return true;
}

} // namespace

// Shared by the caller's handle and the worker; the last one to let go frees it.
struct HttpState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    HttpResult result;
};

struct HttpRequest {
    std::shared_ptr<HttpState> state;
};

HttpResult HttpGet(const char *url, const HttpOptions &options)
{
    HttpResult result;
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, &curl, &result))
        return result;
    return Perform(*curl, url, options, options.userAgent != nullptr ? options.userAgent : "", nullptr);
}

HttpRequest *HttpStart(const char *url, const HttpOptions &options, HttpResult *failure)
{
    const twcurl::Api *curl = nullptr;
    if (!Prepare(url, &curl, failure))
        return nullptr;
    auto *request = new (std::nothrow) HttpRequest;
    if (request == nullptr) {
        failure->status = HttpStatus::Failed;
        failure->error = "out of memory";
        return nullptr;
    }
    request->state = std::make_shared<HttpState>();
    try {
        std::thread worker([curl, state = request->state, target = std::string(url), options,
                            agent = std::string(options.userAgent != nullptr ? options.userAgent : "")] {
            HttpResult result = Perform(*curl, target, options, agent, &state->cancelled);
            state->result = std::move(result);
            state->done.store(true, std::memory_order_release);
        });
        worker.detach();
    } catch (const std::exception &error) {
        delete request;
        failure->status = HttpStatus::Failed;
        failure->error = std::string("no worker thread: ") + error.what();
        return nullptr;
    }
    // Until HttpDone hands its result over or HttpCancel forgets it; either
    // frees the handle, so no request is counted twice.
    NoteBackgroundWorkStarted();
    return request;
}

bool HttpDone(HttpRequest *request, HttpResult *result)
{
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
    request->state->cancelled.store(true, std::memory_order_relaxed);
    delete request;
    NoteBackgroundWorkEnded();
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
    case HttpStatus::Cancelled:
        return "cancelled";
    case HttpStatus::Failed:
        break;
    }
    return "failed";
}
