// Engine heap: the C run-time heap, shared with the programs (they free with ZelAPI_POST_Free what
// the engine allocates and the engine frees what they allocate).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>
#include <type_traits>

namespace zel {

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
