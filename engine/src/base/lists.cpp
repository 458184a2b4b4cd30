/*
 * Builds and frees doubly linked text lists whose nodes own their texts; append, count and free
 * take any node and walk to the end they need.
 */
#include "base/lists.h"

#include <cstdlib>

#include "base/heap.h"

namespace zel {

namespace {
ZelStrNode* NewNode(const char* text) {
    ZelStrNode* n = NewRecord<ZelStrNode>();
    try {
        n->text = TextDup(text);
    } catch (...) {
        // The node is in no list yet, so nothing else could free it when TextDup throws.
        std::free(n);
        throw;
    }
    return n;
}
}  // namespace

ZelStrNode* StrListAppend(ZelStrNode* any, const char* text) {
    return ZelListAppend(any, NewNode(text));
}

ZelStrNode* StrListInsertAfter(ZelStrNode* last, const char* text) {
    // Made before any link changes, so a throw leaves the list intact.
    ZelStrNode* n = NewNode(text);
    if (last) {
        n->prev = last;
        n->next = last->next;
        if (last->next) last->next->prev = n;
        last->next = n;
    }
    return n;
}

void StrListCount(ZelStrNode* any, int* count, ZelStrNode** first) {
    ZelStrNode* head = ZelListHead(any);
    int n = 0;
    for (ZelStrNode* p = head; p; p = p->next) ++n;
    if (count) *count = n;
    if (first) *first = head;
}

void StrListFree(ZelStrNode* any) { StrListFreeFrom(ZelListHead(any)); }

// A node before p keeps its next pointer, so a caller cutting a list must clear that link.
void StrListFreeFrom(ZelStrNode* p) {
    while (p) {
        ZelStrNode* next = p->next;
        std::free(p->text);
        std::free(p->vars);
        std::free(p);
        p = next;
    }
}

}  // namespace zel
