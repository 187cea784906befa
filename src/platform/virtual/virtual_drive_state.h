// The virtual drive's module state, shared by the drive and its test
// interface. One drive mechanism for the whole run, on the one task; each
// opening holds its own disc image.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/virtual/disc_image.h"
#include "platform/virtual/virtual_drive_faults.h"

struct VirtualFailure {
    uint8_t opcode = 0;
    bool active = false;
    uint8_t status = 0;
    std::vector<uint8_t> sense;
    int8_t ioError = 0;
    int32_t times = 0;
};

// Constant-initialized, with no table sized for every opcode: a run that
// reads one image touches no more of it than it uses.
struct VirtualDriveState {
    uint8_t inquiryByte0 = 0x05;
    uint32_t blockLength = 2048;
    std::vector<VirtualFailure> failures; // the commands a test made fail, one entry an opcode
    std::vector<uint8_t> tocReply;        // empty: the disc's own table
    VirtualCodeFault codeFault = VirtualCodeFault::None;
    VirtualTray tray = VirtualTray::ClosedWithDisc;
    uint32_t spinUpMs = 0;
    uint32_t commandMs = 0;
    uint64_t readyAt = 0; // clock time from which a loaded disc answers
    bool manualClock = false;
    uint64_t manualNow = 0;
    bool keepLog = false;
    std::vector<VirtualCommand> log;
    // The discs a person puts in next, and how long an open tray waits for
    // one before it closes by itself (-1: only a load closes it).
    std::vector<VirtualDisc> nextDiscs;
    int32_t trayOpenMs = -1;
    uint64_t openedAt = 0;
    bool swapDue = false; // the tray opened: the next disc goes in as it closes
};

extern constinit VirtualDriveState virtualDrive;

// One opening of the drive.
struct VirtualUnit {
    VirtualDisc disc;
    std::string path;          // the image, for the CD-TEXT file beside it
    bool cdTextServed = false; // that file was looked for

    std::vector<uint8_t> pendingSense; // sense of the last failed command, for REQUEST SENSE
};

uint64_t VirtualNow(void);
void VirtualWait(uint32_t milliseconds);

struct SCSICmd;
// Runs one command against the unit as an MMC drive would; returns the
// device error code.
int8_t VirtualRunCommand(VirtualUnit &unit, SCSICmd &cmd);
// The disc's text, from the file beside the image, the first time it is asked.
void VirtualServeCdText(VirtualUnit &unit);
