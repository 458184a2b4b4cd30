// Word compares of the motion runs: statement words against the words they are asked for.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace zel::motion {

// Equal apart from ASCII case; false when either is null.
inline bool sameWord(const char* a, const char* b) {
    if (!a || !b) return false;
    // Words are mostly written in the case they are asked in: equal bytes are passed first.
    while (*a == *b) {
        if (!*a) return true;
        ++a, ++b;
    }
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x != y && AsciiUpper(x) != AsciiUpper(y)) return false;
        if (!x) return true;
    }
}

// sameWord for a word written out: the bytes as they are compared first, unrolled; at the first
// byte that differs only a difference of case can still match.
template <size_t N>
[[gnu::always_inline]] inline bool isWord(const char* a, const char (&w)[N]) {
    if (!a) return false;
#pragma GCC unroll 8
    for (size_t k = 0; k < N; ++k)
        if (a[k] != w[k]) return AsciiUpper(a[k]) == AsciiUpper(w[k]) && sameWord(a + k, w + k);
    return true;
}

}  // namespace zel::motion
