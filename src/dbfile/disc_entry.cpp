// The user's data for the current disc, as the writer sees it.
#include "dbfile/disc_entry.h"

DiscEntryReaders discEntryReaders{};
char DiskCategory[kDiskCategorySize] = "Rock";
uint16_t gotArtistString = 0;
uint16_t gotDiskTitleString = 0;
uint16_t gotDiskYear = 0;
