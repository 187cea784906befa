// The first draft of an entry from the disc's own text: what the label
// wrote into the lead-in, put where the user would type it.
#include "catalog/catalog.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "disc/cd_text.h"
#include "disc/disc_info.h"
#include "disc/text_draft.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/title_line.h"
#include "ui/unsaved_work.h"

namespace
{
bool draftShown = false;
} // namespace

void ApplyDiscTextDraft(int32_t tracks, int32_t firstTrack, bool keepTyped, bool entryExists)
{
    // An entry of the database, loaded or declined, wins over the disc's own text.
    if (!LastDiscText().present || entryExists) {
        const bool wasShown = draftShown;
        draftShown = false;
        if (wasShown)
            RefreshTitleLine();
        return;
    }
    // Typed, not confirmed: the user checks each field and confirms it with
    // Return, as for text of their own.
    const TextDraft draft = DraftFromDiscText(LastDiscText());
    const auto mayFill = [keepTyped](Gadget *field) {
        const char *text = GT_GetString(field);
        return !keepTyped || text == nullptr || text[0] == '\0';
    };
    if (!draft.artist.empty() && mayFill(DDBGadgets[GAD_ARTIST])) {
        GT_SetGadgetAttrs(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr, GTST_String, draft.artist.c_str(),
                          TAG_DONE);
        gotArtistString = 0;
        NoteArtistSettled();
    }
    if (!draft.title.empty() && mayFill(DDBGadgets[GAD_DISK_TITLE])) {
        GT_SetGadgetAttrs(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr, GTST_String, draft.title.c_str(),
                          TAG_DONE);
        gotDiskTitleString = 0;
        NoteDiskTitleSettled();
    }
    if (TrackTitlesLVM != nullptr) {
        HideListFromView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd);
        // Title row r names the disc's r-th track, whatever its number.
        for (int32_t r = 1; r <= tracks && r < TrackTitlesLVM->rowCount; ++r) {
            const int32_t track = firstTrack + r - 1;
            if (track < 1 || track >= kTrackTableSize)
                continue;
            const std::string &title = draft.trackTitles[static_cast<size_t>(track)];
            char *row = ListViewRow(TrackTitlesLVM, r);
            // A row typed before the first read stays the user's.
            if (!title.empty() && row[0] == '\0') {
                FormatTitleRow(row, static_cast<size_t>(TrackTitlesLVM->rowWidth), r, title);
                NoteTitleRowSettled(r);
            }
        }
        ModifyListView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, &TrackTitlesLVList, DDBGadgets[GAD_TITLE_ENTRY]);
    }
    draftShown = true;
    RefreshTitleLine();
}

const char *RestingWindowTitle(void)
{
    // An entry loaded since (from the database or a server) replaced the draft.
    return draftShown && !loadedEntry.present ? CMsg(MSG_WINDOW_TITLE_FROM_DISC) : DDBWdt;
}
