// exec memory: AllocVec/FreeVec over malloc. A header before the block keeps
// its size, so that FreeVec needs nothing but the pointer.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "platform/base_internal.h"
#include "platform/exec.h"

namespace {

struct alignas(std::max_align_t) BlockHeader {
    uint32_t size;
};

} // namespace

void *AllocVec(uint32_t size, uint32_t flags)
{
    if (size == 0 || twbase::AllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    const size_t total = sizeof(BlockHeader) + size;
    void *raw = (flags & MEMF_CLEAR) ? std::calloc(1, total) : std::malloc(total);
    if (!raw) {
        errno = ENOMEM;
        return nullptr;
    }
    auto *header = static_cast<BlockHeader *>(raw);
    header->size = size;
    return header + 1;
}

void FreeVec(void *block)
{
    if (!block)
        return;
    std::free(static_cast<BlockHeader *>(block) - 1);
}
