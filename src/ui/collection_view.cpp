// The collection window: the tree walker's entries become the table's rows
// as they are read, so the window answers from the first row on.
#include "ui/collection_view.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "common/utf8_text.h"
#include "dbfile/collection_check.h"
#include "dbfile/collection_scan.h"
#include "dbfile/entry_reader.h"
#include "dbfile/entry_tree.h"
#include "platform/directory.h"
#include "platform/table_window.h"
#include "ui/entry_loading.h"
#include "ui/main_window.h"
#include "ui/sitting_discs.h"
#include "ui/unsaved_work.h"

namespace
{

// The table's columns: the listed fields, then the problems column.
constexpr std::array<TableColumnKind, kCollectionFieldCount> kColumnKinds = {
    TableColumnKind::Text,   TableColumnKind::Text,   TableColumnKind::Text,
    TableColumnKind::Text,   TableColumnKind::Number, TableColumnKind::Number,
    TableColumnKind::Number, TableColumnKind::Number, TableColumnKind::Text,
};
constexpr size_t kTitleCount = kCollectionFieldCount + 1;

// The titles of MSG_COLLECTION_COLUMNS; a translation with another number
// of them gives way to the built-in titles.
std::vector<std::string> ColumnTitles()
{
    auto split = [](std::string_view text) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (;;) {
            const size_t bar = text.find('|', from);
            parts.emplace_back(text.substr(from, bar == std::string_view::npos ? bar : bar - from));
            if (bar == std::string_view::npos)
                return parts;
            from = bar + 1;
        }
    };
    std::vector<std::string> titles = split(CMsg(MSG_COLLECTION_COLUMNS));
    if (titles.size() != kTitleCount)
        titles = split(MSG_COLLECTION_COLUMNS.text);
    return titles;
}

struct Filling {
    TableWindow *table = nullptr;
    std::string root; // with a trailing '/'
    CollectionLayout layout;
    CollectionIndex index;                          // for the problems between entries
    std::vector<std::string> paths;                 // each row's file, relative to the root
    std::unordered_map<std::string, int32_t> rowOf; // an entry's row by its path
    size_t listedFirst = 0;                         // rows of this sitting's discs
};

// One row into the table; false when the window is done and the walk should stop.
bool AddRow(Filling &filling, const CollectionRow &row, const std::string &problems)
{
    std::array<std::string, kCollectionFieldCount> texts;
    std::array<const char *, kCollectionFieldCount> cells{};
    for (size_t i = 0; i < kCollectionFieldCount; ++i) {
        texts[i] = CollectionFieldText(row, CollectionFields()[i]);
        cells[i] = texts[i].c_str();
    }
    filling.rowOf.emplace(row.path, static_cast<int32_t>(filling.paths.size()));
    filling.paths.push_back(row.path);
    return AddTableRow(filling.table, cells.data(), problems.c_str()) && PumpTableWindow(filling.table);
}

// The issues as the problems column says them, one a line.
void AppendIssues(std::string &problems, const std::vector<CollectionIssue> &issues, std::string_view path)
{
    for (const CollectionIssue &issue : issues) {
        if (!problems.empty())
            problems += '\n';
        problems += DescribeCollectionIssue(issue, path);
    }
}

// An entry the walk read: its row with what the check finds in it by itself.
bool AddEntry(Filling &filling, const CollectionEntry &entry)
{
    AddToCollectionIndex(filling.index, entry);
    std::string problems;
    AppendIssues(problems, CheckCollectionEntry(entry, filling.layout), entry.path);
    return AddRow(filling, MakeCollectionRow(entry), problems);
}

// Once every entry was seen: the problems between entries (an id in two
// folders, Latin-1 beside UTF-8) marked on the rows already shown.
void AddProblemsAcrossEntries(Filling &filling)
{
    FinishCollectionIndex(filling.index);
    if (!CollectionIndexNeedsSecondWalk(filling.index))
        return;
    ScanCollection(filling.root.c_str(),
                   [&](const CollectionEntry &entry) {
                       const std::vector<CollectionIssue> issues = CheckAcrossEntries(filling.index, entry);
                       if (!issues.empty()) {
                           const auto found = filling.rowOf.find(std::string(entry.path));
                           if (found != filling.rowOf.end()) {
                               std::string problems;
                               AppendIssues(problems, issues, entry.path);
                               AddTableRowProblems(filling.table, found->second, problems.c_str());
                           }
                       }
                       return PumpTableWindow(filling.table);
                   },
                   {});
}

// A file or folder the walk could not read: a row of its own, so that
// nothing in the tree goes unmentioned.
bool AddScanProblem(Filling &filling, const CollectionScanProblem &problem)
{
    CollectionRow row;
    row.path = std::string(problem.path);
    const size_t slash = row.path.find('/');
    row.category = problem.folder ? row.path : (slash == std::string::npos ? "" : row.path.substr(0, slash));
    char text[512];
    if (!problem.folder && problem.code == EINVAL)
        Utf8Format(text, sizeof text, "%s", CMsg(MSG_COLLECTION_NOT_REGULAR));
    else
        Utf8Format(text, sizeof text,
                   CMsg(problem.folder ? MSG_COLLECTION_FOLDER_UNREADABLE : MSG_COLLECTION_FILE_UNREADABLE),
                   std::strerror(problem.code));
    return AddRow(filling, row, text);
}

// The entries of this sitting's discs, read as the walk reads a file.
bool AddSittingEntries(Filling &filling)
{
    std::string text;
    EntryRecord record;
    for (uint32_t id : SittingDiscs()) {
        for (const FoundEntry &found : FindEntries(filling.root.c_str(), id)) {
            // folder/id, as the walk names the same file
            const size_t last = found.path.find_last_of('/');
            const size_t folder =
                last == 0 || last == std::string::npos ? 0 : found.path.find_last_of('/', last - 1);
            const std::string relative = found.path.substr(folder == std::string::npos ? 0 : folder + 1);
            if (filling.rowOf.count(relative) != 0)
                continue;
            EntryReadResult read = ReadEntryFileText(found.path.c_str(), &text);
            record = EntryRecord{};
            if (read.status == EntryReadStatus::Ok)
                read = ReadEntryText(text, 0, record);
            const std::string category = relative.substr(0, relative.find('/'));
            const CollectionEntry entry{
                .category = category, .path = relative, .text = text, .read = read, .record = &record};
            if (!AddEntry(filling, entry))
                return false;
        }
    }
    return true;
}

// Loads the chosen row's file through the loading path of Open..; typing
// that is not saved is replaced only when the user says so.
void LoadChosen(const std::string &path)
{
    if (EntryHasUnsavedTyping()) {
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_COLLECTION_REPLACE_QUESTION), path.c_str());
        SetReqButtons(CMsg(MSG_BUTTONS_KEEP_LOAD));
        SetReqSafeEscape();
        const int32_t answer = Handle_Problem(ErrMsg, CMsg(MSG_ENTRY_EXISTS_TITLE), nullptr);
        SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
        if (answer == 0)
            return;
    }
    LoadEntryFile(path.c_str(), -1);
}

} // namespace

void ShowCollection(const char *root)
{
    Filling filling;
    filling.root = root != nullptr && root[0] != '\0' ? root : ".";
    if (filling.root.back() != '/')
        filling.root += '/';

    int32_t error = 0;
    if (DirectoryReader *reader = OpenDirectory(filling.root.c_str(), &error); reader != nullptr) {
        CloseDirectory(reader);
    } else {
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_COLLECTION_NO_ROOT), filling.root.c_str(),
                   std::strerror(error));
        UserInfo(ErrMsg, CMsg(MSG_COLLECTION_NOT_SHOWN));
        return;
    }

    const std::vector<std::string> titles = ColumnTitles();
    std::array<TableColumn, kCollectionFieldCount> columns{};
    for (size_t i = 0; i < kCollectionFieldCount; ++i)
        columns[i] = TableColumn{.title = titles[i].c_str(), .kind = kColumnKinds[i]};
    char title[kErrMsgSize];
    Utf8Format(title, sizeof title, CMsg(MSG_COLLECTION_TITLE),
               root != nullptr && root[0] != '\0' ? root : ".");
    const TableWindowLayout layout{.parent = DDBWnd,
                                   .title = title,
                                   .columns = columns.data(),
                                   .columnCount = static_cast<int32_t>(columns.size()),
                                   .problemsTitle = titles[kCollectionFieldCount].c_str(),
                                   .filterLabel = CMsg(MSG_COLLECTION_FILTER),
                                   .countText = CMsg(MSG_COLLECTION_COUNT),
                                   .fillingText = CMsg(MSG_COLLECTION_FILLING)};
    filling.table = OpenTableWindow(&layout);
    if (filling.table == nullptr) {
        UserInfo(CMsg(MSG_COLLECTION_NO_WINDOW), CMsg(MSG_COLLECTION_NOT_SHOWN));
        return;
    }

    filling.layout = ReadCollectionLayout(filling.root.c_str());
    bool going = AddSittingEntries(filling);
    filling.listedFirst = filling.paths.size();
    if (going) {
        ScanCollection(
            filling.root.c_str(),
            [&](const CollectionEntry &entry) {
                // Listed first already (and indexed then).
                if (filling.listedFirst != 0 && filling.rowOf.count(std::string(entry.path)) != 0)
                    return PumpTableWindow(filling.table);
                going = AddEntry(filling, entry);
                return going;
            },
            [&](const CollectionScanProblem &problem) {
                if (going)
                    going = AddScanProblem(filling, problem);
            });
    }
    if (going)
        AddProblemsAcrossEntries(filling);
    const int32_t chosen = RunTableWindow(filling.table);
    CloseTableWindow(filling.table);
    if (chosen >= 0 && static_cast<size_t>(chosen) < filling.paths.size())
        LoadChosen(filling.root + filling.paths[static_cast<size_t>(chosen)]);
}
