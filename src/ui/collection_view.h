// PROJECT → Collection..: every entry of the database tree in one table
// window, filled while the tree is walked, and the chosen entry loaded for
// editing.
#pragma once

// Walks root (DBASEPATHNAME) and lists each entry file (category, disc id,
// artist, title, year, tracks, length, revision, path) with what is wrong
// with it. Return or a double click loads the chosen entry as Open.. does;
// over typing that is not saved it asks first (Return and Escape keep it).
// A root that cannot be read is reported and shows no table. The entries of
// this sitting's discs (SittingDiscs) come first, in their order, until the
// sort order is changed.
void ShowCollection(const char *root);
