// exec libraries: the fixed set of system libraries, each one record with
// its one "main" interface. The windowing libraries share the connection to
// the display: the first of them opened connects, the last closed disconnects.
#include <array>
#include <cstring>
#include <string_view>

#include "platform/base/base_internal.h"
#include "platform/exec.h"
#include "platform/windowing_backend.h"

namespace
{

constexpr uint16_t kLibraryVersion = 54;
constexpr uint32_t kInterfaceVersion = 1;

struct LibraryEntry {
    Library library;
    Interface iface;
    bool windowing;
};

// Library and interface records live for the whole run; openers get
// pointers into this table.
std::array<LibraryEntry, 10> libraryTable = {{
    {.library = {"dos.library", kLibraryVersion, 0}, .iface = {}, .windowing = false},
    {.library = {"exec.library", kLibraryVersion, 0}, .iface = {}, .windowing = false},
    {.library = {"intuition.library", kLibraryVersion, 0}, .iface = {}, .windowing = true},
    {.library = {"graphics.library", kLibraryVersion, 0}, .iface = {}, .windowing = true},
    {.library = {"gadtools.library", kLibraryVersion, 0}, .iface = {}, .windowing = true},
    {.library = {"diskfont.library", kLibraryVersion, 0}, .iface = {}, .windowing = true},
    {.library = {"asl.library", kLibraryVersion, 0}, .iface = {}, .windowing = true},
    {.library = {"icon.library", kLibraryVersion, 0}, .iface = {}, .windowing = false},
    {.library = {"utility.library", kLibraryVersion, 0}, .iface = {}, .windowing = false},
    {.library = {"locale.library", kLibraryVersion, 0}, .iface = {}, .windowing = false},
}};

// How many windowing libraries are open, counting every opener.
int32_t windowingOpenCount = 0;

LibraryEntry *FindByName(const char *name)
{
    for (auto &entry : libraryTable)
        if (std::string_view(entry.library.lib_Name) == name)
            return &entry;
    return nullptr;
}

LibraryEntry *FindByLibrary(const Library *library)
{
    for (auto &entry : libraryTable)
        if (&entry.library == library)
            return &entry;
    return nullptr;
}

bool ConnectWindowing(void)
{
    if (windowingOpenCount > 0)
        return true;
    const WindowingBackend *backend = CurrentWindowingBackend();
    return backend && backend->connect && backend->connect();
}

} // namespace

bool WindowingConnected(void)
{
    return windowingOpenCount > 0;
}

Library *OpenLibrary(const char *name, uint32_t minVersion)
{
    if (!name)
        return nullptr;
    LibraryEntry *entry = FindByName(name);
    if (!entry || minVersion > entry->library.lib_Version || twbase::LibraryOpenFails(name))
        return nullptr;
    if (entry->windowing) {
        if (!ConnectWindowing())
            return nullptr;
        ++windowingOpenCount;
    }
    ++entry->library.lib_OpenCnt;
    return &entry->library;
}

void CloseLibrary(Library *library)
{
    LibraryEntry *entry = FindByLibrary(library);
    if (!entry || entry->library.lib_OpenCnt <= 0)
        return;
    --entry->library.lib_OpenCnt;
    if (entry->windowing && --windowingOpenCount == 0) {
        const WindowingBackend *backend = CurrentWindowingBackend();
        if (backend && backend->disconnect)
            backend->disconnect();
    }
}

Interface *GetInterface(Library *library, const char *name, uint32_t version, const TagItem * /*tags*/)
{
    LibraryEntry *entry = FindByLibrary(library);
    if (!entry || entry->library.lib_OpenCnt <= 0 || !name || std::strcmp(name, "main") != 0 ||
        version > kInterfaceVersion)
        return nullptr;
    entry->iface = Interface{&entry->library, "main", kInterfaceVersion};
    return &entry->iface;
}

// An interface lives in its library's record for the whole run: dropping it
// releases nothing.
void DropInterface(Interface * /*iface*/) {}
