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

timespec MonotonicNow(void)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec AddMilliseconds(timespec t, uint64_t ms)
{
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>((ms % 1000) * 1000000);
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

void SleepUntil(const timespec &deadline)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

bool NotBefore(const timespec &t, const timespec &deadline)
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
    SleepUntil(AddMilliseconds(MonotonicNow(), milliseconds));
}

} // namespace twbase

void Delay(uint32_t ticks)
{
    if (twbase::DelayHook hook = twbase::CurrentDelayHook()) {
        hook(ticks);
        return;
    }
    const timespec deadline = AddMilliseconds(MonotonicNow(), uint64_t{ticks} * 1000 / TICKS_PER_SECOND);
    if (!WindowingConnected()) {
        SleepUntil(deadline);
        return;
    }
    for (;;) {
        twbase::PumpWindowingEvents();
        const timespec now = MonotonicNow();
        if (NotBefore(now, deadline))
            return;
        const timespec step = AddMilliseconds(now, twbase::kPumpIntervalMs);
        if (NotBefore(step, deadline)) {
            SleepUntil(deadline);
            return;
        }
        SleepUntil(step);
    }
}
