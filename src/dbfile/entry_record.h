// One CD database entry as read from a file or a server: every value it
// holds, those the window shows and those it does not, so that writing it
// again loses nothing.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct EntryRecord {
    std::vector<uint32_t> discIds;        // the DISCID list; the first is the entry's own
    std::string dtitle;                   // DTITLE as written (escapes decoded)
    std::string artist, title;            // DTITLE split at the first " / " (both the whole text without one)
    std::string year;                     // DYEAR as written; may be empty
    std::string genre;                    // DGENRE as written; may be free text
    std::vector<std::string> trackTitles; // TTITLE0...: as many as the highest number + 1
    std::string extd;
    std::vector<std::string> extt; // EXTT0...: as many as the highest number + 1
    std::string playOrder;
    // Keys the reader does not know, with their values, in the order of the file.
    std::vector<std::pair<std::string, std::string>> otherKeys;
    std::vector<uint32_t> frameOffsets; // the numbers under "# Track frame offsets:"
    int32_t discLength = -1;            // "# Disc length: N seconds"; -1 when absent
    int32_t revision = -1;              // "# Revision: N"; -1 when absent
};

// DYEAR as a number: its leading decimal digits (at most 9), 0 when there are none.
int32_t EntryYear(const EntryRecord &record);

// True when id is one of the entry's DISCIDs.
bool EntryHasDiscId(const EntryRecord &record, uint32_t id);
