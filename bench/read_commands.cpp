// Counts the commands that reading a ready disc sends, taken from the
// virtual drive's log: opening the drive is not counted, only the read the
// window's "Read in CD!" makes.
#include <cstdio>

#include "disc/read_disc.h"
#include "drive/drive_init.h"
#include "drive/drive_output.h"
#include "drive/scsi_transport.h"
#include "platform/startup.h"
#include "platform/virtual/virtual_drive_faults.h"

namespace
{

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kReadTOC = 0x43;

int countMain(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_read_commands DISC-IMAGE\n");
        return 2;
    }
    SetDriveOutput(stderr);
    if (initializeDevice(argv[1], 0) != 0) {
        std::fprintf(stderr, "bench_read_commands: cannot open '%s'\n", argv[1]);
        return 1;
    }
    VirtualDriveKeepLog(true);
    VirtualDriveClearLog();
    generateCDInformation(argv[1], 0);
    int testUnitReady = 0, toc = 0, cdText = 0, other = 0;
    for (const VirtualCommand &command : VirtualDriveCommandLog()) {
        const uint8_t opcode = command.block.empty() ? 0xFF : command.block[0];
        if (opcode == kTestUnitReady)
            ++testUnitReady;
        else if (opcode == kReadTOC && command.block.size() > 2 && (command.block[2] & 0x0F) == 5)
            ++cdText;
        else if (opcode == kReadTOC)
            ++toc;
        else
            ++other;
    }
    closeCDDevice();
    std::printf("%d %d %d %d\n", testUnitReady, toc, cdText, other);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return PlatformRun(argc, argv, countMain);
}
