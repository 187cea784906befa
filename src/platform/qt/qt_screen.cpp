// Screens: the public screen "Workbench" is the primary screen; its window
// borders and font height are chosen once per connection so that the strip
// above a window's inner area is exactly as high as a menu bar.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <cstring>
#include <string>

#include "platform/qt/qt_private.h"
#include "platform/test_seams.h"

namespace
{

constexpr int8_t kSideBorder = 4; // left, right and bottom padding of a window

// Module state, rebuilt after each connection; single task.
struct ScreenState {
    bool measured = false;
    Screen screen{};
    TextAttr font{};
    std::string fontName;
    int fontHeight = 0; // the screen font, as chosen
    int borderTop = 0;
    QPoint origin;
    int width = 0, height = 0;
};
ScreenState screens;

void measure()
{
    const QFont appFont = QApplication::font();
    // A bar item of a plain action is as high as one of a menu, and does not
    // build a menu widget that is thrown away at once.
    QMenuBar probe;
    probe.addAction(QStringLiteral("Menu"));
    const int strip = probe.sizeHint().height();
    int fontHeight = QFontMetrics(appFont).height();
    int borderTop = strip - fontHeight - 1;
    if (borderTop < 0) {
        borderTop = 0;
        fontHeight = strip - 1;
    }
    screens.fontHeight = fontHeight;
    screens.borderTop = borderTop;
    screens.fontName = twqt::ToText(QFontInfo(appFont).family()) + ".font";
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect area = primary != nullptr ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    screens.origin = area.topLeft();
    screens.width = area.width();
    screens.height = area.height();
    screens.measured = true;
}

// The real metrics, or the fake ones of a test.
void fill()
{
    Screen &s = screens.screen;
    const SeamScreenMetrics *fake = twqt::FakeMetrics();
    s.LeftEdge = 0;
    s.TopEdge = 0;
    s.Width = static_cast<int16_t>(fake != nullptr ? fake->width : screens.width);
    s.Height = static_cast<int16_t>(fake != nullptr ? fake->height : screens.height);
    s.WBorLeft = fake != nullptr ? fake->borderLeft : kSideBorder;
    s.WBorTop = fake != nullptr ? fake->borderTop : static_cast<int8_t>(screens.borderTop);
    s.WBorRight = fake != nullptr ? fake->borderRight : kSideBorder;
    s.WBorBottom = fake != nullptr ? fake->borderBottom : kSideBorder;
    screens.font.ta_Name = screens.fontName.c_str();
    screens.font.ta_YSize = fake != nullptr ? fake->fontHeight : static_cast<uint16_t>(screens.fontHeight);
    screens.font.ta_Style = FS_NORMAL;
    screens.font.ta_Flags = FPF_DISKFONT | FPF_PROPORTIONAL;
    s.Font = &screens.font;
    s.BarHeight = static_cast<uint8_t>(s.WBorTop + screens.font.ta_YSize);
    s.RastPort.rp_Platform = nullptr;
    s.sc_Platform = &screens;
}

struct VisualInfoRecord {
    Screen *screen;
};

} // namespace

namespace twqt
{

Screen *PrimaryScreen()
{
    if (!Connected())
        return nullptr;
    if (!screens.measured)
        measure();
    fill();
    return &screens.screen;
}

int StripHeight(const Screen *screen)
{
    if (screen == nullptr || screen->Font == nullptr)
        return 0;
    return screen->WBorTop + screen->Font->ta_YSize + 1;
}

QPoint ScreenOrigin()
{
    return screens.origin;
}

void ForgetScreens()
{
    screens = ScreenState{};
}

} // namespace twqt

Screen *LockPubScreen(const char *name)
{
    // The only public screen is the desktop itself.
    if (name != nullptr && std::strcmp(name, "Workbench") != 0)
        return nullptr;
    return twqt::PrimaryScreen();
}

void UnlockPubScreen(const char *, Screen *) {}

// One task, no other program shares this state: nothing to lock.
uint32_t LockIBase(uint32_t)
{
    return 0;
}
void UnlockIBase(uint32_t) {}

Screen *IntuitionActiveScreen(void)
{
    const Window *active = IntuitionActiveWindow();
    if (active != nullptr && active->WScreen != nullptr)
        return active->WScreen;
    return twqt::PrimaryScreen();
}

void *GetVisualInfoA(Screen *screen, const TagItem *)
{
    if (screen == nullptr || !twqt::Connected())
        return nullptr;
    return new VisualInfoRecord{screen};
}

void FreeVisualInfo(void *visualInfo)
{
    delete static_cast<VisualInfoRecord *>(visualInfo);
}
