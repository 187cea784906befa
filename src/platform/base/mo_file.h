// A reader of GNU gettext MO files, for the locale catalogs.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace twbase
{

struct MoEntry {
    std::string_view context; // empty when the message has none
    std::string_view id;
    std::string_view text; // the first (or only) translation
};

// Reads the messages of an MO file held in memory; the views point into the
// data. False when the data is not an MO file or any part of it lies outside
// the data: such a file is refused as a whole.
bool ParseMoFile(const char *data, size_t size, std::vector<MoEntry> &entries);

} // namespace twbase
