// Windows and their events: the class filter, the close button, ticks and
// where keys go.
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "platform/background_work.h"
#include "platform/dos.h"
#include "support/hang_guard.h"
#include "support/qt_fixture.h"

namespace
{

constexpr uint32_t kKeys = IDCMP_VANILLAKEY | IDCMP_RAWKEY;

using WindowEvents = QtWindowing;

TEST_F(WindowEvents, OnlyClassesOfTheCurrentSetAreQueued)
{
    Window *w = openPlain(IDCMP_GADGETUP);
    ASSERT_NE(w, nullptr);
    SeamPostEvent(w, IDCMP_MENUPICK, 1, 0, nullptr);
    SeamPostEvent(w, IDCMP_GADGETUP, 2, 0, nullptr);
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETUP, 2}}));

    ASSERT_TRUE(ModifyIDCMP(w, IDCMP_MENUPICK));
    EXPECT_EQ(w->IDCMPFlags, IDCMP_MENUPICK);
    SeamPostEvent(w, IDCMP_GADGETUP, 3, 0, nullptr);
    SeamPostEvent(w, IDCMP_MENUPICK, 4, 0, nullptr);
    SeamPostEvent(w, IDCMP_MENUPICK, 5, 0, nullptr);
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_MENUPICK, 4}, {IDCMP_MENUPICK, 5}}));
}

TEST_F(WindowEvents, MessagesCarryTheirWindowAndPortSignal)
{
    Window *w = openPlain(IDCMP_GADGETUP);
    ASSERT_NE(w, nullptr);
    int marker = 0;
    SeamPostEvent(w, IDCMP_GADGETUP, 7, 0x0008, &marker);
    // The port's signal is set, so Wait returns at once.
    EXPECT_EQ(Wait(1u << w->UserPort->mp_SigBit), 1u << w->UserPort->mp_SigBit);
    IntuiMessage *m = GT_GetIMsg(w->UserPort);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->IDCMPWindow, w);
    EXPECT_EQ(m->Qualifier, 0x0008);
    EXPECT_EQ(m->IAddress, &marker);
    GT_ReplyIMsg(m);
    EXPECT_EQ(GT_GetIMsg(w->UserPort), nullptr);
}

TEST_F(WindowEvents, CloseButtonAsksAndTheWindowStaysOpen)
{
    Window *w = openPlain(IDCMP_CLOSEWINDOW, WFLG_CLOSEGADGET | WFLG_ACTIVATE);
    ASSERT_NE(w, nullptr);
    widgetOf(w)->close();
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_CLOSEWINDOW, 0}}));
    EXPECT_TRUE(widgetOf(w)->isVisible());

    // Without a close gadget the request is refused and nothing is sent.
    Window *plain = openPlain(IDCMP_CLOSEWINDOW, WFLG_ACTIVATE);
    ASSERT_NE(plain, nullptr);
    widgetOf(plain)->close();
    EXPECT_TRUE(drain(plain).empty());
    EXPECT_TRUE(widgetOf(plain)->isVisible());
}

TEST_F(WindowEvents, ClosingAWindowFreesWhatItsPortStillHeld)
{
    Window *w = openPlain(IDCMP_GADGETUP);
    ASSERT_NE(w, nullptr);
    for (uint16_t i = 0; i < 5; ++i)
        SeamPostEvent(w, IDCMP_GADGETUP, i, 0, nullptr);
    IntuiMessage *taken = GT_GetIMsg(w->UserPort);
    ASSERT_NE(taken, nullptr);
    CloseWindow(w);
    windows_.clear();
    GT_ReplyIMsg(taken); // a message taken before the close is still the program's to reply
    SUCCEED();           // the leak checker of the sanitizer build sees the rest
}

TEST_F(WindowEvents, FixedSizeUnlessASizingGadgetIsAsked)
{
    Window *fixed = openPlain(0);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(widgetOf(fixed)->minimumSize(), QSize(400, 300));
    EXPECT_EQ(widgetOf(fixed)->maximumSize(), QSize(400, 300));
    Window *sizable = openPlain(0, WFLG_SIZEGADGET);
    ASSERT_NE(sizable, nullptr);
    EXPECT_NE(widgetOf(sizable)->maximumSize(), QSize(400, 300));
    EXPECT_EQ(widgetOf(sizable)->size(), QSize(400, 300));
}

TEST_F(WindowEvents, TitlesChangeExceptWhereAskedToStay)
{
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    SetWindowTitles(w, "Genre", reinterpret_cast<const char *>(-1));
    EXPECT_EQ(widgetOf(w)->windowTitle(), QStringLiteral("Genre"));
    SetWindowTitles(w, reinterpret_cast<const char *>(-1), "screen");
    EXPECT_EQ(widgetOf(w)->windowTitle(), QStringLiteral("Genre"));
    EXPECT_STREQ(w->Title, "Genre");
}

TEST_F(WindowEvents, TicksNeverPileUp)
{
    Window *w = openPlain(IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    QTest::qWait(450); // four or so ticks' worth, none taken
    std::vector<Event> got = drain(w);
    EXPECT_EQ(got, (std::vector<Event>{{IDCMP_INTUITICKS, 0}}));
    QTest::qWait(250); // answered: the next one comes
    EXPECT_EQ(drain(w).size(), 1u);
    ModifyIDCMP(w, 0);
    QTest::qWait(250);
    EXPECT_TRUE(drain(w).empty());
}

// A tick carries where the pointer was at the last mouse event in the
// window, without asking the display each time.
TEST_F(WindowEvents, TicksCarryThePointerOfTheLastMouseEvent)
{
    Window *w = openPlain(IDCMP_INTUITICKS | IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    QTest::mouseClick(widgetOf(w)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 40));
    drain(w);
    QTest::qWait(250);
    IntuiMessage *tick = nullptr;
    while (IntuiMessage *m = GT_GetIMsg(w->UserPort)) {
        if (m->Class == IDCMP_INTUITICKS && tick == nullptr) {
            tick = m;
            continue;
        }
        GT_ReplyIMsg(m);
    }
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->MouseX, 30);
    EXPECT_EQ(tick->MouseY, 40);
    GT_ReplyIMsg(tick);
}

// What the window's port holds, oldest first, without asking for a message
// (asking is what lets a due tick in).
std::vector<Event> queued(Window *w)
{
    std::vector<Event> events;
    for (Node *node = w->UserPort->mp_MsgList.lh_Head; node != nullptr; node = node->ln_Succ) {
        const auto *m = reinterpret_cast<const IntuiMessage *>(node);
        events.push_back({m->Class, m->Code, m->IAddress});
    }
    return events;
}

const Event kTick{IDCMP_INTUITICKS, 0};

// With nothing running beside it, a program waiting on its window is not
// woken for ticks; the tick that became due meanwhile is there when it looks.
TEST_F(WindowEvents, AnIdleWindowsTicksDoNotWakeTheProgram)
{
    Window *w = openPlain(IDCMP_INTUITICKS | IDCMP_GADGETUP);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    QTimer::singleShot(400, [w] { SeamPostEvent(w, IDCMP_GADGETUP, 42, 0, nullptr); });
    QElapsedTimer clock;
    clock.start();
    const uint32_t signal = 1u << w->UserPort->mp_SigBit;
    EXPECT_EQ(Wait(signal), signal);
    EXPECT_GE(clock.elapsed(), 350) << "a tick woke the program";
    EXPECT_EQ(queued(w), (std::vector<Event>{{IDCMP_GADGETUP, 42}}));
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETUP, 42}, kTick}));
    EXPECT_TRUE(drain(w).empty()) << "the next tick is not due yet";
    QTest::qWait(150);
    EXPECT_TRUE(queued(w).empty());
    EXPECT_EQ(drain(w), std::vector<Event>{kTick});
}

// While a command runs beside the program, ticks come on their own (it is
// polled on them), never more than one unanswered; once it is collected they
// stop waking the program again.
TEST_F(WindowEvents, WhileACommandRunsBesideTheProgramTicksComeOnTheirOwn)
{
    Window *w = openPlain(IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    const int32_t command = StartCommand("sleep 0.5");
    ASSERT_GT(command, 0);
    drain(w); // the program looks at its port after starting the command
    QTest::qWait(450);
    EXPECT_EQ(queued(w), std::vector<Event>{kTick});
    drain(w);
    int32_t result = -1;
    for (int i = 0; i < 300 && !CommandFinished(command, &result); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(result, 0);
    drain(w);
    QTest::qWait(250);
    EXPECT_TRUE(queued(w).empty()) << "ticks still wake the program after the command was collected";
}

// Work beside the program that finishes wakes a program waiting on its
// window with a tick at once: no tick timer runs here, so without the wake
// the wait would last until the guard ends it.
TEST_F(WindowEvents, FinishedWorkWakesAWaitingProgramWithATick)
{
    testsupport::HangGuard guard;
    Window *w = openPlain(IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    drain(w);
    // Counted, as a started request is, but without the timer that running
    // work starts: the window learns of that only when the program next
    // asks for a message.
    NoteBackgroundWorkStarted();
    std::thread worker([] { NoteBackgroundWorkFinished(); });
    const uint32_t signal = 1u << w->UserPort->mp_SigBit;
    EXPECT_EQ(Wait(signal), signal);
    worker.join();
    EXPECT_EQ(drain(w), std::vector<Event>{kTick});
    NoteBackgroundWorkEnded();
}

// A window that takes the keyboard as it opens is painted once: activation
// right after the first paint must not repaint it whole.
TEST_F(WindowEvents, AnActivatedWindowIsPaintedOnce)
{
    // Paints of the window itself (the only one open), from before it opens.
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->isWindow())
                ++paints;
            return false;
        }
    } count;
    qApp->installEventFilter(&count);
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 100 && (!widgetOf(w)->isActiveWindow() || count.paints == 0); ++i)
        QTest::qWait(10);
    QTest::qWait(100); // whatever activation would bring
    qApp->removeEventFilter(&count);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    EXPECT_EQ(count.paints, 1);
}

// A click reaches the window: the due tick follows the click's own messages,
// so the program sees the tick after the widgets have handled the click.
TEST_F(WindowEvents, InputBringsTheDueTickAfterItsOwnMessages)
{
    Window *w = openPlain(IDCMP_INTUITICKS | IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    if (!widgetOf(w)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    QTest::qWait(150);
    ASSERT_TRUE(queued(w).empty());
    QTest::mouseClick(widgetOf(w)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(queued(w), (std::vector<Event>{{IDCMP_MOUSEBUTTONS, 0x68}, {IDCMP_MOUSEBUTTONS, 0xE8}, kTick}));
    drain(w);
    // Right after it, the next tick is not due: input brings none.
    QTest::mouseClick(widgetOf(w)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(queued(w), (std::vector<Event>{{IDCMP_MOUSEBUTTONS, 0x68}, {IDCMP_MOUSEBUTTONS, 0xE8}}));
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(WindowEvents, WaitingOnAQuietWindowSleepsInTheEventLoop)
{
    Window *w = openPlain(IDCMP_GADGETUP | IDCMP_VANILLAKEY);
    ASSERT_NE(w, nullptr);
    // Input comes in 600 ms from now, from inside Qt's loop.
    QTimer::singleShot(600, [w] { SeamPostEvent(w, IDCMP_GADGETUP, 42, 0, nullptr); });
    const double before = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const uint32_t signal = 1u << w->UserPort->mp_SigBit;
    EXPECT_EQ(Wait(signal), signal);
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_LT(cpuSeconds() - before, 0.15) << "waiting must block, not poll";
    EXPECT_EQ(drain(w), (std::vector<Event>{{IDCMP_GADGETUP, 42}}));
}

// ---- Keys ------------------------------------------------------------------

struct KeyCase {
    const char *name;
    uint32_t idcmp;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<Event> expected;
};

class KeyRouting : public QtWindowing, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyRouting, NoFieldActive)
{
    const KeyCase &c = GetParam();
    Window *w = openPlain(c.idcmp);
    ASSERT_NE(w, nullptr);
    QTest::keyClick(keyTarget(w), c.key, c.modifiers);
    EXPECT_EQ(drain(w), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRouting,
    ::testing::Values(
        KeyCase{"letter",
                kKeys,
                Qt::Key_Q,
                Qt::NoModifier,
                {{IDCMP_VANILLAKEY, 'q'}, {IDCMP_RAWKEY, 0x10 | 0x80}}},
        KeyCase{"shift_alone",
                kKeys,
                Qt::Key_Shift,
                Qt::NoModifier,
                {{IDCMP_RAWKEY, 0x60}, {IDCMP_RAWKEY, 0xE0}}},
        KeyCase{"digit", kKeys, Qt::Key_5, Qt::NoModifier, {{IDCMP_VANILLAKEY, '5'}, {IDCMP_RAWKEY, 0x85}}},
        KeyCase{"cursor_up", kKeys, Qt::Key_Up, Qt::NoModifier, {{IDCMP_RAWKEY, 0x4C}, {IDCMP_RAWKEY, 0xCC}}},
        KeyCase{
            "cursor_down", kKeys, Qt::Key_Down, Qt::NoModifier, {{IDCMP_RAWKEY, 0x4D}, {IDCMP_RAWKEY, 0xCD}}},
        KeyCase{"help", kKeys, Qt::Key_Help, Qt::NoModifier, {{IDCMP_RAWKEY, 0x5F}, {IDCMP_RAWKEY, 0xDF}}},
        KeyCase{
            "f1_is_help", kKeys, Qt::Key_F1, Qt::NoModifier, {{IDCMP_RAWKEY, 0x5F}, {IDCMP_RAWKEY, 0xDF}}},
        KeyCase{"return_outside_fields",
                kKeys,
                Qt::Key_Return,
                Qt::NoModifier,
                {{IDCMP_RAWKEY, 0x44}, {IDCMP_RAWKEY, 0xC4}}},
        KeyCase{"tab_stays_with_the_window",
                kKeys,
                Qt::Key_Tab,
                Qt::NoModifier,
                {{IDCMP_RAWKEY, 0x42}, {IDCMP_RAWKEY, 0xC2}}},
        KeyCase{"plain_keys_only", IDCMP_VANILLAKEY, Qt::Key_Down, Qt::NoModifier, {}},
        KeyCase{"raw_keys_only_take_letters_too",
                IDCMP_RAWKEY,
                Qt::Key_A,
                Qt::NoModifier,
                {{IDCMP_RAWKEY, 0x20}, {IDCMP_RAWKEY, 0xA0}}},
        KeyCase{"plain_letter_without_raw",
                IDCMP_VANILLAKEY,
                Qt::Key_A,
                Qt::NoModifier,
                {{IDCMP_VANILLAKEY, 'a'}}}),
    [](const ::testing::TestParamInfo<KeyCase> &p) { return std::string(p.param.name); });

// A window with one string field: typing goes to the field while it is
// active; Return, Enter and Tab end it with the field's gadget-up.
class FieldKeys : public QtWindowing
{
  protected:
    void SetUp() override
    {
        QtWindowing::SetUp();
        Gadget *previous = context(&list_);
        NewGadget ng{.ng_LeftEdge = 50,
                     .ng_TopEdge = 60,
                     .ng_Width = 200,
                     .ng_Height = 20,
                     .ng_GadgetText = "_Name",
                     .ng_TextAttr = nullptr,
                     .ng_GadgetID = 1,
                     .ng_Flags = PLACETEXT_LEFT,
                     .ng_VisualInfo = nullptr,
                     .ng_UserData = nullptr};
        const TagItem tags[] = {{GTST_MaxChars, 8}, {TAG_DONE, 0}};
        field_ = CreateGadgetA(STRING_KIND, previous, &ng, tags);
        ASSERT_NE(field_, nullptr);
        window_ = openPlain(kKeys | IDCMP_GADGETUP, WFLG_ACTIVATE, list_);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        // The window goes before its gadgets.
        for (Window *w : windows_)
            CloseWindow(w);
        windows_.clear();
        QtWindowing::TearDown();
    }
    Gadget *list_ = nullptr;
    Gadget *field_ = nullptr;
    Window *window_ = nullptr;
};

TEST_F(FieldKeys, NoFieldIsActiveWhenTheWindowOpens)
{
    EXPECT_FALSE(SeamGadget(field_).focused);
    EXPECT_EQ(keyTarget(window_), widgetOf(window_));
}

struct EndKey {
    const char *name;
    Qt::Key key;
    uint16_t code;
};

class FieldEnd : public FieldKeys, public ::testing::WithParamInterface<EndKey>
{
};

TEST_P(FieldEnd, EndsTheEntryAndGivesKeysBack)
{
    ASSERT_TRUE(ActivateGadget(field_, window_, nullptr));
    EXPECT_TRUE(SeamGadget(field_).focused);
    QTest::keyClicks(keyTarget(window_), QStringLiteral("abc"));
    EXPECT_TRUE(drain(window_).empty()) << "keys typed into a field are the field's";
    QTest::keyClick(keyTarget(window_), GetParam().key);
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_GADGETUP, GetParam().code, field_}}));
    EXPECT_STREQ(GT_GetString(field_), "abc");
    EXPECT_FALSE(SeamGadget(field_).focused);
    QTest::keyClick(keyTarget(window_), Qt::Key_Q);
    EXPECT_EQ(drain(window_), (std::vector<Event>{{IDCMP_VANILLAKEY, 'q'}, {IDCMP_RAWKEY, 0x90}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldEnd,
                         ::testing::Values(EndKey{"return", Qt::Key_Return, 0},
                                           EndKey{"enter", Qt::Key_Enter, 0},
                                           EndKey{"tab", Qt::Key_Tab, FIELDEND_TAB | FIELDEND_TYPED}),
                         [](const ::testing::TestParamInfo<EndKey> &p) { return std::string(p.param.name); });

TEST_F(FieldKeys, AClickMakesAFieldActiveAndItsLimitHolds)
{
    QTest::mouseClick(widgetOf(field_), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!widgetOf(window_)->isActiveWindow())
        GTEST_SKIP() << "the platform did not activate the window";
    EXPECT_TRUE(SeamGadget(field_).focused);
    QTest::keyClicks(keyTarget(window_), QStringLiteral("0123456789"));
    EXPECT_STREQ(GT_GetString(field_), "01234567"); // at most GTST_MaxChars characters
    EXPECT_TRUE(drain(window_).empty());
}

TEST_F(FieldKeys, TextTypedStaysReadableAfterTheWindowCloses)
{
    ActivateGadget(field_, window_, nullptr);
    QTest::keyClicks(keyTarget(window_), QStringLiteral("Miles"));
    CloseWindow(window_);
    windows_.clear();
    EXPECT_STREQ(GT_GetString(field_), "Miles");
}

} // namespace
