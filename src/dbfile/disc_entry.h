// The user's data for the current disc. The main window holds the texts in
// its gadgets and installs readers for them; the writer calls the readers at
// the moment of writing, and tests install readers of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

struct DiscEntryReaders {
    const char *(*artist)(void);    // the "Artist Name" text; null reads as empty
    const char *(*diskTitle)(void); // the "Disk Title" text
    int32_t (*year)(void);          // the "Year" value
    char *(*titleRow)(int32_t row); // writable title row 1..99 ("r: title"), or null
};

// Null members read as empty texts, year 1900 and empty rows.
extern DiscEntryReaders discEntryReaders;

inline constexpr int32_t kDiskCategorySize = 12;
extern char DiskCategory[kDiskCategorySize]; // "Rock" at start

// Set when the user confirmed a non-empty artist, a non-empty disc title, a
// year YearConfirmable takes.
extern uint16_t gotArtistString;
extern uint16_t gotDiskTitleString;
extern uint16_t gotDiskYear;

// A year counts as entered only past 1904: the field starts at 1900.
inline constexpr bool YearConfirmable(int32_t year)
{
    return year > 1904;
}

// A title row reads "<row>: <title>". The prefix of row into dest (at most
// size bytes with its terminator): its length, 0 when it does not fit.
inline constexpr size_t kTitleRowPrefixSize = 16; // room for any int32_t row
size_t TitleRowPrefix(char *dest, size_t size, int32_t row);
// The whole row in size bytes with its terminator, the title cut at a character.
void FormatTitleRow(char *dest, size_t size, int32_t row, std::string_view title);
