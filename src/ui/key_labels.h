// The texts that name a window key: a label whose marked (underlined) letter
// is the key, or a menu shortcut letter. The keys are fixed; every catalog
// must keep each label's mark on its key, which the catalog tests check.
#pragma once
#include <vector>

#include "catalog/catalog.h"

struct KeyLabel {
    CatalogMessage text;
    char key;      // upper case
    bool shortcut; // the text is the letter itself, not a label with a mark
};

std::vector<KeyLabel> MainWindowKeyLabels(void);   // from the main window's key table
std::vector<KeyLabel> GenreChooserKeyLabels(void); // from the chooser's key table
