// Text helpers of the entry points. Upper-casing and comparisons are ASCII-only.
#pragma once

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

}  // namespace zel
