#include "base/heap.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "zelapi.h"

namespace zel {

namespace heap_detail {
std::uintptr_t g_arenaBase = 0;
std::uintptr_t g_arenaSize = 0;
}  // namespace heap_detail

namespace {

using heap_detail::kChunkBits;
constexpr size_t kChunk = size_t(1) << kChunkBits;
constexpr size_t kChunks = 16384;    // 4 GB of address space, reserved, not committed
constexpr size_t kLargeBlock = kChunk / 8;
constexpr size_t kWarmChunks = 64;   // free chunks that keep their pages for the next reader
// The count an arena holds on its current chunk while it hands out blocks: frees before it
// leaves cannot bring the count to zero.
constexpr long long kHold = 1ll << 40;

struct Chunks {
    std::once_flag reserved;
    std::mutex lock;
    size_t next = 0;               // chunks below next have been used
    std::vector<size_t> warm, cold;  // free chunks with and without their pages
    std::atomic<long long> live[kChunks] = {};  // blocks not yet freed (plus kHold)
};

Chunks& State() {
    static Chunks* c = new Chunks;  // never destroyed: blocks may be freed during exit
    return *c;
}

void Reserve() {
    // One chunk more than used, so that chunks start at multiples of their size.
    void* p = mmap(nullptr, kChunk * (kChunks + 1), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;  // arenas then take every block from the heap
    std::uintptr_t base = (reinterpret_cast<std::uintptr_t>(p) + kChunk - 1) & ~(kChunk - 1);
#if defined(__SANITIZE_ADDRESS__)
    // Heap blocks that only arena records point at are not leaks.
    __lsan_register_root_region(p, kChunk * (kChunks + 1));
#endif
    __atomic_store_n(&heap_detail::g_arenaBase, base, __ATOMIC_RELAXED);
    __atomic_store_n(&heap_detail::g_arenaSize, kChunk * kChunks, __ATOMIC_RELEASE);
}

char* ChunkAt(size_t k) { return reinterpret_cast<char*>(heap_detail::g_arenaBase + k * kChunk); }

// A chunk for a new arena, its count at kHold; null when none is left.
char* TakeChunk() {
    Chunks& c = State();
    std::call_once(c.reserved, Reserve);
    if (!__atomic_load_n(&heap_detail::g_arenaSize, __ATOMIC_ACQUIRE)) return nullptr;
    std::lock_guard<std::mutex> guard(c.lock);
    size_t k;
    if (!c.warm.empty()) {
        k = c.warm.back();
        c.warm.pop_back();
    } else if (!c.cold.empty()) {
        k = c.cold.back();
        c.cold.pop_back();
    } else {
        if (c.next == kChunks) return nullptr;
        if (mprotect(ChunkAt(c.next), kChunk, PROT_READ | PROT_WRITE) != 0) return nullptr;
        k = c.next++;
    }
    c.live[k].store(kHold, std::memory_order_relaxed);
    return ChunkAt(k);
}

void ReleaseChunk(size_t k) {
    Chunks& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.warm.size() < kWarmChunks) {
        c.warm.push_back(k);
        return;
    }
    madvise(ChunkAt(k), kChunk, MADV_DONTNEED);
    c.cold.push_back(k);
}

void Drop(size_t k, long long n) {
    if (State().live[k].fetch_sub(n, std::memory_order_acq_rel) == n) ReleaseChunk(k);
}

size_t ChunkOf(std::uintptr_t at) { return (at - heap_detail::g_arenaBase) >> kChunkBits; }

}  // namespace

void heap_detail::ArenaBlocksFreed(std::uintptr_t at, long long n) { Drop(ChunkOf(at), n); }

void* HeapResize(void* p, size_t old, size_t size) {
    if (!InArena(p)) return std::realloc(p, size);
    void* q = std::malloc(size ? size : 1);
    if (!q) return nullptr;
    std::memcpy(q, p, old < size ? old : size);
    HeapFree(p);
    return q;
}

size_t ArenaChunksInUse() {
    Chunks& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.next - c.warm.size() - c.cold.size();
}

Arena::~Arena() { Leave(); }

void Arena::Leave() {
    if (!chunk_) return;
    Drop(ChunkOf(reinterpret_cast<std::uintptr_t>(chunk_)), kHold - blocks_);
    chunk_ = nullptr;
    used_ = room_ = 0;
    blocks_ = 0;
}

void* Arena::AllocateSlow(size_t n, size_t align) {
    if (n == 0) return Allocate(1, align);
    if (n <= kLargeBlock) {
        Leave();
        if (char* c = TakeChunk()) {
            chunk_ = c;
            room_ = kChunk;
            return Allocate(n, align);
        }
    }
    void* p = std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}

char* Arena::SharedSlow(size_t n, size_t align, long long blocks) {
    if (n == 0 || n > kLargeBlock) return nullptr;
    Leave();
    char* c = TakeChunk();
    if (!c) return nullptr;
    chunk_ = c;
    room_ = kChunk;
    return Shared(n, align, blocks);
}

char* TextDup(std::string_view s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (!p) throw std::bad_alloc();
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

char* TextDup(const char* s) { return TextDup(std::string_view(s ? s : "")); }

void TextFree(char*& p) {
    HeapFree(p);
    p = nullptr;
}

void TextAssign(char*& p, const char* s) {
    char* n = s ? TextDup(s) : nullptr;
    HeapFree(p);
    p = n;
}

}  // namespace zel
