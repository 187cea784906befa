// Actions of the menu items About, Help, Quit, Open and Collection (which load an entry).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "config/config.h"
#include "platform/dos.h"
#include "ui/collection_view.h"
#include "ui/entry_loading.h"
#include "ui/help_command.h"
#include "ui/main_actions.h"

const char *const authorName = "the Trackwright developers";
const char *const authorEMail = "trackwright@users.noreply.example";

namespace
{
const char *const Version = kVersionText;
constexpr size_t kHelpCommandSize = 1024;
constexpr size_t kAboutTitleSize = 128;
constexpr size_t kAboutBodySize = 1024;
// MSG_SYSTEM_FAILED into ErrMsg for a command that could not run (not
// started, not found, not runnable), MSG_COMMAND_ENDED for one that ran and
// failed. A command line too long for the buffer is shown shortened, so that
// the error number at the end still shows.
void FormatHelpFailure(const std::string &line, int32_t result)
{
    const bool ran = result != -1 && result != 126 && result != 127;
    std::string shown = line;
    for (;;) {
        const int length =
            std::snprintf(ErrMsg, kErrMsgSize, CMsg(ran ? MSG_COMMAND_ENDED : MSG_SYSTEM_FAILED),
                          shown.c_str(), static_cast<int>(result));
        if (length < 0 || static_cast<size_t>(length) < kErrMsgSize || shown.size() <= 3)
            return;
        const size_t excess = static_cast<size_t>(length) - kErrMsgSize + 1;
        const size_t keep = shown.size() > excess + 3 ? shown.size() - excess - 3 : 0;
        shown = shown.substr(0, keep) + "...";
    }
}

// Why the help command failed, in words: the shell's 127 and 126 name the
// command, a missing document is named, else the viewer's own status.
void HelpFailureReason(char *reason, size_t size, const char *viewer, const char *helpFile, int32_t result)
{
    std::string command(viewer);
    command = command.substr(0, command.find_first_of(" \t"));
    if (result == -1) {
        std::snprintf(reason, size, "%s", CMsg(MSG_REASON_NOT_STARTED));
    } else if (result == 127) {
        std::snprintf(reason, size, CMsg(MSG_REASON_NOT_FOUND), command.c_str());
    } else if (result == 126) {
        std::snprintf(reason, size, CMsg(MSG_REASON_NOT_RUNNABLE), command.c_str());
    } else if (BPTR lock = Lock(helpFile, SHARED_LOCK); lock == nullptr) {
        std::snprintf(reason, size, CMsg(MSG_REASON_NO_HELP_FILE), helpFile);
    } else {
        UnLock(lock);
        std::snprintf(reason, size, CMsg(MSG_REASON_VIEWER_FAILED), command.c_str(),
                      static_cast<int>(result));
    }
}

// Message 74 and the reason into ErrMsg, the reason on standard error too,
// then the requester.
void ReportHelpFailure(const std::string &line, const std::string &viewer, const std::string &helpFile,
                       int32_t result)
{
    FormatHelpFailure(line, result);
    char reason[kAboutBodySize];
    HelpFailureReason(reason, sizeof reason, viewer.c_str(), helpFile.c_str(), result);
    std::fprintf(stderr, "Help: %s\n", reason);
    const size_t length = std::strlen(ErrMsg);
    std::snprintf(ErrMsg + length, kErrMsgSize - length, CMsg(MSG_REASON), reason);
    UserInfo(ErrMsg, CMsg(MSG_INVALID_TOOLTYPE));
}

// Help viewers started and not yet ended; single task.
struct RunningViewer {
    int32_t handle;
    std::string line, viewer, helpFile;
};
std::vector<RunningViewer> runningViewers;

} // namespace

uint16_t HelpMI(void)
{
    const std::string viewer = TTHelpViewer != nullptr ? TTHelpViewer : "";
    const std::string helpFile = TTHelpFile != nullptr ? TTHelpFile : "";
    const std::string line = BuildHelpCommand(viewer, helpFile);
    // A cut command line would run something other than what was configured:
    // refuse it and say so, as for a command that could not start.
    // The viewer runs beside the window, which keeps answering; how it ended
    // is reported later (ReportEndedHelpViewers).
    const int32_t handle = line.size() < kHelpCommandSize ? StartCommand(line.c_str()) : -1;
    if (handle < 0)
        ReportHelpFailure(line, viewer, helpFile, -1);
    else
        runningViewers.push_back(RunningViewer{handle, line, viewer, helpFile});
    return 1;
}

bool ReportEndedHelpViewers(void)
{
    bool ended = false;
    for (size_t i = 0; i < runningViewers.size();) {
        int32_t result = 0;
        if (!CommandFinished(runningViewers[i].handle, &result)) {
            ++i;
            continue;
        }
        const RunningViewer viewer = runningViewers[i];
        runningViewers.erase(runningViewers.begin() + static_cast<std::ptrdiff_t>(i));
        ended = true;
        if (result != 0)
            ReportHelpFailure(viewer.line, viewer.viewer, viewer.helpFile, result);
    }
    return ended;
}

bool HelpViewerRunning(void)
{
    return !runningViewers.empty();
}

uint16_t OpenMI(void)
{
    const uint16_t result = OpenEntryMI();
    ShowCurrentTitleRow(); // the rows may hold another entry now
    return result;
}

uint16_t CollectionMI(void)
{
    ShowCollection(TTDBasePathName);
    ShowCurrentTitleRow(); // the rows may hold another entry now
    return 1;
}

uint16_t AboutMI(void)
{
    char body[kAboutBodySize];
    char title[kAboutTitleSize];
    std::snprintf(body, sizeof body, CMsg(MSG_ABOUT_TEXT), programName, CMsg(MSG_AUTHOR_NAME), authorEMail);
    // The settings file that was read: the one the user edits (or copies).
    char settings[kAboutBodySize];
    if (settingsPath[0] != '\0')
        std::snprintf(settings, sizeof settings, CMsg(MSG_SETTINGS_READ), settingsPath);
    else
        std::snprintf(settings, sizeof settings, "%s", CMsg(MSG_SETTINGS_NONE));
    const std::string text = std::string(body) + "\n\n" + settings;
    std::snprintf(title, sizeof title, CMsg(MSG_ABOUT_TITLE), programName, Version);
    UserInfo(text.c_str(), title);
    return 1;
}

uint16_t QuitMI(void)
{
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_QUIT));
    SetReqSafeEscape(); // never mind: the program goes on
    if (Handle_Problem(CMsg(MSG_QUIT_QUESTION), CMsg(MSG_QUIT_TITLE), nullptr) != 0)
        return 0; // the labels stay as they are
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    return 1;
}
