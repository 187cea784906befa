// Arbitrary entry texts through the entry reader. A refused text leaves the
// record empty; an accepted one has an identifier, no track past its limit
// and UTF-8 values; ASan watches the rest.
#include <cstdint>
#include <string>
#include <string_view>

#include "dbfile/entry_reader.h"
#include "fuzz_require.h"

// The reader's catalog lookup, kept trivial here.
const char *CMsg(int32_t, const char *defaultText)
{
    return defaultText;
}

namespace
{

bool Utf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the disc's track count (0: none known).
    const int32_t limit = data[0] % 100;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    EntryRecord record;
    const EntryReadResult result = ReadEntryText(text, limit, record);
    char message[512];
    FormatEntryReadError(message, sizeof message, "fuzz", result);
    if (result.status != EntryReadStatus::Ok) {
        Require(record.discIds.empty() && record.dtitle.empty() && record.trackTitles.empty() &&
                    record.otherKeys.empty(),
                "a refused text left values behind");
        return 0;
    }
    const size_t bound = limit > 0 ? static_cast<size_t>(limit) : 99;
    Require(!record.discIds.empty(), "accepted without an identifier");
    Require(record.trackTitles.size() <= bound && record.extt.size() <= bound, "a track past the limit");
    Require(Utf8(record.dtitle) && Utf8(record.artist) && Utf8(record.title) && Utf8(record.genre) &&
                Utf8(record.extd),
            "a value that is not UTF-8");
    for (const std::string &title : record.trackTitles)
        Require(Utf8(title), "a title that is not UTF-8");
    for (const auto &[key, value] : record.otherKeys)
        Require(!key.empty() && Utf8(value), "a bad extra key");
    return 0;
}
