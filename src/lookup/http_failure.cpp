/*
 * Turns a request's transport status into one catalog message naming the server. The switch either
 * returns false with the message untouched, writes the text that fits the status, or breaks out to
 * a general connection message. The HTTP code is never looked at here, so after a false the caller
 * still has to judge it.
 */
#include "lookup/http_failure.h"

#include "catalog/catalog.h"
#include "common/utf8_text.h"

namespace
{

template <class... A> std::string format(const CatalogMessage &message, A... values)
{
    char text[1024];
    Utf8Format(text, sizeof text, CMsg(message), values...);
    return text;
}

} // namespace

bool HttpTransportMessage(const std::string &server, int32_t timeoutMs, const HttpResult &http,
                          std::string *message)
{
    switch (http.status) {
    case HttpStatus::Ok:
    case HttpStatus::Cancelled:
    case HttpStatus::BadUrl:
        return false;
    case HttpStatus::Unavailable:
        *message = format(MSG_LOOKUP_NO_LIBRARY, http.error.c_str());
        return true;
    case HttpStatus::TimedOut: {
        // Rounded up to whole seconds, so a short limit never reads as 0: 2500 ms gives 3 and 1 ms
        // gives 1.
        const int seconds = static_cast<int>((timeoutMs + 999) / 1000);
        *message = format(MSG_LOOKUP_TIMEOUT, server.c_str(), seconds);
        return true;
    }
    case HttpStatus::TooLarge:
        *message = format(MSG_LOOKUP_TOO_LARGE, server.c_str());
        return true;
    case HttpStatus::TooManyRedirects:
        *message = format(MSG_LOOKUP_REDIRECTS, server.c_str());
        return true;
    case HttpStatus::Downgraded:
        *message = format(MSG_REDIRECT_DOWNGRADE, server.c_str());
        return true;
    case HttpStatus::RedirectRefused:
        *message = format(MSG_REDIRECT_PROTOCOL, server.c_str());
        return true;
    case HttpStatus::NotHttp:
        *message = format(MSG_LOOKUP_NOT_HTTP, server.c_str(), http.error.c_str());
        return true;
    case HttpStatus::Refused:
    case HttpStatus::Unreachable:
    case HttpStatus::Failed:
        break;
    }
    // The status's own name stands in when the request left no error text.
    const std::string why = http.error.empty() ? HttpStatusName(http.status) : http.error;
    *message = format(MSG_LOOKUP_CONNECT, server.c_str(), why.c_str());
    return true;
}
