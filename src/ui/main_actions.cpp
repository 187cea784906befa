// Actions of the main window's buttons, fields and lists: reading a disc,
// the tray, confirming the three entry fields and typing the track titles.
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "common/string_functions.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_info.h"
#include "disc/read_disc.h"
#include "drive/drive_commands.h"
#include "platform/dos.h"
#include "ui/disc_after_disc.h"
#include "ui/entry_loading.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/online_lookup.h"
#include "ui/sitting_discs.h"
#include "ui/submit_entry.h"
#include "ui/title_line.h"
#include "ui/tray_feedback.h"
#include "ui/unsaved_work.h"

uint32_t lastReadDiskID = 0;

namespace
{

constexpr int32_t kFirstTitleRow = 1;
constexpr int32_t kLastTitleRow = 99;
constexpr uint16_t kTitleEntryPause = 12; // ticks: the stored row stays visible a moment

// A text field shows its text from the pointer, so the texts live here.
char idText[16];
char totalsText[64];

void EmptyRows(ListViewMem *buffer, int32_t first)
{
    for (int32_t row = first; row < buffer->rowCount; ++row)
        ListViewRow(buffer, row)[0] = '\0';
}

// A new disc must not inherit the titles typed for another one.
void ForgetTitles(void)
{
    if (TrackTitlesLVM == nullptr)
        return;
    HideListFromView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd);
    EmptyRows(TrackTitlesLVM, kFirstTitleRow);
    ModifyListView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, &TrackTitlesLVList, DDBGadgets[GAD_TITLE_ENTRY]);
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, "", TAG_DONE);
    NoteTitleRowsSettled();
}

bool FieldHasText(Gadget *gadget)
{
    return StringLength(GT_GetString(gadget)) > 0;
}

// A title row entered since the last read: before it, Up and Down start on
// the row the list shows.
bool rowEntered = true;
// The title field's note when a row is full; the field shows it from here.
char titleFullNote[256];

// The bytes of row r's "<r>: " prefix; 0 when it does not fit.
size_t PrefixOf(int32_t r, char *prefix, size_t size)
{
    return TitleRowPrefix(prefix, size, r);
}

// The title field takes row r as the list shows it ("<r>: title"), and no
// more than the row keeps: with its number, or a title alone for an empty row.
void ShowRowInTitleField(int32_t r)
{
    char prefix[kTitleRowPrefixSize];
    const size_t n = PrefixOf(r, prefix, sizeof prefix);
    const char *row = ListViewRow(TrackTitlesLVM, r);
    const int32_t room = TrackTitlesLVM->rowWidth - 1;
    const int32_t limit = row[0] == '\0' ? room - static_cast<int32_t>(n) : room;
    std::snprintf(titleFullNote, sizeof titleFullNote, CMsg(MSG_TITLE_ROW_FULL),
                  static_cast<int>(room - static_cast<int32_t>(n)));
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_MaxChars, limit, GTST_LimitNote,
                      titleFullNote, GTST_String, row, TAG_DONE);
}

// Return confirms a field that holds text, whoever put it there. Leaving it
// otherwise confirms it when the user typed the text; an empty field never
// counts.
uint16_t Confirmation(uint16_t code, uint16_t before, bool holdsText)
{
    if (!holdsText)
        return 0;
    if (code == FIELDEND_RETURN || (code & FIELDEND_TYPED) != 0)
        return 1;
    return before;
}

} // namespace

void ShowCurrentTitleRow(void)
{
    if (TrackTitlesLVM == nullptr || DDBGadgets[GAD_TITLE_ENTRY] == nullptr)
        return;
    GT_SetGadgetAttrs(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, nullptr, GTLV_Selected, currentItem,
                      GTLV_MakeVisible, currentItem, TAG_DONE);
    ShowRowInTitleField(currentItem);
}

uint16_t ReadInBtClicked(uint16_t)
{
    CancelOnlineLookup(); // its answer would be for the disc read before
    EndDiscWait();        // a read by hand takes the disc the wait was for
    generateCDInformation(TTDeviceName, TTUnit);
    const uint32_t id = discInfo.outputDiskID;

    std::snprintf(idText, sizeof idText, "%08lx", static_cast<unsigned long>(id));
    GT_SetGadgetAttrs(DDBGadgets[GAD_ID], DDBWnd, nullptr, GTTX_Text, idText, TAG_DONE);

    // A failed read leaves the previous disc's tables behind: show none of them.
    int32_t n = id == 0 ? 0 : discInfo.numberOfTracks;
    if (n < 0)
        n = 0;
    if (n > kMaxTracks)
        n = kMaxTracks;

    uint32_t minutes = 0, seconds = 0, frames = 0, offsets = 0;
    HideListFromView(DDBGadgets[GAD_TRACK_TIMES], DDBWnd);
    for (int32_t k = 0; k < n; ++k) {
        const TrackTime &t = discInfo.trackInfo[static_cast<size_t>(k)];
        const uint32_t offset = discInfo.trackOffsets[static_cast<size_t>(k)];
        std::snprintf(ListViewRow(ttimesLVM, k), static_cast<size_t>(ttimesLVM->rowWidth),
                      "%02d: %06d; %02d; %02d; %02d", static_cast<int>(k), static_cast<int>(offset),
                      static_cast<int>(t.minutes), static_cast<int>(t.seconds), static_cast<int>(t.frames));
        minutes += t.minutes;
        seconds += t.seconds;
        frames += t.frames;
        offsets += offset;
    }
    EmptyRows(ttimesLVM, n);
    ModifyListView(DDBGadgets[GAD_TRACK_TIMES], DDBWnd, &trackTimesLVList, nullptr);

    if (id == 0) {
        totalsText[0] = '\0';
    } else {
        const FrameSplit total = SplitFrames(FramesOf(minutes, seconds, frames));
        std::snprintf(totalsText, sizeof totalsText, "%d; %d; %d; %d", static_cast<int>(offsets),
                      static_cast<int>(total.minutes), static_cast<int>(total.seconds),
                      static_cast<int>(total.frames));
    }
    GT_SetGadgetAttrs(DDBGadgets[GAD_TOTALS], DDBWnd, nullptr, GTTX_Text, totalsText, TAG_DONE);

    // An empty drive or an unreadable disc would otherwise show nothing at all.
    if (id == 0)
        UserInfo(CMsg(MSG_NO_DISC_READ), CMsg(MSG_NO_DISC_TITLE));

    if (id != 0) {
        const bool newDisc = id != lastReadDiskID;
        const bool firstDisc = lastReadDiskID == 0;
        if (lastReadDiskID != 0 && newDisc) {
            ForgetTitles();
            ForgetSubmittableEntry();
        }
        lastReadDiskID = id;
        NoteSittingDisc(id);
        RefreshTitleLine(); // the sitting's count
        // What was loaded for another disc must not go into this one's entry.
        if (loadedEntry.present && !EntryHasDiscId(loadedEntry.record, id))
            ForgetLoadedEntry();
        bool entryExists = loadedEntry.present;
        if (!loadedEntry.present)
            entryExists = OfferExistingEntry(TTDBasePathName, id);
        // Reading the same disc again keeps what the user has typed since; an
        // entry of the database, loaded or declined, wins over the disc's text.
        if (newDisc)
            ApplyDiscTextDraft(n, discInfo.offsets.firstTrack, firstDisc, entryExists);
        // Up and Down start again on the first row, which the list shows.
        currentItem = 1;
        NoteTitleRowEntered(false);
        ShowCurrentTitleRow();
        // Online only when nothing local was loaded; it runs in the background.
        StartOnlineLookup(entryExists);
    }
    return 1;
}

uint16_t EjectBtClicked(uint16_t)
{
    Eject_SCSI(0); // opens the tray
    ReportTrayCommand(false);
    return 1;
}

uint16_t LoadCDBtClicked(uint16_t)
{
    Eject_SCSI(1); // closes the tray and starts the disc
    ReportTrayCommand(true);
    return 1;
}

// Only Return moves on to the next field; Tab has moved the keyboard itself.
uint16_t ArtistStrClicked(uint16_t code)
{
    gotArtistString = Confirmation(code, gotArtistString, FieldHasText(DDBGadgets[GAD_ARTIST]));
    ShowConfirmations();
    if (gotArtistString && code == FIELDEND_RETURN)
        ActivateGadget(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr);
    return 1;
}

uint16_t DiskTitleStrClicked(uint16_t code)
{
    gotDiskTitleString = Confirmation(code, gotDiskTitleString, FieldHasText(DDBGadgets[GAD_DISK_TITLE]));
    ShowConfirmations();
    if (gotDiskTitleString && code == FIELDEND_RETURN)
        ActivateGadget(DDBGadgets[GAD_YEAR], DDBWnd, nullptr);
    return 1;
}

uint16_t YearIntClicked(uint16_t code)
{
    gotDiskYear = Confirmation(code, gotDiskYear, YearConfirmable(GT_GetInteger(DDBGadgets[GAD_YEAR])));
    ShowConfirmations();
    if (gotDiskYear && code == FIELDEND_RETURN)
        ActivateGadget(DDBGadgets[GAD_ARTIST], DDBWnd, nullptr);
    return 1;
}

uint16_t TrackTitlesLVClicked(uint16_t row)
{
    int32_t r = row;
    if (r < kFirstTitleRow)
        r = kFirstTitleRow;
    if (r > kLastTitleRow)
        r = kLastTitleRow;
    currentItem = r;

    GT_SetGadgetAttrs(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, nullptr, GTLV_Selected, r, GTLV_MakeVisible, r,
                      TAG_DONE);
    // Title row r names track r, which sits in track-times row r - 1.
    GT_SetGadgetAttrs(DDBGadgets[GAD_TRACK_TIMES], DDBWnd, nullptr, GTLV_Selected, r - 1, GTLV_MakeVisible,
                      r - 1, TAG_DONE);
    rowEntered = true;
    ShowRowInTitleField(r);
    ActivateGadget(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr);
    return 1;
}

uint16_t TitleEntryStrClicked(uint16_t code)
{
    const bool moveOn = code == FIELDEND_RETURN;
    // Left untouched (a click, Tab): the row already holds what the field shows.
    if (!moveOn && (code & FIELDEND_TYPED) == 0)
        return 1;
    const char *typed = GT_GetString(DDBGadgets[GAD_TITLE_ENTRY]);
    if (typed == nullptr)
        typed = "";
    // The field shows the row with its number: stored, the row keeps one number.
    char prefix[kTitleRowPrefixSize];
    const size_t n = PrefixOf(currentItem, prefix, sizeof prefix);
    if (n > 0 && std::strncmp(typed, prefix, n) == 0)
        typed += n;
    char *row = ListViewRow(TrackTitlesLVM, currentItem);

    HideListFromView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd);
    // The field takes no more than the row keeps, so nothing is cut here.
    FormatTitleRow(row, static_cast<size_t>(TrackTitlesLVM->rowWidth), currentItem, typed);
    ModifyListView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, &TrackTitlesLVList, DDBGadgets[GAD_TITLE_ENTRY]);
    rowEntered = true;

    if (moveOn && currentItem < kLastTitleRow)
        ++currentItem;
    // The field takes the next row with what it holds, so Return keeps a row unchanged.
    ShowCurrentTitleRow();
    if (!moveOn)
        return 1;
    Delay(kTitleEntryPause);
    ActivateGadget(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr);
    return 1;
}

uint16_t MoveTitleRow(int32_t step)
{
    // Right after a read the first key enters the row the list shows.
    return TrackTitlesLVClicked(static_cast<uint16_t>(rowEntered ? currentItem + step : currentItem));
}

void NoteTitleRowEntered(bool entered)
{
    rowEntered = entered;
}

void ShowConfirmations(void)
{
    if (DDBWnd == nullptr)
        return;
    const auto show = [](int gadget, bool draft) {
        GT_SetGadgetAttrs(DDBGadgets[gadget], DDBWnd, nullptr, GTST_Draft, draft ? 1 : 0, TAG_DONE);
    };
    show(GAD_ARTIST, gotArtistString == 0 && FieldHasText(DDBGadgets[GAD_ARTIST]));
    show(GAD_DISK_TITLE, gotDiskTitleString == 0 && FieldHasText(DDBGadgets[GAD_DISK_TITLE]));
    show(GAD_YEAR, gotDiskYear == 0 && YearConfirmable(GT_GetInteger(DDBGadgets[GAD_YEAR])));
}

uint16_t trackTimesLVClicked(uint16_t)
{
    return 1;
}
