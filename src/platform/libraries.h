// The shared library references of the whole program: each library is held
// as the pair of its handle and its "main" interface. The platform's
// start-up fills dos, intuition, graphics, diskfont, icon and locale before
// the program's main runs and empties them after; gadtools is the
// program's own to open.
#pragma once
#include "platform/exec.h"

extern Library *DOSBase;
extern Interface *IDOS;
extern Library *IntuitionBase;
extern Interface *IIntuition;
extern Library *GfxBase;
extern Interface *IGraphics;
extern Library *DiskfontBase;
extern Interface *IDiskfont;
extern Library *IconBase;
extern Interface *IIcon;
extern Library *LocaleBase;
extern Interface *ILocale;
extern Library *GadToolsBase;
extern Interface *IGadTools;
