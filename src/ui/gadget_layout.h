// Building a window's gadgets from a design table on the main screen.
#pragma once
#include <cstdint>

#include "platform/gadtools.h"

// Creates count gadgets of the table after previous, each with the gadget
// font and the screen's drawing information, placed by the font record
// (design position converted, plus the inner-area offsets; sizes as
// designed). The option lists follow one another in tags, each ending with
// its own TAG_DONE. Stores each gadget in created[i]; false as soon as one
// cannot be created.
bool CreateGadgetTable(Gadget *previous, const NewGadget *table, const uint32_t *kinds, const TagItem *tags,
                       int count, Gadget **created);
