// The CDDB reply parser over arbitrary server answers: a query reply, then
// the same bytes as a read reply, after the level-6 text decoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/cddb_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text = CddbDecodeText(std::string_view(reinterpret_cast<const char *>(data), size));
    const CddbReply query = ParseCddbQueryReply(text);
    for (const CddbMatch &match : query.matches)
        if (match.category.empty() || match.discid.empty())
            __builtin_trap(); // a match always has both
    ParseCddbReadReply(text, "a30c950c");
    return 0;
}
