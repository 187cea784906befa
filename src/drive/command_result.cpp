// The last command's outcome in words.
#include "drive/command_result.h"

#include <array>
#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "drive/drive_diagnostics.h"
#include "drive/drive_state.h"

namespace
{

constexpr uint8_t kStatusCheckCondition = 0x02;
constexpr uint8_t kAnyQualifier = 0xFF;
// Fixed-format sense reaches its additional sense code qualifier at byte 13.
constexpr uint16_t kSenseWithCodes = 14;

struct AdditionalSense {
    uint8_t code;
    uint8_t qualifier; // kAnyQualifier: every qualifier of the code
    CatalogMessage message;
};

// The additional sense codes a tray command or a read meets in practice
// (SPC, "ASC and ASCQ assignments"); the first matching row wins.
constexpr std::array<AdditionalSense, 9> kAdditionalSenses = {{
    {0x3A, 0x01, MSG_ASC_NO_DISC_TRAY_CLOSED},
    {0x3A, 0x02, MSG_ASC_NO_DISC_TRAY_OPEN},
    {0x3A, kAnyQualifier, MSG_ASC_NO_DISC},
    {0x53, 0x02, MSG_ASC_REMOVAL_PREVENTED},
    {0x53, kAnyQualifier, MSG_ASC_LOAD_EJECT_FAILED},
    {0x04, kAnyQualifier, MSG_ASC_NOT_READY},
    {0x20, kAnyQualifier, MSG_ASC_INVALID_COMMAND},
    {0x24, kAnyQualifier, MSG_ASC_INVALID_FIELD},
    {0x28, kAnyQualifier, MSG_ASC_MEDIUM_CHANGED},
}};

// Catalog texts made for the terminal end in a line break; a reason does not.
std::string Trimmed(const char *text)
{
    std::string view(text);
    while (!view.empty() && (view.back() == '\n' || view.back() == ' '))
        view.pop_back();
    return view;
}

const char *AdditionalSenseText(uint8_t code, uint8_t qualifier)
{
    for (const AdditionalSense &row : kAdditionalSenses)
        if (row.code == code && (row.qualifier == kAnyQualifier || row.qualifier == qualifier))
            return CMsg(row.message);
    return nullptr;
}

bool HasFixedSense(void)
{
    const unsigned format = SenseData[0] & 0x7F;
    return scsiCmd.scsi_Status == kStatusCheckCondition && scsiCmd.scsi_SenseActual >= kSenseWithCodes &&
           (format == 0x70 || format == 0x71);
}

} // namespace

int32_t LastCommandError(void)
{
    return lastCommandError;
}

void DescribeLastCommandFailure(char *text, size_t size)
{
    if (text == nullptr || size == 0)
        return;
    text[0] = '\0';
    if (lastCommandError == 0)
        return;
    if (lastCommandError == IOERR_OPENFAIL && openedCDDevice != 1) {
        std::snprintf(text, size, "%s", CMsg(MSG_REASON_NO_DRIVE));
        return;
    }
    if (HasFixedSense()) {
        const unsigned key = SenseData[2] & 0x0F;
        const char *words = AdditionalSenseText(SenseData[12], SenseData[13]);
        const std::string shown = words != nullptr ? std::string(words) : Trimmed(CMsg(kSenseKeyTexts[key]));
        std::snprintf(text, size, CMsg(MSG_REASON_SENSE), shown.c_str(), key,
                      static_cast<unsigned>(SenseData[12]), static_cast<unsigned>(SenseData[13]));
        return;
    }
    for (const StatusText &row : kSCSIStatusTexts) {
        if (row.status != 0 && row.status == scsiCmd.scsi_Status) {
            const std::string status = Trimmed(CMsg(row.message));
            std::snprintf(text, size, CMsg(MSG_REASON_STATUS), status.c_str(),
                          translateErrNumber(lastCommandError));
            return;
        }
    }
    std::snprintf(text, size, CMsg(MSG_REASON_DEVICE_ERROR), translateErrNumber(lastCommandError),
                  static_cast<int>(lastCommandError));
}
