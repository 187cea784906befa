// The virtual drive backend: a disc image behind the same device interface
// as a real drive. Only HD_SCSICMD requests, and of those only the commands
// virtual_mmc.cpp answers; everything else is refused as a drive would.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/devices.h"
#include "platform/image_text.h"
#include "platform/scsidisk.h"
#include "platform/virtual/disc_stack.h"
#include "platform/virtual/virtual_drive_state.h"

namespace
{

bool AcceptsImage(const char *deviceName)
{
    return deviceName && twbase::IsRegularFile(deviceName);
}

// A stack puts its first disc in and queues the others, each read now so
// that a bad one is refused at the open, not halfway through a sitting.
bool LoadStack(const char *path, VirtualUnit *unit, std::string *problem)
{
    std::vector<std::string> images;
    if (!ReadDiscStack(path, &images, problem))
        return false;
    std::vector<VirtualDisc> discs;
    for (const std::string &image : images) {
        VirtualDisc disc;
        std::string why;
        if (!LoadDiscImage(image.c_str(), &disc, &why)) {
            *problem = "lists " + image + ", which " + why;
            return false;
        }
        discs.push_back(std::move(disc));
    }
    unit->disc = std::move(discs.front());
    discs.erase(discs.begin());
    virtualDrive.nextDiscs = std::move(discs);
    virtualDrive.trayOpenMs = kStackTrayOpenMs;
    return true;
}

int8_t OpenImage(const char *deviceName, uint32_t, IOStdReq *request)
{
    auto *unit = new VirtualUnit;
    std::string problem;
    // A stack's discs are read whole at the open, their CD-TEXT files with them.
    const bool stack = IsDiscStackName(deviceName);
    const bool loaded =
        stack ? LoadStack(deviceName, unit, &problem) : LoadDiscTable(deviceName, &unit->disc, &problem);
    unit->cdTextServed = stack;
    if (!loaded) {
        twbase::NoteDeviceOpenProblem("Disc image '%s' %s", deviceName, problem.c_str());
        delete unit;
        return IOERR_OPENFAIL;
    }
    unit->path = deviceName;
    request->io_Unit = reinterpret_cast<Unit *>(unit);
    return 0;
}

void CloseImage(IOStdReq *request)
{
    delete reinterpret_cast<VirtualUnit *>(request->io_Unit);
    request->io_Unit = nullptr;
}

void VirtualBeginIO(IOStdReq *request)
{
    auto *unit = reinterpret_cast<VirtualUnit *>(request->io_Unit);
    if (!unit) {
        request->io_Error = IOERR_OPENFAIL;
        return;
    }
    if (request->io_Command == TW_CMD_IMAGE_TEXT) {
        VirtualServeCdText(*unit);
        // Only while the disc is in, and only for text the packs could not
        // carry; otherwise the drive knows the command no more than others.
        if (!unit->disc.imageText || virtualDrive.tray != VirtualTray::ClosedWithDisc ||
            request->io_Data == nullptr || request->io_Length != sizeof(ImageText)) {
            request->io_Error = IOERR_NOCMD;
            return;
        }
        *static_cast<ImageText *>(request->io_Data) = *unit->disc.imageText;
        request->io_Actual = request->io_Length;
        request->io_Error = 0;
        return;
    }
    if (request->io_Command != HD_SCSICMD) {
        request->io_Error = IOERR_NOCMD;
        return;
    }
    auto *cmd = static_cast<SCSICmd *>(request->io_Data);
    if (!cmd) {
        request->io_Error = IOERR_BADADDRESS;
        return;
    }
    if (!cmd->scsi_Command || cmd->scsi_CmdLength == 0 || cmd->scsi_CmdLength > 16) {
        request->io_Error = IOERR_BADLENGTH;
        return;
    }
    request->io_Actual = request->io_Length;
    request->io_Error = VirtualRunCommand(*unit, *cmd);
}

constexpr DeviceBackend kVirtualDrive = {
    .name = "virtual",
    .accepts = AcceptsImage,
    .open = OpenImage,
    .close = CloseImage,
    .beginIO = VirtualBeginIO,
};

} // namespace

void VirtualServeCdText(VirtualUnit &unit)
{
    if (unit.cdTextServed)
        return;
    unit.cdTextServed = true;
    ServeCdTextFile(unit.path.c_str(), &unit.disc);
}

const DeviceBackend *VirtualDriveBackend(void)
{
    return &kVirtualDrive;
}
