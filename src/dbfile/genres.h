// The eleven genres: the names an entry is filed under and the folders of
// the database tree, in the genre chooser's order (Blues ... SoundTrack).
#pragma once
#include <cstdint>

#include "catalog/catalog.h"

inline constexpr int kGenreCount = 11;
// The genre of a name that is none of the eleven.
inline constexpr int32_t kJazzIndex = 5;

// The genre name stored for a genre message: the catalog's text, or the
// built-in one when the translation is empty, "." or "..", or holds a "/".
const char *GenreName(const CatalogMessage &genre);

// The genre a stored name (DiskCategory) names: the catalog name or the
// built-in one, compared within the stored size; Jazz when it names none.
int32_t GenreIndexOf(const char *name);

// The catalog name of genre index (0..10), stored in DiskCategory; null outside.
const char *GenreNameAt(int32_t index);
// The lower-case category folder that CD-database readers look in (blues ...
// soundtrack) for genre index (0..10); null outside.
const char *GenreFolderName(int32_t index);
// The genre a folder or DGENRE text names, in any of its spellings (the
// catalog name, the built-in name, the lower-case folder; case ignored):
// 0..10, or -1 when it names none.
int32_t GenreIndexOfFolder(const char *name);
