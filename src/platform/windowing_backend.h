// How the base layer reaches the windowing backend that the executable
// links (Qt, or none). The backend registers itself at static
// initialisation; without one, the windowing libraries cannot be opened.
#pragma once

struct WindowingBackend {
    const char *name;
    // Connects to the display; false when it cannot be reached (one line on
    // standard error, never a toolkit abort).
    bool (*connect)(void);
    void (*disconnect)(void);
    // Runs pending window-system events; with wait, blocks until at least one
    // arrived. Messages it produces go to the windows' ports.
    void (*processEvents)(bool wait);
};

void RegisterWindowingBackend(const WindowingBackend *backend);
const WindowingBackend *CurrentWindowingBackend(void); // null when none
bool WindowingConnected(void);                         // a windowing library is open
