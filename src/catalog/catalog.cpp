// The message catalog: one handle for the whole run, opened by start-up (or
// by the first text asked for) and closed by shutdown; every text goes
// through CMsg.
#include "catalog/catalog.h"

#include "platform/locale.h"

// Single task: written only by OpenTrackwrightCatalog,
// CloseTrackwrightCatalog and, after OpenTrackwrightCatalogOnFirstUse, by
// the first CMsg, when nothing else runs.
Catalog *catalog = nullptr;

namespace
{
bool openOnFirstUse = false;
}

const char *CMsg(int32_t number, const char *defaultText)
{
    if (openOnFirstUse)
        OpenTrackwrightCatalog();
    if (catalog == nullptr)
        return defaultText;
    return GetCatalogStr(catalog, number, defaultText);
}

void OpenTrackwrightCatalog(void)
{
    openOnFirstUse = false;
    // The built-in texts are English: an English user gets no catalog. A
    // missing catalog is not an error, every text then is its default.
    static const TagItem tags[] = {
        {OC_BuiltInLanguage, reinterpret_cast<uintptr_t>("english")},
        {TAG_DONE, 0},
    };
    catalog = OpenCatalogA(nullptr, "Tonearm.catalog", tags);
}

void OpenTrackwrightCatalogOnFirstUse(void)
{
    if (catalog == nullptr)
        openOnFirstUse = true;
}

void CloseTrackwrightCatalog(void)
{
    openOnFirstUse = false;
    if (catalog != nullptr) {
        CloseCatalog(catalog);
        catalog = nullptr;
    }
}
