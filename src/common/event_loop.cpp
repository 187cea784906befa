/*
 * Looks at the window's port before sleeping on its signal, so queued events come out first, and
 * copies each message before the reply gives it up.
 */
#include "common/event_loop.h"

#include "platform/exec.h"
#include "platform/gadtools.h"

bool NextWindowEvent(Window *const &window, IntuiMessage &event)
{
    for (;;) {
        if (window == nullptr)
            return false;
        IntuiMessage *message = GT_GetIMsg(window->UserPort);
        if (message != nullptr) {
            event = *message;
            GT_ReplyIMsg(message);
            return true;
        }
        Wait(1u << window->UserPort->mp_SigBit);
    }
}
