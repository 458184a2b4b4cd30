#include "core/callbacks.h"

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
CallbackScope::~CallbackScope() { --g_depth; }

}  // namespace zel
