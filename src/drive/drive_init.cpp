// Drive initialisation.
#include "drive/drive_init.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "drive/drive_commands.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"

// Formats once to measure, and a second time with a shorter name if the text did not fit. With a
// buffer of 100 and 60 characters around the name, keep is 100 - 1 - 60 - 3 = 36, and 36 + 3 + 60
// fills the 99 usable places.
void FormatNotCDROMQuestion(const char *name, int32_t unit)
{
    const char *format = CMsg(MSG_NOT_A_CDROM);
    const char *shown = name ? name : "";
    int needed = std::snprintf(ErrMsg, kErrMsgSize, format, shown, static_cast<int>(unit));
    if (needed < 0 || static_cast<size_t>(needed) < kErrMsgSize)
        return;
    // Keep the head of the name and mark the cut, so that the question
    // after it is not lost.
    static constexpr char kEllipsis[] = "...";
    const size_t nameLength = std::strlen(shown);
    const size_t rest = static_cast<size_t>(needed) - nameLength;
    // The sizes are unsigned, so without this test keep could wrap to a huge value. When it fails,
    // the cut text of the first pass stays in ErrMsg.
    if (rest + sizeof kEllipsis - 1 < kErrMsgSize) {
        const size_t keep = kErrMsgSize - 1 - rest - (sizeof kEllipsis - 1);
        std::string cut(shown, keep);
        cut += kEllipsis;
        std::snprintf(ErrMsg, kErrMsgSize, format, cut.c_str(), static_cast<int>(unit));
    }
}

int32_t initializeDevice(const char *name, int32_t unit, uint32_t openFlags)
{
    if (openCDDevice(name, unit, openFlags) != 0)
        return kInitOpenFailed;

    // A failed INQUIRY also returns 0, so it leads to the same question as a wrong device type.
    if (IsSCSI_OurDeviceType(kCDROMDeviceType) != 1) {
        SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
        SetReqSafeEscape(); // Escape must not end the program
        FormatNotCDROMQuestion(name, unit);
        if (Handle_Problem(ErrMsg, CMsg(MSG_INVALID_TOOLTYPE), nullptr) != 0)
            return kInitAborted;
    }

    const uint32_t size = getSectorSize();
    // A drive that reports a sector size of 0 gets no buffer and ends in kInitNoMemory. The device
    // stays open on that return, as it does after an abort.
    CDSectorBuffer = allocSectorBuffer(static_cast<int32_t>(size));
    return CDSectorBuffer ? 0 : kInitNoMemory;
}
