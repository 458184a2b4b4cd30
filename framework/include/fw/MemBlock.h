// Global-memory blocks: heap blocks that keep their size, reached through a handle and locked for
// access. They replace the platform's global memory for wave buffers, packed bitmaps and knot arrays.
//
// C-heap rule: a block that one side frees with the C library's free() (engine strings, preference
// texts handed to the engine, tables released by a library) is allocated with malloc() or
// HeapStringCopy, never with new or a global-memory block, and the other way round.
#pragma once

#include <cstddef>

#include "fw/Types.h"

namespace fw {
struct GlobalBlock;
} // namespace fw
using HGLOBAL = fw::GlobalBlock*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of dwBytes (zero-filled with GMEM_ZEROINIT); null when memory runs out.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
// Resizes the block keeping its contents (growth zero-filled with GMEM_ZEROINIT); returns the handle,
// or null with the block unchanged when memory runs out or the block is locked.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT uFlags);
// Pointer to the contents, counting one lock; null for a null handle.
void* GlobalLock(HGLOBAL hMem);
// Counts one unlock; TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// Size in bytes; 0 for a null handle.
size_t GlobalSize(HGLOBAL hMem);
// Frees the block; returns null.
HGLOBAL GlobalFree(HGLOBAL hMem);

namespace fw {
// malloc'd copy of the text with room for extraBytes beyond its characters (1: the terminating zero);
// the rest is zero-filled. Null for a null text or when memory runs out. Release it with free().
char* HeapStringCopy(const char* text, size_t extraBytes = 1);
} // namespace fw
