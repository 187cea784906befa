// Requesters: information boxes, questions, problem reports, all through one
// sticky description record (button labels and owning window persist).
#pragma once
#include <cstdint>

#include "platform/intuition.h"

void SetNotifyWindow(Window *window);    // null: the active window now
void SetReqButtons(const char *buttons); // null: "CONTINUE|ABORT!"
// Until the next SetReqButtons: the rightmost button quits, replaces or
// discards, so Escape and the close button answer the leftmost.
void SetReqSafeEscape(void);
// Until the next SetReqButtons: the text can be selected and copied, and is
// shown whole (long lines wrap).
void SetReqSelectable(void);
int32_t NotifyUser(const char *text, const char *title, Window *window, int32_t code);
int32_t Handle_Problem(const char *text, const char *title, int32_t *code); // 0 leftmost, -1 rightmost
void UserInfo(const char *text, const char *title);                         // one "OKAY" button
uint16_t SanityCheck(const char *text);                                     // 1 YES, 0 NO
int32_t GetUserResponse(const char *text, const char *title, void *argument);
Window *GetActiveWindow(void);
Screen *GetActiveScreen(void);
