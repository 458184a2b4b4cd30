#include "core/callbacks.h"

#include "core/context.h"

namespace zel {

namespace {
int g_depth = 0;
}

CallbackSlots& Callbacks() {
    static CallbackSlots slots;
    return slots;
}

int CallbackDepth() { return g_depth; }

CallbackScope::CallbackScope() { ++g_depth; }
// A callback may have renamed records.
CallbackScope::~CallbackScope() {
    --g_depth;
    NamesChanged();
}

}  // namespace zel
