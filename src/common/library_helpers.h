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
