// libcurl, opened by hand on the first request. The few option and info
// numbers used are those of curl/curl.h, which has kept them since 7.x;
// a test compares them with the loaded library's own option table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace twcurl
{

using Code = int; // CURLcode

inline constexpr int kOptWriteData = 10001;
inline constexpr int kOptUrl = 10002;
inline constexpr int kOptErrorBuffer = 10010;
inline constexpr int kOptPostFields = 10015;
inline constexpr int kOptUserAgent = 10018;
inline constexpr int kOptHttpHeader = 10023;
inline constexpr int kOptNoProgress = 43;
inline constexpr int kOptPost = 47;
inline constexpr int kOptFollowLocation = 52;
inline constexpr int kOptXferInfoData = 10057;
inline constexpr int kOptMaxRedirs = 68;
inline constexpr int kOptNoSignal = 99;
inline constexpr int kOptTimeoutMs = 155;
inline constexpr int kOptConnectTimeoutMs = 156;
inline constexpr int kOptProtocols = 181;
inline constexpr int kOptRedirProtocols = 182;
inline constexpr int kOptWriteFunction = 20011;
inline constexpr int kOptXferInfoFunction = 20219;
inline constexpr int kOptPostFieldSizeLarge = 30120;
inline constexpr int kOptProtocolsStr = 10318;
inline constexpr int kOptRedirProtocolsStr = 10319;
inline constexpr int kInfoResponseCode = 0x200000 + 2;
inline constexpr int kInfoEffectiveUrl = 0x100000 + 1;
inline constexpr long kProtoHttp = 1;
inline constexpr long kProtoHttps = 2;
inline constexpr long kGlobalDefault = 3;
inline constexpr int kErrorBufferSize = 256;

inline constexpr Code kOk = 0;
inline constexpr Code kUnsupportedProtocol = 1;
inline constexpr Code kUrlMalformat = 3;
inline constexpr Code kCouldntResolveProxy = 5;
inline constexpr Code kCouldntResolveHost = 6;
inline constexpr Code kCouldntConnect = 7;
inline constexpr Code kWriteError = 23;
inline constexpr Code kOperationTimedOut = 28;
inline constexpr Code kAbortedByCallback = 42;
inline constexpr Code kTooManyRedirects = 47;

struct Api {
    Code (*globalInit)(long flags);
    void *(*easyInit)(void);
    Code (*easySetopt)(void *handle, int option, ...);
    Code (*easyPerform)(void *handle);
    Code (*easyGetinfo)(void *handle, int info, ...);
    void (*easyCleanup)(void *handle);
    const char *(*easyStrerror)(Code code);
    // A POST's header lines: struct curl_slist, never looked into here.
    void *(*slistAppend)(void *list, const char *line);
    void (*slistFreeAll)(void *list);
    // curl_easy_option_by_name (7.73 and later; null before), for the test
    // that checks the numbers above.
    const void *(*optionByName)(const char *name);
};

// The protocols a request to url may be redirected to: an https:// request
// never goes on in clear text.
const char *RedirectProtocols(std::string_view url);
long RedirectProtocolBits(std::string_view url);

// The loaded library, or null with the reason in *why. Loads once; call it
// from the program's own thread before a worker uses the result.
const Api *LoadCurl(std::string *why);
// Maps the library on a detached thread and keeps it mapped; LoadCurl then
// finds it mapped. Only the first call starts the thread.
void MapCurlAhead(void);

} // namespace twcurl
