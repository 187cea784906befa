// Duplicates in the tree, found with 12 bytes per entry and kept in full
// only for the entries of groups.
#include "dbfile/collection_duplicates.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{

using Hashed = std::pair<uint64_t, uint32_t>; // hash, disc id

constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Folds size bytes into a running hash: each byte is XORed in, then the sum multiplied modulo
// 2^64. Both walks start from kFnvBasis, so equal bytes give equal hashes and the second walk can
// look up what the first one stored.
uint64_t Fnv(uint64_t hash, const void *data, size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

// The offsets and the disc length as compared; empty without offsets.
std::vector<uint32_t> OffsetsKey(const EntryRecord &record)
{
    // A key made of the length alone would group unrelated entries that merely last equally long,
    // so no offsets means no key.
    if (record.frameOffsets.empty())
        return {};
    std::vector<uint32_t> key = record.frameOffsets;
    // The length goes last, so two discs with the same offsets but another total length get
    // different keys.
    key.push_back(static_cast<uint32_t>(record.discLength));
    return key;
}

// Both walks filter with this same test, and both take discIds.front() afterwards, which needs the
// list to be non-empty.
bool Usable(const CollectionEntry &entry)
{
    return entry.read.status == EntryReadStatus::Ok && entry.record != nullptr &&
           !entry.record->discIds.empty();
}

// The hashes that stand for more than one disc id, sorted.
std::vector<uint64_t> SharedHashes(std::vector<Hashed> &hashed)
{
    // Sorting by hash, then id, lets unique drop repeats of one disc. What still shares a hash
    // with its neighbour has another id: (5,1) (5,1) (5,2) (5,3) (9,4) becomes (5,1) (5,2) (5,3)
    // (9,4), and the result is just 5. Comparing with shared.back() keeps 5 from being added
    // twice.
    std::sort(hashed.begin(), hashed.end());
    hashed.erase(std::unique(hashed.begin(), hashed.end()), hashed.end());
    std::vector<uint64_t> shared;
    for (size_t i = 0; i + 1 < hashed.size(); ++i)
        if (hashed[i].first == hashed[i + 1].first && (shared.empty() || shared.back() != hashed[i].first))
            shared.push_back(hashed[i].first);
    // The list holds a pair for each comparable entry, so its memory is given up before the second
    // walk starts gathering members.
    hashed.clear();
    hashed.shrink_to_fit();
    return shared;
}

// Needs the ascending order in which SharedHashes returns its list.
bool Shared(const std::vector<uint64_t> &shared, uint64_t hash)
{
    return std::binary_search(shared.begin(), shared.end(), hash);
}

// Finishes the gathered groups of one kind and hands them out. The map is keyed by the full text
// or offsets, so entries that merely collide in their hash already sit in separate groups. Each
// group has at least one member, because it is created by the push_back that fills it; front()
// relies on that.
template <typename Key>
void HandGroups(std::map<Key, DuplicateGroup> &groups, bool sameOffsets,
                const std::function<void(const DuplicateGroup &)> &onGroup)
{
    // Pointers into the map stay valid while it is neither erased from nor destroyed, so the
    // groups are ordered without copying their members.
    std::vector<DuplicateGroup *> found;
    for (auto &[key, group] : groups) {
        std::sort(group.members.begin(), group.members.end(),
                  [](const DuplicateMember &a, const DuplicateMember &b) { return a.path < b.path; });
        std::vector<uint32_t> ids;
        for (const DuplicateMember &member : group.members)
            ids.push_back(member.id);
        std::sort(ids.begin(), ids.end());
        // unique needs the sorted ids and returns the end of the distinct ones: ids 7, 7, 9 count
        // as 2. One disc filed in two folders therefore counts once.
        group.ids = static_cast<int32_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
        group.sameOffsets = sameOffsets;
        group.title = group.members.front().title;
        // A hash shared by chance is no group.
        if (group.ids > 1)
            found.push_back(&group);
    }
    // The map runs in key order, so the groups are sorted again by path to give the promised
    // order.
    std::sort(found.begin(), found.end(), [](const DuplicateGroup *a, const DuplicateGroup *b) {
        return a->members.front().path < b->members.front().path;
    });
    for (const DuplicateGroup *group : found)
        onGroup(*group);
}

} // namespace

// Builds the text that both walks hash and the second one groups by. Blanks at either end of a
// field vanish and inner runs become one space: artist " The  Band" and title "Big Pink " give
// "the band", the separator, "big pink". Bytes outside A to Z pass unchanged, so UTF-8 sequences
// stay whole.
std::string ComparableArtistTitle(const EntryRecord &record)
{
    std::string out;
    const auto add = [&out](const std::string &text) {
        bool blank = false;
        for (char c : text) {
            if (c == ' ' || c == '\t') {
                blank = true;
                continue;
            }
            // A blank is written when the next visible character arrives, so trailing ones are
            // dropped; the test on out drops those leading the artist or, after the separator, the
            // title.
            if (blank && !out.empty() && out.back() != '\x1f')
                out += ' ';
            blank = false;
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    };
    add(record.artist);
    // The separator keeps "ab" + "c" apart from "a" + "bc". It is also why an entry with neither
    // field has a size of 1.
    out += '\x1f';
    add(record.title);
    return out;
}

CollectionScanResult FindCollectionDuplicates(const char *root,
                                              const std::function<void(const DuplicateGroup &)> &onGroup,
                                              const CollectionProblemSink &onProblem)
{
    std::vector<Hashed> titles, offsets;
    const CollectionScanResult first = ScanCollection(
        root,
        [&](const CollectionEntry &entry) {
            if (!Usable(entry))
                return true;
            const EntryRecord &record = *entry.record;
            const std::string comparable = ComparableArtistTitle(record);
            // An entry without artist and title has nothing to compare.
            if (comparable.size() > 1)
                titles.emplace_back(Fnv(kFnvBasis, comparable.data(), comparable.size()),
                                    record.discIds.front());
            const std::vector<uint32_t> key = OffsetsKey(record);
            // The hash covers the raw bytes of the numbers, which is enough because it is compared
            // within this one run.
            if (!key.empty())
                offsets.emplace_back(Fnv(kFnvBasis, key.data(), key.size() * sizeof key[0]),
                                     record.discIds.front());
            return true;
        },
        onProblem);
    const std::vector<uint64_t> sharedTitles = SharedHashes(titles);
    const std::vector<uint64_t> sharedOffsets = SharedHashes(offsets);
    // With no hash under two ids there is nothing to gather, and the second walk is saved.
    if (sharedTitles.empty() && sharedOffsets.empty())
        return first;

    std::map<std::string, DuplicateGroup> titleGroups;
    std::map<std::vector<uint32_t>, DuplicateGroup> offsetGroups;
    ScanCollection(
        root,
        [&](const CollectionEntry &entry) {
            if (!Usable(entry))
                return true;
            const EntryRecord &record = *entry.record;
            // The path must be copied, as the entry's views end with this call while the groups
            // live until the walk is over.
            const DuplicateMember member{
                .path = std::string(entry.path), .id = record.discIds.front(), .title = record.dtitle};
            const std::string comparable = ComparableArtistTitle(record);
            if (Shared(sharedTitles, Fnv(kFnvBasis, comparable.data(), comparable.size())))
                titleGroups[comparable].members.push_back(member);
            const std::vector<uint32_t> key = OffsetsKey(record);
            if (!key.empty() && Shared(sharedOffsets, Fnv(kFnvBasis, key.data(), key.size() * sizeof key[0])))
                offsetGroups[key].members.push_back(member);
            return true;
        },
        {});
    // The second walk had no problem sink and its result is dropped, so counts and problems come
    // from the first walk alone.
    HandGroups(titleGroups, false, onGroup);
    HandGroups(offsetGroups, true, onGroup);
    return first;
}
