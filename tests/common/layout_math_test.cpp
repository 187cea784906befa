/*
 * Checks that ComputeX and ComputeY return the design value unchanged for any tested font size,
 * including size 0 and the largest 16-bit value.
 */
#include <gtest/gtest.h>

#include "common/layout.h"

namespace
{

TEST(ComputeXY, DesignValuesAreWindowPixelsWhateverTheFont)
{
    struct Case {
        const char *name;
        uint16_t size, value, expected;
    };
    const Case cases[] = {
        {"width 8", 8, 875, 875},        {"width 7", 7, 875, 875},    {"height 14", 14, 460, 460},
        {"size 0", 0, 460, 460},         {"size 1", 1, 65535, 65535}, {"value 0", 9, 0, 0},
        {"large size", 65535, 300, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeX(c.size, c.value), c.expected);
        EXPECT_EQ(ComputeY(c.size, c.value), c.expected);
    }
}

} // namespace
