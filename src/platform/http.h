// HTTP GET for the online disc lookup and POST for a submission. The client
// library (libcurl) is loaded on the first request, never at start-up: a
// program that looks nothing up does not pay for it. One request per call,
// http and https only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class HttpStatus {
    Ok,               // an answer came; code is the HTTP status
    Unavailable,      // the client library cannot be loaded
    BadUrl,           // not an http:// or https:// URL, or malformed
    Refused,          // the connection was refused
    Unreachable,      // the host name could not be resolved, or no route
    TimedOut,         // no complete answer within the time limit
    TooLarge,         // the answer is longer than the limit
    TooManyRedirects, // more redirections than the limit (a loop)
    Downgraded,       // an https:// request redirected to plain http://
    RedirectRefused,  // redirected to an address that is not http:// or https://
    NotHttp,          // the answer is no HTTP (no status line, HTTP/0.9)
    Cancelled,        // HttpCancel
    Failed,           // anything else; error says what
};

struct HttpOptions {
    int32_t timeoutMs = 10000; // the whole request, connection included
    size_t maxBytes = 1u << 20;
    int32_t maxRedirects = 5; // GET only: a POST follows none
    const char *userAgent = nullptr;
};

// What a POST sends. The header lines ("Name: value") go as they are, after
// the library's own Host, User-Agent and Accept; no Content-Type and no
// "Expect: 100-continue" are added unless a line names them, and a
// Content-Length line given here replaces the library's. A line holding a
// CR or LF is refused (status Failed) before anything is sent.
struct HttpPostData {
    std::vector<std::string> headers;
    std::string body; // sent raw, not form-encoded
};

struct HttpResult {
    HttpStatus status = HttpStatus::Failed;
    long code = 0;     // HTTP status when status is Ok
    std::string body;  // the answer's body when status is Ok
    std::string error; // the library's own words for a failure
};

// Runs the request on the caller's thread.
HttpResult HttpGet(const char *url, const HttpOptions &options);
// A POST follows no redirection: a 3xx answer is the result (code and
// body), so the body is never sent on to another address, nor turned into a
// GET on the way.
HttpResult HttpPost(const char *url, const HttpPostData &post, const HttpOptions &options);

// Runs the request on a worker thread, so a window keeps answering. Poll with
// HttpDone from the event loop; null when no thread could be started (the
// reason is then in *failure).
struct HttpRequest;
HttpRequest *HttpStart(const char *url, const HttpOptions &options, HttpResult *failure);
// The same for a POST (see HttpPost); the data is copied.
HttpRequest *HttpStartPost(const char *url, const HttpPostData &post, const HttpOptions &options,
                           HttpResult *failure);
// False while the request runs. True once it has ended: the result is moved
// into *result and the request is gone.
bool HttpDone(HttpRequest *request, HttpResult *result);
// Forgets the request at once (the caller never waits); its worker stops at
// its next progress check and frees what is left.
void HttpCancel(HttpRequest *request);

// Maps the HTTP library beside the program (a thread of its own), so that a
// first request soon after does not wait for the dynamic linker. For a
// program that will make requests (the user has agreed to lookups); a run
// that never calls it maps nothing for HTTP. Calls after the first, and
// calls once the library is loaded, do nothing.
void HttpLoadAhead(void);

// A short text for a status ("timed out", "connection refused", ...), English.
const char *HttpStatusName(HttpStatus status);
