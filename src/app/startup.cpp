// Start-up and shutdown: the order in which Trackwright's state is built and
// taken down, and the exit codes of a failed start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/listview_buffers.h"
#include "common/requesters.h"
#include "common/settings_icon.h"
#include "common/string_functions.h"
#include "common/tag_editing.h"
#include "common/tooltypes.h"
#include "config/config.h"
#include "drive/drive_init.h"
#include "drive/scsi_transport.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/libraries.h"
#include "platform/startup.h"
#include "ui/main_window.h"

DiskObject *diskobj = nullptr;

namespace
{
constexpr uint32_t kGadToolsVersion = 50;
constexpr int32_t kTrackTimesRows = 100, kTrackTimesWidth = 32;
constexpr int32_t kTrackTitlesRows = 100, kTrackTitlesWidth = 256;

// The file requester's first drawer: the database root with "~/" taken from
// the home directory, as every other use of the root takes it.
char initialDrawer[1024];

const char *RequesterDrawer(const char *root)
{
    return ExpandHomePath(root, initialDrawer, sizeof initialDrawer) ? initialDrawer : root;
}

// Reserves a list buffer, puts the header into row 0 and shows it in its list view.
bool AttachList(ListViewMem *&buffer, int32_t rows, int32_t width, List *list, const char *header,
                DDBGadgetIndex view, Gadget *shown)
{
    buffer = Guarded_AllocLV(rows, width);
    if (buffer == nullptr)
        return false;
    SetupList(list, buffer);
    StringNCopy(ListViewRow(buffer, 0), header, width);
    ModifyListView(DDBGadgets[view], DDBWnd, list, shown);
    return true;
}

// The drive named on the command line; its text is what TTDeviceName points
// to while the run lasts.
std::string driveOfThisRun;

// A node that is there but gives no drive to talk to yet: a drive without a
// disc says so, or one still spinning up. The system's "No such device or
// address" would send the user looking for a wrong name.
bool DriveNotReady(int error)
{
    return error == ENXIO || error == ENOMEDIUM;
}

// The settings are to blame only when they named the drive and its name is
// what failed: not when the command line named it, the drive is not ready,
// or access is refused or taken.
bool SettingsNamedABadDrive(int error)
{
    return driveOfThisRun.empty() && !DriveNotReady(error) && error != EACCES && error != EPERM &&
           error != EBUSY;
}

// The file an icon in the directory was read from, for About.
void RecordIconPath(BPTR directory, const char *name)
{
    char dir[kSettingsPathSize];
    settingsPath[0] = '\0';
    if (diskobj != nullptr && NameFromLock(directory, dir, sizeof dir)) {
        const int n = snprintf(settingsPath, sizeof settingsPath, "%s/%s.info", dir, FilePart(name));
        if (n < 0 || static_cast<size_t>(n) >= sizeof settingsPath)
            settingsPath[0] = '\0';
    }
}

void ReadConfiguration(int count, char **vector)
{
    const char *startName = nullptr;
    if (count > 0) {
        FindSettingsIcon(processToolTypes, &diskobj, vector[0], kSettingsFolder, settingsPath,
                         sizeof settingsPath);
        startName = vector[0];
    } else if (WBenchMsg != nullptr && WBenchMsg->sm_NumArgs > 0) {
        // Started alone this is our own icon; with documents, the last of them.
        const WBArg &arg = WBenchMsg->sm_ArgList[WBenchMsg->sm_NumArgs - 1];
        processToolTypes(FindTools(&diskobj, arg.wa_Name, arg.wa_Lock));
        RecordIconPath(arg.wa_Lock, arg.wa_Name);
        startName = arg.wa_Name;
    }
    StringNCopy(programName, startName != nullptr ? startName : "", static_cast<int32_t>(sizeof programName));
    if (!driveOfThisRun.empty())
        TTDeviceName = driveOfThisRun.data();
}
} // namespace

int32_t openLibraries(void)
{
    GadToolsBase = OpenLibrary("gadtools.library", kGadToolsVersion);
    if (GadToolsBase == nullptr)
        return kExitNoLibrary;
    IGadTools = GetInterface(GadToolsBase, "main", 1, nullptr);
    if (IGadTools == nullptr) {
        closeLibraries();
        return kExitNoLibrary;
    }
    return 0;
}

void closeLibraries(void)
{
    if (IGadTools != nullptr) {
        DropInterface(IGadTools);
        IGadTools = nullptr;
    }
    if (GadToolsBase != nullptr) {
        CloseLibrary(GadToolsBase);
        GadToolsBase = nullptr;
    }
}

int32_t SetupProgram(void)
{
    if (openLibraries() != 0)
        return kExitNoLibrary;
    OpenTrackwrightCatalog();
    SetupCatalog();

    int32_t code = 0;
    if (OpenDDBScreen() != 0)
        code = kExitNoScreen;
    else if (OpenDDBWindow() != 0)
        code = kExitNoWindow;
    else if (!AttachList(ttimesLVM, kTrackTimesRows, kTrackTimesWidth, &trackTimesLVList, LV_0Lbls[0],
                         GAD_TRACK_TIMES, nullptr))
        code = kExitNoMemory;
    else if (!AttachList(TrackTitlesLVM, kTrackTitlesRows, kTrackTitlesWidth, &TrackTitlesLVList, LV_4Lbls[0],
                         GAD_TRACK_TITLES, DDBGadgets[GAD_TITLE_ENTRY]))
        code = kExitNoMemory;

    if (code != 0)
        ShutdownProgram();
    return code;
}

void ShutdownProgram(void)
{
    CloseDDBWindow();
    CloseDDBScreen();
    Guarded_FreeLV(ttimesLVM);
    ttimesLVM = nullptr;
    Guarded_FreeLV(TrackTitlesLVM);
    TrackTitlesLVM = nullptr;
    CloseTrackwrightCatalog();
    closeLibraries();
}

namespace trackwright
{

void SetDriveOfThisRun(const char *device)
{
    driveOfThisRun = device != nullptr ? device : "";
}

int main(int count, char **vector)
{
    if (const int32_t code = SetupProgram(); code != 0)
        return code;

    ReadConfiguration(count, vector);

    if (initializeDevice(TTDeviceName, TTUnit) != 0) {
        snprintf(ErrMsg, sizeof ErrMsg, CMsg(MSG_DEVICE_OPEN_FAILED), TTDeviceName, static_cast<int>(TTUnit));
        // The platform printed the reason on standard error; the requester shows it too,
        // in words of its own where the system's text would mislead.
        const int error = DeviceOpenError();
        const char *problem = DriveNotReady(error) ? CMsg(MSG_REASON_DRIVE_NOT_READY) : DeviceOpenProblem();
        if (problem != nullptr && problem[0] != '\0') {
            const size_t length = strlen(ErrMsg);
            snprintf(ErrMsg + length, sizeof ErrMsg - length, CMsg(MSG_REASON), problem);
        }
        UserInfo(ErrMsg,
                 CMsg(SettingsNamedABadDrive(error) ? MSG_INVALID_TOOLTYPE : MSG_DRIVE_NOT_OPENED_TITLE));
    } else {
        SetNotifyWindow(DDBWnd);
        SetTagItem(FileTags, ASLFR_InitialDrawer,
                   reinterpret_cast<uintptr_t>(RequesterDrawer(TTDBasePathName)));
        HandleDDBIDCMP();
    }

    // A failed initialisation may still hold the drive open.
    closeCDDevice();
    if (diskobj != nullptr) {
        FreeDiskObject(diskobj);
        diskobj = nullptr;
    }
    ShutdownProgram();
    return 0;
}

} // namespace trackwright
