// The discs of this sitting: every disc read in since the program started,
// each once, in the order it was first read. The title bar counts them
// while disc after disc is on; the collection view lists them first.
#pragma once
#include <cstdint>
#include <vector>

// A disc was read in (0, a failed read, is no disc).
void NoteSittingDisc(uint32_t discId);
// The identifiers in the order they were first read.
const std::vector<uint32_t> &SittingDiscs(void);
// A new sitting: no discs yet, disc after disc as SESSION says.
void ForgetSittingDiscs(void);

// Disc after disc is on: SESSION=YES, or Next disc was picked this run.
bool DiscAfterDiscOn(void);
void NoteDiscAfterDiscPicked(void);
