// Engine lists: text lists (ZelStrNode) and intrusive list helpers over the records' next/prev links.
#pragma once

#include "zelrec.h"

namespace zel {

template <class T>
T* ZelListHead(T* any) {
    if (!any) return nullptr;
    while (any->prev) any = any->prev;
    return any;
}

template <class T>
T* ZelListTail(T* any) {
    if (!any) return nullptr;
    while (any->next) any = any->next;
    return any;
}

// Appends node at the tail of the list that any belongs to; returns node.
template <class T>
T* ZelListAppend(T* any, T* node) {
    node->next = nullptr;
    T* tail = ZelListTail(any);
    node->prev = tail;
    if (tail) tail->next = node;
    return node;
}

// Unlinks node; head is updated when it pointed at the node.
template <class T>
void ZelListUnlink(T*& head, T* node) {
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (head == node) head = node->next ? node->next : nullptr;
    node->next = node->prev = nullptr;
}

// Text lists. Texts inside a list are never null (an empty line is "").
ZelStrNode* StrListAppend(ZelStrNode* any, const char* text);
ZelStrNode* StrListInsertAfter(ZelStrNode* last, const char* text);
void StrListCount(ZelStrNode* any, int* count, ZelStrNode** first);
void StrListFree(ZelStrNode* any);
// Frees n and the nodes after it (not those before).
void StrListFreeFrom(ZelStrNode* n);

}  // namespace zel
