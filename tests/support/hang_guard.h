// Bounds a test of a call that once hung (an open of a FIFO): should it hang
// again, the alarm ends the test program, which then fails instead of
// holding up the suite.
#pragma once
#include <unistd.h>

namespace testsupport
{

class HangGuard
{
  public:
    explicit HangGuard(unsigned seconds = 10) { alarm(seconds); }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};

} // namespace testsupport
