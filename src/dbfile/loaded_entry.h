// The entry loaded into the window for the current disc. The window shows
// its artist, title, year and track titles; this record keeps the rest
// (revision, free-text genre, EXTD, EXTT, PLAYORDER, unknown keys, texts
// longer than a field holds), so that the writer puts them back on save.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dbfile/entry_record.h"

struct LoadedEntry {
    bool present = false;
    EntryRecord record;
    std::string path;     // the file it came from; empty when it came from elsewhere
    std::string category; // DiskCategory right after loading
    // The texts as the fields showed them right after loading (track titles
    // bare, as the writer takes them from the rows). While a field still
    // shows that text, the record's full text is written.
    std::string shownArtist, shownTitle;
    std::vector<std::string> shownTrackTitles;
    // The year field right after loading, and whether that showed no year of
    // the entry's (DYEAR empty, missing or below what counts as entered).
    int32_t shownYear = 0;
    bool yearMissing = false;
};

extern LoadedEntry loadedEntry;

void ForgetLoadedEntry(void);

// The path of the loaded entry's file, or null when none is loaded (or it
// came from elsewhere). A save over that very file replaces what the user
// chose to edit, so it needs no overwrite question.
const char *LoadedEntryPath(void);
// True when path names the loaded entry's file (compared after "~/" expansion).
bool IsLoadedEntryPath(const char *path);
