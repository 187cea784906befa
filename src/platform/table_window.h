// A table window: rows of text cells under column titles, sorted by a click
// on any column, narrowed by a filter field as the user types, one row
// chosen with Return or a double click. It is modal to its parent and fills
// while it is open: the caller adds rows as it makes them and lets the
// window keep up in between, so that a table of any size opens at once and
// answers while it grows.
//
//   TableWindow *table = OpenTableWindow(&layout);
//   while (more rows && AddTableRow(table, cells, problems) && PumpTableWindow(table)) ...
//   int32_t row = RunTableWindow(table); // after the last row
//   CloseTableWindow(table);
#pragma once
#include <cstdint>

struct Window;
struct TableWindow;

enum class TableColumnKind : uint8_t {
    Text,   // sorted by its text, without regard to case
    Number, // digits, optionally in groups split by ':' (a length, "74:13"): sorted by value
};

struct TableColumn {
    const char *title;
    TableColumnKind kind;
};

struct TableWindowLayout {
    Window *parent; // centred over it and modal to it; null: the primary screen
    const char *title;
    const TableColumn *columns;
    int32_t columnCount;       // the cells of every row
    const char *problemsTitle; // the last column: what is wrong with a row ("" for nothing)
    const char *filterLabel;   // beside the filter field; '_' marks its key letter (Alt)
    const char *countText;     // "%d of %d": the rows shown and all rows, in that order
    const char *fillingText;   // after the count while rows still come
};

// Opens the window with no rows; null when no table can be shown (no
// display, or no columns given).
TableWindow *OpenTableWindow(const TableWindowLayout *layout);

// Adds a row of columnCount UTF-8 cells (null cells are empty) and its
// problems (null or "" for none; several are split by '\n'). A row with
// problems is marked and says them in its tooltip. The row number, counted
// from 0 in the order added, is what RunTableWindow reports. The row shows
// at the next pump. False once the window is done (a row was chosen or the
// window closed): the caller stops adding.
bool AddTableRow(TableWindow *table, const char *const *cells, const char *problems);

// Adds problems (lines split by '\n') to a row added before, found once the
// rows were all seen, say; the mark and the filter follow. Nothing for a
// row number not added.
void AddTableRowProblems(TableWindow *table, int32_t row, const char *problems);

// While rows still come: shows those added so far and handles the user's
// input, when enough time has passed since the last time (so it may be
// called for every row). False once the window is done.
bool PumpTableWindow(TableWindow *table);

// The rows are all in: runs the window until a row is chosen (its number)
// or the window is closed by Escape or its close button (-1).
int32_t RunTableWindow(TableWindow *table);

// Closes and frees the window; null is allowed.
void CloseTableWindow(TableWindow *table);
