/*
 * Checks that GetPathName copies a path up to and including its last slash, limited to a maximum
 * number of characters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/file_requester.h"

namespace
{

TEST(GetPathName, CopiesTheDrawerPartWithinTheMaximum)
{
    struct Case {
        const char *name;
        const char *path;
        int32_t maximum;
        const char *expected;
    };
    const Case cases[] = {
        {"drawer and file", "Work:CDDB/Rock/1a2b3c4d", 100, "Work:CDDB/Rock/"},
        {"root and file", "/x", 100, "/"},
        {"a colon is no separator", "RAM:x", 100, ""},
        {"bare name", "x", 100, ""},
        {"cut at the maximum", "/tmp/cddb/rock", 4, "/tmp"},
        {"maximum 0", "/tmp/cddb/rock", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char destination[128];
        // The fill contains no terminator, so the comparison below relies on GetPathName writing
        // one, even for maximum 0. The maximum does not count it: "/tmp" at maximum 4 takes 5
        // bytes.
        std::memset(destination, '#', sizeof(destination));
        EXPECT_EQ(GetPathName(destination, c.path, c.maximum), destination);
        EXPECT_STREQ(destination, c.expected);
    }
}

} // namespace
