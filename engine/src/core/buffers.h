// Shared text buffers: 1 per context, 2 and 3 process-wide.
#pragma once

#include "zelrec.h"

namespace zel {

void SetBuffer1(GlVar ctx, const char* text);
const char* GetBuffer1(GlVar ctx);
void SetSharedBuffer(int which, const char* text);  // 2 or 3
const char* GetSharedBuffer(int which);

}  // namespace zel
