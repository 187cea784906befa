// The built-in device backends that OpenDevice falls back to.
#pragma once
#include "platform/exec.h"

// The virtual drive: a disc image (TOC file or cue sheet) as a drive. Accepts
// the path of a regular file.
const DeviceBackend *VirtualDriveBackend(void);
// A real drive through SG_IO: a device node, or any other name as /dev/sr<unit>.
const DeviceBackend *SgioBackend(void);
