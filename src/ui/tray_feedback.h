// What the user sees after EJECT! and LOAD CD: a line in the title bar when
// the tray moved, a requester with the reason when it did not.
#pragma once

// After Eject_SCSI(load): reports the drive's answer to that command.
void ReportTrayCommand(bool load);
