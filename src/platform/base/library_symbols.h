// Looking up a function of a library opened with dlopen: the libraries the
// program loads only when a feature first needs them (libcue, nettle, libcurl).
#pragma once
#include <dlfcn.h>

namespace twbase
{

// Sets function to the symbol name of handle; false when the library lacks it.
template <typename Function> bool FindFunction(void *handle, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    return *function != nullptr;
}

} // namespace twbase
