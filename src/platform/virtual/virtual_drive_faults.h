// Test interface of the virtual drive: faults to inject, the tray, a clock
// that tests advance by hand, and the log of the command blocks received
// while a test asks for one.
// For tests only; the program never calls these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scsidisk.h"

// One command as it arrived, for asserting the exact bytes on the wire.
struct VirtualCommand {
    std::vector<uint8_t> block; // scsi_CmdLength bytes of scsi_Command
    bool hasData;               // scsi_Data was given
    uint32_t dataLength;        // scsi_Length
    uint8_t flags;              // scsi_Flags
    uint16_t senseLength;       // scsi_SenseLength
};

enum class VirtualTray {
    ClosedWithDisc, // the image's disc is in and readable
    ClosedEmpty,    // closed with nothing in it: a load finds no disc
    Open,           // a load closes it with the image's disc in
};

// Back to a plain drive: no faults, tray closed with the disc in, real clock,
// empty log and none kept.
void VirtualDriveResetFaults(void);

// INQUIRY byte 0 (qualifier and peripheral device type); 05h by default.
void VirtualDriveSetInquiryByte0(uint8_t byte0);
// The block length READ CAPACITY reports; 2048 by default.
void VirtualDriveSetBlockLength(uint32_t length);

// The next `times` commands with this opcode (-1: all of them) end with the
// status, the device error code and, with CHECK CONDITION, these sense bytes
// as autosense and for REQUEST SENSE. A later call for the same opcode
// replaces the earlier one.
void VirtualDriveFailCommand(uint8_t opcode, uint8_t status, const std::vector<uint8_t> &sense,
                             int8_t ioError = HFERR_BadStatus, int32_t times = -1);

// READ TOC answers with exactly these bytes (short, malformed, whatever the
// test needs) instead of the disc's table; an empty reply undoes it.
void VirtualDriveSetTOCReply(const std::vector<uint8_t> &reply);

// What drives get wrong when READ SUB-CHANNEL asks for the disc's codes.
enum class VirtualCodeFault {
    None,
    ValidBitClear, // the image's digits are sent, MCVal/TCVal clear
    ZeroCatalog,   // the catalogue number is 13 zeros, the valid bit set
    Garbage,       // the codes hold bytes that are no letters or digits, the valid bit set
    LatchedIsrc,   // the second track reports the first track's ISRC
    Refused,       // CHECK CONDITION 5/24/00, as a drive that does not know the format
};
void VirtualDriveSetCodeFault(VirtualCodeFault fault);

void VirtualDriveSetTray(VirtualTray tray);
VirtualTray VirtualDriveTray(void);

// Disc after disc: the image a person puts in next. Each time the tray has
// opened, the first queued disc goes in as the tray closes (by a load, or by
// itself, below); with none queued a load closes it with the same disc.
// False with a one-line problem when the image cannot be read.
bool VirtualDriveQueueImage(const char *path, std::string *problem);
// An open tray with a disc queued closes by itself this long after it
// opened, on the drive's clock (-1, the default: only a load closes it).
void VirtualDriveSetTrayOpenTime(int32_t milliseconds);

// A slow drive: after a load the disc needs this long to spin up (NOT READY,
// 04h/01h meanwhile), and every command takes `commandMs`. Time passes on
// the drive's clock: the real one, or the manual one that tests advance.
void VirtualDriveSetSpinUp(uint32_t milliseconds);
void VirtualDriveSetCommandTime(uint32_t commandMs);
void VirtualDriveUseManualClock(bool manual);
void VirtualDriveAdvanceClock(uint32_t milliseconds);
uint64_t VirtualDriveClock(void); // milliseconds on the drive's clock

// The drive keeps no log unless asked: a run over many discs would otherwise
// grow by every command it sent.
void VirtualDriveKeepLog(bool keep);
const std::vector<VirtualCommand> &VirtualDriveCommandLog(void);
void VirtualDriveClearLog(void);
