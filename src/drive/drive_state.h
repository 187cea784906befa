// The drive layer's module state: only drive/ (and its tests) includes this.
// Module state for the whole run, used from the application's one task only.
#pragma once
#include <cstdint>

#include "drive/scsi_transport.h"
#include "platform/exec.h"
#include "platform/scsidisk.h"

// Connection state: closed (all null/0) or open (all set).
extern MsgPort *cdPort;
extern IOStdReq *cdIOR;
extern uint16_t openedCDDevice;

// The shared command record and its two shared buffers.
extern SCSICmd scsiCmd;
extern uint8_t SenseData[kSenseDataSize];
extern uint8_t DataBuf[kDataBufSize];
// The device error code of the last command issued.
extern int32_t lastCommandError;

// The drive's block length as last read; 2048 at start-up.
extern uint32_t SectorSize;
// One zero-filled sector reserved by initializeDevice, released by
// ReleaseSectorBuffer after a disc read; null otherwise.
extern uint8_t *CDSectorBuffer;
