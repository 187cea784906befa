// The test interface of the virtual drive.
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/virtual/virtual_drive_state.h"

// Defines the one state object that the drive's command code reads and these functions write, so a
// setting applies to whichever unit runs the next command. Time goes through VirtualNow and
// VirtualWait, which follow either the steady clock or a counter moved by hand. Settings stay
// until changed or until VirtualDriveResetFaults puts the defaults back.
constinit VirtualDriveState virtualDrive;

uint64_t VirtualNow(void)
{
    if (virtualDrive.manualClock)
        return virtualDrive.manualNow;
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void VirtualWait(uint32_t milliseconds)
{
    // On the manual clock a wait costs no real time: it moves the counter on, so a command time
    // also counts towards a spin-up.
    if (virtualDrive.manualClock)
        virtualDrive.manualNow += milliseconds;
    else if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void VirtualDriveResetFaults(void)
{
    // Drops the queued discs and the log too; a disc already held by an open unit stays as it is.
    virtualDrive = VirtualDriveState{};
}

void VirtualDriveSetInquiryByte0(uint8_t byte0)
{
    virtualDrive.inquiryByte0 = byte0;
}
void VirtualDriveSetBlockLength(uint32_t length)
{
    virtualDrive.blockLength = length;
}

void VirtualDriveFailCommand(uint8_t opcode, uint8_t status, const std::vector<uint8_t> &sense,
                             int8_t ioError, int32_t times)
{
    std::vector<VirtualFailure> &failures = virtualDrive.failures;
    auto it = std::find_if(failures.begin(), failures.end(),
                           [opcode](const VirtualFailure &f) { return f.opcode == opcode; });
    // Reusing the opcode's entry keeps one per opcode, which matters because VirtualRunCommand
    // looks only at the first match.
    VirtualFailure &f = it != failures.end() ? *it : failures.emplace_back();
    f.opcode = opcode;
    // Zero times switches the failure off but keeps the entry. With 2, two commands fail and the
    // count reaches 0; a negative count is never lowered.
    f.active = times != 0;
    f.status = status;
    f.sense = sense;
    f.ioError = ioError;
    f.times = times;
}

void VirtualDriveSetTOCReply(const std::vector<uint8_t> &reply)
{
    virtualDrive.tocReply = reply;
}

void VirtualDriveSetCodeFault(VirtualCodeFault fault)
{
    virtualDrive.codeFault = fault;
}

void VirtualDriveSetTray(VirtualTray tray)
{
    // Opened by hand counts as opened: the next queued disc goes in.
    if (tray == VirtualTray::Open && virtualDrive.tray != VirtualTray::Open) {
        virtualDrive.openedAt = VirtualNow();
        virtualDrive.swapDue = true;
    }
    // Closing it here only sets the state: the disc swap and the spin-up belong to CloseTray in
    // the command code.
    virtualDrive.tray = tray;
}
VirtualTray VirtualDriveTray(void)
{
    return virtualDrive.tray;
}

bool VirtualDriveQueueImage(const char *path, std::string *problem)
{
    VirtualDisc disc;
    // Read now, so a bad image is reported here and leaves the queue unchanged.
    if (!LoadDiscImage(path, &disc, problem))
        return false;
    virtualDrive.nextDiscs.push_back(std::move(disc));
    return true;
}
void VirtualDriveSetTrayOpenTime(int32_t milliseconds)
{
    virtualDrive.trayOpenMs = milliseconds;
}

void VirtualDriveSetSpinUp(uint32_t milliseconds)
{
    virtualDrive.spinUpMs = milliseconds;
}
void VirtualDriveSetCommandTime(uint32_t commandMs)
{
    virtualDrive.commandMs = commandMs;
}
void VirtualDriveUseManualClock(bool manual)
{
    // Only the switch from the real clock starts at 0; a repeated call keeps the time reached.
    if (manual && !virtualDrive.manualClock)
        virtualDrive.manualNow = 0;
    virtualDrive.manualClock = manual;
    // A ready time taken on one clock means nothing on the other; 0 stands for no spin-up pending.
    virtualDrive.readyAt = 0;
}
void VirtualDriveAdvanceClock(uint32_t milliseconds)
{
    virtualDrive.manualNow += milliseconds;
}
uint64_t VirtualDriveClock(void)
{
    return VirtualNow();
}

void VirtualDriveKeepLog(bool keep)
{
    virtualDrive.keepLog = keep;
}
const std::vector<VirtualCommand> &VirtualDriveCommandLog(void)
{
    // The live log, not a copy: later commands and a clear show through this reference.
    return virtualDrive.log;
}
void VirtualDriveClearLog(void)
{
    virtualDrive.log.clear();
}
