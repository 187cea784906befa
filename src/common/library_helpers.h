// Opening system libraries on demand, closing only what was opened here.
#pragma once
#include <cstdint>

#include "platform/exec.h"

extern uint16_t openedIntuitionLib;
extern uint16_t openedGraphicsLib;
extern uint16_t openedGadToolsLib;

int32_t OpenIntuitionLib(void);
int32_t OpenLibs(void);
void CloseLibs(void);
uint16_t checkForLibs(void);
void closeALib(Library *library, Interface *iface);
int32_t openASLLib(void);
int32_t openIconLib(void);
int32_t openUtilityLib(void);
void closeASLLib(void);
void closeIconLib(void);
void closeUtilityLib(void);

// The utility library's private references (empty outside one utility call).
// Their own namespace keeps them apart from the program's IconBase/IIcon.
namespace utilitylib
{
extern Library *AslBase;
extern Interface *IAsl;
extern Library *IconBase;
extern Interface *IIcon;
extern Library *UtilityBase;
extern Interface *IUtility;
} // namespace utilitylib

// The full guard: when the three shared libraries are not all there, opens
// them for the scope and closes what it opened at its end. ok() is false when
// they could not be had; the caller then gives up at once.
class FullLibraryGuard
{
  public:
    FullLibraryGuard();
    ~FullLibraryGuard();
    FullLibraryGuard(const FullLibraryGuard &) = delete;
    FullLibraryGuard &operator=(const FullLibraryGuard &) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
    bool opened_;
};

// The windowing guard: the same for the windowing library alone.
class WindowingLibraryGuard
{
  public:
    WindowingLibraryGuard();
    ~WindowingLibraryGuard();
    WindowingLibraryGuard(const WindowingLibraryGuard &) = delete;
    WindowingLibraryGuard &operator=(const WindowingLibraryGuard &) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
    bool opened_;
};
