// A drive test: the virtual drive with the three-track disc opened through
// the transport, the drive output captured, every seam undone afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/drive_commands.h"
#include "drive/drive_output.h"
#include "drive/drive_state.h"
#include "drive/scsi_transport.h"
#include "platform/exec.h"
#include "platform/test_seams.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/drive_support.h"

namespace drivetest
{

using Bytes = std::vector<uint8_t>;

inline Bytes fixedSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    return {0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, asc, ascq, 0, 0, 0, 0};
}

inline std::string threeTracks()
{
    return discsDir() + "/three-tracks.toc";
}

class DriveTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        resetAll();
        SetDriveOutput(out.stream());
    }
    void TearDown() override
    {
        closeCDDevice();
        SetDriveOutput(nullptr);
        resetAll();
    }
    void openThreeTracks() { ASSERT_EQ(openCDDevice(threeTracks().c_str(), 0), 0); }

    // The blocks the drive received since the last call.
    std::vector<Bytes> blocks()
    {
        std::vector<Bytes> result;
        for (const VirtualCommand &c : VirtualDriveCommandLog())
            result.push_back(c.block);
        VirtualDriveClearLog();
        return result;
    }

    CapturedOutput out;

  private:
    static void resetAll()
    {
        VirtualDriveResetFaults();
        VirtualDriveKeepLog(true);
        SeamResetBase();
        SectorSize = kDefaultSectorSize;
        FreeVec(CDSectorBuffer);
        CDSectorBuffer = nullptr;
    }
};

} // namespace drivetest
