// The step every window's event loop shares: wait for the next event, copy
// it and reply at once, so that the handler may open requesters or close
// the window it came from.
#pragma once

#include "platform/intuition.h"

// False when window is (or becomes) null; otherwise the next event is in
// event and already replied. The window is read again after each wait.
bool NextWindowEvent(Window *const &window, IntuiMessage &event);
