// dos waiting: Delay, and the sleep and event pump that the base layer's
// blocking calls share. While the program blocks, the windowing backend
// (when connected) keeps windows painted; the events it turns into
// messages wait in the ports until the program's own loop takes them.
#include <time.h>

#include <cerrno>

#include "platform/base/base_internal.h"
#include "platform/dos.h"
#include "platform/windowing_backend.h"

namespace
{

timespec monotonicNow(void)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec addMilliseconds(timespec t, uint64_t ms)
{
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>((ms % 1000) * 1000000);
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

void sleepUntil(const timespec &deadline)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

bool notBefore(const timespec &t, const timespec &deadline)
{
    return t.tv_sec > deadline.tv_sec || (t.tv_sec == deadline.tv_sec && t.tv_nsec >= deadline.tv_nsec);
}

} // namespace

namespace twbase
{

void PumpWindowingEvents(void)
{
    const WindowingBackend *backend = CurrentWindowingBackend();
    if (backend && backend->processEvents && WindowingConnected())
        backend->processEvents(false);
}

void SleepMilliseconds(uint32_t milliseconds)
{
    sleepUntil(addMilliseconds(monotonicNow(), milliseconds));
}

} // namespace twbase

void Delay(uint32_t ticks)
{
    if (twbase::DelayHook hook = twbase::CurrentDelayHook()) {
        hook(ticks);
        return;
    }
    const timespec deadline = addMilliseconds(monotonicNow(), uint64_t{ticks} * 1000 / TICKS_PER_SECOND);
    if (!WindowingConnected()) {
        sleepUntil(deadline);
        return;
    }
    for (;;) {
        twbase::PumpWindowingEvents();
        const timespec now = monotonicNow();
        if (notBefore(now, deadline))
            return;
        const timespec step = addMilliseconds(now, twbase::kPumpIntervalMs);
        if (notBefore(step, deadline)) {
            sleepUntil(deadline);
            return;
        }
        sleepUntil(step);
    }
}
