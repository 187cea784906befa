// Feedback for the tray commands.
#include "ui/tray_feedback.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "drive/command_result.h"
#include "ui/title_line.h"

// Turns the status of the drive's last command into one report: zero gives a title note, anything
// else a requester with the failure's description.
void ReportTrayCommand(bool load)
{
    if (LastCommandError() == 0) {
        ShowTitleLine(CMsg(load ? MSG_TRAY_CLOSED : MSG_TRAY_OPENED));
        return;
    }
    char reason[256];
    DescribeLastCommandFailure(reason, sizeof reason);
    char body[512];
    const int length =
        std::snprintf(body, sizeof body, "%s", CMsg(load ? MSG_LOAD_FAILED : MSG_EJECT_FAILED));
    // The reason goes where the first text ended, and only if that text was not cut.
    if (length >= 0 && static_cast<size_t>(length) < sizeof body)
        std::snprintf(body + length, sizeof body - static_cast<size_t>(length), CMsg(MSG_REASON), reason);
    UserInfo(body, CMsg(MSG_TRAY_FAILED_TITLE));
}
