// The checks of the tree: one entry by itself, and the few that need the
// other entries (an id in two folders, Latin-1 beside UTF-8).
#include "dbfile/collection_check.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "dbfile/genres.h"
#include "disc/disc_id.h"
#include "disc/disc_info.h"
#include "platform/directory.h"

namespace
{

// Checks a tree of entry files and words what it finds. CheckCollectionEntry judges an entry by
// itself, given the layout found from the root's folders. What needs the other entries takes two
// walks: the first gives each entry to AddToCollectionIndex, FinishCollectionIndex then sorts and
// thins out the keys, and if CollectionIndexNeedsSecondWalk says so, a second walk asks
// CheckAcrossEntries about each entry. CheckAcrossEntries reports nothing until the index is
// finished. An index key joins an entry's id and its folder's number in 64 bits.
// DescribeCollectionIssue turns an issue into text for the user.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The id the entry's frame offsets and disc length give; 0 when they give none.
uint32_t ComputedId(const EntryRecord &record)
{
    const size_t tracks = record.frameOffsets.size();
    if (tracks == 0 || tracks > static_cast<size_t>(kMaxTracks) || record.discLength <= 0)
        return 0;
    DiscOffsets disc;
    disc.tracks = static_cast<int32_t>(tracks);
    std::copy(record.frameOffsets.begin(), record.frameOffsets.end(), disc.start.begin());
    // The slot after the last track holds the disc's end, turned from whole seconds into frames:
    // at a CD's 75 frames a second, 3000 seconds give 225000.
    disc.start[tracks] = static_cast<uint32_t>(record.discLength) * kFramesPerSecond;
    return ComputeDiskID(disc);
}

// A folder's number is its position in index.folders, and the keys store it, so folders may be
// added but not moved or removed. The search starts at the newest folder, so a run of entries from
// one folder ends it at the first comparison.
uint32_t FolderNumber(CollectionIndex &index, std::string_view folder)
{
    for (size_t i = index.folders.size(); i-- > 0;)
        if (index.folders[i] == folder)
            return static_cast<uint32_t>(i);
    index.folders.emplace_back(folder);
    return static_cast<uint32_t>(index.folders.size() - 1);
}

// The id an entry is filed under: its file name when that is 8 hex digits
// (readers look it up by name), else its first DISCID; 0 when it has none.
uint32_t FiledId(const CollectionEntry &entry)
{
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
    const std::string_view name = entry.path.substr(entry.path.rfind('/') + 1);
    uint32_t id = 0;
    bool hex = name.size() == 8;
    for (char c : name) {
        // Capital letters are not accepted: 7A0B1C0D is no id here and the entry falls back on its
        // DISCID, while 7a0b1c0d gives 0x7a0b1c0d.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            hex = false;
            break;
        }
        id = id << 4 | static_cast<uint32_t>(digit);
    }
    if (hex)
        return id;
    return entry.record->discIds.empty() ? 0 : entry.record->discIds.front();
}

uint32_t IdOfKey(uint64_t key)
{
    return static_cast<uint32_t>(key >> 32);
}

// The first line a rule of the group breaks and how many lines do.
void AddRuleIssue(std::vector<CollectionIssue> &issues, CollectionProblem problem, const EntryRuleBreak &rule)
{
    for (CollectionIssue &issue : issues) {
        if (issue.problem == problem) {
            ++issue.count;
            return;
        }
    }
    CollectionIssue issue{.problem = problem};
    issue.line = rule.line;
    issue.count = 1;
    issue.rule = rule.rule;
    issues.push_back(issue);
}

} // namespace

const char *CategoryFolderOf(std::string_view folder)
{
    // Lengths are compared first, because the view need not end in a zero byte and roc would
    // otherwise match rock. The name returned is the table's spelling, whatever the case of the
    // folder.
    for (int32_t i = 0; i < kGenreCount; ++i) {
        const char *name = GenreFolderName(i);
        if (folder.size() == std::char_traits<char>::length(name) &&
            strncasecmp(folder.data(), name, folder.size()) == 0)
            return name;
    }
    return nullptr;
}

CollectionLayout CollectionLayoutOf(const std::vector<std::string> &folders)
{
    CollectionLayout layout;
    for (const std::string &folder : folders) {
        // One folder spelled exactly as its category is enough; folders that differ from theirs in
        // case are then reported as FolderSpelling by CheckCollectionEntry.
        const char *category = CategoryFolderOf(folder);
        if (category != nullptr && folder == category)
            layout.lowerCase = true;
    }
    return layout;
}

CollectionLayout ReadCollectionLayout(const char *root)
{
    std::vector<std::string> folders;
    int32_t error = 0;
    DirectoryReader *reader = OpenDirectory(root, &error);
    if (reader == nullptr)
        return {};
    const char *name = nullptr;
    PathKind kind = PathKind::Missing;
    while (NextDirectoryName(reader, &name, &kind, &error))
        if (kind == PathKind::Directory && name[0] != '.')
            folders.emplace_back(name);
    CloseDirectory(reader);
    return CollectionLayoutOf(folders);
}

EntryEncoding EntryEncodingOf(std::string_view text)
{
    bool utf8 = false, latin1 = false;
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // E9 before an ASCII letter counts as Latin-1 and C3 A9 as UTF-8, so Latin-1 text whose
        // bytes happen to form a strict sequence counts as UTF-8.
        const size_t length = Utf8SequenceAt(text, i);
        if (length > 0) {
            utf8 = true;
            i += length;
        } else {
            latin1 = true;
            ++i;
        }
        if (utf8 && latin1)
            return EntryEncoding::Mixed;
    }
    return utf8 ? EntryEncoding::Utf8 : latin1 ? EntryEncoding::Latin1 : EntryEncoding::Ascii;
}

std::vector<CollectionIssue> CheckCollectionEntry(const CollectionEntry &entry,
                                                  const CollectionLayout &layout)
{
    std::vector<CollectionIssue> issues;
    if (entry.read.status != EntryReadStatus::Ok || entry.record == nullptr) {
        issues.push_back(CollectionIssue{.problem = CollectionProblem::NotAnEntry, .read = entry.read});
        return issues;
    }
    const EntryRecord &record = *entry.record;

    const uint32_t computed = ComputedId(record);
    if (computed != 0 && !EntryHasDiscId(record, computed))
        issues.push_back(CollectionIssue{.problem = CollectionProblem::DiscIdNotComputed, .id = computed});

    if (!entry.category.empty()) {
        const char *category = CategoryFolderOf(entry.category);
        if (category == nullptr)
            issues.push_back(CollectionIssue{.problem = CollectionProblem::NotACategory});
        else if (layout.lowerCase && entry.category != category)
            issues.push_back(
                CollectionIssue{.problem = CollectionProblem::FolderSpelling, .folders = category});
    }

    if (EntryEncodingOf(entry.text) == EntryEncoding::Mixed)
        issues.push_back(CollectionIssue{.problem = CollectionProblem::MixedEncoding});

    // The server's own rules for these, whichever form the file is in.
    for (const EntryRuleBreak &rule : CheckEntryRules(entry.text)) {
        if (rule.rule == EntryRule::LineTooLong)
            AddRuleIssue(issues, CollectionProblem::LineTooLong, rule);
        else if (rule.rule == EntryRule::GenericTrackTitle || rule.rule == EntryRule::GenericDiscTitle)
            AddRuleIssue(issues, CollectionProblem::GenericTitle, rule);
    }

    // 12 offsets with 11 titles give a count of 11 and tracks of 12; without offsets there is
    // nothing to compare.
    const size_t tracks = record.frameOffsets.size();
    if (tracks > 0 && record.trackTitles.size() != tracks)
        issues.push_back(CollectionIssue{.problem = CollectionProblem::TitleCount,
                                         .count = static_cast<int32_t>(record.trackTitles.size()),
                                         .tracks = static_cast<int32_t>(tracks)});
    return issues;
}

void AddToCollectionIndex(CollectionIndex &index, const CollectionEntry &entry)
{
    if (entry.read.status != EntryReadStatus::Ok || entry.record == nullptr)
        return;
    // An entry that holds both encodings counts as UTF-8; a pure ASCII entry reads the same either
    // way and counts for neither.
    switch (EntryEncodingOf(entry.text)) {
    case EntryEncoding::Utf8:
    case EntryEncoding::Mixed:
        ++index.utf8Entries;
        break;
    case EntryEncoding::Latin1:
        ++index.latin1Entries;
        break;
    case EntryEncoding::Ascii:
        break;
    }
    // Held in 64 bits before the shift, as moving a 32-bit value by 32 is undefined. An entry
    // without an id is left out of the keys but still counted above.
    const uint64_t id = FiledId(entry);
    if (id != 0)
        index.keys.push_back(id << 32 | FolderNumber(index, entry.category));
}

void FinishCollectionIndex(CollectionIndex &index)
{
    std::vector<uint64_t> &keys = index.keys;
    std::sort(keys.begin(), keys.end());
    // Two entries with the same id in the same folder give equal keys; one has to go, or the pair
    // would pass for two folders below.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Only the ids in more than one folder stay.
    size_t kept = 0;
    // Each round takes the run of keys that share an id, end being the position just past it. With
    // duplicates gone, a run longer than one means several folders. kept never passes i, so no
    // unread key is overwritten, and the keys stay sorted for the binary search in
    // CheckAcrossEntries. Ids 5, 5 and 7 in folders 0, 2 and 1 leave the two keys of id 5.
    for (size_t i = 0; i < keys.size();) {
        size_t end = i + 1;
        while (end < keys.size() && IdOfKey(keys[end]) == IdOfKey(keys[i]))
            ++end;
        if (end - i > 1)
            kept = static_cast<size_t>(std::copy(keys.begin() + static_cast<ptrdiff_t>(i),
                                                 keys.begin() + static_cast<ptrdiff_t>(end),
                                                 keys.begin() + static_cast<ptrdiff_t>(kept)) -
                                       keys.begin());
        i = end;
    }
    keys.resize(kept);
    keys.shrink_to_fit();
    index.finished = true;
}

bool CollectionIndexNeedsSecondWalk(const CollectionIndex &index)
{
    // Meaningful only after FinishCollectionIndex: before it, keys holds the ids found in a single
    // folder too.
    return !index.keys.empty() || (index.utf8Entries > 0 && index.latin1Entries > 0);
}

std::vector<CollectionIssue> CheckAcrossEntries(const CollectionIndex &index, const CollectionEntry &entry)
{
    std::vector<CollectionIssue> issues;
    if (!index.finished || entry.read.status != EntryReadStatus::Ok || entry.record == nullptr)
        return issues;
    if (index.utf8Entries > 0 && index.latin1Entries > 0 &&
        EntryEncodingOf(entry.text) == EntryEncoding::Latin1)
        issues.push_back(CollectionIssue{.problem = CollectionProblem::Latin1InUtf8Tree});
    const uint32_t id = FiledId(entry);
    if (index.keys.empty() || id == 0)
        return issues;
    // The id joined with folder number 0 is the smallest key it can have, so the search lands on
    // the id's first key.
    auto it = std::lower_bound(index.keys.begin(), index.keys.end(), uint64_t{id} << 32);
    std::string others;
    for (; it != index.keys.end() && IdOfKey(*it) == id; ++it) {
        const std::string &folder = index.folders[static_cast<uint32_t>(*it)];
        if (folder == entry.category)
            continue;
        if (!others.empty())
            others += ", ";
        // Entries with an empty category show as ./ in a list such as ./, jazz/.
        others += folder.empty() ? "." : folder;
        others += "/";
    }
    if (!others.empty())
        issues.push_back(
            CollectionIssue{.problem = CollectionProblem::SameIdElsewhere, .id = id, .folders = others});
    return issues;
}

std::string DescribeCollectionIssue(const CollectionIssue &issue, std::string_view path)
{
    switch (issue.problem) {
    case CollectionProblem::NotAnEntry: {
        // The reader's own explanation, on one line, naming the file.
        const std::string name(
            path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
        char text[1024];
        FormatEntryReadError(text, sizeof text, name.c_str(), issue.read);
        std::string line(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        return line;
    }
    case CollectionProblem::DiscIdNotComputed:
        // The format comes from the catalog at run time, so the compiler cannot check it: the
        // message must use its conversions in the order and with the types passed here.
        return Format(CMsg(MSG_COLLECTION_DISCID_NOT_COMPUTED), static_cast<unsigned long>(issue.id));
    case CollectionProblem::NotACategory: {
        const std::string folder(path.substr(0, path.find('/')));
        return Format(CMsg(MSG_COLLECTION_NOT_A_CATEGORY), (folder + "/").c_str());
    }
    case CollectionProblem::FolderSpelling: {
        const std::string folder(path.substr(0, path.find('/')));
        return Format(CMsg(MSG_COLLECTION_FOLDER_SPELLING), issue.folders.c_str(), folder.c_str());
    }
    case CollectionProblem::MixedEncoding:
        return CMsg(MSG_COLLECTION_MIXED_ENCODING);
    case CollectionProblem::Latin1InUtf8Tree:
        return CMsg(MSG_COLLECTION_LATIN1);
    case CollectionProblem::LineTooLong:
    case CollectionProblem::GenericTitle:
        // The count includes the line that is named: 3 breaks give the first line and 2 more.
        if (issue.count > 1)
            return Format(CMsg(MSG_COLLECTION_LINES), static_cast<int>(issue.line),
                          static_cast<int>(issue.count - 1), CMsg(EntryRuleMessage(issue.rule)));
        return Format(CMsg(MSG_COLLECTION_LINE), static_cast<int>(issue.line),
                      CMsg(EntryRuleMessage(issue.rule)));
    case CollectionProblem::TitleCount:
        return Format(CMsg(MSG_COLLECTION_TITLE_COUNT), static_cast<int>(issue.count),
                      static_cast<int>(issue.tracks));
    case CollectionProblem::SameIdElsewhere:
        return Format(CMsg(MSG_COLLECTION_SAME_ID), static_cast<unsigned long>(issue.id),
                      issue.folders.c_str());
    }
    return {};
}
