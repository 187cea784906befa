/*
 * Tests how ComputeFont picks a font, offsets and a scale for a window design, and how Scaled
 * applies that scale to lengths. LockScreenOf simulates a screen of a given size; the caller
 * passes it to ComputeFont, unlocks it and then checks the results in the TextAttr and the
 * FontRecord. The font check and the scale use different room: the font must fit the plain window,
 * while the scale also leaves space for an outer frame.
 */
#include <cstring>
#include <string>

#include "common/layout.h"
#include "support/window_fixture.h"

namespace
{

using Layout = WindowTest;

// The public screen, locked, at width x height with borders of 4 and a screen font of 15.
Screen *LockScreenOf(int16_t width, int16_t height)
{
    const SeamScreenMetrics metrics = {.width = width,
                                       .height = height,
                                       .borderLeft = 4,
                                       .borderTop = 4,
                                       .borderRight = 4,
                                       .borderBottom = 4,
                                       .fontHeight = 15};
    // The metrics have to be set before the lock, so that the screen returned has this size. The
    // caller releases the lock with UnlockPubScreen.
    SeamSetScreenMetrics(&metrics);
    return LockPubScreen(nullptr);
}

TEST_F(Layout, FitCheckFallsBackToTopazOnASmallScreen)
{
    struct Case {
        const char *name;
        int16_t width, height;
        uint16_t designWidth, designHeight;
        bool fits;
    };
    // Borders of 4 and a top offset of 20 (top border 4 + font 15 + 1).
    const Case cases[] = {
        {"875 x 460 on 1024 x 768", 1024, 768, 875, 460, true},
        {"875 x 460 on 800 x 600", 800, 600, 875, 460, false},
        {"exactly the screen", 1024, 768, 1016, 744, true},
        {"one pixel too wide", 1024, 768, 1017, 744, false},
        {"one pixel too high", 1024, 768, 1016, 745, false},
        {"width 0 skips the check", 100, 100, 0, 460, true},
        {"height 0 skips the check", 100, 100, 875, 0, true},
    };
    const TextFont *defaultFont = DefaultTextFont();
    ASSERT_NE(defaultFont, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Screen *small = LockScreenOf(c.width, c.height);
        ASSERT_NE(small, nullptr);
        // The preset values differ from both possible results, so a name or size that ComputeFont
        // did not write would be noticed.
        TextAttr attributes = {
            .ta_Name = "unset", .ta_YSize = 1, .ta_Style = FSF_ITALIC, .ta_Flags = FPF_DISKFONT};
        FontRecord record = {};
        ComputeFont(small, &attributes, &record, c.designWidth, c.designHeight);
        UnlockPubScreen(nullptr, small);
        // The offsets come from the screen's borders and font, so they are the same whichever font
        // is chosen.
        EXPECT_EQ(record.leftOffset, 4);
        EXPECT_EQ(record.topOffset, 20);
        if (c.fits) {
            EXPECT_STREQ(attributes.ta_Name, defaultFont->tf_Name);
            EXPECT_EQ(attributes.ta_YSize, defaultFont->tf_YSize);
            EXPECT_EQ(record.fontWidth, defaultFont->tf_XSize);
            EXPECT_EQ(record.fontHeight, defaultFont->tf_YSize);
        } else {
            EXPECT_STREQ(attributes.ta_Name, "topaz.font");
            EXPECT_EQ(attributes.ta_YSize, 8);
            EXPECT_EQ(record.fontWidth, 8);
            EXPECT_EQ(record.fontHeight, 8);
        }
        // Style and flags are not the layout's to change.
        EXPECT_EQ(attributes.ta_Style, FSF_ITALIC);
        EXPECT_EQ(attributes.ta_Flags, FPF_DISKFONT);
    }
}

TEST_F(Layout, TheScaleFitsTheWindowAndAWindowManagersFrameOnTheScreen)
{
    struct Case {
        const char *name;
        int16_t width, height;
        uint16_t designWidth, designHeight;
        uint16_t scale;
    };
    // Borders of 4 and a top offset of 20: the window and a frame as large
    // again take 16 across and 48 down besides the inner area.
    const Case cases[] = {
        {"875 x 460 on 1024 x 768", 1024, 768, 875, 460, kFullScale},
        {"room exactly", 891, 508, 875, 460, kFullScale},
        {"one pixel short across", 890, 508, 875, 460, 998},
        {"one pixel short down", 891, 507, 875, 460, 997},
        {"875 x 460 on 800 x 600", 800, 600, 875, 460, 896},
        {"875 x 460 on 640 x 512", 640, 512, 875, 460, 713},
        {"the smaller share wins", 640, 300, 875, 460, 547},
        {"never below the smallest", 200, 100, 875, 460, kSmallestScale},
        {"no room at all", 10, 10, 875, 460, kSmallestScale},
        {"without a size nothing is scaled", 100, 100, 0, 0, kFullScale},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Screen *small = LockScreenOf(c.width, c.height);
        ASSERT_NE(small, nullptr);
        TextAttr attributes = {};
        FontRecord record = {};
        // A start value that no case expects, so the scale must have been set by ComputeFont, also
        // when there is no design size.
        record.scale = 1;
        ComputeFont(small, &attributes, &record, c.designWidth, c.designHeight);
        UnlockPubScreen(nullptr, small);
        EXPECT_EQ(record.scale, c.scale);
    }
}

TEST(LayoutScale, LengthsAreRoundedAndNoneVanishes)
{
    struct Case {
        uint16_t scale;
        int32_t value, expected;
    };
    // Scaled rounds to the nearest pixel: 713 of 20 is 14.26 and gives 14, 500 of 3 is 1.5 and
    // gives 2. A nonzero length keeps at least one pixel and its sign: 400 of 1 is 0.4 but gives
    // 1, and -1 stays -1. Only 0 becomes 0.
    const Case cases[] = {
        {kFullScale, 875, 875}, {kFullScale, -3, -3}, {896, 875, 784},
        {713, 20, 14},          {500, 3, 2},          {400, 1, 1},
        {400, -1, -1},          {400, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " of " + std::to_string(c.value));
        FontRecord record = {};
        record.scale = c.scale;
        EXPECT_EQ(Scaled(record, c.value), c.expected);
    }
}

TEST_F(Layout, WithoutGraphicsTheFallBackIsUsed)
{
    Library *graphics = GfxBase;
    // GfxBase is global, so it is put back right after the call, before the checks and before
    // other code needs graphics.
    GfxBase = nullptr;
    TextAttr attributes = {};
    FontRecord record = {};
    // The zero design size skips the fit check, so topaz here results from the absent graphics
    // library alone. The left offset is still taken from the screen.
    ComputeFont(screen, &attributes, &record, 0, 0);
    GfxBase = graphics;
    EXPECT_STREQ(attributes.ta_Name, "topaz.font");
    EXPECT_EQ(record.fontWidth, 8);
    EXPECT_EQ(record.leftOffset, static_cast<uint16_t>(screen->WBorLeft));
}

} // namespace
