/*
 * Compares, trims, uppercases and splits short texts; the case functions change ASCII letters
 * only, and SplitAt trims each piece through TrimBlanks.
 */
#include "project/names.h"

#include "base/text.h"

namespace zel::project {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (AsciiUpper(a[k]) != AsciiUpper(b[k])) return false;
    return true;
}

std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = AsciiUpper(c);
    return u;
}

// Quotes stay in the pieces, and a delimiter inside them does not split: "a, 'b,c'," at "," gives
// "a", "'b,c'" and an empty piece. Empty text gives one empty piece; an unclosed quote takes in
// the rest.
std::vector<std::string> SplitAt(std::string_view text, std::string_view delims) {
    std::vector<std::string> out;
    std::string cur;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote) quote = 0;
            cur += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
        } else if (delims.find(c) != std::string_view::npos) {
            out.push_back(TrimBlanks(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(TrimBlanks(cur));
    return out;
}

}  // namespace zel::project
