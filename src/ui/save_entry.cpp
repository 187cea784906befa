// Save and Save To: the checks before a save, the path in the database tree,
// and what a failed write tells the user.
#include "ui/save_entry.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/file_requester.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "common/tag_editing.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_tree.h"
#include "dbfile/entry_writer.h"
#include "dbfile/genres.h"
#include "disc/disc_info.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "ui/disc_after_disc.h"
#include "ui/entry_overwrite.h"
#include "ui/genre_chooser.h"
#include "ui/main_window.h"
#include "ui/submit_entry.h"
#include "ui/title_line.h"
#include "ui/unsaved_work.h"

char TempFilePath[kTempFilePathSize];

namespace
{
constexpr size_t kSaveToNameSize = 32;
// errno for a path that does not fit, shown in the file requester's text.
constexpr int32_t kPathTooLong = ENAMETOOLONG;

// Without a disc there is nothing to describe; then the first unconfirmed
// field, in the order the window shows them (a loaded entry without a year
// goes without one). True when the save may go on.
bool InputIsComplete(void)
{
    // A field emptied after it was confirmed is no longer confirmed.
    const auto holdsText = [](const char *(*reader)(void)) {
        const char *text = reader != nullptr ? reader() : nullptr;
        return text != nullptr && text[0] != '\0';
    };
    if (!holdsText(discEntryReaders.artist))
        gotArtistString = 0;
    if (!holdsText(discEntryReaders.diskTitle))
        gotDiskTitleString = 0;
    if (discEntryReaders.year != nullptr && !YearConfirmable(discEntryReaders.year()))
        gotDiskYear = 0;
    const CatalogMessage *missing = nullptr;
    const CatalogMessage *how = nullptr;
    if (discInfo.outputDiskID == 0) {
        missing = &MSG_NEED_CD;
        how = &MSG_NEED_CD_HOW;
    } else if (gotArtistString == 0) {
        missing = &MSG_NEED_ARTIST;
        how = &MSG_NEED_ARTIST_HOW;
    } else if (gotDiskTitleString == 0) {
        missing = &MSG_NEED_DISK_TITLE;
        how = &MSG_NEED_DISK_TITLE_HOW;
    } else if (gotDiskYear == 0 && !LoadedEntryKeepsYear()) {
        missing = &MSG_NEED_YEAR;
        how = &MSG_NEED_YEAR_HOW;
    }
    if (missing == nullptr)
        return true;
    // The title names what is missing; the body which field and how to confirm it.
    snprintf(ErrMsg, sizeof ErrMsg, "%s\n\n%s", CMsg(MSG_USER_ERROR), CMsg(*how));
    UserInfo(ErrMsg, CMsg(*missing));
    return false;
}

// The catalog's text, then the reason in words: a missing directory is named
// (the genre directories are the user's to make), anything else is the
// system's own text for the error.
void ReportOpenFailure(const char *path, int32_t code)
{
    int length = snprintf(ErrMsg, sizeof ErrMsg, CMsg(MSG_FILE_OPEN_FAILED), path, static_cast<int>(code));
    char reason[kTempFilePathSize + 128];
    const char *slash = path != nullptr ? strrchr(path, '/') : nullptr;
    if (code == ENOENT && slash != nullptr && slash != path) {
        const std::string directory(path, static_cast<size_t>(slash - path));
        snprintf(reason, sizeof reason, CMsg(MSG_REASON_NO_GENRE_DIRECTORY), directory.c_str());
    } else {
        snprintf(reason, sizeof reason, "%s", strerror(code));
    }
    if (length >= 0 && static_cast<size_t>(length) < sizeof ErrMsg)
        snprintf(ErrMsg + length, sizeof ErrMsg - static_cast<size_t>(length), CMsg(MSG_REASON), reason);
    UserInfo(ErrMsg, CMsg(MSG_SAVE_FAILED_TITLE));
}

// Where the entry went, in the title bar: the save gives no other sign.
void ShowWhereWritten(const char *path)
{
    char line[kTitleLineSize];
    snprintf(line, sizeof line, CMsg(MSG_SAVED_TITLE), path);
    ShowTitleLine(line);
}

// A written entry needs fresh confirmations; a failed one keeps them for a
// retry; an existing entry is replaced only when the user says so.
void SaveEntryFile(char *path)
{
    // What may not be replaced is refused before anything is asked or written.
    int32_t code = CheckEntryTarget(path);
    if (code == 0 && !MayWriteEntry(path))
        return;
    if (code == 0)
        code = writeDataBaseFile(path);
    if (code == 0) {
        RememberSavedEntry(path); // while the confirmations still hold
        resetForNextCD();
        NoteEntrySettled();
        ShowWhereWritten(path);
        AfterEntrySaved();
    } else {
        ReportOpenFailure(path, code);
    }
}

} // namespace

void resetForNextCD(void)
{
    gotArtistString = 0;
    gotDiskTitleString = 0;
    gotDiskYear = 0;
}

void writeDataBaseEntry(const char *root)
{
    const int32_t chosen = getDiskCategory(DDBWnd);
    if (chosen == kGenreChooserCancelled)
        return; // the user cancelled the save: nothing is written
    if (chosen != 0)
        StringNCopy(DiskCategory, GenreName(MSG_GENRE_JAZZ), kDiskCategorySize);

    const char *folder = EntryFolderName(DiskCategory);
    if (BuildEntryPath(TempFilePath, sizeof TempFilePath, root, folder, discInfo.outputDiskID) != 0) {
        char shown[kTempFilePathSize];
        snprintf(shown, sizeof shown, "%s/%s/%08" PRIx32, root != nullptr ? root : "", folder,
                 discInfo.outputDiskID);
        ReportOpenFailure(shown, kPathTooLong);
        return;
    }

    // Readers' caches make their category folders (and the root) when
    // missing; so does a save into them.
    if (TTGenreFoldersLowercase) {
        char directory[kTempFilePathSize];
        StringNCopy(directory, TempFilePath, sizeof directory);
        directory[PathPart(directory) - directory] = '\0';
        if (const int32_t code = MakeDirectories(directory); code != 0) {
            ReportOpenFailure(TempFilePath, code);
            return;
        }
    }

    SaveEntryFile(TempFilePath);
}

uint16_t SaveMI(void)
{
    if (InputIsComplete())
        writeDataBaseEntry(TTDBasePathName);
    return 1;
}

uint16_t SaveToMI(void)
{
    if (!InputIsComplete())
        return 1;

    char path[kFileReqPathSize] = {};
    char name[kSaveToNameSize];
    snprintf(name, sizeof name, "%08" PRIx32, discInfo.outputDiskID);
    const uintptr_t previousFile = GetTagData(ASLFR_InitialFile, reinterpret_cast<uintptr_t>(""), FileTags);
    SetTagItem(FileTags, ASLFR_TitleText, reinterpret_cast<uintptr_t>(CMsg(MSG_FILEREQ_SAVETO_TITLE)));
    SetTagItem(FileTags, ASLFR_InitialFile, reinterpret_cast<uintptr_t>(name));

    const int32_t chosen = FileReq(path, FileTags, sizeof path);
    // The name buffer ends with this call: leave no pointer to it behind.
    SetTagItem(FileTags, ASLFR_InitialFile, previousFile);
    if (chosen > 0)
        SaveEntryFile(path);
    return 1;
}
