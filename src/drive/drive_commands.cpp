// Drive commands: INQUIRY, START STOP UNIT, TEST UNIT READY, READ CAPACITY
// READ TOC (the table of contents and CD-TEXT) and READ SUB-CHANNEL (the
// disc's codes). Each has one fixed block; the bytes marked "set before
// sending" are written just before every send.
#include "drive/drive_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "drive/drive_diagnostics.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"
#include "platform/exec.h"

uint32_t SectorSize = kDefaultSectorSize;
uint8_t *CDSectorBuffer = nullptr;

namespace
{

// The fixed blocks. A command copies its block into commandBlock and writes
// the bytes marked "set before sending" there, so the block the drive reads
// stays valid while scsiCmd points at it.

// INQUIRY (SPC, "INQUIRY command" table).
constexpr std::array<uint8_t, 6> kInquiryBlock = {
    0x12, // 0: operation code
    0x00, // 1: EVPD 0, standard inquiry data
    0x00, // 2: page code
    0x00, // 3: allocation length (MSB)
    0x28, // 4: allocation length (LSB), 40; set before sending
    0x00, // 5: control
};
constexpr uint8_t kInquiryAllocation = 40;

// START STOP UNIT (MMC, "START STOP UNIT Command Descriptor Block" table).
constexpr std::array<uint8_t, 6> kStartStopBlock = {
    0x1B, // 0: operation code
    0x00, // 1: IMMED 0, wait until done
    0x00, // 2: reserved
    0x00, // 3: format layer number
    0x00, // 4: LoEj (bit 1) and Start (bit 0); set before sending
    0x00, // 5: control
};
constexpr uint8_t kLoadTray = 0x03;  // LoEj + Start: close the tray, start the disc
constexpr uint8_t kEjectTray = 0x02; // LoEj alone: stop, open the tray

// TEST UNIT READY (SPC, "TEST UNIT READY command" table): all zero.
constexpr std::array<uint8_t, 6> kTestUnitReadyBlock = {
    0x00,                   // 0: operation code
    0x00, 0x00, 0x00, 0x00, // 1-4: reserved
    0x00,                   // 5: control
};

// READ CAPACITY (MMC, "READ CAPACITY Command Descriptor Block" table). The
// command is 10 bytes long; it goes out as 12, which drives accept, the last
// two bytes zero.
constexpr std::array<uint8_t, 12> kReadCapacityBlock = {
    0x25,                   // 0: operation code
    0x00,                   // 1: reserved
    0x00, 0x00, 0x00, 0x00, // 2-5: logical block address (obsolete in MMC)
    0x00, 0x00,             // 6-7: reserved
    0x00,                   // 8: PMI 0
    0x00,                   // 9: control
    0x00, 0x00,             // 10-11: padding to the 12-byte packet
};

// READ TOC/PMA/ATIP (MMC, "READ TOC/PMA/ATIP Command Descriptor Block" table).
constexpr std::array<uint8_t, 10> kReadTocBlock = {
    0x43,             // 0: operation code
    0x00,             // 1: MSF (bit 1); ORed in before sending
    0x00,             // 2: format 0, the table of contents
    0x00, 0x00, 0x00, // 3-5: reserved
    0x00,             // 6: starting track, 0 = from the first; set before sending
    0x00,             // 7: allocation length (MSB); set before sending
    0x00,             // 8: allocation length (LSB); set before sending
    0x00,             // 9: control
};
constexpr uint8_t kTocMsfBit = 0x02;

// READ TOC/PMA/ATIP format 5, the CD-TEXT packs of the lead-in (same table).
constexpr std::array<uint8_t, 10> kReadCdTextBlock = {
    0x43,             // 0: operation code
    0x00,             // 1: MSF 0: format 5 carries no addresses
    0x05,             // 2: format 5, CD-TEXT
    0x00, 0x00, 0x00, // 3-5: reserved
    0x00,             // 6: track/session number: not used by format 5
    0x00,             // 7: allocation length (MSB); set before sending
    0x00,             // 8: allocation length (LSB); set before sending
    0x00,             // 9: control
};
constexpr uint32_t kCdTextHeaderSize = 4;

// READ SUB-CHANNEL (MMC, "READ SUB-CHANNEL Command Descriptor Block" table).
constexpr std::array<uint8_t, 10> kReadSubChannelBlock = {
    0x42,       // 0: operation code
    0x00,       // 1: MSF 0: the codes carry no addresses
    0x40,       // 2: SubQ: return the sub-channel data
    0x00,       // 3: format (02h MCN, 03h ISRC); set before sending
    0x00, 0x00, // 4-5: reserved
    0x00,       // 6: track number, for ISRCs; set before sending
    0x00,       // 7: allocation length (MSB)
    0x18,       // 8: allocation length (LSB), 24: the whole reply
    0x00,       // 9: control
};
constexpr uint32_t kSubChannelReplySize = 24;
// The reply's 4-byte header, the format echoed in byte 4, the valid bit in
// byte 8 and the code from byte 9 on.
constexpr size_t kSubChannelFormatAt = 4;
constexpr size_t kSubChannelValidAt = 8;
constexpr size_t kSubChannelCodeAt = 9;
constexpr uint8_t kSubChannelValidBit = 0x80;
constexpr size_t kMcnLength = 13;
constexpr size_t kIsrcLength = 12;

// The block of the command being sent (single task: one at a time).
std::array<uint8_t, 16> commandBlock;

template <size_t N> uint8_t *LoadBlock(const std::array<uint8_t, N> &block)
{
    static_assert(N <= sizeof commandBlock);
    std::copy(block.begin(), block.end(), commandBlock.begin());
    return commandBlock.data();
}

uint32_t Be32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

template <size_t N> constexpr uint16_t LengthOf(const std::array<uint8_t, N> &)
{
    return static_cast<uint16_t>(N);
}

} // namespace

uint16_t IsSCSI_OurDeviceType(int32_t type)
{
    DataBuf[0] = 0;
    uint8_t *block = LoadBlock(kInquiryBlock);
    block[4] = kInquiryAllocation;
    if (SendSCSICommand(block, LengthOf(kInquiryBlock), DataBuf, kDataBufSize) != 0)
        return 0;
    // The peripheral device type; the qualifier in the top three bits does not count.
    return (DataBuf[0] & 0x1F) == type ? 1 : 0;
}

void Eject_SCSI(int32_t load)
{
    uint8_t *block = LoadBlock(kStartStopBlock);
    block[4] = (load & 0xFF) != 0 ? kLoadTray : kEjectTray;
    SendSCSICommand(block, LengthOf(kStartStopBlock), nullptr, 0);
}

int32_t PollUnitReady(void)
{
    return SendSCSICommand(LoadBlock(kTestUnitReadyBlock), LengthOf(kTestUnitReadyBlock), DataBuf,
                           kDataBufSize);
}

int32_t testUnitReady(void)
{
    const int32_t error = PollUnitReady();
    if (scsiCmd.scsi_Status != 0)
        PrintDiagnostics();
    return error;
}

int32_t getCDCapacity(void)
{
    int32_t error =
        SendSCSICommand(LoadBlock(kReadCapacityBlock), LengthOf(kReadCapacityBlock), DataBuf, kDataBufSize);
    if (error != 0) {
        PrintDiagnostics();
        // DataBuf now holds the sense reply, not a capacity.
        SectorSize = kDefaultSectorSize;
        return error;
    }
    SectorSize = Be32(&DataBuf[4]);
    if (SectorSize > kLargestSectorSize)
        SectorSize = kDefaultSectorSize;
    return error;
}

uint32_t getSectorSize(void)
{
    int32_t error = getCDCapacity();
    if (error != 0) {
        std::fprintf(stderr, "getSectorSize() returned:\n\t'%s'\n", translateErrNumber(error));
        PrintDiagnostics();
        return kDefaultSectorSize;
    }
    return SectorSize;
}

uint8_t *allocSectorBuffer(int32_t size)
{
    if (size <= 0) {
        std::fprintf(stderr, CMsg(MSG_SECTOR_SIZE_WRONG), size);
        return nullptr;
    }
    auto *block = static_cast<uint8_t *>(AllocVec(static_cast<uint32_t>(size), MEMF_CLEAR | MEMF_ANY));
    if (!block)
        std::fprintf(stderr, CMsg(MSG_SECTOR_ALLOC_FAILED), size);
    return block;
}

int32_t scsiRead_TOC(uint8_t *reply, uint32_t size, uint32_t *received)
{
    // The allocation length field holds 16 bits.
    size = std::min<uint32_t>(size, 0xFFFF);
    uint8_t *block = LoadBlock(kReadTocBlock);
    block[1] |= kTocMsfBit;
    block[6] = 0;
    block[7] = static_cast<uint8_t>(size >> 8);
    block[8] = static_cast<uint8_t>(size & 0xFF);
    const int32_t error = SendSCSICommand(block, LengthOf(kReadTocBlock), reply, size);
    if (received != nullptr)
        *received = scsiCmd.scsi_Actual;
    return error;
}

void ReleaseSectorBuffer(void)
{
    if (CDSectorBuffer) {
        FreeVec(CDSectorBuffer);
        CDSectorBuffer = nullptr;
    }
}

uint32_t ReadCDText(uint8_t *reply, uint32_t size)
{
    // Many drives refuse format 5 (ILLEGAL REQUEST), and discs without CD-TEXT
    // give an error or an empty reply: the disc simply has no text, so
    // nothing is printed.
    if (reply == nullptr || size < kCdTextHeaderSize)
        return 0;
    uint8_t *block = LoadBlock(kReadCdTextBlock);
    block[7] = 0;
    block[8] = kCdTextHeaderSize;
    if (SendSCSICommandQuietly(block, LengthOf(kReadCdTextBlock), reply, kCdTextHeaderSize) != 0 ||
        scsiCmd.scsi_Actual < kCdTextHeaderSize)
        return 0;
    // The data length counts the bytes after itself. Some drives ignore the
    // format and answer with the table of contents: a length that is not
    // whole packs is no CD-TEXT.
    const uint32_t announced = (static_cast<uint32_t>(reply[0]) << 8 | reply[1]) + 2;
    if (announced <= kCdTextHeaderSize || (announced - kCdTextHeaderSize) % kCdTextPackSize != 0)
        return 0;
    uint32_t wanted = std::min<uint32_t>({announced, size, kCdTextReplyMax});
    wanted -= (wanted - kCdTextHeaderSize) % kCdTextPackSize;
    if (wanted <= kCdTextHeaderSize)
        return 0;
    // A drive that reports more than it delivered leaves zeros, not stale
    // memory, in what it skipped.
    std::memset(reply, 0, wanted);
    block = LoadBlock(kReadCdTextBlock);
    block[7] = static_cast<uint8_t>(wanted >> 8);
    block[8] = static_cast<uint8_t>(wanted & 0xFF);
    if (SendSCSICommandQuietly(block, LengthOf(kReadCdTextBlock), reply, wanted) != 0)
        return 0;
    const uint32_t got = std::min(scsiCmd.scsi_Actual, wanted);
    return got < kCdTextHeaderSize ? 0 : got;
}

SubChannelCode ReadSubChannelCode(SubChannelCodeKind kind, uint8_t track)
{
    SubChannelCode code;
    std::array<uint8_t, kSubChannelReplySize> reply{};
    uint8_t *block = LoadBlock(kReadSubChannelBlock);
    block[3] = static_cast<uint8_t>(kind);
    block[6] = kind == SubChannelCodeKind::Isrc ? track : 0;
    if (SendSCSICommandQuietly(block, LengthOf(kReadSubChannelBlock), reply.data(), kSubChannelReplySize) !=
        0)
        return code;
    code.answered = true;
    const size_t length = kind == SubChannelCodeKind::CatalogNumber ? kMcnLength : kIsrcLength;
    const size_t received = std::min<size_t>(scsiCmd.scsi_Actual, kSubChannelReplySize);
    // The data length counts what follows the header; a drive that ignored
    // the format, or cut the reply short, gave no code.
    const size_t announced = (static_cast<size_t>(reply[2]) << 8 | reply[3]) + 4;
    if (received < kSubChannelCodeAt + length || announced < kSubChannelCodeAt + length ||
        reply[kSubChannelFormatAt] != static_cast<uint8_t>(kind))
        return code;
    code.valid = (reply[kSubChannelValidAt] & kSubChannelValidBit) != 0;
    code.text.assign(reinterpret_cast<const char *>(&reply[kSubChannelCodeAt]), length);
    return code;
}
