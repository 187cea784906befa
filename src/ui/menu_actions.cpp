// Actions of the menu items About, Help, Quit and Open (which loads an entry).
#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "config/config.h"
#include "platform/dos.h"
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
// MSG_SYSTEM_FAILED into ErrMsg. A command line too long for the buffer is shown
// shortened, so that the error number at the end still shows.
void FormatHelpFailure(const std::string &line, int32_t result)
{
    std::string shown = line;
    for (;;) {
        const int length = std::snprintf(ErrMsg, kErrMsgSize, CMsg(MSG_SYSTEM_FAILED), shown.c_str(),
                                         static_cast<int>(result));
        if (length < 0 || static_cast<size_t>(length) < kErrMsgSize || shown.size() <= 3)
            return;
        const size_t excess = static_cast<size_t>(length) - kErrMsgSize + 1;
        const size_t keep = shown.size() > excess + 3 ? shown.size() - excess - 3 : 0;
        shown = shown.substr(0, keep) + "...";
    }
}

} // namespace

uint16_t OpenMI(void)
{
    return OpenEntryMI();
}

uint16_t AboutMI(void)
{
    char body[kAboutBodySize];
    char title[kAboutTitleSize];
    std::snprintf(body, sizeof body, CMsg(MSG_ABOUT_TEXT), programName, authorName, authorEMail);
    std::snprintf(title, sizeof title, CMsg(MSG_ABOUT_TITLE), programName, Version);
    UserInfo(body, title);
    return 1;
}

uint16_t HelpMI(void)
{
    const std::string line = BuildHelpCommand(TTHelpViewer != nullptr ? TTHelpViewer : "",
                                              TTHelpFile != nullptr ? TTHelpFile : "");
    // A cut command line would run something other than what was configured:
    // refuse it and say so, as for a command that could not start.
    const int32_t result = line.size() < kHelpCommandSize ? SystemTagList(line.c_str(), nullptr) : -1;
    if (result != 0) {
        FormatHelpFailure(line, result);
        UserInfo(ErrMsg, CMsg(MSG_INVALID_TOOLTYPE));
    }
    return 1;
}

uint16_t QuitMI(void)
{
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_QUIT));
    if (Handle_Problem(CMsg(MSG_QUIT_QUESTION), CMsg(MSG_QUIT_TITLE), nullptr) != 0)
        return 0; // the labels stay as they are
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    return 1;
}
