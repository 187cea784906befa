// locale: translation catalogs.
#pragma once
#include <cstdint>

#include "platform/utility.h"

struct Locale;
struct Catalog;

inline constexpr Tag OC_BuiltInLanguage = TAG_USER + 0x90004;

// Opens the catalog for the user's languages (LANGUAGE, else LC_ALL,
// LC_MESSAGES, LANG): null when the first of them is the built-in one, or
// no catalog file exists for any of them.
Catalog *OpenCatalogA(Locale *locale, const char *name, const TagItem *tags);
// The catalog's text for the number, or the default (the same pointer).
// The text stays valid until the catalog is closed.
const char *GetCatalogStr(const Catalog *catalog, int32_t number, const char *defaultText);
void CloseCatalog(Catalog *catalog); // null is allowed
