// exec memory: AllocVec/FreeVec over malloc, which already returns blocks
// aligned for any type and frees them by the pointer alone.
#include <cerrno>
#include <cstdlib>

#include "platform/base/base_internal.h"
#include "platform/exec.h"

void *AllocVec(uint32_t size, uint32_t flags)
{
    if (size == 0 || twbase::AllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *block = (flags & MEMF_CLEAR) ? std::calloc(1, size) : std::malloc(size);
    if (!block)
        errno = ENOMEM;
    return block;
}

void FreeVec(void *block)
{
    std::free(block);
}
