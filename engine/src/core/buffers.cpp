#include "core/buffers.h"

#include <string>

#include "base/heap.h"

namespace zel {

namespace {
// Null until first set, as an unset buffer 1 is.
char* g_shared[2] = {nullptr, nullptr};
}

void SetBuffer1(GlVar ctx, const char* text) { TextAssign(ctx->buffer1, text); }

const char* GetBuffer1(GlVar ctx) { return ctx->buffer1; }

void SetSharedBuffer(int which, const char* text) { TextAssign(g_shared[which == 3 ? 1 : 0], text); }

const char* GetSharedBuffer(int which) { return g_shared[which == 3 ? 1 : 0]; }

}  // namespace zel
