// PROJECT → Collection..: every entry of the database tree in one table
// window, filled while the tree is walked, and the chosen entry loaded for
// editing.
#pragma once
#include <cstdint>
#include <vector>

// Walks root (DBASEPATHNAME) and lists each entry file (category, disc id,
// artist, title, year, tracks, length, revision, path) with what is wrong
// with it. Return or a double click loads the chosen entry as Open.. does;
// over typing that is not saved it asks first (Return and Escape keep it).
// A root that cannot be read is reported and shows no table.
void ShowCollection(const char *root);

// The discs of this sitting: their entries are listed before the rest of
// the tree, in this order, each time the collection opens (until the sort
// order is changed). An empty list lists the tree in its own order.
void ListFirstInCollection(const std::vector<uint32_t> &ids);
