// The count of work running beside the program. Started and collected on
// the program's one task only (worker threads never touch it).
#include "platform/background_work.h"

namespace
{
int32_t running = 0;
} // namespace

int32_t BackgroundWorkRunning(void)
{
    return running;
}

void NoteBackgroundWorkStarted(void)
{
    ++running;
}

void NoteBackgroundWorkEnded(void)
{
    if (running > 0)
        --running;
}
