// Windows and their events. Every Qt handler here does one thing: it puts a
// copy of an event message on the window's port. The program takes the
// messages in its own loop; nothing of the program runs inside Qt.
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>
#include <ctime>

#include "platform/background_work.h"
#include "platform/exec.h"
#include "platform/qt/qt_private.h"

namespace
{

constexpr int kTickMilliseconds = 100; // about ten ticks a second

// Module state: the open windows and the one activated last. Single task.
struct WindowState {
    std::vector<twqt::WindowRecord *> open;
    twqt::WindowRecord *lastActive = nullptr;
};
WindowState windows;

IntuiMessage *post(twqt::WindowRecord *record, uint32_t idcmpClass, uint16_t code, uint16_t qualifier,
                   void *iaddress, QPoint position)
{
    if (record == nullptr || (record->window.IDCMPFlags & idcmpClass) == 0 ||
        record->window.UserPort == nullptr)
        return nullptr;
    auto *message = new IntuiMessage{};
    message->ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    message->ExecMessage.mn_Length = sizeof(IntuiMessage);
    message->Class = idcmpClass;
    message->Code = code;
    message->Qualifier = qualifier;
    message->IAddress = iaddress;
    message->MouseX = static_cast<int16_t>(position.x());
    message->MouseY = static_cast<int16_t>(position.y());
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    message->Seconds = static_cast<uint32_t>(now.tv_sec);
    message->Micros = static_cast<uint32_t>(now.tv_nsec / 1000);
    message->IDCMPWindow = &record->window;
    PutMsg(record->window.UserPort, &message->ExecMessage);
    return message;
}

// Events carry the pointer position of the last mouse event: asking the
// display for it would be a round trip per event, ten a second for the ticks.
QPoint CursorIn(const twqt::WindowRecord *record)
{
    return record->pointer;
}

int64_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// At most one tick waits unanswered.
void PostTick(twqt::WindowRecord *record)
{
    if (record->pendingTick != nullptr)
        return;
    record->pendingTick = post(record, IDCMP_INTUITICKS, 0, 0, nullptr, CursorIn(record));
    if (record->pendingTick != nullptr)
        record->lastTickMs = MonotonicMilliseconds();
}

// A tick's time has passed since the last one: the program gets one now
// instead of being woken for it by a timer.
void PostDueTick(twqt::WindowRecord *record)
{
    if (record->ticking && record->pendingTick == nullptr &&
        MonotonicMilliseconds() - record->lastTickMs >= kTickMilliseconds)
        PostTick(record);
}

// Sees every input event of a window before its widgets do (they take the
// events themselves): notes where the pointer was, and lets a due tick
// follow a click, a key or a focus change once the widgets have handled it,
// so that the program sees its effect (a field left by a click beside it).
class PointerWatch final : public QObject
{
  public:
    PointerWatch(twqt::WindowRecord *record, QObject *parent) : QObject(parent), record_(record) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->isSinglePointEvent())
            record_->pointer = static_cast<QSinglePointEvent *>(event)->position().toPoint();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (record_->ticking && !tickQueued_) {
                tickQueued_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        tickQueued_ = false;
                        PostDueTick(record_);
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    twqt::WindowRecord *record_;
    bool tickQueued_ = false;
};

void UpdateTicks(twqt::WindowRecord *record);

// The ticks' timer runs on a plain object: on the window it would pass each
// tick through the window's event handling and its menu bar's event filter.
class TickSource final : public QObject
{
  public:
    TickSource(twqt::WindowRecord *record, QObject *parent) : QObject(parent), record_(record) {}

  protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != record_->tickTimer)
            return;
        PostTick(record_);
        UpdateTicks(record_); // the work may have been collected meanwhile
    }

  private:
    twqt::WindowRecord *record_;
};

void AwaitHandling(twqt::WindowRecord *record, IntuiMessage *message)
{
    record->holding = true;
    record->awaited = message;
    record->awaitedTaken = false;
}

// The program asks for its next message on the port: a key or field end it
// took before is handled by now, so the keys typed after it may go on.
void NoteNextRequest(MsgPort *port)
{
    for (twqt::WindowRecord *record : windows.open) {
        if (record->window.UserPort != port)
            continue;
        if (record->holding && record->awaitedTaken)
            twqt::ReleaseHeldKeys(record);
        // The program may just have started work beside itself, or collected it.
        UpdateTicks(record);
        PostDueTick(record);
        return;
    }
}

void NoteTaken(MsgPort *port, const IntuiMessage *message)
{
    for (twqt::WindowRecord *record : windows.open)
        if (record->window.UserPort == port && record->awaited == message && message != nullptr)
            record->awaitedTaken = true;
}

class WindowWidget final : public QWidget
{
  public:
    explicit WindowWidget(twqt::WindowRecord *record) : record_(record) { setFocusPolicy(Qt::StrongFocus); }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        twqt::PaintDisplayList(record_, painter);
    }

    // Keys arrive here only while no field is active: fields keep their own.
    // Tab enters the window's tab order; F10 opens the menu bar.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!record_->holding && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
            (event->modifiers() & Qt::ControlModifier) == 0 &&
            twqt::MoveInTabOrder(record_, nullptr,
                                 event->key() == Qt::Key_Tab &&
                                     (event->modifiers() & Qt::ShiftModifier) == 0))
            return;
        if (!record_->holding && event->key() == Qt::Key_F10 && record_->menuBar != nullptr &&
            !record_->menuBar->actions().isEmpty()) {
            record_->menuBar->setActiveAction(record_->menuBar->actions().first());
            return;
        }
        twqt::WindowKey(record_, event);
    }
    void keyReleaseEvent(QKeyEvent *event) override { twqt::WindowKey(record_, event); }

    void mousePressEvent(QMouseEvent *event) override { mouse(event, 0); }
    void mouseReleaseEvent(QMouseEvent *event) override { mouse(event, IECODE_UP_PREFIX); }

    // The window's close button asks; the program decides when it closes.
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (record_->window.Flags & WFLG_CLOSEGADGET) {
            twqt::EndActiveField(record_); // what was typed is stored before the program decides
            post(record_, IDCMP_CLOSEWINDOW, 0, 0, nullptr, CursorIn(record_));
        }
    }

    // Tab is a key like the others; focus moves only by click or ActivateGadget.
    bool focusNextPrevChild(bool) override { return false; }

    // The window draws no focus mark: taking the keyboard as it is activated
    // must not repaint it whole, as QWidget's own handlers would.
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow()) {
                windows.lastActive = record_;
                post(record_, IDCMP_ACTIVEWINDOW, 0, 0, nullptr, CursorIn(record_));
            } else {
                post(record_, IDCMP_INACTIVEWINDOW, 0, 0, nullptr, CursorIn(record_));
            }
            UpdateTicks(record_);
        }
        QWidget::changeEvent(event);
    }

    void resizeEvent(QResizeEvent *) override
    {
        if (record_->menuBar != nullptr)
            record_->menuBar->setGeometry(0, 0, width(), record_->window.BorderTop);
        if (width() == record_->window.Width && height() == record_->window.Height)
            return;
        record_->window.Width = static_cast<int16_t>(width());
        record_->window.Height = static_cast<int16_t>(height());
        post(record_, IDCMP_NEWSIZE, 0, 0, nullptr, CursorIn(record_));
    }

  private:
    void mouse(QMouseEvent *event, uint16_t up)
    {
        uint16_t code = 0;
        switch (event->button()) {
        case Qt::LeftButton:
            code = 0x68;
            break; // SELECTDOWN
        case Qt::RightButton:
            code = 0x69;
            break; // MENUDOWN
        case Qt::MiddleButton:
            code = 0x6A;
            break; // MIDDLEDOWN
        default:
            return;
        }
        // A click beside the fields ends typing in them, without a gadget event.
        if (up == 0 && focusWidget() != this)
            setFocus(Qt::MouseFocusReason);
        post(record_, IDCMP_MOUSEBUTTONS, code | up, twqt::QualifierFor(event->modifiers(), false), nullptr,
             event->position().toPoint());
    }

    twqt::WindowRecord *record_;
};

// An active window that asks for ticks gets them; a timer wakes the program
// for them only while work beside it runs, which only ticks would notice
// ending. Otherwise nothing can come of a tick until the program looks at
// its port or input arrives, and then it gets the one that is due: an idle
// program sleeps.
void UpdateTicks(twqt::WindowRecord *record)
{
    QWidget *widget = record->widget;
    if (widget == nullptr)
        return;
    const bool wanted = widget->isActiveWindow() && (record->window.IDCMPFlags & IDCMP_INTUITICKS) != 0;
    if (wanted && !record->ticking)
        record->lastTickMs = MonotonicMilliseconds(); // the first is due a tick's time from now
    record->ticking = wanted;
    const bool timed = wanted && BackgroundWorkRunning() > 0;
    if (timed && record->ticks == nullptr)
        record->ticks = new TickSource(record, widget);
    if (timed && record->tickTimer == 0)
        record->tickTimer = record->ticks->startTimer(kTickMilliseconds);
    else if (!timed && record->tickTimer != 0) {
        record->ticks->killTimer(record->tickTimer);
        record->tickTimer = 0;
    }
}

Qt::WindowFlags QtFlags(uint32_t flags)
{
    if (flags & WFLG_BORDERLESS)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags result =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    if (flags & WFLG_CLOSEGADGET)
        result |= Qt::WindowCloseButtonHint;
    if (flags & WFLG_SIZEGADGET)
        result |= Qt::WindowMaximizeButtonHint;
    return result;
}

} // namespace

namespace twqt
{

WindowRecord *RecordOf(const Window *window)
{
    if (window == nullptr)
        return nullptr;
    auto *record = static_cast<WindowRecord *>(window->wd_Platform);
    return std::find(windows.open.begin(), windows.open.end(), record) != windows.open.end() ? record
                                                                                             : nullptr;
}

const std::vector<WindowRecord *> &OpenWindows()
{
    return windows.open;
}

bool PostEvent(WindowRecord *record, uint32_t idcmpClass, uint16_t code, uint16_t qualifier, void *iaddress)
{
    return record != nullptr &&
           post(record, idcmpClass, code, qualifier, iaddress, CursorIn(record)) != nullptr;
}

void TickForFinishedWork()
{
    // Collected already (by a tick that came first): nothing is left to find.
    if (BackgroundWorkRunning() == 0)
        return;
    for (WindowRecord *record : windows.open)
        if (record->ticking)
            PostTick(record);
}

void FieldEnded(WindowRecord *record, Gadget *gadget, uint16_t code)
{
    IntuiMessage *message = post(record, IDCMP_GADGETUP, code, 0, gadget, CursorIn(record));
    if (record->widget != nullptr)
        record->widget->setFocus(Qt::OtherFocusReason);
    // The program may move on to another field: what is typed meanwhile waits for it.
    if (message != nullptr)
        AwaitHandling(record, message);
}

const IntuiMessage *PostAwaited(WindowRecord *record, Gadget *gadget, uint32_t idcmpClass, uint16_t code)
{
    if (record == nullptr)
        return nullptr;
    IntuiMessage *message = post(record, idcmpClass, code, 0, gadget, CursorIn(record));
    if (message != nullptr)
        AwaitHandling(record, message);
    return message;
}

void WindowKey(WindowRecord *record, const QKeyEvent *event)
{
    if (record->holding) {
        record->heldKeys.emplace_back(event->clone());
        return;
    }
    IntuiMessage *message = nullptr;
    if (event->type() == QEvent::KeyPress) {
        const uint16_t qualifier = QualifierFor(event->modifiers(), event->isAutoRepeat());
        const QString text = event->text();
        uint16_t raw = 0;
        // Printable characters come as plain keys when the window asks for
        // those, as raw keys otherwise.
        if (text.size() == 1 && text[0].isPrint() && (event->modifiers() & Qt::ControlModifier) == 0 &&
            (record->window.IDCMPFlags & IDCMP_VANILLAKEY) != 0)
            message = post(record, IDCMP_VANILLAKEY, text[0].unicode(), qualifier, nullptr, CursorIn(record));
        else if (RawKeyFor(event->key(), &raw))
            message = post(record, IDCMP_RAWKEY, raw, qualifier, nullptr, CursorIn(record));
    } else {
        uint16_t raw = 0;
        if (event->isAutoRepeat() || !RawKeyFor(event->key(), &raw))
            return; // a held key repeats its press, it is released once
        post(record, IDCMP_RAWKEY, raw | IECODE_UP_PREFIX, QualifierFor(event->modifiers(), false), nullptr,
             CursorIn(record));
    }
    // A key press may activate a field: the keys after it wait until the program has handled it.
    if (message != nullptr)
        AwaitHandling(record, message);
}

void ReleaseHeldKeys(WindowRecord *record)
{
    record->holding = false;
    record->awaited = nullptr;
    record->awaitedTaken = false;
    while (!record->heldKeys.empty() && !record->holding && record->widget != nullptr) {
        const std::unique_ptr<QKeyEvent> event = std::move(record->heldKeys.front());
        record->heldKeys.erase(record->heldKeys.begin());
        QWidget *focus = record->widget->focusWidget();
        if (focus != nullptr && focus != record->widget && qobject_cast<QLineEdit *>(focus) != nullptr)
            QCoreApplication::sendEvent(focus, event.get());
        else
            WindowKey(record, event.get());
    }
}

void CloseAllWindows()
{
    while (!windows.open.empty())
        CloseWindow(&windows.open.back()->window);
}

} // namespace twqt

Window *OpenWindowTagList(const void *, const TagItem *tags)
{
    if (!twqt::Connected())
        return nullptr;
    auto *screen = reinterpret_cast<Screen *>(GetTagData(WA_CustomScreen, 0, tags));
    if (screen == nullptr)
        screen = reinterpret_cast<Screen *>(GetTagData(WA_PubScreen, 0, tags));
    if (screen == nullptr)
        screen = twqt::PrimaryScreen();
    if (screen == nullptr)
        return nullptr;

    auto *record = new twqt::WindowRecord;
    Window &w = record->window;
    w.BorderLeft = screen->WBorLeft;
    w.BorderTop = static_cast<int8_t>(twqt::StripHeight(screen));
    w.BorderRight = screen->WBorRight;
    w.BorderBottom = screen->WBorBottom;
    const auto innerWidth = static_cast<int>(GetTagData(WA_InnerWidth, 200, tags));
    const auto innerHeight = static_cast<int>(GetTagData(WA_InnerHeight, 100, tags));
    w.Width = static_cast<int16_t>(GetTagData(WA_Width, innerWidth + w.BorderLeft + w.BorderRight, tags));
    w.Height = static_cast<int16_t>(GetTagData(WA_Height, innerHeight + w.BorderTop + w.BorderBottom, tags));
    w.LeftEdge = static_cast<int16_t>(GetTagData(WA_Left, 0, tags));
    w.TopEdge = static_cast<int16_t>(GetTagData(WA_Top, 0, tags));
    if (GetTagData(WA_AutoAdjust, 0, tags) != 0) {
        w.LeftEdge = static_cast<int16_t>(std::max(0, std::min<int>(w.LeftEdge, screen->Width - w.Width)));
        w.TopEdge = static_cast<int16_t>(std::max(0, std::min<int>(w.TopEdge, screen->Height - w.Height)));
    }
    w.Flags = static_cast<uint32_t>(GetTagData(WA_Flags, 0, tags));
    if (GetTagData(WA_NewLookMenus, 0, tags) != 0)
        w.Flags |= WFLG_NEWLOOKMENUS;
    w.IDCMPFlags = static_cast<uint32_t>(GetTagData(WA_IDCMP, 0, tags));
    w.Title = reinterpret_cast<const char *>(GetTagData(WA_Title, 0, tags));
    w.WScreen = screen;
    w.RPort = &record->rastPort;
    record->rastPort.rp_Platform = record;
    w.wd_Platform = record;
    w.UserPort = CreateMsgPort();
    if (w.UserPort == nullptr) {
        delete record;
        return nullptr;
    }

    auto *widget = new WindowWidget(record);
    record->widget = widget;
    widget->setWindowFlags(QtFlags(w.Flags));
    widget->setWindowTitle(twqt::FromText(w.Title));
    if (w.Flags & WFLG_SIZEGADGET)
        widget->resize(w.Width, w.Height);
    else
        widget->setFixedSize(w.Width, w.Height);
    widget->move(twqt::ScreenOrigin() + QPoint(w.LeftEdge, w.TopEdge));
    record->gadgets = reinterpret_cast<Gadget *>(GetTagData(WA_Gadgets, 0, tags));
    twqt::CreateGadgetWidgets(record, record->gadgets);
    windows.open.push_back(record);

    const bool activate = (w.Flags & WFLG_ACTIVATE) != 0;
    if (activate)
        windows.lastActive = record;
    else
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->show();
    // Once, at opening; mouse events keep it up to date from then on.
    record->pointer = widget->mapFromGlobal(QCursor::pos());
    if (QWindow *handle = widget->windowHandle())
        handle->installEventFilter(new PointerWatch(record, widget));
    if (activate) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            widget->raise();
        widget->activateWindow();
    }
    widget->setFocus(Qt::OtherFocusReason); // no field is active in a new window
    UpdateTicks(record);
    return &w;
}

void CloseWindow(Window *window)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr)
        return;
    windows.open.erase(std::find(windows.open.begin(), windows.open.end(), record));
    if (windows.lastActive == record)
        windows.lastActive = nullptr;
    twqt::DetachGadgets(record->gadgets);
    delete record->widget.data();
    // Queued messages go with the window; taken ones are still freed by their reply.
    while (Message *message = GetMsg(record->window.UserPort))
        delete reinterpret_cast<IntuiMessage *>(message);
    DeleteMsgPort(record->window.UserPort);
    delete record;
}

bool ModifyIDCMP(Window *window, uint32_t idcmpFlags)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr)
        return false;
    record->window.IDCMPFlags = idcmpFlags;
    UpdateTicks(record);
    return true;
}

void SetWindowTitles(Window *window, const char *windowTitle, const char *screenTitle)
{
    (void)screenTitle; // a Linux desktop has no screen title bar
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr || windowTitle == reinterpret_cast<const char *>(-1))
        return;
    record->window.Title = windowTitle;
    record->widget->setWindowTitle(twqt::FromText(windowTitle));
}

Window *IntuitionActiveWindow(void)
{
    return windows.lastActive != nullptr ? &windows.lastActive->window : nullptr;
}

IntuiMessage *GT_GetIMsg(MsgPort *port)
{
    if (port == nullptr)
        return nullptr;
    NoteNextRequest(port);
    auto *message = reinterpret_cast<IntuiMessage *>(GetMsg(port));
    NoteTaken(port, message);
    if (message != nullptr)
        twqt::MessageTaken(message);
    return message;
}

void GT_ReplyIMsg(IntuiMessage *message)
{
    if (message == nullptr)
        return;
    for (twqt::WindowRecord *record : windows.open)
        if (record->pendingTick == message)
            record->pendingTick = nullptr; // the next tick may come
    delete message;
}

// Windows keep their own contents (the display list and the widgets), so a
// refresh has nothing left to repair.
void GT_BeginRefresh(Window *) {}
void GT_EndRefresh(Window *, bool) {}

void GT_RefreshWindow(Window *window, Requester *)
{
    if (twqt::WindowRecord *record = twqt::RecordOf(window))
        record->widget->update();
}
