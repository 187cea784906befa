// The SCSI pass-through command of disk devices.
#pragma once
#include <cstdint>

inline constexpr uint16_t HD_SCSICMD = 28;

// One SCSI command with its data and sense areas.
struct SCSICmd {
    uint8_t *scsi_Data;    // data buffer, or null
    uint32_t scsi_Length;  // most bytes the data phase may carry
    uint32_t scsi_Actual;  // bytes carried
    uint8_t *scsi_Command; // command block
    uint16_t scsi_CmdLength;
    uint16_t scsi_CmdActual;
    uint8_t scsi_Flags;        // SCSIF_*
    uint8_t scsi_Status;       // the drive's status byte
    uint8_t *scsi_SenseData;   // autosense area
    uint16_t scsi_SenseLength; // its size
    uint16_t scsi_SenseActual; // sense bytes delivered
};

inline constexpr uint8_t SCSIF_WRITE = 0;
inline constexpr uint8_t SCSIF_READ = 1;
inline constexpr uint8_t SCSIF_AUTOSENSE = 2;

// Device error codes of the pass-through.
inline constexpr int8_t HFERR_SelfUnit = 40;   // cannot issue SCSI command to self
inline constexpr int8_t HFERR_DMA = 41;        // DMA error
inline constexpr int8_t HFERR_Phase = 42;      // illegal or unexpected SCSI phase
inline constexpr int8_t HFERR_Parity = 43;     // SCSI parity error
inline constexpr int8_t HFERR_SelTimeout = 44; // select timed out
inline constexpr int8_t HFERR_BadStatus = 45;  // status and/or sense error
inline constexpr int8_t HFERR_NoBoard = 50;    // open failed for non-existent board

// Disk-device error codes 20 to 37.
inline constexpr int8_t TDERR_NotSpecified = 20;
inline constexpr int8_t TDERR_NoMem = 31;
inline constexpr int8_t TDERR_BadUnitNum = 32;
inline constexpr int8_t TDERR_BadDriveType = 33;
inline constexpr int8_t TDERR_DriveInUse = 34;
inline constexpr int8_t TDERR_InvalidState = 37;
