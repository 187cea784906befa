// The virtual drive's answers to SCSI commands, byte for byte as an MMC drive
// gives them.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "platform/exec.h"
#include "platform/scsidisk.h"
#include "platform/virtual/virtual_drive_state.h"

namespace
{

// SCSI status bytes (SAM).
constexpr uint8_t kStatusGood = 0x00;
constexpr uint8_t kStatusCheckCondition = 0x02;

// Opcodes the drive knows.
constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kRequestSense = 0x03;
constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kStartStopUnit = 0x1B;
constexpr uint8_t kReadCapacity = 0x25;
constexpr uint8_t kReadSubChannel = 0x42;
constexpr uint8_t kReadToc = 0x43;
constexpr uint8_t kTocFormatCdText = 5;

// Sense keys and additional sense codes (SPC, "Sense key descriptions" and
// "ASC and ASCQ assignments").
struct Sense {
    uint8_t key, asc, ascq;
};
constexpr Sense kNoSense{0x0, 0x00, 0x00};
constexpr Sense kNoDiscTrayClosed{0x2, 0x3A, 0x01};
constexpr Sense kNoDiscTrayOpen{0x2, 0x3A, 0x02};
constexpr Sense kBecomingReady{0x2, 0x04, 0x01};
constexpr Sense kInvalidOpcode{0x5, 0x20, 0x00};
constexpr Sense kInvalidFieldInCdb{0x5, 0x24, 0x00};

// Fixed-format sense data (SPC, "Fixed format sense data"): response code
// 70h, sense key in byte 2, additional length 10, ASC and ASCQ in bytes 12/13.
std::vector<uint8_t> FixedSense(Sense s)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[0] = 0x70;
    bytes[2] = s.key;
    bytes[7] = 10;
    bytes[12] = s.asc;
    bytes[13] = s.ascq;
    return bytes;
}

// The standard INQUIRY data (SPC, "Standard INQUIRY data format"): 36 bytes.
std::vector<uint8_t> InquiryData()
{
    std::vector<uint8_t> d(36, 0);
    d[0] = virtualDrive.inquiryByte0;            // qualifier (bits 7-5), peripheral device type (bits 4-0)
    d[1] = 0x80;                                 // RMB: removable medium
    d[2] = 0x05;                                 // version: SPC-3
    d[3] = 0x02;                                 // response data format 2
    d[4] = 36 - 5;                               // additional length
    std::memcpy(&d[8], "TRKWRGHT", 8);           // T10 vendor identification
    std::memcpy(&d[16], "VIRTUAL CD-ROM  ", 16); // product identification
    std::memcpy(&d[32], "1.1 ", 4);              // product revision level
    return d;
}

void PutBE32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// READ TOC format 0 (MMC, "READ TOC/PMA/ATIP response data, Format 0000b"):
// data length, first and last track, then 8-byte descriptors from the
// starting track on, closed by the lead-out AAh.
bool TocData(const VirtualDisc &disc, bool msf, uint8_t startTrack, std::vector<uint8_t> *out)
{
    if (startTrack == 0)
        startTrack = disc.firstTrack;
    const bool leadOutOnly = startTrack == 0xAA;
    if (!leadOutOnly && startTrack > disc.lastTrack)
        return false;
    std::vector<uint8_t> d(4, 0);
    d[2] = disc.firstTrack;
    d[3] = disc.lastTrack;
    auto descriptor = [&](uint8_t control, uint8_t number, uint32_t frames) {
        uint8_t desc[8] = {0, static_cast<uint8_t>(0x10 | control), number, 0, 0, 0, 0, 0}; // ADR 1: Q mode 1
        if (msf) {
            desc[5] = static_cast<uint8_t>(frames / 4500);
            desc[6] = static_cast<uint8_t>(frames / 75 % 60);
            desc[7] = static_cast<uint8_t>(frames % 75);
        } else {
            PutBE32(desc + 4, frames - 150);
        }
        d.insert(d.end(), desc, desc + 8);
    };
    if (!leadOutOnly) {
        for (size_t i = 0; i < disc.trackStarts.size(); ++i) {
            uint8_t number = static_cast<uint8_t>(disc.firstTrack + i);
            if (number >= startTrack)
                descriptor(disc.trackControl[i], number, disc.trackStarts[i]);
        }
    }
    descriptor(disc.trackControl.back(), 0xAA, disc.leadOut);
    const size_t dataLength = d.size() - 2;
    d[0] = static_cast<uint8_t>(dataLength >> 8);
    d[1] = static_cast<uint8_t>(dataLength);
    *out = std::move(d);
    return true;
}

// READ SUB-CHANNEL formats 02h and 03h (MMC, "Media Catalogue Number" and
// "Track International Standard Recording Code" data formats): the 4-byte
// header, the format, for an ISRC the track's ADR/control and number, the
// valid bit in byte 8 and the code from byte 9. False for a format or track
// the drive does not know.
bool SubChannelCodeData(const VirtualDisc &disc, uint8_t format, uint8_t track, std::vector<uint8_t> *out)
{
    constexpr uint8_t kMcn = 0x02, kIsrc = 0x03;
    if (format != kMcn && format != kIsrc)
        return false;
    if (format == kIsrc && (track < disc.firstTrack || track > disc.lastTrack))
        return false;
    const VirtualCodeFault fault = virtualDrive.codeFault;
    std::string code;
    if (format == kMcn) {
        code = fault == VirtualCodeFault::ZeroCatalog ? std::string(13, '0')
                                                      : std::string(DiscCatalogNumber(disc));
    } else {
        const bool latched = fault == VirtualCodeFault::LatchedIsrc && track == disc.firstTrack + 1;
        code = TrackIsrc(disc, latched ? disc.firstTrack : track);
    }
    const size_t length = format == kMcn ? 13 : 12;
    if (!code.empty() && fault == VirtualCodeFault::Garbage)
        code.replace(2, 3, "\x01?\xff");
    code.resize(length, '\0');
    const bool present = code.find_first_not_of('\0') != std::string::npos;
    std::vector<uint8_t> d(24, 0);
    d[1] = 0x15; // audio status: none to report
    d[3] = 20;   // 20 bytes follow the header
    d[4] = format;
    if (format == kIsrc) {
        d[5] = static_cast<uint8_t>(0x10 | disc.trackControl[track - disc.firstTrack]);
        d[6] = track;
    }
    if (present && fault != VirtualCodeFault::ValidBitClear)
        d[8] = 0x80;
    std::memcpy(&d[9], code.data(), length);
    *out = std::move(d);
    return true;
}

// The expected command-block length of an opcode's group (SPC, "Operation
// code"): group 0 six bytes, groups 1 and 2 ten, group 5 twelve.
uint16_t GroupLength(uint8_t opcode)
{
    switch (opcode >> 5) {
    case 0:
        return 6;
    case 1:
    case 2:
        return 10;
    case 4:
        return 16;
    case 5:
        return 12;
    default:
        return 0;
    }
}

bool DiscReadable(Sense *why)
{
    switch (virtualDrive.tray) {
    case VirtualTray::Open:
        *why = kNoDiscTrayOpen;
        return false;
    case VirtualTray::ClosedEmpty:
        *why = kNoDiscTrayClosed;
        return false;
    case VirtualTray::ClosedWithDisc:
        break;
    }
    // No clock read while no spin-up is pending: most reads never need one.
    if (virtualDrive.readyAt != 0 && VirtualNow() < virtualDrive.readyAt) {
        *why = kBecomingReady;
        return false;
    }
    return true;
}

struct Outcome {
    uint8_t status = kStatusGood;
    std::vector<uint8_t> sense; // with CHECK CONDITION
    std::vector<uint8_t> data;  // data-in
    uint32_t allocation = 0;    // the most the command block allows
    int8_t ioError = 0;
};

Outcome fail(Sense s)
{
    Outcome o;
    o.status = kStatusCheckCondition;
    o.sense = FixedSense(s);
    o.ioError = HFERR_BadStatus;
    return o;
}

// The tray closes; after it had opened, the next queued disc is what is in.
void CloseTray(VirtualUnit &unit)
{
    if (virtualDrive.swapDue && !virtualDrive.nextDiscs.empty()) {
        unit.disc = std::move(virtualDrive.nextDiscs.front());
        virtualDrive.nextDiscs.erase(virtualDrive.nextDiscs.begin());
        unit.cdTextServed = true; // a queued disc was read with its CD-TEXT file
    }
    virtualDrive.swapDue = false;
    virtualDrive.tray = VirtualTray::ClosedWithDisc;
    virtualDrive.readyAt = VirtualNow() + virtualDrive.spinUpMs;
}

// A person feeding the drive closes the open tray once the next disc is in.
void SettleTray(VirtualUnit &unit)
{
    if (virtualDrive.tray != VirtualTray::Open || virtualDrive.trayOpenMs < 0 || !virtualDrive.swapDue ||
        virtualDrive.nextDiscs.empty())
        return;
    if (VirtualNow() >= virtualDrive.openedAt + static_cast<uint64_t>(virtualDrive.trayOpenMs))
        CloseTray(unit);
}

Outcome respond(VirtualUnit &unit, const uint8_t *cdb, uint16_t length)
{
    const uint8_t opcode = cdb[0];
    const uint16_t needed = GroupLength(opcode);
    Sense why{};
    switch (opcode) {
    case kTestUnitReady:
    case kRequestSense:
    case kInquiry:
    case kStartStopUnit:
    case kReadCapacity:
    case kReadSubChannel:
    case kReadToc:
        if (length < needed)
            return fail(kInvalidFieldInCdb);
        break;
    default:
        return fail(kInvalidOpcode);
    }

    Outcome o;
    switch (opcode) {
    case kTestUnitReady:
        if (!DiscReadable(&why))
            return fail(why);
        return o;
    case kRequestSense: {
        // The sense of the command just before; without one the current
        // condition of the drive (no disc, spinning up) or NO SENSE.
        if (!unit.pendingSense.empty())
            o.data = unit.pendingSense;
        else
            o.data = FixedSense(DiscReadable(&why) ? kNoSense : why);
        o.allocation = cdb[4];
        return o;
    }
    case kInquiry:
        if (cdb[1] & 0x01) // EVPD: no vital product data pages here
            return fail(kInvalidFieldInCdb);
        o.data = InquiryData();
        o.allocation = static_cast<uint32_t>(cdb[3] << 8 | cdb[4]);
        return o;
    case kStartStopUnit: {
        const bool loadEject = cdb[4] & 0x02;
        const bool start = cdb[4] & 0x01;
        if (loadEject && !start) {
            if (virtualDrive.tray != VirtualTray::Open)
                virtualDrive.openedAt = VirtualNow();
            virtualDrive.tray = VirtualTray::Open;
            virtualDrive.swapDue = true;
        } else if (loadEject && start) {
            if (virtualDrive.tray == VirtualTray::Open)
                CloseTray(unit);
        }
        return o;
    }
    case kReadCapacity: {
        // Drives take the 12-byte form of this 10-byte command as well.
        if (!DiscReadable(&why))
            return fail(why);
        o.data.assign(8, 0);
        PutBE32(&o.data[0], unit.disc.leadOut - 150 - 1); // last logical block address
        PutBE32(&o.data[4], virtualDrive.blockLength);
        o.allocation = 8;
        return o;
    }
    case kReadSubChannel: {
        if (!DiscReadable(&why))
            return fail(why);
        if (virtualDrive.codeFault == VirtualCodeFault::Refused)
            return fail(kInvalidFieldInCdb);
        o.allocation = static_cast<uint32_t>(cdb[7] << 8 | cdb[8]);
        if ((cdb[2] & 0x40) == 0) { // SubQ clear: the header alone
            o.data = {0, 0x15, 0, 0};
            return o;
        }
        if (!SubChannelCodeData(unit.disc, cdb[3], cdb[6], &o.data))
            return fail(kInvalidFieldInCdb);
        return o;
    }
    case kReadToc: {
        if (!DiscReadable(&why))
            return fail(why);
        const bool msf = cdb[1] & 0x02;
        uint8_t format = cdb[2] & 0x0F;
        if (format == 0)
            format = cdb[9] >> 6; // the older place of the format field
        if (format == kTocFormatCdText) {
            VirtualServeCdText(unit);
            // A disc without CD-TEXT: what most drives answer.
            if (unit.disc.cdText.empty())
                return fail(kInvalidFieldInCdb);
            o.data = unit.disc.cdText;
            o.allocation = static_cast<uint32_t>(cdb[7] << 8 | cdb[8]);
            return o;
        }
        if (format != 0)
            return fail(kInvalidFieldInCdb);
        if (!virtualDrive.tocReply.empty())
            o.data = virtualDrive.tocReply;
        else if (!TocData(unit.disc, msf, cdb[6], &o.data))
            return fail(kInvalidFieldInCdb);
        o.allocation = static_cast<uint32_t>(cdb[7] << 8 | cdb[8]);
        return o;
    }
    }
    return fail(kInvalidOpcode);
}

} // namespace

int8_t VirtualRunCommand(VirtualUnit &unit, SCSICmd &cmd)
{
    const uint8_t *cdb = cmd.scsi_Command;
    const uint16_t length = cmd.scsi_CmdLength;
    if (virtualDrive.keepLog)
        virtualDrive.log.push_back(VirtualCommand{std::vector<uint8_t>(cdb, cdb + length),
                                                  cmd.scsi_Data != nullptr, cmd.scsi_Length, cmd.scsi_Flags,
                                                  cmd.scsi_SenseLength});
    VirtualWait(virtualDrive.commandMs);

    const uint8_t opcode = cdb[0];
    Outcome o;
    // Only tests make commands fail.
    std::vector<VirtualFailure> &failures = virtualDrive.failures;
    const auto failing = std::find_if(failures.begin(), failures.end(),
                                      [opcode](const VirtualFailure &f) { return f.opcode == opcode; });
    if (failing != failures.end() && failing->active) {
        VirtualFailure &failure = *failing;
        o.status = failure.status;
        o.sense = failure.status == kStatusCheckCondition ? failure.sense : std::vector<uint8_t>{};
        o.ioError = failure.ioError;
        if (failure.times > 0 && --failure.times == 0)
            failure.active = false;
    } else {
        SettleTray(unit);
        o = respond(unit, cdb, length);
    }

    // Sense data lasts until the next command, which REQUEST SENSE reads.
    unit.pendingSense.clear();
    if (o.status == kStatusCheckCondition)
        unit.pendingSense = o.sense;

    cmd.scsi_Status = o.status;
    cmd.scsi_CmdActual = length;
    cmd.scsi_Actual = 0;
    cmd.scsi_SenseActual = 0;
    if (o.ioError == 0 && cmd.scsi_Data && !o.data.empty()) {
        const uint32_t n =
            std::min<uint32_t>({static_cast<uint32_t>(o.data.size()), o.allocation, cmd.scsi_Length});
        std::memcpy(cmd.scsi_Data, o.data.data(), n);
        cmd.scsi_Actual = n;
    }
    if (o.status == kStatusCheckCondition && cmd.scsi_SenseData && cmd.scsi_SenseLength > 0) {
        const size_t n = std::min<size_t>(o.sense.size(), cmd.scsi_SenseLength);
        std::memcpy(cmd.scsi_SenseData, o.sense.data(), n);
        cmd.scsi_SenseActual = static_cast<uint16_t>(n);
    }
    return o.ioError;
}
