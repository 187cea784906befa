// Saving onto an entry that is already there asks first; the default answer
// keeps the older entry.
#pragma once

// True when path (as the writer takes it: leading blanks skipped, "~/" from
// the home directory) names something that exists.
bool EntryTargetExists(const char *path);

// True when path is the entry the window was filled from, which a save may
// replace without asking.
bool TargetIsLoadedEntry(const char *path);

// True when the entry may be written to path: nothing is there, it is the
// loaded entry, or the user chose to replace it.
bool MayWriteEntry(const char *path);
