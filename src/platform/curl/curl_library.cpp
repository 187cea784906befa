// Opens libcurl with dlopen on first use and keeps it for the rest of the run.
#include "platform/curl/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "platform/base/library_symbols.h"
#include "platform/test_seams.h"

namespace
{

// Module state: the library once loaded, and the test seam's name.
struct LibraryState {
    bool loaded = false;
    twcurl::Api api{};
    bool seamMissing = false;
};
LibraryState state;
std::atomic<bool> mappingAhead{false};

// Debian's default build first, then the GnuTLS one.
constexpr const char *kNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

} // namespace

void SeamFailHttpLibrary(bool fail)
{
    state.seamMissing = fail;
}

namespace twcurl
{

const Api *LoadCurl(std::string *why)
{
    if (state.seamMissing) {
        *why = "libcurl (libcurl.so.4) is not installed";
        return nullptr;
    }
    if (state.loaded)
        return &state.api;
    void *library = nullptr;
    for (const char *name : kNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
            break;
    if (library == nullptr) {
        *why = "libcurl (libcurl.so.4) is not installed";
        return nullptr;
    }
    Api api{};
    if (!twbase::FindFunction(library, "curl_global_init", &api.globalInit) ||
        !twbase::FindFunction(library, "curl_easy_init", &api.easyInit) ||
        !twbase::FindFunction(library, "curl_easy_setopt", &api.easySetopt) ||
        !twbase::FindFunction(library, "curl_easy_perform", &api.easyPerform) ||
        !twbase::FindFunction(library, "curl_easy_getinfo", &api.easyGetinfo) ||
        !twbase::FindFunction(library, "curl_easy_cleanup", &api.easyCleanup) ||
        !twbase::FindFunction(library, "curl_easy_strerror", &api.easyStrerror) ||
        !twbase::FindFunction(library, "curl_slist_append", &api.slistAppend) ||
        !twbase::FindFunction(library, "curl_slist_free_all", &api.slistFreeAll)) {
        dlclose(library);
        *why = "the installed libcurl lacks a needed function";
        return nullptr;
    }
    twbase::FindFunction(library, "curl_easy_option_by_name", &api.optionByName);
    // Not thread-safe in older versions: done here, on the program's thread.
    if (api.globalInit(kGlobalDefault) != kOk) {
        dlclose(library);
        *why = "libcurl could not be initialised";
        return nullptr;
    }
    state.api = api;
    state.loaded = true;
    return &state.api;
}

void MapCurlAhead(void)
{
    if (state.loaded || state.seamMissing || mappingAhead.exchange(true))
        return;
    // dlopen is thread-safe and only maps; curl_global_init, which is not,
    // stays with LoadCurl on the program's thread. The handle is never
    // closed: the library stays for the requests to come.
    try {
        std::thread([] {
            for (const char *name : kNames)
                if (dlopen(name, RTLD_NOW | RTLD_LOCAL) != nullptr)
                    return;
        }).detach();
    } catch (const std::system_error &) {
        // No thread: the first request maps the library itself.
    }
}

} // namespace twcurl
