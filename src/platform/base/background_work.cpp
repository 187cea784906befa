// The count of work running beside the program. Started and collected on
// the program's one task only (worker threads never touch it).
#include "platform/background_work.h"

#include <mutex>

namespace
{
int32_t running = 0;
// Worker threads call the waker: it is set and called under the lock.
std::mutex wakerLock;
BackgroundWorkWaker waker = nullptr;
} // namespace

void NoteBackgroundWorkFinished(void)
{
    const std::lock_guard<std::mutex> hold(wakerLock);
    if (waker != nullptr)
        waker();
}

void SetBackgroundWorkWaker(BackgroundWorkWaker newWaker)
{
    const std::lock_guard<std::mutex> hold(wakerLock);
    waker = newWaker;
}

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
