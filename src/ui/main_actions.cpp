// Actions of the main window's buttons, fields and lists: reading a disc,
// the tray, confirming the three entry fields and typing the track titles.
#include <cstdio>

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
#include "ui/entry_loading.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/online_lookup.h"
#include "ui/submit_entry.h"
#include "ui/tray_feedback.h"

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
}

bool FieldHasText(Gadget *gadget)
{
    return StringLength(GT_GetString(gadget)) > 0;
}

} // namespace

uint16_t ReadInBtClicked(uint16_t)
{
    CancelOnlineLookup(); // its answer would be for the disc read before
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
        // Online only when nothing local was loaded; it runs in the background.
        StartOnlineLookup();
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

uint16_t ArtistStrClicked(uint16_t)
{
    gotArtistString = FieldHasText(DDBGadgets[GAD_ARTIST]) ? 1 : 0;
    if (gotArtistString)
        ActivateGadget(DDBGadgets[GAD_DISK_TITLE], DDBWnd, nullptr);
    return 1;
}

uint16_t DiskTitleStrClicked(uint16_t)
{
    gotDiskTitleString = FieldHasText(DDBGadgets[GAD_DISK_TITLE]) ? 1 : 0;
    if (gotDiskTitleString)
        ActivateGadget(DDBGadgets[GAD_YEAR], DDBWnd, nullptr);
    return 1;
}

uint16_t YearIntClicked(uint16_t)
{
    gotDiskYear = YearConfirmable(GT_GetInteger(DDBGadgets[GAD_YEAR])) ? 1 : 0;
    if (gotDiskYear)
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
    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String,
                      ListViewRow(TrackTitlesLVM, r), TAG_DONE);
    ActivateGadget(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr);
    return 1;
}

uint16_t TitleEntryStrClicked(uint16_t)
{
    const char *typed = GT_GetString(DDBGadgets[GAD_TITLE_ENTRY]);
    char *row = ListViewRow(TrackTitlesLVM, currentItem);

    HideListFromView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd);
    // The row's width bounds the text: a longer title keeps its first characters.
    FormatTitleRow(row, static_cast<size_t>(TrackTitlesLVM->rowWidth), currentItem,
                   typed != nullptr ? typed : "");
    ModifyListView(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, &TrackTitlesLVList, DDBGadgets[GAD_TITLE_ENTRY]);

    if (currentItem < kLastTitleRow)
        ++currentItem;
    GT_SetGadgetAttrs(DDBGadgets[GAD_TRACK_TITLES], DDBWnd, nullptr, GTLV_Selected, currentItem,
                      GTLV_MakeVisible, currentItem, TAG_DONE);
    Delay(kTitleEntryPause);

    GT_SetGadgetAttrs(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr, GTST_String, "", TAG_DONE);
    ActivateGadget(DDBGadgets[GAD_TITLE_ENTRY], DDBWnd, nullptr);
    return 1;
}

uint16_t trackTimesLVClicked(uint16_t)
{
    return 1;
}
