// Starts a program and waits until the X server has the first complete frame
// of its window, read through the DAMAGE extension:
//   bench_start_until_painted [--watch MS] [--key KEYSYM] PROGRAM [ARG...]
// prints "PID MAP_MS PAINT_MS RSS_KB PSS_KB": the times from just before the
// process is spawned to the map notification and to the damage event that
// completes the window's first frame (every pixel of it drawn since the map),
// and the resident and proportional set sizes read at that moment with the
// program stopped (SIGSTOP) while they are read.
//   --watch MS   keeps watching the program's windows for MS milliseconds
//                after the first frame and prints "paints FULL PARTIAL": the
//                frames that cover a window whole, the first included, and the
//                drawings that cover only part of one.
//   --key KEYSYM one second after the first frame gives the window the
//                keyboard, presses the key (XTEST) and waits for another window
//                of the program to be mapped and painted whole; prints
//                "key MAP_MS PAINT_MS" from the press.
// The program keeps running (the caller measures and ends it). A window is
// the program's when its _NET_WM_PID says so; damage is watched from the
// window's creation, so a window manager's reparenting does not hide it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Sets up the X connection and the DAMAGE watch before it spawns the program, so that no window
// can appear unseen, then runs one event loop. Create, map and damage events update a per-window
// record, and each damaged rectangle goes through a pixel map that tells when a whole frame has
// been drawn. A step variable says what the loop is waiting for, and a single deadline, moved at
// each step, means failure in some steps and the planned next action in others. Times are
// milliseconds of the monotonic clock, compared with the moment just before the spawn or the key
// press.
extern char **environ;

namespace
{

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Owns a reply: xcb hands replies over as malloc'ed memory, so they go back through free, not
// delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    // The 0 (only_if_exists off) makes the server create the atom if no client has used the name
    // yet. The number is then the one the program gets later, even though it starts after this
    // call.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Asks the server and waits for the answer. 0 stands for "not known": no reply, for instance
// because the window is already gone, or a property that is not exactly one 32-bit value.
uint32_t PidOf(xcb_connection_t *c, xcb_window_t window, xcb_atom_t pidAtom)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

// The value of a "Name:   123 kB" line of a /proc file, 0 when missing.
long ProcKb(const std::string &path, const char *name)
{
    FILE *f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return 0;
    char line[256];
    long value = 0;
    // The caller passes the name with its colon, so "Pss:" does not match a line such as
    // "Pss_Anon:". strtol then skips the padding and stops at " kB".
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, name, n) == 0) {
            value = std::strtol(line + n, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

// What has been drawn into one window since its last complete frame.
struct Drawn {
    uint32_t pid = 0; // its _NET_WM_PID once asked, 0 before
    bool asked = false;
    bool mapped = false;
    double mappedAt = 0;
    int width = 0, height = 0;
    // One byte per pixel, row by row: 1 when drawn since the last complete frame.
    std::vector<uint8_t> covered;
    // Number of 1 bytes in covered, kept in step with it so that completeness needs no scan.
    long coveredPixels = 0;
    // Far enough in the past that a window's first drawing never joins an earlier batch.
    double lastAt = -1e9;
    int frames = 0, partial = 0;
    // True while the latest batch of drawings has not completed a frame; it is counted as partial
    // only once a later batch begins or the watch ends.
    bool pendingPartial = false;
};

// Marks a damaged rectangle; true when it completes the window's frame.
bool Cover(Drawn &d, const xcb_rectangle_t &area, int width, int height)
{
    // Also true on the first call, when the stored size is 0 x 0, which allocates the map. A
    // resize drops the progress made, since the old pixels say nothing about the new size.
    if (width != d.width || height != d.height) {
        d.width = width;
        d.height = height;
        d.covered.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        d.coveredPixels = 0;
    }
    // Clips the rectangle to the window, so the row writes below stay inside the map; one lying
    // wholly outside leaves the loops empty.
    const int x0 = std::max<int>(0, area.x), y0 = std::max<int>(0, area.y);
    const int x1 = std::min<int>(width, area.x + area.width),
              y1 = std::min<int>(height, area.y + area.height);
    for (int y = y0; y < y1; ++y) {
        uint8_t *row = d.covered.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = x0; x < x1; ++x)
            if (row[x] == 0) {
                // Counts a pixel once however often it is drawn. In a 100 x 50 window, a 100 x 30
                // rectangle at the top adds 3000; another at y = 20 overlaps ten rows and adds
                // only 2000, which makes 5000 and completes the frame.
                row[x] = 1;
                ++d.coveredPixels;
            }
    }
    if (d.coveredPixels < static_cast<long>(width) * height)
        return false;
    // The next frame starts from nothing, so it too must be drawn in full to count.
    std::fill(d.covered.begin(), d.covered.end(), 0);
    d.coveredPixels = 0;
    return true;
}

xcb_keycode_t KeycodeOf(xcb_connection_t *c, uint32_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    // Fits in a byte: X keycodes lie between 8 and 255, so there are at most 248.
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr),
        &std::free);
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The table holds keysyms_per_keycode entries for each keycode in turn. With 7 per key and a
    // lowest keycode of 8, entries 14 to 20 belong to k = 2, keycode 10. The lowest matching
    // keycode wins; 0 means none.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < map->keysyms_per_keycode; ++i)
            if (syms[k * map->keysyms_per_keycode + i] == keysym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Negative means not asked for, so "--watch 0" is still a valid request.
    double watchMs = -1;
    uint32_t keysym = 0;
    int first = 1;
    // Options come in pairs before the program; the first other word ends them, so the program's
    // own arguments are never read as options here.
    for (; first + 1 < argc; first += 2) {
        if (std::strcmp(argv[first], "--watch") == 0)
            watchMs = std::atof(argv[first + 1]);
        else if (std::strcmp(argv[first], "--key") == 0)
            keysym = static_cast<uint32_t>(std::strtoul(argv[first + 1], nullptr, 0));
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--watch MS] [--key KEYSYM] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const bool verbose = std::getenv("BENCH_VERBOSE") != nullptr;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot connect to the X display\n", argv[0]);
        return 1;
    }
    const xcb_query_extension_reply_t *damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (damageExt == nullptr || !damageExt->present) {
        std::fprintf(stderr, "%s: the X server has no DAMAGE extension\n", argv[0]);
        return 1;
    }
    // A DAMAGE client has to announce its version before using the extension; the answer itself is
    // not needed.
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    // Waits for the server's verdict, so the event selection is in force before the program
    // starts.
    if (xcb_generic_error_t *error = xcb_request_check(c, selected)) {
        std::free(error);
        std::fprintf(stderr, "%s: cannot watch the root window\n", argv[0]);
        return 1;
    }
    // Looked up before the spawn, so a bad keysym ends the run with no program left behind.
    const xcb_keycode_t keycode = keysym != 0 ? KeycodeOf(c, keysym) : 0;
    if (keysym != 0 && keycode == 0) {
        std::fprintf(stderr, "%s: no key gives the keysym 0x%x\n", argv[0], keysym);
        return 1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the program's own output out of the figures printed on standard output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = NowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "%s: cannot start %s\n", argv[0], argv[first]);
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::string proc = "/proc/" + std::to_string(pid) + "/";

    std::map<xcb_window_t, Drawn> windows;
    xcb_window_t mainWindow = XCB_WINDOW_NONE;
    double paintedAt = 0, keyAt = 0, pressAt = 0, deadline = start + 20000;
    enum class Step { FirstFrame, Watch, BeforeKey, AfterKey } step = Step::FirstFrame;
    // Asks again while the answer is 0, because a program may set the property some time after
    // creating the window. A known pid is kept, which saves a round trip per damage event.
    auto ours = [&](xcb_window_t w) {
        Drawn &d = windows[w];
        if (!d.asked || d.pid == 0) {
            d.pid = PidOf(c, w, pidAtom);
            d.asked = true;
        }
        return d.pid == static_cast<uint32_t>(pid);
    };
    // The server assigns extension event numbers at run time, so this cannot be a constant.
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        // Read as soon as the event is taken, so the handling below does not add to the time
        // recorded for it.
        const double now = NowMs();
        if (event == nullptr) {
            if (xcb_connection_has_error(c))
                break;
            // Looked at only when no event is waiting, so drawings that have already arrived are
            // counted first.
            if (now > deadline) {
                if (step == Step::Watch) {
                    int frames = 0, partial = 0;
                    for (auto &[w, d] : windows)
                        if (d.pid == static_cast<uint32_t>(pid)) {
                            frames += d.frames;
                            // A batch still open here has no later drawing to close it, so it is
                            // added now.
                            partial += d.partial + (d.pendingPartial ? 1 : 0);
                        }
                    std::printf("paints %d %d\n", frames, partial);
                    xcb_disconnect(c);
                    return 0;
                }
                if (step == Step::BeforeKey) {
                    const xcb_window_t w = mainWindow;
                    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
                    xcb_flush(c);
                    // Gives the focus change time to reach the program before the key. The press
                    // time is taken after the pause, which therefore stays out of the figures.
                    struct timespec pause = {0, 200 * 1000 * 1000};
                    nanosleep(&pause, nullptr);
                    pressAt = NowMs();
                    xcb_test_fake_input(c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                        0);
                    // Without the release the key would stay down on the server.
                    xcb_test_fake_input(c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                        0);
                    xcb_flush(c);
                    step = Step::AfterKey;
                    deadline = pressAt + 20000;
                    continue;
                }
                break;
            }
            pollfd fd{.fd = xcb_get_file_descriptor(c), .events = POLLIN, .revents = 0};
            // The cast cuts off the fraction, so 0.4 ms left would become a zero wait and a busy
            // loop; the 1 added makes it wait past the deadline.
            poll(&fd, 1, static_cast<int>(deadline - now) + 1);
            continue;
        }
        // Drops the top bit, which marks events sent by another client.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t *>(event)->window;
            // Selected on the window itself, so its map event still arrives after a window manager
            // has moved it out of the root.
            const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &structure);
            // Raw rectangles report each drawing as it happens, with no need to acknowledge
            // earlier damage first.
            xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(c);
            windows[w];
        } else if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            // A window still under the root reports its map twice, through the root and through
            // itself; the mapped flag drops the second. count comes first because windows[w] would
            // insert an unknown window.
            if (windows.count(w) != 0 && !windows[w].mapped && ours(w)) {
                windows[w].mapped = true;
                windows[w].mappedAt = now;
                // The first window of the program to be mapped is the main one for the whole run.
                if (mainWindow == XCB_WINDOW_NONE)
                    mainWindow = w;
                else if (step == Step::AfterKey && keyAt == 0)
                    keyAt = now;
            }
        } else if (type == damageNotify) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            const xcb_window_t w = notify->drawable;
            if (windows.count(w) != 0 && ours(w) && windows[w].mapped) {
                Drawn &d = windows[w];
                if (verbose)
                    std::fprintf(stderr, "%9.3f %08x %dx%d+%d+%d of %dx%d\n", now - start, w,
                                 notify->area.width, notify->area.height, notify->area.x, notify->area.y,
                                 notify->geometry.width, notify->geometry.height);
                // Drawings more than 4 ms apart are separate paints.
                const bool sameBatch = now - d.lastAt < 4;
                // Partial drawings at 0, 2 and 10 ms form two batches: the one at 10 ms closes the
                // first and counts it, then stays pending itself.
                if (!sameBatch && d.pendingPartial)
                    ++d.partial;
                d.pendingPartial = true;
                d.lastAt = now;
                if (Cover(d, notify->area, notify->geometry.width, notify->geometry.height)) {
                    ++d.frames;
                    // The pieces that completed the frame belong to it and are not counted as
                    // partial.
                    d.pendingPartial = false;
                    if (step == Step::FirstFrame && w == mainWindow) {
                        paintedAt = now;
                        // Comes after the paint time is taken, so reading /proc costs nothing in
                        // the figures. The matching SIGCONT must follow on every path, or the
                        // program would stay frozen.
                        kill(pid, SIGSTOP);
                        const long rss = ProcKb(proc + "status", "VmRSS:");
                        const long pss = ProcKb(proc + "smaps_rollup", "Pss:");
                        if (verbose) {
                            // CPU time of the process's threads so far, for profiling start-up
                            const std::string cmd = "cat " + proc + "task/*/schedstat >&2";
                            std::fprintf(stderr, "cpu at paint (ns, run queue, slices) per thread:\n");
                            std::fflush(stderr);
                            if (std::system(cmd.c_str()) != 0)
                                std::fprintf(stderr, "no schedstat\n");
                        }
                        kill(pid, SIGCONT);
                        std::printf("%d %.1f %.1f %ld %ld\n", static_cast<int>(pid), d.mappedAt - start,
                                    paintedAt - start, rss, pss);
                        // The caller may be reading through a pipe, and this line has to reach it
                        // while the run goes on.
                        std::fflush(stdout);
                        // With both options given, the watch wins and no key is pressed.
                        if (watchMs >= 0) {
                            step = Step::Watch;
                            deadline = paintedAt + watchMs;
                        } else if (keysym != 0) {
                            step = Step::BeforeKey;
                            deadline = paintedAt + 1000;
                        } else {
                            std::free(event);
                            xcb_disconnect(c);
                            return 0;
                        }
                    } else if (step == Step::AfterKey && w != mainWindow) {
                        // If no map was seen since the press, the paint time serves for both. A
                        // press at 5000, a map at 5030 and a full frame at 5042 print "key 30.0
                        // 42.0".
                        std::printf("key %.1f %.1f\n", (keyAt > 0 ? keyAt : now) - pressAt, now - pressAt);
                        std::free(event);
                        xcb_disconnect(c);
                        return 0;
                    }
                }
            }
        }
        std::free(event);
    }
    // Reached when the first frame or the window after the key misses its 20 seconds, or when the
    // X connection breaks.
    std::fprintf(stderr, "%s: %s painted no %s\n", argv[0], argv[first],
                 step == Step::AfterKey ? "window after the key" : "window whole");
    xcb_disconnect(c);
    return 1;
}
