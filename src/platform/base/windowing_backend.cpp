// The registry of the windowing backend. The backend registers itself from a
// static initialiser in another file, so the pointer is constant-initialised
// and valid before any dynamic initialisation runs.
#include "platform/windowing_backend.h"

namespace
{
constinit const WindowingBackend *registeredBackend = nullptr;
} // namespace

void RegisterWindowingBackend(const WindowingBackend *backend)
{
    registeredBackend = backend;
}

const WindowingBackend *CurrentWindowingBackend(void)
{
    return registeredBackend;
}
