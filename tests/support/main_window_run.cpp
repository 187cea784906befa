/*
 * Runs a test body between the program's own start-up and shut-down, with a disc image opened as
 * the drive. WithMainWindow resets the state that outlives a run, leaves the body and the image in
 * file-level variables and starts PlatformRun, whose callback RunBody picks them up there. Because
 * of these shared variables, runs must follow one another and never nest. The remaining functions
 * let a test read what the window showed, asked for or waited for.
 */
#include "support/main_window_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/startup.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "disc/disc_info.h"
#include "drive/drive_commands.h"
#include "drive/drive_init.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"
#include "platform/exec.h"
#include "platform/startup.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/scratch_dir.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace uitest
{

namespace
{

// Points to the caller's function, not to a copy, and is set only around PlatformRun.
const std::function<void()> *currentBody = nullptr;
std::string currentImage;
std::vector<uint32_t> delays;
// TTDeviceName points into this buffer, so it has to outlive RunBody. A path of more than 1023
// characters is cut.
char deviceName[1024];

void RecordDelay(uint32_t ticks)
{
    delays.push_back(ticks);
}

// Removed with the disc images in it when the process ends.
const testsupport::ScratchDir &TestDir(void)
{
    static const testsupport::ScratchDir dir("tw-ui");
    return dir;
}

int RunBody(int, char **)
{
    const int32_t setup = SetupProgram();
    EXPECT_EQ(setup, 0) << "start-up could not build the main window";
    if (setup == 0) {
        snprintf(deviceName, sizeof deviceName, "%s", currentImage.c_str());
        TTDeviceName = deviceName;
        // A failed open is noted but does not end the run: the body and the closing steps still
        // follow.
        EXPECT_EQ(initializeDevice(TTDeviceName, 0), 0) << "the virtual drive did not open " << currentImage;
        (*currentBody)();
        // Only a disc read releases the sector buffer; a test may read none.
        FreeVec(CDSectorBuffer);
        // Cleared so that nothing later in this process meets the freed buffer.
        CDSectorBuffer = nullptr;
        closeCDDevice();
        ShutdownProgram();
    }
    return 0;
}

} // namespace

std::string WriteToc(const std::string &name, const std::string &line)
{
    return TestDir().write(name, line + '\n');
}

const SeamScreenMetrics &FakeScreen(void)
{
    static const SeamScreenMetrics metrics = {.width = 1024,
                                              .height = 768,
                                              .borderLeft = 4,
                                              .borderTop = 4,
                                              .borderRight = 4,
                                              .borderBottom = 4,
                                              .fontHeight = 15};
    return metrics;
}

void WithMainWindow(const std::string &discImage, const std::function<void()> &body,
                    const SeamScreenMetrics &screen)
{
    SeamResetBase();
    SeamResetWindowing();
    VirtualDriveResetFaults();
    VirtualDriveKeepLog(true); // tests of the window count the commands a step sends
    ResetConfiguration();
    ResetDiscInfo();
    SeamSetResponderStrict(true);
    SeamSetScreenMetrics(&screen);
    delays.clear();
    SeamSetDelayHook(RecordDelay);

    // These globals keep their values between runs in one process; without this a test would start
    // with the disc of the one before.
    currentItem = 1;
    lastReadDiskID = 0;
    gotArtistString = gotDiskTitleString = gotDiskYear = 0;
    snprintf(DiskCategory, sizeof DiskCategory, "%s", "Rock");

    currentBody = &body;
    currentImage = discImage;
    char name[] = "trackwright";
    char *argv[] = {name, nullptr};
    PlatformRun(1, argv, RunBody);
    currentBody = nullptr;

    SeamResetBase();
    SeamResetWindowing();
    VirtualDriveResetFaults();
    ResetConfiguration();
}

std::vector<SeamRequest> EasyRequests(void)
{
    std::vector<SeamRequest> easy;
    for (const SeamRequest &request : SeamRequests())
        if (request.kind == SeamRequestKind::Easy)
            easy.push_back(request);
    return easy;
}

const std::vector<uint32_t> &DelayedTicks(void)
{
    // Not cleared when a run ends, so it can be read afterwards; the next WithMainWindow empties
    // it.
    return delays;
}

std::string ShownRow(Gadget *listView, int row)
{
    const SeamGadgetState state = SeamGadget(listView);
    // A row out of range gives a text such as "<no row 7>", so a comparison fails readably instead
    // of reading past the rows.
    if (row < 0 || static_cast<size_t>(row) >= state.rows.size())
        return "<no row " + std::to_string(row) + ">";
    return state.rows[static_cast<size_t>(row)];
}

void FinishHelpViewers(void)
{
    // At most 1000 rounds of 10 ms, about 10 seconds. The second look after reporting saves a
    // sleep once the last viewer is gone.
    for (int i = 0; i < 1000 && HelpViewerRunning(); ++i) {
        ReportEndedHelpViewers();
        if (HelpViewerRunning())
            usleep(10000);
    }
    EXPECT_FALSE(HelpViewerRunning());
}

} // namespace uitest
