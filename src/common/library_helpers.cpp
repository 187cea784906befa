// Opening system libraries on demand. The three shared references are the
// program's globals (libraries.h); an ownership flag says whether this module
// opened one and so must close it. The private references belong to the
// utility library alone and live only for the duration of one utility call.
#include "common/library_helpers.h"

#include "platform/libraries.h"

uint16_t openedIntuitionLib = 0;
uint16_t openedGraphicsLib = 0;
uint16_t openedGadToolsLib = 0;

namespace utilitylib
{
// Separate from the program's own IconBase/IIcon of libraries.h: opening or
// closing one never touches the other.
Library *AslBase = nullptr;
Interface *IAsl = nullptr;
Library *IconBase = nullptr;
Interface *IIcon = nullptr;
Library *UtilityBase = nullptr;
Interface *IUtility = nullptr;
} // namespace utilitylib

namespace
{

constexpr uint32_t kLibraryVersion = 50;
constexpr uint32_t kInterfaceVersion = 1;

struct SharedRef {
    const char *name;
    Library **base;
    Interface **iface;
    uint16_t *opened;
};

// Fixed order: windowing, graphics, gadgets.
const SharedRef kShared[] = {
    {.name = "intuition.library",
     .base = &IntuitionBase,
     .iface = &IIntuition,
     .opened = &openedIntuitionLib},
    {.name = "graphics.library", .base = &GfxBase, .iface = &IGraphics, .opened = &openedGraphicsLib},
    {.name = "gadtools.library", .base = &GadToolsBase, .iface = &IGadTools, .opened = &openedGadToolsLib},
};

// A library and its main interface, or neither (base null again): 0 or 122.
int32_t OpenPrivate(const char *name, Library *&base, Interface *&iface)
{
    if (base != nullptr)
        return 0;
    base = OpenLibrary(name, kLibraryVersion);
    if (base == nullptr)
        return 122;
    iface = GetInterface(base, "main", kInterfaceVersion, nullptr);
    if (iface == nullptr) {
        CloseLibrary(base);
        base = nullptr;
        return 122;
    }
    return 0;
}

// Only the handle is tested: a present handle counts as present and its flag
// stays as it was.
bool OpenShared(const SharedRef &ref)
{
    if (*ref.base != nullptr)
        return true;
    const bool opened = OpenPrivate(ref.name, *ref.base, *ref.iface) == 0;
    *ref.opened = opened ? 1 : 0;
    return opened;
}

void ClosePrivate(Library *&base, Interface *&iface)
{
    closeALib(base, iface);
    base = nullptr;
    iface = nullptr;
}

} // namespace

int32_t OpenIntuitionLib(void)
{
    return OpenShared(kShared[0]) ? 0 : -1;
}

int32_t OpenLibs(void)
{
    if (!OpenShared(kShared[0]))
        return -1;
    if (!OpenShared(kShared[1])) {
        CloseLibs();
        return -2;
    }
    if (!OpenShared(kShared[2])) {
        CloseLibs();
        return -3;
    }
    return 0;
}

void CloseLibs(void)
{
    for (const SharedRef &ref : kShared) {
        if (*ref.opened != 1)
            continue;
        ClosePrivate(*ref.base, *ref.iface);
        *ref.opened = 0;
    }
}

uint16_t checkForLibs(void)
{
    for (const SharedRef &ref : kShared)
        if (*ref.base == nullptr || *ref.iface == nullptr)
            return 0;
    return 1;
}

void closeALib(Library *library, Interface *iface)
{
    // The interface goes before its library.
    if (iface != nullptr)
        DropInterface(iface);
    if (library != nullptr)
        CloseLibrary(library);
}

int32_t openASLLib(void)
{
    return OpenPrivate("asl.library", utilitylib::AslBase, utilitylib::IAsl);
}
int32_t openIconLib(void)
{
    return OpenPrivate("icon.library", utilitylib::IconBase, utilitylib::IIcon);
}
int32_t openUtilityLib(void)
{
    return OpenPrivate("utility.library", utilitylib::UtilityBase, utilitylib::IUtility);
}
void closeASLLib(void)
{
    ClosePrivate(utilitylib::AslBase, utilitylib::IAsl);
}
void closeIconLib(void)
{
    ClosePrivate(utilitylib::IconBase, utilitylib::IIcon);
}
void closeUtilityLib(void)
{
    ClosePrivate(utilitylib::UtilityBase, utilitylib::IUtility);
}

WindowingLibraryGuard::WindowingLibraryGuard() : ok_(true), opened_(false)
{
    if (IntuitionBase == nullptr) {
        if (OpenIntuitionLib() != 0)
            ok_ = false;
        else
            opened_ = true;
    }
}

WindowingLibraryGuard::~WindowingLibraryGuard()
{
    if (opened_)
        CloseLibs();
}

FullLibraryGuard::FullLibraryGuard() : ok_(true), opened_(false)
{
    if (checkForLibs() == 0) {
        if (OpenLibs() < 0)
            ok_ = false;
        else
            opened_ = true;
    }
}

FullLibraryGuard::~FullLibraryGuard()
{
    if (opened_)
        CloseLibs();
}
