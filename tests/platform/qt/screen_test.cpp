// Screens, fonts and drawing: the public screen and its metrics (real and
// fake), the gadget font and its stand-in, and what drawing keeps.
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <array>

#include "support/qt_fixture.h"

namespace
{

using Screens = QtWindowing;

// Checks the emulated screen, window, font and drawing calls against what Qt itself reports or
// paints. Each test calls the Amiga-style functions first, then compares the returned structures
// with the primary QScreen, the widget behind a window, the QFont a name resolves to, or the
// window's display list. The fake metrics are state shared by the screen calls, so the test that
// sets them also takes them back. Windows opened through the fixture's helpers are listed in
// windows_, and a test that closes one itself has to take it off that list.
TEST_F(Screens, WorkbenchIsThePrimaryScreen)
{
    Screen *s = LockPubScreen("Workbench");
    ASSERT_NE(s, nullptr);
    // A null name means the default public screen, here the same pointer as Workbench. An unknown
    // name gives null and does not fall back to the default.
    EXPECT_EQ(LockPubScreen(nullptr), s);
    EXPECT_EQ(LockPubScreen("NoSuchScreen"), nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(s->Width, area.width());
    EXPECT_EQ(s->Height, area.height());
    ASSERT_NE(s->Font, nullptr);
    EXPECT_GT(s->Font->ta_YSize, 0);
    EXPECT_GE(s->WBorTop, 0);
    // No window is active yet: the active screen is the primary one.
    const uint32_t lock = LockIBase(0);
    EXPECT_EQ(IntuitionActiveScreen(), s);
    UnlockIBase(lock);
    UnlockPubScreen(nullptr, s);
}

TEST_F(Screens, FakeMetricsShapeScreensAndNewWindows)
{
    const SeamScreenMetrics fake{.width = 1024,
                                 .height = 768,
                                 .borderLeft = 4,
                                 .borderTop = 5,
                                 .borderRight = 4,
                                 .borderBottom = 4,
                                 .fontHeight = 14};
    // The fake has to be set before the screen is locked, because the values checked below are
    // read from the screen that lock returns.
    SeamSetScreenMetrics(&fake);
    Screen *s = LockPubScreen("Workbench");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 1024);
    EXPECT_EQ(s->Height, 768);
    EXPECT_EQ(s->WBorLeft, 4);
    EXPECT_EQ(s->WBorTop, 5);
    EXPECT_EQ(s->WBorBottom, 4);
    EXPECT_EQ(s->Font->ta_YSize, 14);
    Window *w = open({{WA_Left, 74},
                      {WA_Top, 154},
                      {WA_Width, 883},
                      {WA_Height, 484},
                      {WA_PubScreen, reinterpret_cast<uintptr_t>(s)}});
    ASSERT_NE(w, nullptr);
    // 5 for the top border, 14 for the font and 1 more make 20; the side borders are taken over
    // unchanged.
    EXPECT_EQ(w->BorderTop, 20) << "top border + font height + 1";
    EXPECT_EQ(w->BorderLeft, 4);
    // WA_Width and WA_Height give the whole window, so the borders are not added to 883 by 484.
    EXPECT_EQ(widgetOf(w)->size(), QSize(883, 484));
    SeamSetScreenMetrics(nullptr);
    EXPECT_EQ(LockPubScreen("Workbench")->Width,
              QGuiApplication::primaryScreen()->availableGeometry().width())
        << "without fake metrics the real ones are back";
    EXPECT_EQ(w->BorderTop, 20) << "an open window keeps the metrics it opened with";
}

TEST_F(Screens, ActiveWindowIsTheOneActivatedLast)
{
    Window *quiet = openPlain(0, 0); // opened without asking for activation
    Window *first = openPlain(0);
    Window *second = openPlain(0);
    ASSERT_TRUE(first && second && quiet);
    EXPECT_EQ(IntuitionActiveWindow(), second);
    EXPECT_EQ(IntuitionActiveScreen(), second->WScreen);
    CloseWindow(second);
    // The window is already closed, so its pointer must leave the fixture's list.
    windows_.erase(std::find(windows_.begin(), windows_.end(), second));
    EXPECT_NE(IntuitionActiveWindow(), second);
}

TEST_F(Screens, FontsAreTheInstalledFamiliesOrNothing)
{
    struct Case {
        const char *name;
        const char *font;
        uint16_t height;
        bool opens;
        bool bold;
    };
    // All cases ask for FS_NORMAL, so the bold one gets its weight from the name alone. A missing
    // family must not open as some substitute.
    const std::array cases = {
        Case{"gadget_font_or_its_stand_in", "Bitstream Vera Sans Bold.font", 14, true, true},
        Case{"stand_in_by_name", "DejaVu Sans.font", 12, true, false},
        Case{"fall_back_font", "topaz.font", 8, true, false},
        Case{"missing_family", "No Such Family Bold.font", 14, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextAttr attr{
            .ta_Name = c.font, .ta_YSize = c.height, .ta_Style = FS_NORMAL, .ta_Flags = FPF_DISKFONT};
        TextFont *font = OpenDiskFont(&attr);
        EXPECT_EQ(font != nullptr, c.opens);
        if (font == nullptr)
            continue;
        EXPECT_EQ(font->tf_YSize, c.height);
        EXPECT_GT(font->tf_XSize, 0);
        QFont qfont;
        // The same attributes must also resolve to a QFont, with the height taken as pixels and
        // not as points.
        ASSERT_TRUE(twqt::ResolveFont(&attr, &qfont));
        EXPECT_EQ(qfont.pixelSize(), c.height);
        // QFontInfo describes the font Qt really matched, where QFont would only repeat the
        // request.
        EXPECT_EQ(QFontInfo(qfont).bold(), c.bold);
        CloseFont(font);
    }
    CloseFont(nullptr);
}

TEST_F(Screens, DefaultFontAndTextLength)
{
    const TextFont *f = DefaultTextFont();
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->tf_YSize, 0);
    EXPECT_GT(f->tf_XSize, 0);
    EXPECT_TRUE(QString::fromUtf8(f->tf_Name).endsWith(QLatin1String(".font")));
    const TextAttr gadgetFont{
        .ta_Name = "Bitstream Vera Sans Bold.font", .ta_YSize = 14, .ta_Style = 0, .ta_Flags = 0};
    IntuiText blank{1, 0, JAM1, 0, 0, &gadgetFont, " ", nullptr};
    IntuiText word{1, 0, JAM1, 0, 0, &gadgetFont, "WWWW", nullptr};
    IntuiText empty{1, 0, JAM1, 0, 0, &gadgetFont, "", nullptr};
    EXPECT_GT(IntuiTextLength(&blank), 0);
    // In a fixed-width font both sides would be equal, so this shows that the length is measured
    // from the glyphs.
    EXPECT_GT(IntuiTextLength(&word), 4 * IntuiTextLength(&blank));
    EXPECT_EQ(IntuiTextLength(&empty), 0);
    EXPECT_EQ(IntuiTextLength(nullptr), 0);
}

TEST_F(Screens, DrawnTextAndLinesSurviveAndRedrawingDoesNotPileUp)
{
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    // A reference, so the later size checks see the live list.
    const auto &list = twqt::RecordOf(w)->displayList;
    IntuiText heading{2, 0, JAM2, 59, 20, nullptr, "Select a FreeDB Category: ", nullptr};
    for (int refresh = 0; refresh < 5; ++refresh)
        PrintIText(w->RPort, &heading, 0, 0);
    EXPECT_EQ(list.size(), 1u);
    IntuiText other{2, 0, JAM2, 59, 20, nullptr, "Another heading", nullptr};
    PrintIText(w->RPort, &other, 0, 0);
    ASSERT_EQ(list.size(), 1u) << "opaque text covers what stood there";
    EXPECT_EQ(list[0].text, QStringLiteral("Another heading"));
    // The offset (10, 100) applies to each text of the chain: "b" lands at (10, 100) and the
    // heading at (59 + 10, 20 + 100) = (69, 120). That is clear of the text at (59, 20), which
    // stays as item 0.
    IntuiText second{1, 0, JAM1, 0, 0, nullptr, "b", &heading};
    PrintIText(w->RPort, &second, 10, 100);
    EXPECT_EQ(list.size(), 3u) << "a chain prints each of its texts";
    EXPECT_EQ(list[1].x, 10);
    EXPECT_EQ(list[2].x, 69);
    EXPECT_EQ(list[2].y, 120);

    SetAPen(w->RPort, 3);
    // Move adds no item; it only sets where the next line starts. Each Draw adds one line and
    // leaves the position at its end, so the three texts are followed by two lines and an ellipse,
    // six items, and item 4 runs from (50, 10) to (50, 40).
    Move(w->RPort, 10, 10);
    Draw(w->RPort, 50, 10);
    Draw(w->RPort, 50, 40);
    DrawEllipse(w->RPort, 100, 100, 20, 20);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4].kind, twqt::DrawItem::Kind::Line);
    EXPECT_EQ(list[4].x, 50);
    EXPECT_EQ(list[4].y2, 40);
    EXPECT_EQ(list[4].frontPen, 3);
    QImage shot = widgetOf(w)->grab().toImage();
    // The point (30, 10) lies on the first line, between x 10 and x 50.
    EXPECT_EQ(shot.pixelColor(30, 10), twqt::PenColor(3)) << "the line is painted";
    PrintIText(nullptr, &heading, 0, 0); // no drawing area: nothing happens
}

} // namespace
