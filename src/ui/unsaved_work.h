// What the user typed since the entry was last loaded or saved. The window
// remembers what the program itself put into each field and row (a loaded
// entry, a save, the disc's own text); anything else there is the user's.
#pragma once
#include <cstdint>

// Everything the fields and rows hold now is settled: after a load or a save.
void NoteEntrySettled(void);
// One field or title row (1..99) was filled by the program.
void NoteArtistSettled(void);
void NoteDiskTitleSettled(void);
void NoteTitleRowSettled(int32_t row);
void NoteTitleRowsSettled(void);

// True when a field, the year or a title row differs from what was settled.
// (A field being typed in is stored before a button, a menu item or the
// close button acts.)
bool EntryHasUnsavedTyping(void);
// True when the artist, disc-title or a title row holds any text.
bool EntryFieldsHoldText(void);
