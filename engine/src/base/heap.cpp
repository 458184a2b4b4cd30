#include "base/heap.h"

#include <cstring>

#include "zelapi.h"

namespace zel {

char* TextDup(std::string_view s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (!p) throw std::bad_alloc();
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

char* TextDup(const char* s) { return TextDup(std::string_view(s ? s : "")); }

void TextFree(char*& p) {
    std::free(p);
    p = nullptr;
}

void TextAssign(char*& p, const char* s) {
    char* n = s ? TextDup(s) : nullptr;
    std::free(p);
    p = n;
}

}  // namespace zel
