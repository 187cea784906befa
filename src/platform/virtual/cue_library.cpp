/*
 * Binds the libcue functions at run time and hands them out as one table of pointers. The first
 * successful call opens the library, resolves each name into the shared state and marks it open;
 * later calls return that same table without touching the loader. A call that fails returns null
 * and leaves the state unmarked, so the next call tries again from the start.
 */
#include "platform/virtual/cue_library.h"

#include <dlfcn.h>

#include "platform/base/library_symbols.h"
namespace
{

struct CueLibraryState {
    CueLibrary functions{};
    bool open = false;
};
CueLibraryState cueLibrary;

} // namespace

const CueLibrary *OpenCueLibrary(std::string *problem)
{
    if (cueLibrary.open)
        return &cueLibrary.functions;
    // Kept open for the rest of the run, like a linked library.
    void *handle = dlopen(TW_LIBCUE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, and a std::string must not be built from a null pointer, so the
        // library's name stands in.
        const char *why = dlerror();
        *problem = std::string("cannot be read without libcue: ") + (why != nullptr ? why : TW_LIBCUE_SONAME);
        return nullptr;
    }
    CueLibrary &f = cueLibrary.functions;
    // The || chain stops at the first name that is not found, so the table counts as usable only
    // when the whole chain passes.
    if (!twbase::FindFunction(handle, "cue_parse_string", &f.cue_parse_string) ||
        !twbase::FindFunction(handle, "cd_delete", &f.cd_delete) ||
        !twbase::FindFunction(handle, "cd_get_ntrack", &f.cd_get_ntrack) ||
        !twbase::FindFunction(handle, "cd_get_track", &f.cd_get_track) ||
        !twbase::FindFunction(handle, "track_get_filename", &f.track_get_filename) ||
        !twbase::FindFunction(handle, "track_get_mode", &f.track_get_mode) ||
        !twbase::FindFunction(handle, "track_get_index", &f.track_get_index) ||
        !twbase::FindFunction(handle, "track_get_zero_pre", &f.track_get_zero_pre) ||
        !twbase::FindFunction(handle, "track_get_zero_post", &f.track_get_zero_post) ||
        !twbase::FindFunction(handle, "track_get_isrc", &f.track_get_isrc) ||
        !twbase::FindFunction(handle, "cd_get_cdtext", &f.cd_get_cdtext) ||
        !twbase::FindFunction(handle, "track_get_cdtext", &f.track_get_cdtext) ||
        !twbase::FindFunction(handle, "cdtext_get", &f.cdtext_get)) {
        *problem = "cannot be read: " TW_LIBCUE_SONAME " lacks a function it needs";
        dlclose(handle);
        return nullptr;
    }
    // Set only after the last lookup, since the early return above trusts this flag alone.
    cueLibrary.open = true;
    return &f;
}
