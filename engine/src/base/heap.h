// Engine heap: the C run-time heap, shared with the programs (they free with ZelAPI_POST_Free what
// the engine allocates and the engine frees what they allocate).
//
// Bulk readers take small blocks from an Arena instead: chunks of one reserved address range, each
// released when its last block is freed. HeapFree (and so ZelAPI_POST_Free, TextFree, TextAssign)
// recognises an arena block by its address and counts it off its chunk; any other block goes to
// free(). A field that may hold an arena block is freed with HeapFree, never with free() or
// realloc() (HeapResize).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

namespace zel {

namespace heap_detail {
// The reserved range [base, base + size), base a multiple of the chunk size; size is 0 until base
// is set.
extern std::uintptr_t g_arenaBase;
extern std::uintptr_t g_arenaSize;
void ArenaBlocksFreed(std::uintptr_t at, long long n);  // n blocks of the chunk holding at
constexpr unsigned kChunkBits = 18;                     // 256 KB chunks
// An address of no chunk: no block or null lies in its chunk (beyond user addresses).
constexpr std::uintptr_t kNoChunk = ~std::uintptr_t(0);
}  // namespace heap_detail

// True for a block of an arena chunk.
inline bool InArena(const void* p) {
    std::uintptr_t size = __atomic_load_n(&heap_detail::g_arenaSize, __ATOMIC_ACQUIRE);
    std::uintptr_t base = __atomic_load_n(&heap_detail::g_arenaBase, __ATOMIC_RELAXED);
    return reinterpret_cast<std::uintptr_t>(p) - base < size;
}

// Frees a heap or arena block (null is ignored, without a call).
inline void HeapFree(void* p) {
    if (!p) return;
    if (InArena(p))
        heap_detail::ArenaBlocksFreed(reinterpret_cast<std::uintptr_t>(p), 1);
    else
        std::free(p);
}

// HeapFree for many blocks at once: the arena blocks of one chunk are counted off together. Two
// chunks are counted at a time, so that records and their texts from two arenas, freed in turn,
// are counted off in runs too.
class HeapFreeBatch {
public:
    HeapFreeBatch() = default;
    ~HeapFreeBatch() { Flush(); }
    HeapFreeBatch(const HeapFreeBatch&) = delete;
    HeapFreeBatch& operator=(const HeapFreeBatch&) = delete;
    void Free(void* p) {
        // A block of a chunk being counted is an arena block (null lies in no chunk): counted
        // without the range test. A slot counting nothing holds kNone, of no chunk.
        auto at = reinterpret_cast<std::uintptr_t>(p);
        if (!((at ^ at_[0]) >> heap_detail::kChunkBits)) {
            ++n_[0];
            return;
        }
        if (!((at ^ at_[1]) >> heap_detail::kChunkBits)) {
            ++n_[1];
            return;
        }
        if (!p) return;
        if (!InArena(p)) {
            std::free(p);
            return;
        }
        // A third chunk: the one counted longest ago goes first.
        if (n_[1]) heap_detail::ArenaBlocksFreed(at_[1], n_[1]);
        at_[1] = at_[0];
        n_[1] = n_[0];
        at_[0] = at;
        n_[0] = 1;
    }
    void Flush() {
        for (int k = 0; k < 2; ++k) {
            if (n_[k]) heap_detail::ArenaBlocksFreed(at_[k], n_[k]);
            n_[k] = 0;
            at_[k] = heap_detail::kNoChunk;
        }
    }

private:
    std::uintptr_t at_[2] = {heap_detail::kNoChunk, heap_detail::kNoChunk};
    long long n_[2] = {0, 0};
};

// HeapFree for blocks that mostly lie in one arena chunk after another (the records of a list, or
// their texts): the blocks of the chunk of the last one are counted together. Kept in a loop's
// own variables (no call sees it), its count stays in registers.
class HeapFreeRun {
public:
    HeapFreeRun() = default;
    ~HeapFreeRun() { Flush(); }
    HeapFreeRun(const HeapFreeRun&) = delete;
    HeapFreeRun& operator=(const HeapFreeRun&) = delete;
    void Free(void* p) {
        auto at = reinterpret_cast<std::uintptr_t>(p);
        if (!((at ^ at_) >> heap_detail::kChunkBits)) [[likely]] {
            ++n_;
            return;
        }
        if (!p) return;
        if (!InArena(p)) {
            std::free(p);
            return;
        }
        Flush();
        at_ = at;
        n_ = 1;
    }
    void Flush() {
        if (n_) heap_detail::ArenaBlocksFreed(at_, n_);
        n_ = 0;
        at_ = heap_detail::kNoChunk;
    }

private:
    std::uintptr_t at_ = heap_detail::kNoChunk;  // while n_ is 0
    long long n_ = 0;
};

// realloc() for a block that may come from an arena: old is its size in bytes (at most what was
// allocated). Null when the heap is exhausted; p is then unchanged.
void* HeapResize(void* p, size_t old, size_t size);

// Small blocks for one reader on one thread. Blocks outlive the arena: each is freed with HeapFree
// like any engine block. Large blocks, and every block once the reserved range is used up, come
// from the heap.
class Arena {
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // n bytes aligned to align (a power of two up to 16), not cleared; throws std::bad_alloc.
    void* Allocate(size_t n, size_t align) {
        size_t at = (used_ + align - 1) & ~(align - 1);
        if (at + n <= room_ && n) {
            used_ = at + n;
            ++blocks_;
            return chunk_ + at;
        }
        return AllocateSlow(n, align);
    }
    char* Text(std::string_view s) {
        char* p = static_cast<char*>(Allocate(s.size() + 1, 1));
        if (!s.empty()) std::memcpy(p, s.data(), s.size());
        p[s.size()] = '\0';
        return p;
    }
    // n bytes (n > 0) aligned to align that hold `blocks` blocks, each freed on its own with
    // HeapFree (texts or records laid out side by side by the caller), not cleared; null when they
    // do not fit in one chunk, and the caller then takes the blocks one by one.
    char* Shared(size_t n, size_t align, long long blocks) {
        size_t at = (used_ + align - 1) & ~(align - 1);
        if (at + n <= room_ && n) {
            used_ = at + n;
            blocks_ += blocks;
            return chunk_ + at;
        }
        return SharedSlow(n, align, blocks);
    }
    // A zeroed record of a standard-layout C struct.
    template <class T>
    T* Record() {
        static_assert(std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>);
        void* p = Allocate(sizeof(T), alignof(T) < 16 ? alignof(T) : 16);
        std::memset(p, 0, sizeof(T));
        return static_cast<T*>(p);
    }
    // n zeroed elements (at least one).
    template <class T>
    T* Array(size_t n) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (n == 0) n = 1;
        if (n > (size_t(1) << 40) / sizeof(T)) throw std::bad_alloc();
        void* p = Allocate(n * sizeof(T), alignof(T) < 16 ? alignof(T) : 16);
        std::memset(p, 0, n * sizeof(T));
        return static_cast<T*>(p);
    }

    // Array<T>(n) holding a copy of the n elements at from.
    template <class T>
    T* ArrayOf(const T* from, size_t n) {
        if (n == 0) return Array<T>(0);
        static_assert(std::is_trivially_copyable_v<T>);
        if (n > (size_t(1) << 40) / sizeof(T)) throw std::bad_alloc();
        void* p = Allocate(n * sizeof(T), alignof(T) < 16 ? alignof(T) : 16);
        std::memcpy(p, from, n * sizeof(T));
        return static_cast<T*>(p);
    }

private:
    void* AllocateSlow(size_t n, size_t align);
    char* SharedSlow(size_t n, size_t align, long long blocks);
    void Leave();
    char* chunk_ = nullptr;
    size_t used_ = 0, room_ = 0;
    long long blocks_ = 0;  // blocks handed out from the current chunk
};

// Arena chunks in use (all arenas): for tests and leak checks.
size_t ArenaChunksInUse();

// A new engine text holding a copy of s (an empty text for null).
char* TextDup(const char* s);
char* TextDup(std::string_view s);
// Frees the text and sets the pointer to null.
void TextFree(char*& p);
// Replaces the text held in p by a copy of s (null stays null when s is null).
void TextAssign(char*& p, const char* s);

// A zeroed record of a standard-layout C struct; throws std::bad_alloc when the heap is exhausted.
template <class T>
T* NewRecord() {
    static_assert(std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>);
    void* p = std::calloc(1, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

}  // namespace zel
