/*
 * Allocates macro description and history entries, splicing each in behind a given neighbour, and
 * checks and supplies calendar dates. NewHistory stores its date unchecked, so ValidDate is a
 * separate step for the caller.
 */
#include "project/docs.h"

#include <ctime>

#include "base/heap.h"

namespace zel::project {

namespace {

template <class T>
void LinkAfter(T* last, T* node) {
    // Without a neighbour the node stays a list of its own. Otherwise it goes between last and its
    // successor, so last need not be the tail.
    if (!last) return;
    node->prev = last;
    node->next = last->next;
    if (last->next) last->next->prev = node;
    last->next = node;
}

}  // namespace

ZelMacDesc* NewMacroDescription(ZelMacDesc* last, const char* name) {
    ZelMacDesc* d = NewRecord<ZelMacDesc>();
    try {
        d->name = TextDup(name);
    } catch (...) {
        std::free(d);
        throw;
    }
    LinkAfter(last, d);
    return d;
}

bool ValidDate(int year, int month, int day) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month test comes before the table lookup, which keeps the index within 0 to 11.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

ZelHistory* NewHistory(ZelHistory* last, int year, int month, int day) {
    ZelHistory* h = NewRecord<ZelHistory>();
    h->date.year = static_cast<unsigned short>(year);
    h->date.month = static_cast<unsigned short>(month);
    h->date.day = static_cast<unsigned short>(day);
    LinkAfter(last, h);
    return h;
}

ZelDate Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ZelDate d;
    d.year = static_cast<unsigned short>(local.tm_year + 1900);
    d.month = static_cast<unsigned short>(local.tm_mon + 1);
    d.day = static_cast<unsigned short>(local.tm_mday);
    return d;
}

}  // namespace zel::project
