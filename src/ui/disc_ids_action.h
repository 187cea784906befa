// The Disc IDs requester's link opener, which runs beside the window.
#pragma once

// Reports each link opener (xdg-open) that ended since the last call, with a
// requester when it could not open the link; true when one ended.
bool ReportEndedLinkOpeners(void);
// True while an opener started from the Disc IDs requester is not yet reported.
bool LinkOpenerRunning(void);
