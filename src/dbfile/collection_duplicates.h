// Discs entered more than once: the same artist and title under several
// disc ids (pressings of one release), and identical frame offsets under
// different ids. Two walks of the tree: the first keeps a hash and an id per
// entry, the second gathers only the entries of groups.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dbfile/collection_scan.h"

struct DuplicateMember {
    std::string path;    // relative to the root
    uint32_t id;         // the entry's first DISCID
    std::string title{}; // DTITLE as the entry spells it
};

struct DuplicateGroup {
    bool sameOffsets = false;             // else the same artist and title
    std::string title;                    // DTITLE as its first member spells it
    int32_t ids = 0;                      // distinct disc ids in the group (2 or more)
    std::vector<DuplicateMember> members; // by path
};

// Hands each group to onGroup, groups of the same artist and title first,
// each kind in the order of its first member's path. A file that cannot be
// read goes to onProblem (once), one that is no entry is passed over.
CollectionScanResult FindCollectionDuplicates(const char *root,
                                              const std::function<void(const DuplicateGroup &)> &onGroup,
                                              const CollectionProblemSink &onProblem);

// Artist and title as compared: ASCII case and runs of blanks ignored.
std::string ComparableArtistTitle(const EntryRecord &record);
