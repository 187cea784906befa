// A test-only helper for the real-kernel test: opens a drive through the drive
// library and sends one command per step, printing one "PROBE" line each:
//   PROBE <step> err=<device error> status=<status byte> sense=<count>[:<bytes>] data=<count>[:<bytes>]
// Steps: inquiry, tur, capacity, toc, sense, eject, load.
// With --uid N it gives up root before opening, as an ordinary user would run.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "drive/drive_commands.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"

namespace
{

struct Step {
    std::string_view name;
    std::array<uint8_t, 12> block;
    uint16_t blockLength;
    bool toTocBuf; // the reply goes into TOCBuf (804 bytes) instead of DataBuf
};

constexpr std::array kSteps{
    Step{.name = "inquiry", .block = {0x12, 0, 0, 0, 0x28, 0}, .blockLength = 6, .toTocBuf = false},
    Step{.name = "tur", .block = {0, 0, 0, 0, 0, 0}, .blockLength = 6, .toTocBuf = false},
    Step{.name = "capacity", .block = {0x25}, .blockLength = 12, .toTocBuf = false},
    Step{.name = "toc",
         .block = {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0},
         .blockLength = 10,
         .toTocBuf = true},
    // CD-TEXT length only, as a disc read asks first.
    Step{.name = "cdtext",
         .block = {0x43, 0, 0x05, 0, 0, 0, 0, 0, 0x04, 0},
         .blockLength = 10,
         .toTocBuf = true},
    Step{.name = "sense", .block = {0x03, 0, 0, 0, 0xFF, 0}, .blockLength = 6, .toTocBuf = false},
};

void PrintBytes(const uint8_t *bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        std::printf("%s%02X", i == 0 ? ":" : " ", bytes[i]);
}

void Report(std::string_view step, int32_t error)
{
    std::printf("PROBE %.*s err=%d status=%02X sense=%u", static_cast<int>(step.size()), step.data(),
                static_cast<int>(error), scsiCmd.scsi_Status, scsiCmd.scsi_SenseActual);
    PrintBytes(SenseData, std::min<uint32_t>(scsiCmd.scsi_SenseActual, kSenseDataSize));
    const uint32_t carried = error == 0 ? std::min<uint32_t>(scsiCmd.scsi_Actual, 64) : 0;
    std::printf(" data=%u", error == 0 ? scsiCmd.scsi_Actual : 0);
    if (error == 0)
        PrintBytes(scsiCmd.scsi_Data, carried);
    std::printf("\n");
    std::fflush(stdout);
}

int RunStep(std::string_view name)
{
    if (name == "eject" || name == "load") {
        Eject_SCSI(name == "load" ? 1 : 0);
        Report(name, cdIOR->io_Error);
        return 0;
    }
    for (const Step &step : kSteps) {
        if (step.name != name)
            continue;
        std::array<uint8_t, 12> block = step.block;
        static std::array<uint8_t, kTOCBufSize> tocReply;
        uint8_t *data = step.toTocBuf ? tocReply.data() : DataBuf;
        const uint32_t length = step.toTocBuf ? static_cast<uint32_t>(tocReply.size()) : kDataBufSize;
        Report(name, SendSCSICommand(block.data(), step.blockLength, data, length));
        return 0;
    }
    std::fprintf(stderr, "kernel_drive_probe: unknown step '%.*s'\n", static_cast<int>(name.size()),
                 name.data());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--uid") == 0) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        if (setgid(uid) != 0 || setuid(uid) != 0) {
            std::perror("kernel_drive_probe: setuid");
            return 2;
        }
        first = 3;
    }
    if (argc - first < 1) {
        std::fprintf(stderr, "usage: kernel_drive_probe [--uid N] DEVICE STEP...\n");
        return 2;
    }
    const int32_t opened = openCDDevice(argv[first], 0);
    std::printf("PROBE open err=%d\n", static_cast<int>(opened));
    std::fflush(stdout);
    if (opened != 0)
        return 1;
    int result = 0;
    for (int i = first + 1; i < argc && result == 0; ++i)
        result = RunStep(argv[i]);
    closeCDDevice();
    return result;
}
