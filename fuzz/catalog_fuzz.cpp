// Arbitrary catalog files (GNU gettext MO) through the reader. Every view it
// hands out must lie inside the data; ASan watches the reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/mo_file.h"

namespace
{

bool Inside(std::string_view view, const char *data, size_t size)
{
    return view.empty() || (view.data() >= data && view.data() + view.size() <= data + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // A copy of exactly size bytes, so that ASan sees any read past the end.
    std::vector<char> data(bytes, bytes + size);
    std::vector<twbase::MoEntry> entries;
    if (!twbase::ParseMoFile(data.data(), data.size(), entries))
        return 0;
    for (const twbase::MoEntry &entry : entries) {
        if (!Inside(entry.context, data.data(), size) || !Inside(entry.id, data.data(), size) ||
            !Inside(entry.text, data.data(), size)) {
            std::printf("invariant broken: an entry's text lies outside the catalog file\n");
            std::fflush(stdout);
            std::abort();
        }
    }
    return 0;
}
