/*
 * Keeps the two emulator tables as linked lists on the project record: tools on ceTools, origins
 * on ceOrigins. Appended records own copies of their texts and join the end of their list, the
 * clear functions free them through the store, and the find functions return the first match in
 * list order. Origin records hold parallel arrays of axis names and values, and a change of axes
 * runs over the whole list, so that one index means the same axis in each record. Appending and
 * clearing need ctx->prj to be set, while the lookups take a null project as an empty table.
 */
#include "post/emutables.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "project/store.h"

namespace zel::post {

namespace {

// A null key matches nothing, not even another null. Only ASCII letters fold; bytes from 128 up
// must be equal as they stand.
bool SameKey(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x < 128) x = static_cast<unsigned char>(std::toupper(x));
        if (y < 128) y = static_cast<unsigned char>(std::toupper(y));
        if (x != y) return false;
    }
    // The loop stops at the end of the shorter key, so this holds only when both end together: "X"
    // and "X1" differ here.
    return *a == *b;
}

int AxisIndex(const ZelCeOrigin* o, const char* key) {
    for (int k = 0; k < o->count; ++k)
        if (SameKey(o->axes[k], key)) return k;
    return -1;
}

// Grows the record by one axis of value 0 (the arrays are replaced; nothing is lost on failure).
void AddAxisTo(ZelCeOrigin* o, const char* key) {
    int n = o->count + 1;
    auto* axes = static_cast<char**>(std::calloc(static_cast<size_t>(n), sizeof(char*)));
    auto* values = static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
    if (!axes || !values) {
        std::free(axes);
        std::free(values);
        throw std::bad_alloc();
    }
    char* name = TextDup(key);
    for (int k = 0; k < o->count; ++k) {
        axes[k] = o->axes[k];
        values[k] = o->values[k];
    }
    axes[o->count] = name;
    values[o->count] = 0;
    // Only the two arrays are freed: the name strings have moved to the new array and still belong
    // to the record.
    std::free(o->axes);
    std::free(o->values);
    o->axes = axes;
    o->values = values;
    o->count = n;
}

// at must be a valid index, as AxisIndex finds it. Later axes move down one place and keep their
// order; the arrays are not reallocated, so count alone says how much of them is in use.
void RemoveAxisFrom(ZelCeOrigin* o, int at) {
    std::free(o->axes[at]);
    for (int k = at; k + 1 < o->count; ++k) {
        o->axes[k] = o->axes[k + 1];
        o->values[k] = o->values[k + 1];
    }
    --o->count;
    if (o->count == 0) {
        std::free(o->axes);
        std::free(o->values);
        o->axes = nullptr;
        o->values = nullptr;
    }
}

}  // namespace

ZelCeTool* AppendCeTool(GlVar ctx, const CeToolFields& f) {
    project::StoreState::Of(ctx);  // the store frees its records with the context
    ZelCeTool* t = NewRecord<ZelCeTool>();
    t->number = f.number;
    t->name = f.name ? TextDup(f.name) : nullptr;
    t->type = f.type;
    t->diameter = f.diameter;
    t->radius = f.radius;
    t->length = f.length;
    t->gaugeX = f.gaugeX;
    t->gaugeY = f.gaugeY;
    t->lengthCorr = f.lengthCorr;
    t->radiusCorr = f.radiusCorr;
    t->offset = f.offset;
    for (int k = 0; k < 3; ++k) {
        t->corr[k] = f.corr[k];
        t->dir[k] = f.dir[k];
    }
    // at points to a link, not to a record, so an empty table and the end of a longer list need no
    // separate cases.
    ZelCeTool** at = &ctx->prj->ceTools;
    while (*at) at = &(*at)->next;
    *at = t;
    return t;
}

void ClearCeTools(GlVar ctx) {
    for (ZelCeTool* t = ctx->prj->ceTools; t;) {
        ZelCeTool* next = t->next;
        project::FreeCeTool(t);
        t = next;
    }
    ctx->prj->ceTools = nullptr;
}

const ZelCeTool* FindCeTool(GlVar ctx, int number) {
    // Appending does not check for a number already in use; of two tools with the same number the
    // earlier one is found.
    for (const ZelCeTool* t = ctx->prj ? ctx->prj->ceTools : nullptr; t; t = t->next)
        if (t->number == number) return t;
    return nullptr;
}

ZelCeOrigin* AppendCeOrigin(GlVar ctx, const char* name, int index, const char* const* axes, const double* values,
                            int count) {
    project::StoreState::Of(ctx);  // the store frees its records with the context
    if (count < 0) count = 0;
    ZelCeOrigin* head = ZelListHead(ctx->prj->ceOrigins);
    ZelCeOrigin* o = NewRecord<ZelCeOrigin>();
    // The new record is not linked until all its axes are in place, so on an exception no list
    // refers to it and it is freed here.
    try {
        o->name = TextDup(name ? name : "");
        o->index = index;
        // The table's axes first, in their order, then the new record's own.
        std::vector<std::string> names;
        if (head)
            for (int k = 0; k < head->count; ++k) names.push_back(head->axes[k] ? head->axes[k] : "");
        std::vector<std::string> extra;
        // Collects the axes the table lacks, each once. With a table of X, Y and a new record Z=5,
        // X=1, extra becomes Z: the old records gain Z=0 and the new one reads X=1, Y=0, Z=5.
        for (int k = 0; k < count; ++k) {
            const char* a = axes && axes[k] ? axes[k] : "";
            bool known = false;
            for (const std::string& n : names) known = known || SameKey(n.c_str(), a);
            for (const std::string& n : extra) known = known || SameKey(n.c_str(), a);
            if (!known) extra.push_back(a);
        }
        for (const std::string& a : extra)
            for (ZelCeOrigin* r = head; r; r = r->next) AddAxisTo(r, a.c_str());
        names.insert(names.end(), extra.begin(), extra.end());
        for (const std::string& n : names) AddAxisTo(o, n.c_str());
        // Values are placed by axis name, not by position. An axis given twice, such as "X" and
        // "x", has one place, and the later value stays.
        for (int k = 0; k < count; ++k) {
            int at = AxisIndex(o, axes && axes[k] ? axes[k] : "");
            if (at >= 0 && values) o->values[at] = values[k];
        }
    } catch (...) {
        project::FreeCeOrigin(o);
        throw;
    }
    if (head)
        ZelListAppend(head, o);
    else
        ctx->prj->ceOrigins = o;
    if (!ctx->prj->ceOrigins) ctx->prj->ceOrigins = o;
    return o;
}

void ClearCeOrigins(GlVar ctx) {
    for (ZelCeOrigin* o = ZelListHead(ctx->prj->ceOrigins); o;) {
        ZelCeOrigin* next = o->next;
        project::FreeCeOrigin(o);
        o = next;
    }
    ctx->prj->ceOrigins = nullptr;
}

bool CeOriginHasAxis(GlVar ctx, const char* key) {
    // One record is enough to ask, whichever node ceOrigins points at, since all of them carry the
    // same axes.
    const ZelCeOrigin* o = ctx->prj ? ctx->prj->ceOrigins : nullptr;
    return o && key && AxisIndex(o, key) >= 0;
}

bool CeOriginAddAxis(GlVar ctx, const char* key) {
    ZelCeOrigin* head = ZelListHead(ctx->prj->ceOrigins);
    if (!head || !key || CeOriginHasAxis(ctx, key)) return false;
    for (ZelCeOrigin* o = head; o; o = o->next) AddAxisTo(o, key);
    return true;
}

bool CeOriginDeleteAxis(GlVar ctx, const char* key) {
    bool any = false;
    for (ZelCeOrigin* o = ZelListHead(ctx->prj->ceOrigins); o && key; o = o->next) {
        int at = AxisIndex(o, key);
        if (at < 0) continue;
        RemoveAxisFrom(o, at);
        any = true;
    }
    return any;
}

const ZelCeOrigin* FindCeOrigin(GlVar ctx, const std::string& name) {
    for (const ZelCeOrigin* o = ctx->prj ? ZelListHead(ctx->prj->ceOrigins) : nullptr; o; o = o->next)
        if (SameKey(o->name, name.c_str())) return o;
    return nullptr;
}

}  // namespace zel::post
