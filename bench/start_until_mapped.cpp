// Starts a program and waits until the X server maps a window of it:
//   bench_start_until_mapped PROGRAM [ARG...]  ->  "PID MILLISECONDS"
// The program keeps running (the caller measures and ends it). The time is
// taken from just before the process is spawned to the map notification the
// server sends, so no polling interval is added to it. Meant for a private
// server without a window manager, where a top-level window is mapped as a
// child of the root window; the window is the program's when its
// _NET_WM_PID says so.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

extern char **environ;

namespace
{

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool WindowOf(xcb_connection_t *c, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return false;
    uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value == static_cast<uint32_t>(pid);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot connect to the X display\n", argv[0]);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(c, selected)) {
        std::free(error);
        std::fprintf(stderr, "%s: cannot watch the root window\n", argv[0]);
        return 1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = NowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "%s: cannot start %s\n", argv[0], argv[1]);
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);

    const double deadline = start + 20000;
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (event == nullptr) {
            if (xcb_connection_has_error(c) || NowMs() > deadline)
                break;
            pollfd fd{.fd = xcb_get_file_descriptor(c), .events = POLLIN, .revents = 0};
            poll(&fd, 1, 100);
            continue;
        }
        const double at = NowMs();
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        std::free(event);
        if (mapped && WindowOf(c, window, pidAtom, pid)) {
            std::printf("%d %.1f\n", static_cast<int>(pid), at - start);
            xcb_disconnect(c);
            return 0;
        }
    }
    std::fprintf(stderr, "%s: %s mapped no window\n", argv[0], argv[1]);
    xcb_disconnect(c);
    return 1;
}
