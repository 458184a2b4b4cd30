/*
 * Cuts, trims, cleans, tests and counts C strings. ChopSpace, ChopStart, StrUcase and CleanStr
 * rewrite the caller's buffer and never lengthen the text, while Split and Addstr hand out new
 * engine texts and leave their inputs alone. Split keeps no state of its own: the caller's pos
 * carries the scan from call to call. A null text is answered, not read.
 */
#include "base/text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/heap.h"
#include "base/numtext.h"

namespace zel {

// Mode 0 skips delimiters before a token, so "a,,b" gives a and b; another mode gives a, an empty
// token and b, and "a," then ends with an empty token. After the last token pos becomes n + 1,
// since n itself is still a valid start for that final empty token.
char* Split(int mode, const char* text, const char* delims, int* pos, int* len, char* more) {
    if (more) *more = 0;
    if (len) *len = 0;
    if (!text || !pos) return nullptr;
    const int n = static_cast<int>(std::strlen(text));
    if (*pos < 0) *pos = 0;
    // Past the end: the previous token ended with the text.
    if (*pos > n) return nullptr;
    const char* set = delims ? delims : "";
    auto isDelim = [set](char c) { return c != '\0' && std::strchr(set, c) != nullptr; };
    int i = *pos;
    if (mode == 0) {
        while (i < n && isDelim(text[i])) ++i;
        if (i >= n) {
            *pos = n + 1;
            return nullptr;
        }
    }
    int j = i;
    while (j < n && !isDelim(text[j])) ++j;
    char* token = TextDup(std::string_view(text + i, static_cast<size_t>(j - i)));
    if (len) *len = j - i;
    if (j < n) {
        if (more) *more = text[j];
        *pos = j + 1;
    } else {
        *pos = n + 1;
    }
    return token;
}

char* ChopSpace(char* text) {
    if (!text) return text;
    size_t n = std::strlen(text);
    while (n > 0 && IsBlank(text[n - 1])) --n;
    text[n] = '\0';
    size_t i = 0;
    while (i < n && IsBlank(text[i])) ++i;
    // The end is already cut, so these n - i + 1 bytes include the new terminator: " ab " has n =
    // 3 and i = 1 and moves 3 bytes.
    if (i > 0) std::memmove(text, text + i, n - i + 1);
    return text;
}

char* ChopStart(char* text) {
    if (!text) return text;
    size_t i = 0;
    while (IsBlank(text[i])) ++i;
    if (i > 0) std::memmove(text, text + i, std::strlen(text + i) + 1);
    return text;
}

// In mode 1 quoted stretches keep their case; only the same quote character closes one, and an
// unclosed quote protects the rest of the text.
char* StrUcase(int mode, char* text) {
    if (!text) return text;
    char quote = 0;
    for (char* p = text; *p; ++p) {
        if (mode == 1) {
            if (quote) {
                if (*p == quote) quote = 0;
                continue;
            }
            if (*p == '"' || *p == '\'') {
                quote = *p;
                continue;
            }
        }
        *p = AsciiUpper(*p);
    }
    return text;
}

char* CleanStr(char* text) {
    if (!text) return text;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that bytes from 128 up pass the test against 32 even where char is signed.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') *out++ = ' ';
        else if (c >= 32 && c != 127) *out++ = static_cast<char>(c);
    }
    while (out > text && out[-1] == ' ') --out;
    *out = '\0';
    return text;
}

bool EmptyBuf(const char* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (!IsBlank(*text)) return false;
    return true;
}

bool IsReal(const char* text) {
    if (!text) return false;
    while (IsBlank(*text)) ++text;
    double v = 0;
    size_t used = ParseReal(text, v);
    if (used == 0) return false;
    text += used;
    while (IsBlank(*text)) ++text;
    return *text == '\0';
}

// Tests the form only, not the size: a caller that converts the digits has to bound their number
// itself.
bool IsUnsignedInt(const char* text) {
    if (!text) return false;
    while (IsBlank(*text)) ++text;
    if (!(*text >= '0' && *text <= '9')) return false;
    while (*text >= '0' && *text <= '9') ++text;
    while (IsBlank(*text)) ++text;
    return *text == '\0';
}

double GetRel(const char* text) {
    if (!text) return 0.0;
    while (IsBlank(*text)) ++text;
    double v = 0;
    return ParseReal(text, v) ? v : 0.0;
}

// Null sorts before every text, even an empty one.
int OstrCmp(const char* a, const char* b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return std::strcmp(a, b);
}

char* Addstr(const char* a, const char* b) {
    std::string s(a ? a : "");
    s += b ? b : "";
    return TextDup(std::string_view(s));
}

int FldCount(const char* text) {
    if (!text) return 0;
    int count = 0;
    const char* p = text;
    while (*p) {
        if (*p != '#') {
            ++p;
            continue;
        }
        ++count;
        bool point = false;
        // A '.' belongs to a field once, and only with '#' on both sides: "#.#.#" counts 2, as the
        // second '.' ends the first field.
        while (*p == '#' || (*p == '.' && !point && p[1] == '#')) {
            if (*p == '.') point = true;
            ++p;
        }
    }
    return count;
}

// Blank pieces between commas are not counted: "a, ,b" gives 2.
int VarCount(const char* text) {
    if (!text) return 0;
    int count = 0;
    const char* p = text;
    while (true) {
        const char* e = std::strchr(p, ',');
        const char* end = e ? e : p + std::strlen(p);
        for (const char* q = p; q < end; ++q)
            if (!IsBlank(*q)) {
                ++count;
                break;
            }
        if (!e) break;
        p = e + 1;
    }
    return count;
}

}  // namespace zel
