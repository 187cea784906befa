// (being written) The virtual drive backend.
#include "platform/devices.h"

const DeviceBackend *VirtualDriveBackend(void) { return nullptr; }
