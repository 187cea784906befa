// The settled state of the entry, compared with what the window holds.
#include "ui/unsaved_work.h"

#include <array>
#include <string>

#include "dbfile/disc_entry.h"

namespace
{

// Keeps a copy of what the fields and title rows held when they were last settled, and answers
// whether the present contents differ. Both sides are read through discEntryReaders, so a Note
// call must come after the program has filled the field it settles; otherwise the old text is
// copied and the new one counts as typing.
constexpr int32_t kLastRow = 99;

// Starts equal to what missing readers give, empty texts and 1900, so without readers nothing
// counts as typed.
struct Settled {
    std::string artist, diskTitle;
    int32_t year = 1900;
    // Indexed by row number; slot 0 stays unused.
    std::array<std::string, kLastRow + 1> rows;
};
Settled settled;

std::string Text(const char *(*reader)(void))
{
    const char *text = reader != nullptr ? reader() : nullptr;
    return text != nullptr ? text : "";
}

std::string Row(int32_t row)
{
    const char *text = discEntryReaders.titleRow != nullptr ? discEntryReaders.titleRow(row) : nullptr;
    return text != nullptr ? text : "";
}

int32_t Year(void)
{
    return discEntryReaders.year != nullptr ? discEntryReaders.year() : 1900;
}

} // namespace

void NoteEntrySettled(void)
{
    NoteArtistSettled();
    NoteDiskTitleSettled();
    settled.year = Year();
    NoteTitleRowsSettled();
}

void NoteArtistSettled(void)
{
    settled.artist = Text(discEntryReaders.artist);
}

void NoteDiskTitleSettled(void)
{
    settled.diskTitle = Text(discEntryReaders.diskTitle);
}

void NoteTitleRowSettled(int32_t row)
{
    // Rows outside 1 to 99 are ignored, which keeps the index inside the array.
    if (row >= 1 && row <= kLastRow)
        settled.rows[static_cast<size_t>(row)] = Row(row);
}

void NoteTitleRowsSettled(void)
{
    for (int32_t row = 1; row <= kLastRow; ++row)
        NoteTitleRowSettled(row);
}

bool EntryHasUnsavedTyping(void)
{
    if (Text(discEntryReaders.artist) != settled.artist ||
        Text(discEntryReaders.diskTitle) != settled.diskTitle)
        return true;
    // The year field starts at 1900; a year the save would not take is no work lost.
    const int32_t year = Year();
    if (year != settled.year && YearConfirmable(year))
        return true;
    for (int32_t row = 1; row <= kLastRow; ++row)
        if (Row(row) != settled.rows[static_cast<size_t>(row)])
            return true;
    return false;
}

bool EntryFieldsHoldText(void)
{
    if (!Text(discEntryReaders.artist).empty() || !Text(discEntryReaders.diskTitle).empty())
        return true;
    for (int32_t row = 1; row <= kLastRow; ++row)
        if (!Row(row).empty())
            return true;
    return false;
}
