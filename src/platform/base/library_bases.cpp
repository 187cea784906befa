// The program's shared library references; start-up fills them.
#include "platform/libraries.h"

// Libraries paired with their interfaces, all null at first, so static initialisers that run
// before start-up fills them find nothing to use here.
Library *DOSBase = nullptr;
Interface *IDOS = nullptr;
Library *IntuitionBase = nullptr;
Interface *IIntuition = nullptr;
Library *GfxBase = nullptr;
Interface *IGraphics = nullptr;
Library *DiskfontBase = nullptr;
Interface *IDiskfont = nullptr;
Library *IconBase = nullptr;
Interface *IIcon = nullptr;
Library *LocaleBase = nullptr;
Interface *ILocale = nullptr;
Library *GadToolsBase = nullptr;
Interface *IGadTools = nullptr;
