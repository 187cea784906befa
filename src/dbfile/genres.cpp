// The eleven genres: their catalog names and the readers' category folders.
#include "dbfile/genres.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "dbfile/disc_entry.h"

namespace
{

// Maps between a genre's position in one fixed table, its catalog name and its category folder.
// Lookups by index go through GenreAt, which turns a bad index into null; lookups by text scan
// from the top, so the first match wins. Catalog names pass through GenreName before they are
// returned or compared, so both directions agree on when the built-in text stands in.
struct Genre {
    CatalogMessage name; // what DiskCategory stores
    const char *folder;  // the readers' category folder
};

// The position in this table is the genre's index, so reordering changes what an index means:
// blues is 0, jazz 5, soundtrack 10.
constexpr auto kGenres = std::to_array<Genre>({
    {.name = MSG_GENRE_BLUES, .folder = "blues"},
    {.name = MSG_GENRE_CLASSICAL, .folder = "classical"},
    {.name = MSG_GENRE_COUNTRY, .folder = "country"},
    {.name = MSG_GENRE_DATA, .folder = "data"},
    {.name = MSG_GENRE_FOLK, .folder = "folk"},
    {.name = MSG_GENRE_JAZZ, .folder = "jazz"},
    {.name = MSG_GENRE_MISC, .folder = "misc"},
    {.name = MSG_GENRE_NEWAGE, .folder = "newage"},
    {.name = MSG_GENRE_REGGAE, .folder = "reggae"},
    {.name = MSG_GENRE_ROCK, .folder = "rock"},
    {.name = MSG_GENRE_SOUNDTRACK, .folder = "soundtrack"},
});
static_assert(kGenres.size() == size_t{kGenreCount});
static_assert(std::string_view(kGenres[kJazzIndex].folder) == "jazz");

// Compares no further than DiskCategory can store, so a name cut to fit still matches its longer
// catalog text. Case counts here.
bool SameGenre(const char *category, const char *name)
{
    return name != nullptr && std::strncmp(category, name, kDiskCategorySize - 1) == 0;
}

const Genre *GenreAt(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= kGenres.size())
        return nullptr;
    return &kGenres[static_cast<size_t>(index)];
}

} // namespace

const char *GenreName(const CatalogMessage &genre)
{
    // The name becomes a directory under the database root: a translation
    // that would name another place (or none) is not used.
    const char *name = CMsg(genre);
    // Only the part that fits in DiskCategory is checked; a slash beyond it does not cause the
    // fallback.
    const size_t length = strnlen(name, kDiskCategorySize - 1);
    const std::string_view stored(name, length);
    if (length == 0 || stored == "." || stored == ".." || stored.find('/') != std::string_view::npos)
        return genre.text;
    return name;
}

int32_t GenreIndexOf(const char *name)
{
    if (name == nullptr)
        return kJazzIndex;
    for (size_t i = 0; i < kGenres.size(); ++i) {
        // DiskCategory holds a catalog name, or the built-in one it started with.
        if (SameGenre(name, GenreName(kGenres[i].name)) || SameGenre(name, kGenres[i].name.text))
            return static_cast<int32_t>(i);
    }
    return kJazzIndex;
}

const char *GenreNameAt(int32_t index)
{
    const Genre *genre = GenreAt(index);
    return genre != nullptr ? GenreName(genre->name) : nullptr;
}

const char *GenreFolderName(int32_t index)
{
    const Genre *genre = GenreAt(index);
    return genre != nullptr ? genre->folder : nullptr;
}

int32_t GenreIndexOfFolder(const char *name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < kGenres.size(); ++i) {
        const Genre &genre = kGenres[i];
        // Whole texts are compared here, with no cut at the stored size: "JAZZ" gives 5 through
        // the folder, a shortened name gives -1.
        if (strcasecmp(name, GenreName(genre.name)) == 0 || strcasecmp(name, genre.name.text) == 0 ||
            strcasecmp(name, genre.folder) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}
