/*
 * Keeps movable memory blocks on the C heap behind handles. A handle points to a small record with
 * the data's address, size and lock count, so it stays the same when GlobalReAlloc moves the data.
 * A lock count above zero makes GlobalReAlloc refuse, which keeps pointers from GlobalLock in
 * place.
 */
#include "fw/MemBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace fw {
struct GlobalBlock {
    unsigned char* data = nullptr;
    size_t size = 0;
    unsigned locks = 0;
};
} // namespace fw

HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes) {
    // One byte at least, so that even an empty block has an address.
    void* data =
        (uFlags & GMEM_ZEROINIT) ? std::calloc(dwBytes ? dwBytes : 1, 1) : std::malloc(dwBytes ? dwBytes : 1);
    if (!data) return nullptr;
    auto* block = new (std::nothrow) fw::GlobalBlock;
    if (!block) {
        std::free(data);
        return nullptr;
    }
    block->data = static_cast<unsigned char*>(data);
    block->size = dwBytes;
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT uFlags) {
    if (!hMem || hMem->locks > 0) return nullptr;
    void* data = std::realloc(hMem->data, dwBytes ? dwBytes : 1);
    // On failure realloc leaves the old data alone, so the handle still describes a whole block.
    if (!data) return nullptr;
    hMem->data = static_cast<unsigned char*>(data);
    // Needs the old size, so size is updated last: growing 4 to 10 clears bytes 4 to 9.
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > hMem->size)
        std::memset(hMem->data + hMem->size, 0, dwBytes - hMem->size);
    hMem->size = dwBytes;
    return hMem;
}

void* GlobalLock(HGLOBAL hMem) {
    if (!hMem) return nullptr;
    ++hMem->locks;
    return hMem->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (!hMem || hMem->locks == 0) return FALSE;
    --hMem->locks;
    // TRUE means still locked; going from 1 to 0 returns FALSE.
    return hMem->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL hMem) {
    return hMem ? hMem->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (hMem) {
        std::free(hMem->data);
        delete hMem;
    }
    return nullptr;
}

char* fw::HeapStringCopy(const char* text, size_t extraBytes) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    // The zero fill supplies the terminator: "abc" with extraBytes 5 takes 8 bytes, the last five
    // zero. The caller releases the copy with free.
    char* copy = static_cast<char*>(std::calloc(length + (extraBytes ? extraBytes : 1), 1));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}
