// Requesters where no windowing library can be opened.
#include <gtest/gtest.h>

#include <string>

#include "common/requesters.h"

namespace
{

TEST(RequestersWithoutWindowing, NothingIsShownAndCallersGoOn)
{
    int32_t code = 5;
    EXPECT_EQ(NotifyUser("text", "title", nullptr, 0), 122);
    EXPECT_EQ(GetUserResponse("text", "title", nullptr), 122);
    // The 122 of NotifyUser does not count as the user's refusal: Handle_Problem gives -1 only for
    // that, and here hands back the caller's code, 5, or 0 without one. A program without windows
    // thus goes on.
    EXPECT_EQ(Handle_Problem("text", "title", &code), 5);
    EXPECT_EQ(Handle_Problem("text", "title", nullptr), 0);
}

TEST(RequestersWithoutWindowing, ActiveLookupsPrintTheirFatalLine)
{
    struct Case {
        const char *name;
        // Each lambda reduces its lookup to a bool, as the two return different pointer types and
        // could not share one table otherwise.
        bool (*call)(void);
        const char *line;
    };
    const Case cases[] = {
        {"window", [] { return GetActiveWindow() == nullptr; },
         "FATAL ERROR: GetActiveWindow() found NO open Intuition library!\n"},
        {"screen", [] { return GetActiveScreen() == nullptr; },
         "FATAL ERROR: GetActiveScreen() found NO open Intuition library!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.call());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

} // namespace
