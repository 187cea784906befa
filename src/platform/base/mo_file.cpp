// GNU gettext MO files: a header of 32-bit words in the writer's byte order,
// two tables of (length, offset) pairs for the original and the translated
// strings, and the strings themselves, each followed by a NUL. Every offset
// and length is checked against the size before anything is read.
#include "platform/base/mo_file.h"

#include <cstdint>
#include <cstring>

namespace twbase
{

namespace
{

constexpr uint32_t kMagic = 0x950412deu;
constexpr uint32_t kMagicSwapped = 0xde120495u;
constexpr size_t kHeaderSize = 28;
constexpr char kContextSeparator = '\x04';

struct Reader {
    const unsigned char *bytes;
    size_t size;
    bool bigEndian;

    bool word(uint64_t offset, uint32_t &out) const
    {
        if (offset > size || size - offset < 4)
            return false;
        const unsigned char *p = bytes + offset;
        out = bigEndian ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                        : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // The string of table entry index: its bytes must lie inside the data
    // and be followed by the NUL that the format promises.
    bool string(uint32_t table, uint32_t index, std::string_view &out) const
    {
        uint32_t length = 0, offset = 0;
        const uint64_t entry = uint64_t{table} + uint64_t{index} * 8;
        if (!word(entry, length) || !word(entry + 4, offset))
            return false;
        if (uint64_t{offset} + length >= size || bytes[uint64_t{offset} + length] != 0)
            return false;
        out = std::string_view(reinterpret_cast<const char *>(bytes) + offset, length);
        return true;
    }
};

} // namespace

bool ParseMoFile(const char *data, size_t size, std::vector<MoEntry> &entries)
{
    entries.clear();
    if (!data || size < kHeaderSize)
        return false;
    Reader reader{reinterpret_cast<const unsigned char *>(data), size, false};
    uint32_t magic = 0;
    reader.word(0, magic);
    if (magic == kMagicSwapped)
        reader.bigEndian = true;
    else if (magic != kMagic)
        return false;

    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!reader.word(4, revision) || !reader.word(8, count) || !reader.word(12, originals) ||
        !reader.word(16, translations))
        return false;
    if ((revision >> 16) > 1)
        return false; // a major revision this reader does not know
    // Both tables must fit whole before any entry is read.
    const uint64_t tableBytes = uint64_t{count} * 8;
    if (uint64_t{originals} + tableBytes > size || uint64_t{translations} + tableBytes > size)
        return false;

    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translated;
        if (!reader.string(originals, i, original) || !reader.string(translations, i, translated)) {
            entries.clear();
            return false;
        }
        MoEntry entry;
        const size_t separator = original.find(kContextSeparator);
        if (separator != std::string_view::npos) {
            entry.context = original.substr(0, separator);
            original.remove_prefix(separator + 1);
        }
        // A plural entry holds its forms separated by NULs: the first one
        // is the message and its first translation.
        entry.id = original.substr(0, original.find('\0'));
        entry.text = translated.substr(0, translated.find('\0'));
        entries.push_back(entry);
    }
    return true;
}

} // namespace twbase
