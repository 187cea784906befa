// Stands in for a windowing backend's waker: notes each wake, from whatever
// thread it comes, and lets a test wait for the first.
#pragma once
#include <condition_variable>
#include <mutex>

#include "platform/background_work.h"

namespace testsupport
{

class WakeRecorder
{
  public:
    WakeRecorder() { SetBackgroundWorkWaker(Wake); }
    ~WakeRecorder() { SetBackgroundWorkWaker(nullptr); }
    WakeRecorder(const WakeRecorder &) = delete;
    WakeRecorder &operator=(const WakeRecorder &) = delete;

    // Returns once a wake came (a hang guard bounds a test that would wait for good).
    void WaitForWake()
    {
        std::unique_lock<std::mutex> hold(Lock());
        Changed().wait(hold, [] { return Count() > 0; });
    }
    int Wakes()
    {
        const std::lock_guard<std::mutex> hold(Lock());
        return Count();
    }
    void Forget()
    {
        const std::lock_guard<std::mutex> hold(Lock());
        Count() = 0;
    }

  private:
    static void Wake()
    {
        {
            const std::lock_guard<std::mutex> hold(Lock());
            ++Count();
        }
        Changed().notify_all();
    }
    static std::mutex &Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::condition_variable &Changed()
    {
        static std::condition_variable changed;
        return changed;
    }
    static int &Count()
    {
        static int count = 0;
        return count;
    }
};

} // namespace testsupport
