// List-view text buffers: fixed-width zero-filled rows, one list node a row.
#pragma once
#include <cstdint>

#include "platform/exec.h"
#include "platform/intuition.h"

struct ListViewMem {
    uint8_t *textBlock; // rowCount x rowWidth bytes; row i at i x rowWidth
    Node *nodeArray;    // node i names row i
    int32_t rowCount;
    int32_t rowWidth; // bytes per row, terminator included
};

// Outcome of the last Guarded_AllocLV: 0 none, 1 a size below 1, 2 out of memory.
extern int32_t LVMError;

ListViewMem *Guarded_AllocLV(int32_t rows, int32_t width);
void Guarded_FreeLV(ListViewMem *buffer);
void ReportAllocLVError(void);
void SetupList(List *list, ListViewMem *buffer);
void HideListFromView(Gadget *gadget, Window *window);
void ModifyListView(Gadget *gadget, Window *window, List *list, Gadget *shown);

// Row i of the buffer as writable text (no bounds check beyond the buffer's own).
inline char *ListViewRow(ListViewMem *buffer, int32_t row)
{
    return reinterpret_cast<char *>(buffer->textBlock) + static_cast<intptr_t>(row) * buffer->rowWidth;
}
