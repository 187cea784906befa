// exec I/O requests and devices. A device name is served by the first
// backend that takes it: those added by AddDeviceBackend (newest first),
// then the virtual drive for a regular file, then SG_IO for every other name.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/exec.h"

// What io_Device points to while a request is open.
struct Device {
    // Borrowed, not owned: the backend record must outlive the open request, since DoIO and
    // CloseDevice still call through it after RemDeviceBackend.
    const DeviceBackend *backend;
};

namespace
{

// The reason of the last failed open; single task.
char openProblem[1024];
// Stays 0 when a failure came without a system error number, so the text can be set while this is
// not.
int openError = 0;
bool printOpenProblem = true;

std::vector<const DeviceBackend *> &AddedBackends()
{
    // Built on first use and never destroyed, so static constructors and destructors elsewhere can
    // still add or remove backends.
    static auto *backends = new std::vector<const DeviceBackend *>();
    return *backends;
}

const DeviceBackend *ChooseBackend(const char *name, uint32_t flags)
{
    const auto &added = AddedBackends();
    // With A added before B, B is asked first and A only when B declines; a backend without
    // accepts is passed over.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        if ((*it)->accepts && (*it)->accepts(name))
            return *it;
    // The flag picks the virtual drive even when the regular file check would say no.
    if ((flags & kOpenDeviceRegularFile) != 0 || twbase::IsRegularFile(name))
        return VirtualDriveBackend();
    return SgioBackend();
}

} // namespace

IOStdReq *CreateIORequest(MsgPort *replyPort, uint32_t size)
{
    // Beyond this check, size only sets mn_Length; the allocation is always one whole IOStdReq.
    if (!replyPort || size < sizeof(Message))
        return nullptr;
    // Callers ask for the original record's size; ours may be larger.
    auto *request = new (std::nothrow) IOStdReq{};
    if (!request)
        return nullptr;
    request->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    request->io_Message.mn_ReplyPort = replyPort;
    // The length field has 16 bits: 70000 is stored as 65535 instead of wrapping to 4464.
    request->io_Message.mn_Length = static_cast<uint16_t>(std::min<uint32_t>(size, 0xffff));
    return request;
}

void DeleteIORequest(IOStdReq *request)
{
    // CloseDevice must come first, as this frees neither the request's Device nor what the backend
    // holds for it.
    delete request;
}

namespace twbase
{

void NoteDeviceOpenProblem(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(openProblem, sizeof openProblem, format, arguments);
    va_end(arguments);
    // The switch silences stderr only; DeviceOpenProblem returns the text either way.
    if (printOpenProblem)
        std::fprintf(stderr, "%s\n", openProblem);
}

void NoteDeviceOpenError(int error)
{
    openError = error;
}

} // namespace twbase

int DeviceOpenError(void)
{
    return openError;
}

const char *DeviceOpenProblem(void)
{
    // Points at the shared buffer, so the next OpenDevice with a request overwrites the text; copy
    // it to keep it.
    return openProblem;
}

void SetDeviceOpenProblemPrinted(bool printed)
{
    printOpenProblem = printed;
}

int8_t OpenDevice(const char *name, uint32_t unit, IOStdReq *request, uint32_t flags)
{
    if (!request)
        return IOERR_OPENFAIL;
    // Cleared before any check, so after a failure DoIO refuses the request and CloseDevice
    // ignores it. The request must not be open already.
    request->io_Device = nullptr;
    request->io_Unit = nullptr;
    openProblem[0] = '\0';
    openError = 0;
    request->io_Error = IOERR_OPENFAIL;
    if (!name || !*name) {
        twbase::NoteDeviceOpenProblem("Cannot open a device without a name");
        return IOERR_OPENFAIL;
    }
    if (twbase::DeviceOpenFails()) {
        if (const int error = twbase::DeviceOpenFailsWith(); error != 0) {
            twbase::NoteDeviceOpenProblem("%s: cannot open the drive: %s", name, std::strerror(error));
            twbase::NoteDeviceOpenError(error);
        }
        return IOERR_OPENFAIL;
    }

    char path[4096];
    if (!ExpandHomePath(name, path, sizeof path)) {
        twbase::NoteDeviceOpenProblem("Cannot open device \"%s\": the name is too long", name);
        return IOERR_OPENFAIL;
    }
    const DeviceBackend *backend = ChooseBackend(path, flags);
    // close is optional, but DoIO calls beginIO unchecked and relies on this test.
    if (!backend || !backend->open || !backend->beginIO) {
        twbase::NoteDeviceOpenProblem("Cannot open device \"%s\": no device backend serves it", name);
        return IOERR_OPENFAIL;
    }
    // Allocated before the backend opens, so running out of memory leaves nothing to undo there.
    auto *device = new (std::nothrow) Device{backend};
    if (!device) {
        twbase::NoteDeviceOpenProblem("Cannot open device \"%s\": out of memory", name);
        return IOERR_OPENFAIL;
    }
    const int8_t error = backend->open(path, unit, request);
    if (error != 0) {
        delete device;
        // The backend may have set the unit before it failed.
        request->io_Unit = nullptr;
        request->io_Error = error;
        return error;
    }
    request->io_Device = device;
    request->io_Error = 0;
    return 0;
}

void CloseDevice(IOStdReq *request)
{
    if (!request || !request->io_Device)
        return;
    Device *device = request->io_Device;
    // Runs while io_Device and io_Unit are still set, so the backend can reach its unit.
    if (device->backend->close)
        device->backend->close(request);
    delete device;
    request->io_Device = nullptr;
    request->io_Unit = nullptr;
}

int8_t DoIO(IOStdReq *request)
{
    if (!request)
        return IOERR_OPENFAIL;
    if (!request->io_Device) {
        request->io_Error = IOERR_OPENFAIL;
        return request->io_Error;
    }
    // Every backend completes the command before beginIO returns, so the
    // request never passes through its reply port.
    request->io_Device->backend->beginIO(request);
    return request->io_Error;
}

void AddDeviceBackend(const DeviceBackend *backend)
{
    if (!backend)
        return;
    // Adding a backend again moves it to newest instead of listing it twice: A, B becomes B, A.
    RemDeviceBackend(backend);
    AddedBackends().push_back(backend);
}

void RemDeviceBackend(const DeviceBackend *backend)
{
    std::erase(AddedBackends(), backend);
}
