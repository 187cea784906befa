// Loading an entry into the main window: from a record (whatever read it),
// from a file (Open..), and the entry found in the database after a read.
#pragma once
#include <cstdint>

#include "dbfile/entry_record.h"

// Fills the window from record exactly as loading a local entry does: the
// artist, disc title and year fields, the title rows (the others emptied),
// the genre (genreIndex 0..10 in the chooser's order; -1 takes it from
// DGENRE when that names a genre, otherwise DiskCategory stays), the
// confirmations (artist and disc title when not empty, the year when above
// 1904; a save keeps a missing year as it was), and keeps the record in
// loadedEntry for the next save. path: the file it came from, or null.
void LoadEntryIntoWindow(const EntryRecord &record, int32_t genreIndex, const char *path);

// Reads the entry file at path and loads it. When a disc is read in and the
// entry's DISCID is not its identifier, asks first; a bad file gives its
// message and loads nothing. Titles past the disc's tracks (the disc read
// in, else those the entry's offsets list) refuse the load, unless the
// entry's offsets list fewer tracks than its titles: then the disc's titles
// are loaded and a requester names those that were not. genreIndex as
// above; -1 takes it from the file's folder, then from DGENRE. True when
// loaded.
bool LoadEntryFile(const char *path, int32_t genreIndex);

// After "Read in CD!": when an entry for id exists in a genre folder of root
// (either spelling), asks whether to load it (leftmost button, Return: load;
// Escape: keep the fields) and loads it. True when there was one to offer.
bool OfferExistingEntry(const char *root, uint32_t id);

// The Open.. menu item and the O key: a file requester in the database root.
uint16_t OpenEntryMI(void);
