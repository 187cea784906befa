// The Qt backend's connection: probes the display, owns the application
// object, and runs the event loop for Wait. The backend implements the
// windowing services only; files, devices and the rest are the base's.
//
// Qt aborts the whole process when QApplication cannot reach its display, so
// the display is probed by hand first and the library refuses to open instead.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QThreadPool>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/background_work.h"
#include "platform/qt/qt_private.h"
#include "platform/windowing_backend.h"

namespace
{

// Module state: the application object exists between connect and disconnect.
// QApplication keeps references to argc and argv for its whole life.
struct BackendState {
    QApplication *app = nullptr;
    int argc = 1;
    char argv0[64] = "trackwright";
    char *argv[2] = {argv0, nullptr};
};
BackendState state;

// A program opens several windowing libraries in a row: the reason is told
// once, not once for each of them.
void Refuse(const char *why)
{
    static std::string told;
    if (told == why)
        return;
    told = why;
    std::fprintf(stderr, "%s: cannot open the windowing library: %s\n", program_invocation_short_name, why);
}

bool PluginInstalled(const std::string &platform)
{
    const QString file = QStringLiteral("platforms/libq%1.so").arg(QString::fromStdString(platform));
    QStringList dirs;
    if (const char *extra = std::getenv("QT_PLUGIN_PATH"))
        dirs = QString::fromLocal8Bit(extra).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &dir : dirs)
        if (QFileInfo::exists(QDir(dir).filePath(file)))
            return true;
    return false;
}

// An X connection can be opened: libxcb is loaded by hand so that the backend
// needs no X library at link time (Qt's own xcb plugin brings it along).
bool XcbReachable(std::string *why)
{
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        *why = "DISPLAY is not set";
        return false;
    }
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr) {
        *why = "libxcb.so.1 is not installed";
        return false;
    }
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connectFn = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasErrorFn = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnectFn = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool ok = false;
    if (connectFn != nullptr && hasErrorFn != nullptr && disconnectFn != nullptr) {
        void *connection = connectFn(nullptr, nullptr);
        ok = connection != nullptr && hasErrorFn(connection) == 0;
        if (connection != nullptr)
            disconnectFn(connection);
    }
    dlclose(xcb);
    if (!ok)
        *why = std::string("cannot connect to X display ") + display;
    return ok;
}

bool WaylandReachable(std::string *why)
{
    const char *name = std::getenv("WAYLAND_DISPLAY");
    std::string path = name != nullptr && *name != '\0' ? name : "wayland-0";
    if (path[0] != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr) {
            *why = "XDG_RUNTIME_DIR is not set";
            return false;
        }
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        *why = "the Wayland socket path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    if (!ok)
        *why = "cannot connect to the Wayland socket " + path;
    return ok;
}

// One platform of QT_QPA_PLATFORM ("xcb", "offscreen:fontengine=...").
bool PlatformUsable(const std::string &entry, std::string *why)
{
    const std::string platform = entry.substr(0, entry.find(':'));
    // Qt aborts on a platform it has no plugin for, too.
    if (!PluginInstalled(platform)) {
        *why = "the Qt platform plugin \"" + platform + "\" is not installed";
        return false;
    }
    if (platform == "xcb")
        return XcbReachable(why);
    if (platform == "wayland")
        return WaylandReachable(why);
    return true; // offscreen, minimal and the rest: nothing to probe beyond the plugin
}

bool DisplayReachable()
{
    std::string why;
    const char *wanted = std::getenv("QT_QPA_PLATFORM");
    if (wanted == nullptr || *wanted == '\0') {
        // Qt's own choice on Linux: X11 unless the session is Wayland's.
        const char *session = std::getenv("XDG_SESSION_TYPE");
        if (session != nullptr && std::strcmp(session, "wayland") == 0 && PlatformUsable("wayland", &why))
            return true;
        if (PlatformUsable("xcb", &why))
            return true;
        Refuse(why.c_str());
        return false;
    }
    // "wayland;xcb": Qt tries them in turn.
    std::string list = wanted;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = list.find(';', start);
        const std::string entry =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty() && PlatformUsable(entry, &why))
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    Refuse(why.empty() ? "no usable Qt platform" : why.c_str());
    return false;
}

// From the thread whose work finished: a queued call wakes the event loop
// the program waits in, and the tick follows on the program's own thread.
void WakeForFinishedWork()
{
    QMetaObject::invokeMethod(
        state.app, [] { twqt::TickForFinishedWork(); }, Qt::QueuedConnection);
}

bool QtConnect()
{
    if (state.app != nullptr)
        return true;
    if (!DisplayReachable())
        return false;
    std::snprintf(state.argv0, sizeof state.argv0, "%s", program_invocation_short_name);
    // A window's menu bar is drawn in the strip above its gadgets, never
    // handed to a desktop's global menu (asking for one costs a session-bus
    // connection at start-up).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    state.argc = 1;
    state.app = new QApplication(state.argc, state.argv);
    // Desktops match the windows to the launcher and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TW_APP_ID));
    // The program ends when its own loop says so, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    twqt::UseDeferredIconStyle();
    // A window drawn inactive would be drawn again, whole, when it gets the
    // keyboard right after it is shown: every widget repaints on activation
    // when the two colour groups differ. The same colours for both spare
    // that second paint of every window.
    QPalette palette = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    QApplication::setPalette(palette);
    // Qt's raster painting spreads a tall gradient (a list's scroll bar) over
    // pooled threads; one is enough for fills this small.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    SetBackgroundWorkWaker(WakeForFinishedWork);
    return true;
}

void QtDisconnect()
{
    if (state.app == nullptr)
        return;
    SetBackgroundWorkWaker(nullptr);
    twqt::CloseAllWindows();
    twqt::ForgetFonts();
    twqt::ForgetScreens();
    delete state.app;
    state.app = nullptr;
}

void QtProcessEvents(bool wait)
{
    if (state.app == nullptr)
        return;
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

constexpr WindowingBackend kQtBackend = {
    .name = "qt",
    .connect = QtConnect,
    .disconnect = QtDisconnect,
    .processEvents = QtProcessEvents,
};

// Registered before main, so that opening the windowing libraries finds it.
[[maybe_unused]] const bool kRegistered = (RegisterWindowingBackend(&kQtBackend), true);

} // namespace

namespace twqt
{

bool Connected()
{
    return state.app != nullptr;
}

QString FromText(const char *text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

std::string ToText(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace twqt
