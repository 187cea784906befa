// Requesters: one shared description record whose button labels and owning
// window stay as the last caller set them.
#include "common/requesters.h"

#include <cstdio>

#include "common/library_helpers.h"
#include "platform/libraries.h"

namespace
{

constexpr const char *kStandardButtons = "CONTINUE|ABORT";
constexpr const char *kFallbackButtons = "CONTINUE|ABORT!";

// Verify-type classes would make the window wait for an answer that cannot
// come while the requester is up.
constexpr uint32_t kVerifyClasses = IDCMP_SIZEVERIFY | IDCMP_REQVERIFY | IDCMP_MENUVERIFY;

// Single task; lives for the whole run.
struct RequesterRecord {
    EasyStruct easy;
    Window *notifyWindow;
};

RequesterRecord userinfo = {
    .easy = {.es_StructSize = sizeof(EasyStruct),
             .es_Flags = 0,
             .es_Title = nullptr,
             .es_TextFormat = nullptr,
             .es_GadgetFormat = kStandardButtons,
             .es_Screen = nullptr,
             .es_TagList = nullptr},
    .notifyWindow = nullptr,
};

// Shows the record on the window with the verify classes off, restores the
// window's classes exactly, and returns the platform's raw button number.
int32_t ShowOn(Window *window, const char *text, const char *title)
{
    userinfo.easy.es_TextFormat = text;
    userinfo.easy.es_Title = title;
    const uint32_t saved = window->IDCMPFlags;
    ModifyIDCMP(window, saved & ~kVerifyClasses);
    const int32_t button = EasyRequest(window, &userinfo.easy, nullptr);
    ModifyIDCMP(window, saved);
    return button;
}

} // namespace

void SetNotifyWindow(Window *window)
{
    userinfo.notifyWindow = window != nullptr ? window : GetActiveWindow();
}

void SetReqButtons(const char *buttons)
{
    userinfo.easy.es_GadgetFormat = buttons != nullptr ? buttons : kFallbackButtons;
    userinfo.easy.es_Flags = 0; // new labels: Escape answers the rightmost again
}

int32_t NotifyUser(const char *text, const char *title, Window *window, int32_t code)
{
    (void)code; // not displayed
    WindowingLibraryGuard guard;
    if (!guard.ok())
        return 122;
    if (window == nullptr)
        window = GetActiveWindow();
    if (window == nullptr) {
        std::fputs("GetActiveWindow() FAILED in NotifyUser()!\n", stderr);
        return -1;
    }
    // 1 leftmost, 2... middle, 0 rightmost: only the rightmost says no.
    return ShowOn(window, text, title) == 0 ? -1 : 0;
}

int32_t Handle_Problem(const char *text, const char *title, int32_t *code)
{
    const int32_t problem = code != nullptr ? *code : 0;
    if (NotifyUser(text, title, userinfo.notifyWindow, problem) == -1)
        return -1;
    return problem;
}

void SetReqSafeEscape(void)
{
    userinfo.easy.es_Flags |= EASYF_SAFE_ESCAPE;
}

void SetReqSelectable(void)
{
    userinfo.easy.es_Flags |= EASYF_SELECTABLE;
}

void UserInfo(const char *text, const char *title)
{
    SetReqButtons("OKAY");
    (void)Handle_Problem(text, title, nullptr);
    SetReqButtons(kStandardButtons);
}

uint16_t SanityCheck(const char *text)
{
    SetReqButtons("YES|NO");
    const auto answer = static_cast<int16_t>(Handle_Problem(text, "User SANITY CHECK:", nullptr));
    SetReqButtons(kStandardButtons);
    return answer == 0 ? 1 : 0;
}

int32_t GetUserResponse(const char *text, const char *title, void *argument)
{
    (void)argument; // takes no part in what is shown
    WindowingLibraryGuard guard;
    if (!guard.ok())
        return 122;
    Window *window = userinfo.notifyWindow != nullptr ? userinfo.notifyWindow : GetActiveWindow();
    // Nothing to attach to: -1, as NotifyUser answers then (it is no button number).
    if (window == nullptr)
        return -1;
    return ShowOn(window, text, title);
}

Window *GetActiveWindow(void)
{
    WindowingLibraryGuard guard;
    if (!guard.ok()) {
        std::fputs("FATAL ERROR: GetActiveWindow() found NO open Intuition library!\n", stderr);
        return nullptr;
    }
    const uint32_t lock = LockIBase(0);
    Window *active = IntuitionActiveWindow();
    UnlockIBase(lock);
    return active;
}

Screen *GetActiveScreen(void)
{
    WindowingLibraryGuard guard;
    if (!guard.ok()) {
        std::fputs("FATAL ERROR: GetActiveScreen() found NO open Intuition library!\n", stderr);
        return nullptr;
    }
    const uint32_t lock = LockIBase(0);
    Screen *active = IntuitionActiveScreen();
    UnlockIBase(lock);
    return active;
}
