// (being written) The SG_IO backend.
#include "platform/devices.h"

const DeviceBackend *SgioBackend(void) { return nullptr; }
