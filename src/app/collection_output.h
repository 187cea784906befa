// The listing's three forms: tab-separated lines, one JSON array and CSV
// (RFC 4180), each appended a row at a time so that nothing is gathered.
#pragma once
#include <string>
#include <string_view>

#include "dbfile/collection_scan.h"

enum class ListingForm { Lines, Json, Csv };

// What goes before the first row: "[" for JSON, the header row for CSV.
void AppendListingStart(std::string &out, ListingForm form);
// One row; first tells JSON whether a separator goes before it.
void AppendListingRow(std::string &out, ListingForm form, const CollectionRow &row, bool first);
// What goes after the last row: "]" for JSON (an empty array without rows).
void AppendListingEnd(std::string &out, ListingForm form, bool none);

// A JSON string: quoted, '"', '\\' and control characters escaped, and a
// byte that is no UTF-8 (a file name in Latin-1) as U+FFFD, so that the
// output is valid UTF-8 whatever the tree holds.
void AppendJsonString(std::string &out, std::string_view text);
// A CSV field, quoted when it holds a comma, a quote or a line end.
void AppendCsvField(std::string &out, std::string_view text);
// A field of a tab-separated line: tabs, line ends and other control
// characters become blanks, so that a row stays one line of nine fields.
void AppendLineField(std::string &out, std::string_view text);
