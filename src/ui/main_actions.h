// Actions behind the main window's gadgets, keys and menu items. Each
// returns 1 to keep the event loop running; only a confirmed Quit gives 0.
#pragma once
#include <cstdint>

extern const char *const authorName;
extern const char *const authorEMail;

uint16_t ReadInBtClicked(uint16_t code);
uint16_t EjectBtClicked(uint16_t code);
uint16_t LoadCDBtClicked(uint16_t code);
uint16_t ArtistStrClicked(uint16_t code);
uint16_t DiskTitleStrClicked(uint16_t code);
uint16_t YearIntClicked(uint16_t code);
uint16_t TrackTitlesLVClicked(uint16_t row);
uint16_t TitleEntryStrClicked(uint16_t code);
uint16_t trackTimesLVClicked(uint16_t row);
// Cursor up and down: the previous or next title row (step -1 or +1).
uint16_t MoveTitleRow(int32_t step);
// The list selects the title row being edited and the title field shows its
// title (without its number): after anything that changed the rows.
void ShowCurrentTitleRow(void);
// Before a row is entered (false after a read), Up and Down start on the
// row the list shows.
void NoteTitleRowEntered(bool entered);
// Each entry field looks confirmed or like a draft, as its confirmation says.
void ShowConfirmations(void);

uint16_t OpenMI(void);
uint16_t AboutMI(void);
uint16_t HelpMI(void); // starts the viewer and returns at once
// Reports each help viewer that has ended since with a failure; true when one ended.
bool ReportEndedHelpViewers(void);
bool HelpViewerRunning(void);
uint16_t QuitMI(void);
uint16_t DiscIdsMI(void);
uint16_t CollectionMI(void); // the database tree in a table; the chosen entry loaded

// After a read of a new disc of tracks tracks from firstTrack on: its CD-TEXT
// as the first draft (artist, disc title, title rows; none confirmed) and
// the window title saying so; without CD-TEXT, the usual title again. Title
// rows that hold text are kept; with keepTyped (the first disc of the run)
// so are artist and disc title that hold text, being the user's. With
// entryExists (the database has an entry for the disc, loaded or declined)
// no draft is made: the entry wins.
void ApplyDiscTextDraft(int32_t tracks, int32_t firstTrack, bool keepTyped, bool entryExists);
// The window title when nothing runs: the usual one, or the one saying the
// fields hold the disc's own text.
const char *RestingWindowTitle(void);

// Identifier of the last disc read in with a non-zero identifier (0: none yet).
extern uint32_t lastReadDiskID;
