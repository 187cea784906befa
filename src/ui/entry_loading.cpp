// Loading an entry into the main window.
#include "ui/entry_loading.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/file_requester.h"
#include "common/listview_buffers.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "common/tag_editing.h"
#include "common/utf8_text.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_reader.h"
#include "dbfile/entry_tree.h"
#include "dbfile/entry_writer.h"
#include "dbfile/genres.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_info.h"
#include "platform/asl.h"
#include "ui/main_window.h"
#include "ui/match_chooser.h"
#include "ui/submit_entry.h"
#include "ui/unsaved_work.h"

namespace
{

constexpr int32_t kFirstTitleRow = 1;
constexpr int32_t kLastTitleRow = 99;
constexpr size_t kFieldBytes = 255; // the fields take 256 characters; bytes keep it safe
constexpr int32_t kDefaultYear = 1900;
constexpr int32_t kLargestYear = 999999; // the year field takes 6 characters

// The fields show their texts from these.
std::string artistText, titleText;

const char *FieldText(int gadget)
{
    const char *text = DDBGadgets[gadget] != nullptr ? GT_GetString(DDBGadgets[gadget]) : nullptr;
    return text != nullptr ? text : "";
}

void FillTitleRows(const EntryRecord &record, std::vector<std::string> &shown)
{
    shown.clear();
    if (TrackTitlesLVM == nullptr)
        return;
    HideListFromView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd);
    const size_t width = static_cast<size_t>(TrackTitlesLVM->rowWidth);
    for (int32_t r = kFirstTitleRow; r <= kLastTitleRow && r < TrackTitlesLVM->rowCount; ++r) {
        char *row = ListViewRow(TrackTitlesLVM, r);
        row[0] = '\0';
        const size_t k = static_cast<size_t>(r - 1);
        // An empty title leaves its row empty, as one never typed.
        if (k >= record.trackTitles.size() || record.trackTitles[k].empty())
            continue;
        FormatTitleRow(row, width, r, record.trackTitles[k]);
        // What the writer will take from this row while it is not retyped.
        char bare[512];
        StringNCopy(bare, row, sizeof bare);
        const char *massaged = massageTrackTitle(bare, r);
        shown.resize(k + 1);
        shown[k] = massaged != nullptr ? massaged : "";
    }
    ModifyListView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, &TrackTitlesLVList, DDBGadgets[GAD_TITLE_ENTRY]);
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, "", TAG_DONE);
}

// The name of the folder that holds path ("" when it has none).
std::string FolderOf(const char *path)
{
    const std::string_view whole(path);
    const size_t slash = whole.find_last_of('/');
    if (slash == std::string_view::npos || slash == 0)
        return {};
    const std::string_view folder = whole.substr(0, slash);
    const size_t previous = folder.find_last_of("/:");
    return std::string(previous == std::string_view::npos ? folder : folder.substr(previous + 1));
}

void ReportNotLoaded(const char *path, const EntryReadResult &result)
{
    FormatEntryReadError(ErrMsg, kErrMsgSize, path, result);
    UserInfo(ErrMsg, CMsg(MSG_ENTRY_NOT_LOADED));
}

// Leftmost answer of a two-button question; the buttons go back to the usual ones.
bool AskLeftmost(const char *buttons, const char *text, const char *title)
{
    SetReqButtons(buttons);
    const int32_t answer = Handle_Problem(text, title, nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    return answer == 0;
}

std::string IdList(const EntryRecord &record)
{
    std::string list;
    for (uint32_t id : record.discIds) {
        char text[16];
        std::snprintf(text, sizeof text, "%s%08" PRIx32, list.empty() ? "" : ",", id);
        list += text;
    }
    return list;
}

// The tracks the entry has titles or notes for.
int32_t TitledTracks(const EntryRecord &record)
{
    return static_cast<int32_t>(std::max(record.trackTitles.size(), record.extt.size()));
}

// One row per entry of the disc: its category folder, artist / title and revision.
std::vector<std::string> EntryListRows(const std::vector<FoundEntry> &found)
{
    std::vector<std::string> rows;
    for (const FoundEntry &entry : found) {
        const std::string folder = FolderOf(entry.path.c_str());
        EntryRecord record;
        char row[1024];
        if (ReadEntryFile(entry.path.c_str(), 0, record).status != EntryReadStatus::Ok)
            Utf8Format(row, sizeof row, CMsg(MSG_ENTRIES_LIST_ROW_UNREADABLE), folder.c_str(),
                       entry.path.c_str());
        else if (record.revision >= 0)
            Utf8Format(row, sizeof row, CMsg(MSG_ENTRIES_LIST_ROW), folder.c_str(), record.dtitle.c_str(),
                       static_cast<int>(record.revision));
        else
            Utf8Format(row, sizeof row, CMsg(MSG_ENTRIES_LIST_ROW_NO_REVISION), folder.c_str(),
                       record.dtitle.c_str());
        rows.emplace_back(row);
    }
    return rows;
}

} // namespace

void LoadEntryIntoWindow(const EntryRecord &record, int32_t genreIndex, const char *path)
{
    artistText = Utf8Cut(record.artist, kFieldBytes);
    titleText = Utf8Cut(record.title, kFieldBytes);
    GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, artistText.c_str(), TAG_DONE);
    GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, titleText.c_str(), TAG_DONE);
    int32_t year = EntryYear(record);
    if (year <= 0 || year > kLargestYear)
        year = kDefaultYear;
    GT_SetGadgetAttrs(DDBGadgets[GAD_YEAR], DDBWnd, nullptr, GTIN_Number, year, TAG_DONE);

    LoadedEntry loaded;
    FillTitleRows(record, loaded.shownTrackTitles);

    const int32_t genre = genreIndex >= 0 ? genreIndex : GenreIndexOfFolder(record.genre.c_str());
    if (const char *name = GenreNameAt(genre); name != nullptr)
        StringNCopy(DiskCategory, name, kDiskCategorySize);

    loaded.present = true;
    loaded.record = record;
    loaded.path = path != nullptr ? path : "";
    loaded.category.assign(DiskCategory, strnlen(DiskCategory, kDiskCategorySize));
    loaded.shownArtist = FieldText(GAD_ARTIST);
    loaded.shownTitle = FieldText(GAD_DISK_TITLE);
    gotArtistString = loaded.shownArtist.empty() ? 0 : 1;
    gotDiskTitleString = loaded.shownTitle.empty() ? 0 : 1;
    gotDiskYear = YearConfirmable(year) ? 1 : 0;
    // An entry without a year is saved without one while the field is not retyped.
    loaded.shownYear = DDBGadgets[GAD_YEAR] != nullptr ? GT_GetInteger(DDBGadgets[GAD_YEAR]) : year;
    loaded.yearMissing = gotDiskYear == 0;
    loadedEntry = std::move(loaded);
    NoteEntrySettled();
}

bool LoadEntryFile(const char *path, int32_t genreIndex)
{
    if (path == nullptr)
        return false;
    EntryRecord record;
    // Read once and parsed once, with only the format's bound: the entry's
    // own offset lines may list fewer tracks than its titles.
    std::string text;
    EntryReadResult result = ReadEntryFileText(path, &text);
    if (result.status == EntryReadStatus::Ok)
        result = ReadEntryText(text, kMaxTracks, record);
    if (result.status != EntryReadStatus::Ok) {
        ReportNotLoaded(path, result);
        return false;
    }
    const int32_t titled = TitledTracks(record);
    const int32_t listed = static_cast<int32_t>(record.frameOffsets.size());
    // Titles past the entry's own offsets are the entry's fault, not a sign
    // of another disc: the titles the disc has are loaded, the rest reported.
    const bool pastOffsets = listed > 0 && titled > listed;
    const CatalogMessage *leftOut = nullptr;
    int32_t tracks = 0;
    const uint32_t id = discInfo.outputDiskID;
    if (id != 0) {
        if (!EntryHasDiscId(record, id)) {
            Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_ENTRY_MISMATCH_QUESTION), path, IdList(record).c_str(),
                       static_cast<unsigned long>(id));
            if (!AskLeftmost(CMsg(MSG_BUTTONS_LOAD_CANCEL), ErrMsg, CMsg(MSG_ENTRY_MISMATCH_TITLE)))
                return false;
        }
        tracks = discInfo.numberOfTracks;
        if (pastOffsets && tracks > 0) {
            if (titled > tracks)
                leftOut = &MSG_ENTRY_TITLES_PAST_DISC;
        } else if (titled > tracks) {
            // Titles for tracks the disc does not have belong to another disc;
            // parsed against the disc's count, the text says where they start.
            result = ReadEntryText(text, tracks, record);
            if (result.status != EntryReadStatus::Ok) {
                ReportNotLoaded(path, result);
                return false;
            }
        }
    } else if (pastOffsets) {
        tracks = listed;
        leftOut = &MSG_ENTRY_TITLES_PAST_OFFSETS;
    }
    if (leftOut != nullptr) {
        const size_t kept = static_cast<size_t>(tracks);
        if (record.trackTitles.size() > kept)
            record.trackTitles.resize(kept);
        if (record.extt.size() > kept)
            record.extt.resize(kept);
    }
    if (genreIndex < 0)
        genreIndex = GenreIndexOfFolder(FolderOf(path).c_str());
    LoadEntryIntoWindow(record, genreIndex, path);
    RememberLoadedEntry(path);
    if (leftOut != nullptr) {
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(*leftOut), path, static_cast<int>(titled),
                   static_cast<int>(tracks), static_cast<int>(tracks) + 1, static_cast<int>(titled));
        UserInfo(ErrMsg, CMsg(MSG_ENTRY_LOADED_IN_PART));
    }
    return true;
}

bool OfferExistingEntry(const char *root, uint32_t id)
{
    if (id == 0)
        return false;
    const std::vector<FoundEntry> found = FindEntries(root, id);
    if (found.empty())
        return false;
    const FoundEntry *entry = &found.front();
    // Entries in several folders: the user picks one of them, or none.
    if (found.size() > 1) {
        const int32_t picked = ChooseMatch(EntryListRows(found), CMsg(MSG_ENTRIES_LIST_TITLE));
        if (picked < 0 || static_cast<size_t>(picked) >= found.size())
            return true;
        entry = &found[static_cast<size_t>(picked)];
    }
    if (EntryHasUnsavedTyping()) {
        // Loading would replace the user's typing: Return, Escape and the
        // close button keep it.
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_ENTRY_REPLACE_QUESTION), entry->path.c_str());
        SetReqButtons(CMsg(MSG_BUTTONS_KEEP_LOAD));
        SetReqSafeEscape();
        const int32_t answer = Handle_Problem(ErrMsg, CMsg(MSG_ENTRY_EXISTS_TITLE), nullptr);
        SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
        if (answer != 0)
            LoadEntryFile(entry->path.c_str(), entry->genre);
        return true;
    }
    if (found.size() > 1) {
        LoadEntryFile(entry->path.c_str(), entry->genre); // picked from the list: no second question
        return true;
    }
    Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_ENTRY_EXISTS_QUESTION), entry->path.c_str());
    const char *buttons = CMsg(EntryFieldsHoldText() ? MSG_BUTTONS_LOAD_KEEP_FIELDS : MSG_BUTTONS_LOAD_KEEP);
    if (AskLeftmost(buttons, ErrMsg, CMsg(MSG_ENTRY_EXISTS_TITLE)))
        LoadEntryFile(entry->path.c_str(), entry->genre);
    return true;
}

uint16_t OpenEntryMI(void)
{
    char path[kFileReqPathSize] = {};
    const uintptr_t previousTitle = GetTagData(ASLFR_TitleText, 0, FileTags);
    const uintptr_t previousFile = GetTagData(ASLFR_InitialFile, reinterpret_cast<uintptr_t>(""), FileTags);
    SetTagItem(FileTags, ASLFR_TitleText, reinterpret_cast<uintptr_t>(CMsg(MSG_FILEREQ_OPEN_TITLE)));
    SetTagItem(FileTags, ASLFR_InitialFile, reinterpret_cast<uintptr_t>(""));
    const int32_t chosen = FileReq(path, FileTags, sizeof path);
    SetTagItem(FileTags, ASLFR_TitleText, previousTitle);
    SetTagItem(FileTags, ASLFR_InitialFile, previousFile);
    if (chosen > 0)
        LoadEntryFile(path, -1);
    return 1;
}
