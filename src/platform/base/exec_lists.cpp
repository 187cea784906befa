// exec lists. The list header has no sentinel nodes: the first node's
// ln_Pred and the last node's ln_Succ are null, so plain loops over
// ln_Succ/ln_Pred work. To let Remove() take a node out without being told
// its list, every linked node is recorded with the list that holds it.
#include <unordered_map>

#include "platform/exec.h"

namespace
{

// Never destroyed, so that a list operation from a static destructor is safe.
std::unordered_map<Node *, List *> &Owners()
{
    static auto *map = new std::unordered_map<Node *, List *>();
    return *map;
}

void LinkAfter(List *list, Node *pred, Node *node)
{
    Node *succ = pred ? pred->ln_Succ : list->lh_Head;
    node->ln_Pred = pred;
    node->ln_Succ = succ;
    if (pred)
        pred->ln_Succ = node;
    else
        list->lh_Head = node;
    if (succ)
        succ->ln_Pred = node;
    else
        list->lh_TailPred = node;
    Owners()[node] = list;
}

void unlink(List *list, Node *node)
{
    if (node->ln_Pred)
        node->ln_Pred->ln_Succ = node->ln_Succ;
    else
        list->lh_Head = node->ln_Succ;
    if (node->ln_Succ)
        node->ln_Succ->ln_Pred = node->ln_Pred;
    else
        list->lh_TailPred = node->ln_Pred;
    node->ln_Succ = nullptr;
    node->ln_Pred = nullptr;
    Owners().erase(node);
}

} // namespace

void NewList(List *list)
{
    // Nodes that were in the list before are in it no longer.
    std::erase_if(Owners(), [list](const auto &entry) { return entry.second == list; });
    list->lh_Head = nullptr;
    list->lh_TailPred = nullptr;
    list->lh_Type = NT_UNKNOWN;
}

void AddTail(List *list, Node *node)
{
    LinkAfter(list, list->lh_TailPred, node);
}

void AddHead(List *list, Node *node)
{
    LinkAfter(list, nullptr, node);
}

void Enqueue(List *list, Node *node)
{
    // Behind every node of the same or a higher priority.
    Node *pred = nullptr;
    for (Node *n = list->lh_Head; n && n->ln_Pri >= node->ln_Pri; n = n->ln_Succ)
        pred = n;
    LinkAfter(list, pred, node);
}

void Remove(Node *node)
{
    if (!node)
        return;
    auto it = Owners().find(node);
    if (it == Owners().end())
        return; // in no list: nothing to take it out of
    unlink(it->second, node);
}

Node *RemHead(List *list)
{
    Node *head = list->lh_Head;
    if (head)
        unlink(list, head);
    return head;
}

bool IsListEmpty(const List *list)
{
    return list->lh_Head == nullptr;
}
