// Test seams of the platform layer: for tests only, never called by the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/intuition.h"

// ---- Base layer ------------------------------------------------------------

// The named library (e.g. "gadtools.library") fails to open while set.
void SeamFailLibrary(const char *name, bool fail);
// After count more successful AllocVec calls, every further one fails; -1 turns it off.
void SeamFailAllocationAfter(int32_t count);
// Every OpenDevice fails while set.
void SeamFailDeviceOpen(bool fail);
// Every OpenDevice fails as a drive node whose open() gives error would
// (0: as SeamFailDeviceOpen, without a reason).
void SeamFailDeviceOpenWith(int error);
// Delay() calls this instead of waiting while set (null: wait for real).
void SeamSetDelayHook(void (*hook)(uint32_t ticks));
// The program directory that GetProgramDir reports and catalogs are looked
// for in (null: the executable's; a path that cannot be opened: none).
void SeamSetProgramDir(const char *path);
// Undoes every base seam.
void SeamResetBase(void);

// ---- HTTP ------------------------------------------------------------------

// The HTTP client library counts as not installed while set.
void SeamFailHttpLibrary(bool fail);

// ---- Windowing -------------------------------------------------------------

// Screen metrics reported instead of the real screen's (null: the real ones).
struct SeamScreenMetrics {
    int16_t width, height;
    int8_t borderLeft, borderTop, borderRight, borderBottom;
    uint16_t fontHeight;
};
void SeamSetScreenMetrics(const SeamScreenMetrics *metrics);

// Posts an event into the window's port as if input had produced it; only
// classes of the window's current set are queued, as for real input.
void SeamPostEvent(Window *window, uint32_t idcmpClass, uint16_t code, uint16_t qualifier, void *iaddress);

// The responder answers requesters instead of showing them, oldest answer
// first, and records every request. With strict on, a request without a
// queued answer is recorded and answered as the rightmost button or a cancel
// instead of being shown (so tests never block).
enum class SeamRequestKind { Easy, File, Font, ScreenMode };
struct SeamRequest {
    SeamRequestKind kind;
    Window *window;
    std::string title, body, buttons;                      // easy requesters
    std::string positive, negative, drawer, file, pattern; // file requester options
    bool rejectIcons = false;
    bool safeEscape = false; // easy requesters: EASYF_SAFE_ESCAPE was set
    bool selectable = false; // easy requesters: EASYF_SELECTABLE was set
};
void SeamAnswerEasy(int32_t button); // raw: 1 leftmost, 2 ... middle, 0 rightmost
void SeamAnswerFile(bool accept, const char *drawer, const char *file);
void SeamAnswerFont(bool accept, const char *name, uint16_t height, uint8_t style, uint8_t flags);
void SeamAnswerScreenMode(bool accept, uint32_t displayID);
void SeamSetResponderStrict(bool strict);
const std::vector<SeamRequest> &SeamRequests(void);
// What a gadget shows now, for assertions: label, text, selected row, ...
// The label is as given, its "_" marker included; rows are a list view's
// rows or a choice column's labels; number is an integer field's value;
// active is a choice column's marked entry; geometry is where the widget sits.
struct SeamGadgetState {
    uint32_t kind;
    std::string label, text;
    int32_t number = 0, selected = -1, active = -1;
    std::vector<std::string> rows;
    bool enabled = true, focused = false, visible = true;
    bool draft = false; // a field shown as a draft (GTST_Draft)
    std::string note;   // the limit note a field showed last
    int32_t limit = 0;  // a field's limit in bytes
    int16_t left = 0, top = 0, width = 0, height = 0;
};
SeamGadgetState SeamGadget(Gadget *gadget);
// Table windows (platform/table_window.h): an answer queued here drives the
// next table once its rows are all in, as the user would: the filter typed,
// the column's title clicked (sortColumn -1: not), the shown row pick made
// current and Return pressed (pick -1 or past the rows: Escape). Strict and
// unanswered, a table is closed at once. Every table answered so records
// what it showed then.
struct SeamTableAnswer {
    std::string filter;
    int32_t sortColumn = -1;
    bool descending = false;
    int32_t pick = -1;
};
struct SeamTableShown {
    std::string title;
    std::vector<std::string> columns;           // every column's title, the problems column last
    std::vector<std::vector<std::string>> rows; // the rows shown, in the order shown
    std::vector<std::string> problems;          // each shown row's problems
    int32_t total = 0;                          // rows added in all
    std::string count;                          // the count line as shown
};
void SeamAnswerTable(const SeamTableAnswer &answer);
const std::vector<SeamTableShown> &SeamTables(void);
// Forgets queued answers, recorded requests and tables, turns strict off, drops fake metrics.
void SeamResetWindowing(void);
