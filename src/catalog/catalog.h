// The message catalog: every text by its number, from the user's catalog
// "Tonearm.catalog" or the built-in English default.
#pragma once
#include <cstdint>

#include "catalog/messages.h"

struct Catalog;

// The open catalog, or null (no catalog for the user's languages, English,
// or before start-up opened it). Written only by start-up, shutdown and,
// when start-up deferred it, the first CMsg.
extern Catalog *catalog;

// The catalog's text for the number, or the default itself (not a copy).
const char *CMsg(int32_t number, const char *defaultText);
inline const char *CMsg(const CatalogMessage &message)
{
    return CMsg(message.number, message.text);
}

// Start-up and shutdown steps: open "Tonearm.catalog" with English built in;
// close it when open.
void OpenTrackwrightCatalog(void);
void CloseTrackwrightCatalog(void);
// For a run that may never show a text: the catalog is opened by the first
// CMsg instead (single-threaded runs only), so that such a run reads no
// catalog file.
void OpenTrackwrightCatalogOnFirstUse(void);
