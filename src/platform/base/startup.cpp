// The platform's start-up: the system libraries around the program's main.
// The POSIX base (this folder) implements the dos, exec, icon, locale and
// utility services; windows come from a registered windowing backend and
// drive commands from the SG_IO or virtual device backend.
#include <array>

#include "platform/libraries.h"
#include "platform/startup.h"

WBStartup *WBenchMsg = nullptr;

namespace
{

struct StartupLibrary {
    const char *name;
    Library **base;
    Interface **iface;
};

// Opened in this order, closed in the reverse one.
constexpr std::array<StartupLibrary, 6> startupLibraries = {{
    {.name = "dos.library", .base = &DOSBase, .iface = &IDOS},
    {.name = "intuition.library", .base = &IntuitionBase, .iface = &IIntuition},
    {.name = "graphics.library", .base = &GfxBase, .iface = &IGraphics},
    {.name = "diskfont.library", .base = &DiskfontBase, .iface = &IDiskfont},
    {.name = "icon.library", .base = &IconBase, .iface = &IIcon},
    {.name = "locale.library", .base = &LocaleBase, .iface = &ILocale},
}};

void OpenStartupLibraries(void)
{
    // Any version will do; one that cannot be had (no display, say) stays
    // null and the program decides what that means.
    for (const auto &lib : startupLibraries) {
        *lib.base = OpenLibrary(lib.name, 0);
        *lib.iface = *lib.base ? GetInterface(*lib.base, "main", 1, nullptr) : nullptr;
    }
}

void CloseStartupLibraries(void)
{
    for (auto it = startupLibraries.rbegin(); it != startupLibraries.rend(); ++it) {
        DropInterface(*it->iface);
        *it->iface = nullptr;
        CloseLibrary(*it->base);
        *it->base = nullptr;
    }
}

} // namespace

int PlatformRun(int argc, char **argv, int (*appMain)(int, char **), WBStartup *startMessage)
{
    OpenStartupLibraries();
    int result;
    if (startMessage) {
        WBenchMsg = startMessage;
        result = appMain(0, argv);
        WBenchMsg = nullptr;
    } else {
        result = appMain(argc, argv);
    }
    CloseStartupLibraries();
    return result;
}
