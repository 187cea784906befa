// exec message ports and the task's signals. The one task has 32 signal
// bits; the low eight are reserved as on the original system, so ports take
// bits 8 to 31. Wait() runs the windowing backend while nothing it waits for
// is set: that is where window input turns into messages.
#include <new>

#include "platform/exec.h"
#include "platform/windowing_backend.h"

namespace
{

constexpr uint32_t kReservedSignals = 0x000000ffu;

// The task's signal state: bits held by ports, and bits set and not yet
// taken by Wait. Single task: no locking.
uint32_t signalsAllocated = kReservedSignals;
uint32_t signalsReceived = 0;

int AllocSignal(void)
{
    for (int bit = 31; bit >= 0; --bit) {
        const uint32_t mask = 1u << bit;
        if (!(signalsAllocated & mask)) {
            signalsAllocated |= mask;
            signalsReceived &= ~mask;
            return bit;
        }
    }
    return -1;
}

void FreeSignal(int bit)
{
    const uint32_t mask = 1u << bit;
    if (mask & kReservedSignals)
        return;
    signalsAllocated &= ~mask;
    signalsReceived &= ~mask;
}

} // namespace

MsgPort *CreateMsgPort(void)
{
    const int bit = AllocSignal();
    if (bit < 0)
        return nullptr;
    auto *port = new (std::nothrow) MsgPort{};
    if (!port) {
        FreeSignal(bit);
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MESSAGE;
    port->mp_SigBit = static_cast<uint8_t>(bit);
    NewList(&port->mp_MsgList);
    port->mp_MsgList.lh_Type = NT_MESSAGE;
    return port;
}

void DeleteMsgPort(MsgPort *port)
{
    if (!port)
        return;
    // Messages still queued belong to their senders, who may have freed
    // them already: forget them without touching them.
    NewList(&port->mp_MsgList);
    FreeSignal(port->mp_SigBit);
    delete port;
}

void PutMsg(MsgPort *port, Message *message)
{
    message->mn_Node.ln_Type = NT_MESSAGE;
    AddTail(&port->mp_MsgList, &message->mn_Node);
    Signal(1u << port->mp_SigBit);
}

Message *GetMsg(MsgPort *port)
{
    return reinterpret_cast<Message *>(RemHead(&port->mp_MsgList));
}

void ReplyMsg(Message *message)
{
    if (message && message->mn_ReplyPort)
        PutMsg(message->mn_ReplyPort, message);
}

uint32_t Signal(uint32_t signalSet)
{
    const uint32_t previous = signalsReceived;
    signalsReceived |= signalSet;
    return previous;
}

uint32_t Wait(uint32_t signalSet)
{
    for (;;) {
        const uint32_t got = signalsReceived & signalSet;
        if (got) {
            signalsReceived &= ~got;
            return got;
        }
        // Without a connected backend nothing could ever set a signal:
        // waiting would hang the program for good.
        const WindowingBackend *backend = CurrentWindowingBackend();
        if (signalSet == 0 || !backend || !WindowingConnected() || !backend->processEvents)
            return 0;
        backend->processEvents(true);
    }
}

// One task: there is nothing to hold off, so neither call has work to do.
void Forbid(void) {}

void Permit(void) {}
