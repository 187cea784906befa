// The database tree walked file by file, and the listed fields of an entry.
#include "dbfile/collection_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/directory.h"

namespace
{

// Indexed by the enum's value in CollectionFieldName, so the names must stand in the order of
// CollectionField.
constexpr std::array<const char *, kCollectionFieldCount> kFieldNames = {
    "category", "discid", "artist", "title", "year", "tracks", "length", "revision", "path",
};

constexpr std::array<CollectionField, kCollectionFieldCount> kFields = {
    CollectionField::Category, CollectionField::DiscId,   CollectionField::Artist,
    CollectionField::Title,    CollectionField::Year,     CollectionField::Tracks,
    CollectionField::Length,   CollectionField::Revision, CollectionField::Path,
};

bool Hidden(const char *name)
{
    return name[0] == '.';
}

// State shared by the whole walk. One path buffer is lengthened for each folder or file and cut
// back afterwards, and text and record are reused from file to file. The entries given to the sink
// point into these members, which is why they expire when the call returns.
struct Walk {
    const CollectionEntrySink &onEntry;
    const CollectionProblemSink &onProblem;
    CollectionScanResult result;
    std::string full;      // the root, a "/", then the relative path
    size_t rootLength = 0; // where the relative path starts in full
    std::string text;
    EntryRecord record;

    // A view into full, to be used before full changes again. With full "db/rock/0a0b0c0d" and
    // rootLength 3 it is "rock/0a0b0c0d"; for the root itself it is empty.
    std::string_view Relative() const { return std::string_view(full).substr(rootLength); }

    void Problem(bool folder, int32_t code)
    {
        // Counted even when there is no sink to tell.
        ++result.problems;
        if (onProblem)
            onProblem(CollectionScanProblem{.path = Relative(), .folder = folder, .code = code});
    }

    // One file at full; false when the sink asked to stop.
    bool File(std::string_view category, PathKind kind)
    {
        if (kind != PathKind::File) {
            // No system call failed here, so a code is chosen: ENOENT for a name that no longer
            // leads anywhere, EINVAL for anything else that is no regular file.
            Problem(false, kind == PathKind::Missing ? ENOENT : EINVAL);
            return true;
        }
        EntryReadResult read = ReadEntryFileText(full.c_str(), &text);
        if (read.status == EntryReadStatus::Unreadable) {
            // A reader that gives no code is reported as EIO, so that a problem does not carry 0,
            // which would look like success.
            Problem(false, read.code != 0 ? read.code : EIO);
            return true;
        }
        // Starts from an empty record, so nothing of the previous file can show in this one.
        record = EntryRecord{};
        if (read.status == EntryReadStatus::Ok)
            read = ReadEntryText(text, 0, record);
        else
            text.clear();
        // Files that do not parse are counted and handed on too; their status travels in read.
        ++result.files;
        const CollectionEntry entry{
            .category = category, .path = Relative(), .text = text, .read = read, .record = &record};
        if (!onEntry(entry)) {
            result.stopped = true;
            return false;
        }
        return true;
    }

    // Lists the folder at full (relative part: category); with folders, the
    // names of the folders in it are collected (a tree has a dozen) rather
    // than entered. False when the walk stops.
    bool Folder(std::string_view category, std::vector<std::string> *folders)
    {
        int32_t error = 0;
        DirectoryReader *reader = OpenDirectory(full.c_str(), &error);
        if (reader == nullptr) {
            // Only the root is listed with a folders list, so this marks a failure of the root.
            // The walk still returns true, as an unreadable folder must not end it.
            if (folders != nullptr)
                result.rootError = error;
            Problem(true, error);
            return true;
        }
        // The length to which full returns after each file.
        const size_t base = full.size();
        const char *name = nullptr;
        PathKind kind = PathKind::Missing;
        bool going = true;
        while (going && NextDirectoryName(reader, &name, &kind, &error)) {
            if (Hidden(name))
                continue;
            if (kind == PathKind::Directory) {
                // Entering the folder here would nest open readers and disturb full; the names are
                // kept until this reader is closed. Without a list, the folder lies below a
                // category and is skipped.
                if (folders != nullptr)
                    folders->emplace_back(name);
                continue;
            }
            // The root already ends in "/", so base equals rootLength there and no slash is added:
            // "db/" takes the name directly, while "db/rock" needs one first.
            if (base > rootLength)
                full += '/';
            full += name;
            going = File(category, kind);
            full.resize(base);
        }
        CloseDirectory(reader);
        // If going still holds, the listing ended by itself, and an error means it broke off
        // early. Full has been cut back by now, so the problem names the folder and not its last
        // file.
        if (going && error != 0)
            Problem(true, error);
        return going;
    }
};

} // namespace

CollectionScanResult ScanCollection(const char *root, const CollectionEntrySink &onEntry,
                                    const CollectionProblemSink &onProblem)
{
    Walk walk{.onEntry = onEntry,
              .onProblem = onProblem,
              .result = {},
              .full = {},
              .rootLength = 0,
              .text = {},
              .record = {}};
    walk.full = root != nullptr ? root : "";
    // A null or empty root means the current directory.
    if (walk.full.empty())
        walk.full = ".";
    // Tested first so that a root of "/" is not doubled; rootLength must be taken after this slash
    // for relative paths to start without one.
    if (walk.full.back() != '/')
        walk.full += '/';
    walk.rootLength = walk.full.size();

    std::vector<std::string> folders;
    // False means that the sink stopped the walk. If the root could not be listed, the call
    // returns true with no folders and the loop below has nothing to do.
    if (!walk.Folder({}, &folders))
        return walk.result;
    // Compares bytes, so "Rock" comes before "rock".
    std::sort(folders.begin(), folders.end());
    for (const std::string &folder : folders) {
        // Drops the previous folder's name before the next is appended.
        walk.full.resize(walk.rootLength);
        walk.full += folder;
        if (!walk.Folder(folder, nullptr))
            break;
    }
    return walk.result;
}

const char *CollectionFieldName(CollectionField field)
{
    const auto index = static_cast<size_t>(field);
    // A value outside the enum gives an empty name instead of a read past the array.
    return index < kFieldNames.size() ? kFieldNames[index] : "";
}

const std::array<CollectionField, kCollectionFieldCount> &CollectionFields()
{
    return kFields;
}

std::string FormatEntryLength(int32_t seconds)
{
    if (seconds < 0)
        return {};
    // Ample: the largest int32_t, 2147483647 seconds, prints as "35791394:07", 11 characters and
    // the end mark.
    char text[24];
    // 4453 seconds give 74 and 13, hence "74:13"; 65 give "1:05", the seconds padded to two
    // digits.
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                  static_cast<int>(seconds % 60));
    return text;
}

// Copies all it takes, so the row may outlive the sink call that supplied the entry.
CollectionRow MakeCollectionRow(const CollectionEntry &entry)
{
    CollectionRow row;
    row.category = entry.category;
    row.path = entry.path;
    if (entry.record == nullptr || entry.read.status != EntryReadStatus::Ok)
        return row;
    const EntryRecord &record = *entry.record;
    if (!record.discIds.empty()) {
        char id[12];
        // Leading zeros are kept: an id of 0x5 becomes "00000005".
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(record.discIds.front()));
        row.discid = id;
    }
    row.artist = record.artist;
    row.title = record.title;
    row.year = record.year;
    row.tracks = static_cast<int32_t>(!record.frameOffsets.empty() ? record.frameOffsets.size()
                                                                   : record.trackTitles.size());
    row.length = FormatEntryLength(record.discLength);
    row.revision = record.revision;
    row.titles = record.trackTitles;
    return row;
}

std::string CollectionFieldText(const CollectionRow &row, CollectionField field)
{
    switch (field) {
    case CollectionField::Category:
        return row.category;
    case CollectionField::DiscId:
        return row.discid;
    case CollectionField::Artist:
        return row.artist;
    case CollectionField::Title:
        return row.title;
    case CollectionField::Year:
        return row.year;
    case CollectionField::Tracks:
        return std::to_string(row.tracks);
    case CollectionField::Length:
        return row.length;
    case CollectionField::Revision:
        // Revision 0 is a real value and prints as "0"; a negative one stands for none.
        return row.revision >= 0 ? std::to_string(row.revision) : std::string();
    case CollectionField::Path:
        return row.path;
    }
    return {};
}
