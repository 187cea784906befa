// The list of this sitting's discs.
#include "ui/sitting_discs.h"

#include <algorithm>

#include "config/config.h"

namespace
{
std::vector<uint32_t> discs;
bool picked = false;
} // namespace

void NoteSittingDisc(uint32_t discId)
{
    // Reading the same disc again is still one disc of the sitting.
    if (discId != 0 && std::find(discs.begin(), discs.end(), discId) == discs.end())
        discs.push_back(discId);
}

const std::vector<uint32_t> &SittingDiscs(void)
{
    return discs;
}

void ForgetSittingDiscs(void)
{
    discs.clear();
    picked = false;
}

bool DiscAfterDiscOn(void)
{
    return TTSession || picked;
}

void NoteDiscAfterDiscPicked(void)
{
    picked = true;
}
