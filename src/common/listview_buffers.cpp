// List-view text buffers: one zero-filled block of fixed-width rows and one
// list node per row, each node named by its own row. Rows never move, so the
// node names stay valid for the buffer's whole life.
#include "common/listview_buffers.h"

#include "common/library_helpers.h"
#include "common/requesters.h"
#include "platform/gadtools.h"

int32_t LVMError = 0;

namespace
{

constexpr int32_t kMaxEnqueuedRows = 255;

// One allocation of count x size bytes, zero-filled; null when the product
// does not fit the allocator's size type.
void *AllocZeroed(int64_t count, int64_t size)
{
    const int64_t bytes = count * size;
    if (bytes <= 0 || bytes > static_cast<int64_t>(UINT32_MAX))
        return nullptr;
    return AllocVec(static_cast<uint32_t>(bytes), MEMF_CLEAR);
}

} // namespace

ListViewMem *Guarded_AllocLV(int32_t rows, int32_t width)
{
    if (rows < 1 || width < 1) {
        LVMError = 1;
        return nullptr;
    }
    auto *buffer = static_cast<ListViewMem *>(AllocVec(sizeof(ListViewMem), MEMF_CLEAR));
    if (buffer == nullptr) {
        LVMError = 2;
        return nullptr;
    }
    buffer->nodeArray = static_cast<Node *>(AllocZeroed(rows, static_cast<int64_t>(sizeof(Node))));
    if (buffer->nodeArray == nullptr) {
        Guarded_FreeLV(buffer);
        LVMError = 2;
        return nullptr;
    }
    buffer->textBlock = static_cast<uint8_t *>(AllocZeroed(rows, width));
    if (buffer->textBlock == nullptr) {
        Guarded_FreeLV(buffer);
        LVMError = 2;
        return nullptr;
    }
    buffer->rowCount = rows;
    buffer->rowWidth = width;
    LVMError = 0;
    return buffer;
}

void Guarded_FreeLV(ListViewMem *buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->textBlock != nullptr) {
        FreeVec(buffer->textBlock);
        buffer->textBlock = nullptr;
    }
    if (buffer->nodeArray != nullptr) {
        FreeVec(buffer->nodeArray);
        buffer->nodeArray = nullptr;
    }
    FreeVec(buffer);
}

void ReportAllocLVError(void)
{
    const char *words = "";
    switch (LVMError) {
    case 0:
        words = "No Guarded_AllocLV() error found!";
        break;
    case 1:
        words = "Guarded_AllocLV() sizes < 1 (Wrong Size!)";
        break;
    case 2:
        words = "Guarded_AllocLV() ran out of Memory!";
        break;
    default:
        break;
    }
    UserInfo(words, "ERROR Report:");
}

void SetupList(List *list, ListViewMem *buffer)
{
    if (list == nullptr || buffer == nullptr)
        return;
    const bool byPriority = buffer->rowCount <= kMaxEnqueuedRows;
    for (int32_t i = 0; i < buffer->rowCount; ++i) {
        Node &node = buffer->nodeArray[i];
        node.ln_Name = ListViewRow(buffer, i);
        node.ln_Type = NT_USER;
        // Each row one below the one before, so Enqueue keeps row order.
        node.ln_Pri = byPriority ? static_cast<int8_t>(buffer->rowCount - 129 - i) : 0;
    }
    NewList(list);
    for (int32_t i = 0; i < buffer->rowCount; ++i) {
        if (byPriority)
            Enqueue(list, &buffer->nodeArray[i]);
        else
            AddTail(list, &buffer->nodeArray[i]);
    }
}

void HideListFromView(Gadget *gadget, Window *window)
{
    FullLibraryGuard guard;
    if (!guard.ok() || gadget == nullptr || window == nullptr)
        return;
    GT_SetGadgetAttrs(gadget, window, nullptr, GTLV_Labels, GTLV_NoList, TAG_DONE);
}

void ModifyListView(Gadget *gadget, Window *window, List *list, Gadget *shown)
{
    FullLibraryGuard guard;
    if (!guard.ok() || gadget == nullptr || window == nullptr)
        return;
    const uintptr_t labels = list != nullptr ? reinterpret_cast<uintptr_t>(list) : GTLV_NoList;
    GT_SetGadgetAttrs(gadget, window, nullptr, GTLV_Labels, labels, GTLV_ShowSelected, shown, GTLV_Selected,
                      0, TAG_DONE);
}
