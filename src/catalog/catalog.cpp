// The message catalog: one handle for the whole run, opened by start-up and
// closed by shutdown; every text goes through CMsg.
#include "catalog/catalog.h"

#include "platform/locale.h"

// Single task: written only by OpenTrackwrightCatalog and
// CloseTrackwrightCatalog, when nothing else runs.
Catalog *catalog = nullptr;

const char *CMsg(int32_t number, const char *defaultText)
{
    if (catalog == nullptr)
        return defaultText;
    return GetCatalogStr(catalog, number, defaultText);
}

void OpenTrackwrightCatalog(void)
{
    // The built-in texts are English: an English user gets no catalog. A
    // missing catalog is not an error, every text then is its default.
    static const TagItem tags[] = {
        {OC_BuiltInLanguage, reinterpret_cast<uintptr_t>("english")},
        {TAG_DONE, 0},
    };
    catalog = OpenCatalogA(nullptr, "Tonearm.catalog", tags);
}

void CloseTrackwrightCatalog(void)
{
    if (catalog != nullptr) {
        CloseCatalog(catalog);
        catalog = nullptr;
    }
}
