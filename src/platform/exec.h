// exec: lists, memory, message ports and signals, I/O requests and devices,
// libraries. Everything runs on the application's one task.
#pragma once
#include <cstdint>

#include "platform/utility.h"

// ---- Lists -----------------------------------------------------------------

struct Node {
    Node *ln_Succ;
    Node *ln_Pred;
    uint8_t ln_Type;
    int8_t ln_Pri;
    char *ln_Name;
};

// A doubly linked list. lh_Head is the first node (null when empty),
// lh_TailPred the last; the first node's ln_Pred and the last node's
// ln_Succ are null.
struct List {
    Node *lh_Head;
    Node *lh_TailPred;
    uint8_t lh_Type;
};

inline constexpr uint8_t NT_UNKNOWN = 0;
inline constexpr uint8_t NT_MESSAGE = 5;
inline constexpr uint8_t NT_USER = 254;

void NewList(List *list); // empties the header
void AddTail(List *list, Node *node);
void AddHead(List *list, Node *node);
void Enqueue(List *list, Node *node); // by ln_Pri, highest first; ties after earlier nodes
void Remove(Node *node);              // takes a node out of whatever list holds it
Node *RemHead(List *list);            // null when empty
bool IsListEmpty(const List *list);

// ---- Memory ----------------------------------------------------------------

inline constexpr uint32_t MEMF_ANY = 0;
inline constexpr uint32_t MEMF_CLEAR = 1u << 16;

void *AllocVec(uint32_t size, uint32_t flags); // null when out of memory or size 0
void FreeVec(void *block);                     // null is allowed

// ---- Messages, ports and signals -------------------------------------------

struct MsgPort;

struct Message {
    Node mn_Node;
    MsgPort *mn_ReplyPort;
    uint16_t mn_Length;
};

struct MsgPort {
    Node mp_Node;
    uint8_t mp_SigBit; // the port's signal is 1 << mp_SigBit
    List mp_MsgList;   // queued messages, oldest first
};

MsgPort *CreateMsgPort(void);                 // null when no signal bit is free
void DeleteMsgPort(MsgPort *port);            // null is allowed
void PutMsg(MsgPort *port, Message *message); // queues and signals the port
Message *GetMsg(MsgPort *port);               // oldest message, or null
void ReplyMsg(Message *message);              // to its reply port, or nowhere when it has none

// Waits until one of the signals is set, clears and returns those that were
// set. While waiting, the windowing backend (when one is open) keeps windows
// painted and turns input into messages; a window with no input costs no CPU.
uint32_t Wait(uint32_t signalSet);
// Sets signals of the task (used by ports); returns the previous set.
// (The parameter is not called "signals": Qt defines that word as a macro.)
uint32_t Signal(uint32_t signalSet);

void Forbid(void);
void Permit(void);

// ---- I/O requests and devices ----------------------------------------------

struct Device;
struct Unit;

struct IOStdReq {
    Message io_Message;
    Device *io_Device; // set by OpenDevice: the backend that serves it
    Unit *io_Unit;     // the backend's own state for this opening
    uint16_t io_Command;
    uint8_t io_Flags;
    int8_t io_Error;
    uint32_t io_Actual;
    uint32_t io_Length;
    void *io_Data;
    uint32_t io_Offset;
};

inline constexpr uint8_t IOF_QUICK = 1;

// Standard error codes of I/O requests.
inline constexpr int8_t IOERR_OPENFAIL = -1;
inline constexpr int8_t IOERR_ABORTED = -2;
inline constexpr int8_t IOERR_NOCMD = -3;
inline constexpr int8_t IOERR_BADLENGTH = -4;
inline constexpr int8_t IOERR_BADADDRESS = -5;
inline constexpr int8_t IOERR_UNITBUSY = -6;
inline constexpr int8_t IOERR_SELFTEST = -7;

IOStdReq *CreateIORequest(MsgPort *replyPort, uint32_t size); // zero-filled; null on failure
void DeleteIORequest(IOStdReq *request);                      // null is allowed

// Opens a device on the request: 0 when open, non-zero otherwise (the reason
// goes to standard error as one line). The backend is chosen by the name:
// backends added with AddDeviceBackend first (newest first), then the virtual
// drive for a regular file, then SG_IO for everything else.
int8_t OpenDevice(const char *name, uint32_t unit, IOStdReq *request, uint32_t flags);
// OpenDevice's flags: the caller has just found a regular file at the name,
// so the virtual drive takes it without another look (its open checks the
// file on what it opened).
inline constexpr uint32_t kOpenDeviceRegularFile = 1u << 0;
// Why the last OpenDevice failed, in words (the line also printed on standard
// error); empty when it succeeded.
const char *DeviceOpenProblem(void);
// The system's error number behind the last failed OpenDevice (ENXIO, EACCES,
// ...), so that callers can say in their own words what it means; 0 when the
// open succeeded or its failure had no such number.
int DeviceOpenError(void);
// A caller that shows DeviceOpenProblem itself stops the line on standard error.
void SetDeviceOpenProblemPrinted(bool printed);
void CloseDevice(IOStdReq *request);
// Sends the request and waits until it has completed; returns io_Error.
int8_t DoIO(IOStdReq *request);

// A device backend. open() sets request->io_Unit to its own state and returns
// 0 or non-zero; beginIO() performs the command synchronously and sets
// io_Error (and whatever the command's record receives); close() releases
// what open() made.
struct DeviceBackend {
    const char *name;
    bool (*accepts)(const char *deviceName);
    int8_t (*open)(const char *deviceName, uint32_t unit, IOStdReq *request);
    void (*close)(IOStdReq *request);
    void (*beginIO)(IOStdReq *request);
};
void AddDeviceBackend(const DeviceBackend *backend);
void RemDeviceBackend(const DeviceBackend *backend);

// ---- Libraries --------------------------------------------------------------

struct Library {
    const char *lib_Name;
    uint16_t lib_Version;
    int32_t lib_OpenCnt;
};

// A library's interface; Data_LibBase leads back to the library.
struct Interface {
    Library *Data_LibBase;
    const char *Data_Name;
    uint32_t Data_Version;
};

// Known names: dos, exec, intuition, graphics, gadtools, diskfont, asl, icon,
// utility and locale ".library", each at version 54. The windowing ones
// (intuition, graphics, gadtools, diskfont, asl) open only when a windowing
// backend is linked and its display can be reached; opening the first of them
// connects to the display, closing the last disconnects.
Library *OpenLibrary(const char *name, uint32_t minVersion); // null when missing or too old
void CloseLibrary(Library *library);                         // null is allowed
Interface *GetInterface(Library *library, const char *name, uint32_t version, const TagItem *tags);
void DropInterface(Interface *iface); // null is allowed
