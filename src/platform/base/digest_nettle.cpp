// SHA-1 and base64 through nettle, opened with dlopen on first use: only the
// header is needed at build time, and runs that never compute a digest
// (a plain trackwright-discid) load nothing more.
#include <dlfcn.h>

#include <nettle/base64.h>
#include <nettle/sha1.h>

#include "platform/base/library_symbols.h"
#include "platform/digest.h"

namespace
{

constexpr const char *kLibrary = "libnettle.so.8";

struct NettleLibrary {
    bool loaded = false;
    decltype(&nettle_sha1_init) sha1Init = nullptr;
    decltype(&nettle_sha1_update) sha1Update = nullptr;
    decltype(&nettle_sha1_digest) sha1Digest = nullptr;
    decltype(&nettle_base64_encode_raw) base64EncodeRaw = nullptr;
};

// The library stays loaded for the rest of the run once found.
const NettleLibrary *Nettle(void)
{
    static NettleLibrary library;
    static bool tried = false;
    if (!tried) {
        tried = true;
        void *handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            library.loaded =
                twbase::FindFunction(handle, "nettle_sha1_init", &library.sha1Init) &&
                twbase::FindFunction(handle, "nettle_sha1_update", &library.sha1Update) &&
                twbase::FindFunction(handle, "nettle_sha1_digest", &library.sha1Digest) &&
                twbase::FindFunction(handle, "nettle_base64_encode_raw", &library.base64EncodeRaw);
        }
    }
    return library.loaded ? &library : nullptr;
}

} // namespace

bool DigestSha1(const void *data, size_t length, Sha1Digest *digest)
{
    const NettleLibrary *lib = Nettle();
    if (lib == nullptr || digest == nullptr)
        return false;
    sha1_ctx context;
    lib->sha1Init(&context);
    lib->sha1Update(&context, length, static_cast<const uint8_t *>(data));
    lib->sha1Digest(&context, digest->size(), digest->data());
    return true;
}

bool DigestBase64(const uint8_t *data, size_t length, std::string *text)
{
    const NettleLibrary *lib = Nettle();
    if (lib == nullptr || text == nullptr)
        return false;
    std::string out(BASE64_ENCODE_RAW_LENGTH(length), '\0');
    lib->base64EncodeRaw(out.data(), length, data);
    *text = std::move(out);
    return true;
}
