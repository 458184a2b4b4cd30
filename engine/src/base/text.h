// Text helpers of the entry points. Upper-casing and comparisons are ASCII-only.
#pragma once

#include <cstddef>
#include <cstring>

namespace zel {

// Next token of text from *pos (see ZelAPI_POST_Split); a new engine text or null at the end.
char* Split(int mode, const char* text, const char* delims, int* pos, int* len, char* more);
char* ChopSpace(char* text);
char* ChopStart(char* text);
char* StrUcase(int mode, char* text);
char* CleanStr(char* text);
bool EmptyBuf(const char* text);
// True when the whole text (blanks around allowed) is one real number in C syntax.
bool IsReal(const char* text);
// True when the whole text (blanks around allowed) is an unsigned whole number.
bool IsUnsignedInt(const char* text);
// Leading number of the text (leading blanks skipped), 0 when there is none.
double GetRel(const char* text);
int OstrCmp(const char* a, const char* b);
char* Addstr(const char* a, const char* b);
// Fields of a report template: runs of '#' with at most one '.' inside.
int FldCount(const char* text);
// Names of a comma-separated attached-variable text.
int VarCount(const char* text);

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Copies n bytes (n <= 32) from d to t without a call: two overlapping fixed-size copies cover every
// length of their range.
[[gnu::always_inline]] inline void CopyShortBytes(char* t, const char* d, size_t n) {
    if (n >= 16) {
        std::memcpy(t, d, 16);
        std::memcpy(t + n - 16, d + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(t, d, 8);
        std::memcpy(t + n - 8, d + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(t, d, 4);
        std::memcpy(t + n - 4, d + n - 4, 4);
    } else {
        for (size_t k = 0; k < n; ++k) t[k] = d[k];
    }
}

}  // namespace zel
