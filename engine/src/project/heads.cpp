/*
 * Turns macro heads into a major word plus a list of items and tests them against statements and
 * form texts. Both parsers upper-case words and split at commas, leaving quoted parts alone. The
 * matchers then walk the items by position, where * accepts whatever remains, # a number and @ a
 * word. MatchForm parses its form with ParsePattern, so both sides are normalised alike.
 */
#include "project/heads.h"

#include "base/text.h"

namespace zel::project {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// ASCII upper case outside quoted literals.
std::string upperWords(const std::string& s) {
    std::string r = s;
    // q holds the quote that opened the literal, so the other kind of quote inside it does not
    // close it.
    char q = 0;
    for (char& c : r) {
        if (q) {
            if (c == q) q = 0;
        } else if (c == '\'' || c == '"') {
            q = c;
        } else {
            c = AsciiUpper(c);
        }
    }
    return r;
}

// Items separated by commas outside quotes, trimmed; none for an all-blank text.
std::vector<std::string> splitItems(const std::string& pattern) {
    std::vector<std::string> out;
    std::string cur;
    char q = 0;
    for (char c : pattern) {
        if (q) {
            if (c == q) q = 0;
        } else if (c == '\'' || c == '"') {
            q = c;
        } else if (c == ',') {
            out.push_back(trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    // A trailing comma yields an empty last item, so "A," gives two items, while a blank text
    // gives none.
    if (!trim(cur).empty() || !out.empty()) out.push_back(trim(cur));
    return out;
}

bool isNumber(const std::string& s) {
    return !s.empty() && IsReal(s.c_str());
}

// Form texts may carry argument expressions between 0x01 pairs; they are not part of the form.
std::string withoutExpressions(const char* text) {
    std::string r;
    bool inside = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '\x01')
            inside = !inside;
        else if (!inside)
            r += *p;
    }
    return r;
}

} // namespace

int Head::fixedCount() const {
    int n = 0;
    // The items # and @ count as fixed: CYCLE/DRILL,#,* gives 2.
    for (const std::string& it : items)
        if (it != "*") ++n;
    return n;
}

std::string Head::text() const {
    std::string t = major + '/';
    for (size_t k = 0; k < items.size(); ++k)
        t += (k ? "," : "") + items[k];
    return t;
}

Head ParseHead(const char* text) {
    std::string h = trim(text ? text : "");
    Head head;
    size_t slash = h.find('/');
    // Without a slash, slash is npos and substr takes the whole text, so cycle and cycle/ both
    // become CYCLE with the single item *.
    head.major = upperWords(trim(h.substr(0, slash)));
    head.hasMajor = true;
    if (slash != std::string::npos) head.items = splitItems(upperWords(h.substr(slash + 1)));
    if (head.items.empty()) head.items.push_back("*");
    return head;
}

Head ParsePattern(const char* text) {
    std::string p = text ? text : "";
    if (p.find('/') != std::string::npos) return ParseHead(text);
    Head head;
    // No * is added here, unlike in ParseHead, so an empty pattern keeps an empty item list.
    head.items = splitItems(upperWords(p));
    return head;
}

bool SameWord(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (AsciiUpper(a[k]) != AsciiUpper(b[k])) return false;
    return true;
}

namespace {

// SameWord of a and the text b, read in place.
bool SameWordText(const std::string& a, const char* b) {
    size_t k = 0;
    for (; k < a.size(); ++k)
        if (!b[k] || AsciiUpper(a[k]) != AsciiUpper(b[k])) return false;
    return b[k] == '\0';
}

bool IsItem(const std::string& it, char c) { return it.size() == 1 && it[0] == c; }

} // namespace

bool MatchStatement(const Head& head, const ZelStatement* stmt) {
    if (!stmt) return false;
    if (head.hasMajor && !SameWordText(head.major, stmt->major ? stmt->major : "")) return false;
    int n = stmt->params ? stmt->nparams : 0;
    size_t k = 0;
    for (; k < head.items.size(); ++k) {
        const std::string& it = head.items[k];
        // This comes before the count check, so CYCLE/DRILL,* also matches a statement whose one
        // parameter is DRILL.
        if (IsItem(it, '*')) return true;
        if (static_cast<int>(k) >= n) return false;
        const ZelParam& p = stmt->params[k];
        if (IsItem(it, '#')) {
            if (p.kind != 1) return false;
        } else if (IsItem(it, '@')) {
            if (p.kind != 4) return false;
        } else if (p.kind != 4 || !SameWordText(it, p.text ? p.text : "")) {
            return false;
        }
    }
    // Without a * the statement must have exactly as many parameters as the head has items.
    return static_cast<int>(k) == n;
}

bool MatchForm(const Head& head, const char* formText, int count) {
    if (!formText) return false;
    Head form = ParsePattern(withoutExpressions(formText).c_str());
    // The major words are compared when both sides name one; a form given as items alone fits any
    // major.
    if (head.hasMajor && form.hasMajor && !SameWord(head.major, form.major)) return false;
    size_t limit = head.items.size();
    if (count > 0 && static_cast<size_t>(count) < limit) limit = static_cast<size_t>(count);
    for (size_t k = 0; k < limit; ++k) {
        const std::string& it = head.items[k];
        if (it == "*") return true;
        if (k >= form.items.size()) return false;
        const std::string& f = form.items[k];
        // A literal number in a form counts like #, so the head item # accepts both # and 2.5.
        bool number = f == "#" || isNumber(f);
        if (it == "#") {
            if (!number) return false;
        } else if (it == "@") {
            if (number || f == "*" || f.empty()) return false;
        } else if (!SameWord(it, f)) {
            return false;
        }
    }
    // Form items beyond the compared ones are ignored, so a head with the single item DRILL
    // accepts the form DRILL,#.
    return true;
}

} // namespace zel::project
