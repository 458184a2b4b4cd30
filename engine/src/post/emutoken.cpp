/*
 * Splits one NC block into tokens, trying the symbols of the project's grammar first at each
 * position and the built-in ISO rules where none matches. Symbols turns the grammar list into
 * match records sorted by length, MatchAt tests them in that order, and the form of the matching
 * record decides how much of the block belongs to the token. Numbers after an address go through
 * AddressNumber, which relies on ReadNcNumber. Text that cannot be read is added to problems and
 * scanning goes on behind it, so one bad word does not hide the rest of the block.
 */
#include "post/emutoken.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/lists.h"

namespace zel::post {

namespace {

// These tests compare plain ASCII ranges, so they do not depend on the locale and accept negative
// char values, which the <cctype> functions do not.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

enum class SymForm { Number, Flag, Rest, Comment, Skip };

struct Sym {
    const ZelGramSym* def;
    std::string text;
    bool caseSensitive;
    SymForm form;
    char open = 0, close = 0;
    NcKind kind = NcKind::Word;
};

// Each record keeps a pointer to its grammar node, which the tokens take over, so the grammar list
// must outlive the tokens.
std::vector<Sym> Symbols(const ZelGramSym* grammar) {
    std::vector<Sym> out;
    for (const ZelGramSym* g = ZelListHead(const_cast<ZelGramSym*>(grammar)); g; g = g->next) {
        const char* name = g->ctlSymbol && *g->ctlSymbol ? g->ctlSymbol : g->sysSymbol;
        std::string text = name ? Trim(name) : std::string();
        // An empty text would match at every position without moving the scan forward.
        if (text.empty()) continue;
        std::string syntax = g->ctlSyntax ? Trim(g->ctlSyntax) : std::string();
        Sym s{g, text, (g->flags2 & 0x1) != 0, SymForm::Number};
        static const char* const kPairs[] = {"()", "[]", "{}", "<>", "\"\"", "''"};
        bool pair = false;
        for (const char* p : kPairs) pair = pair || text == p;
        // A syntax with "...", "*" or "/" decides before the type flags are looked at. For symbol
        // "(MSG" with syntax "(MSG...)" the close is ")", so "(MSG,HELLO)" gives the text
        // ",HELLO".
        if (syntax.size() >= 2 && syntax.find("...") != std::string::npos) {
            s.form = SymForm::Comment;
            s.open = syntax.front();
            s.close = syntax.back();
        } else if (syntax == "*") {
            s.form = SymForm::Rest;
        } else if (syntax == "/" || (g->flags1 & 0x200)) {
            s.form = SymForm::Skip;
        } else if (pair || (g->flags1 & 0x8)) {
            s.form = SymForm::Comment;
            s.open = text[0];
            // A pair such as "[]" is split: "[" stays as the text to match and "]" becomes the
            // close. A message symbol that is not a pair closes at ")".
            s.close = pair ? text[1] : ')';
            if (pair) text.resize(1);
            s.text = text;
        } else if (IsDigit(text.back())) {
            s.form = SymForm::Flag;
        }
        if (s.form == SymForm::Comment || s.form == SymForm::Rest) s.kind = s.form == SymForm::Comment ? NcKind::Comment : NcKind::Text;
        if (s.form == SymForm::Skip) s.kind = NcKind::Skip;
        // The later tests override the earlier ones: a program flag replaces the kind set by the
        // form, and the program call flag replaces both. The form itself stays, so "M98" as a
        // program call is still read without a number.
        if (g->flags1 & (0x40 | 0x80)) s.kind = s.form == SymForm::Number ? NcKind::ProgramNumber : NcKind::Program;
        if (g->flags1 & 0x20000000) s.kind = NcKind::Perform;
        out.push_back(std::move(s));
    }
    // Longest first; list order among equals.
    std::stable_sort(out.begin(), out.end(), [](const Sym& a, const Sym& b) { return a.text.size() > b.text.size(); });
    return out;
}

bool MatchAt(const std::string& block, size_t pos, const Sym& s) {
    if (block.size() - pos < s.text.size()) return false;
    for (size_t k = 0; k < s.text.size(); ++k) {
        char a = block[pos + k], b = s.text[k];
        if (s.caseSensitive ? a != b : Up(a) != Up(b)) return false;
    }
    // A letter symbol is not the start of a longer letter run ("M" in "MSG").
    if (s.form == SymForm::Number && IsLetter(s.text.back()) && pos + s.text.size() < block.size() &&
        IsLetter(block[pos + s.text.size()]) && s.text.size() > 1)
        return false;
    return true;
}

// The number part after an address: a number, or a problem for what stands there instead.
bool AddressNumber(const std::string& block, size_t& pos, NcToken& t, std::vector<NcProblem>& problems) {
    size_t start = pos;
    while (pos < block.size() && (block[pos] == ' ' || block[pos] == '\t')) ++pos;
    size_t at = pos;
    if (ReadNcNumber(block, pos, t.value)) {
        // "1.2.3", "1-2": the number runs on.
        if (pos < block.size() && (IsDigit(block[pos]) || block[pos] == '.' || block[pos] == '-' || block[pos] == '+')) {
            // The whole run is taken as one bad word: "X1-2" reports "X1-2" and gives no token,
            // instead of X=1 followed by a stray "-2".
            while (pos < block.size() && (IsDigit(block[pos]) || block[pos] == '.' || block[pos] == '-' || block[pos] == '+'))
                ++pos;
            problems.push_back({t.address + block.substr(at, pos - at), "broken number"});
            return false;
        }
        t.text = block.substr(at, pos - at);
        t.hasNumber = true;
        return true;
    }
    while (pos < block.size() && (block[pos] == '.' || block[pos] == '-' || block[pos] == '+')) ++pos;
    problems.push_back({t.address + block.substr(at, pos - at), "number expected"});
    // With nothing but blanks read, pos goes back to just behind the address, so in "X Y5" only
    // "X" is reported and Y5 is still read. Stray signs or points, as in "X-Y5", stay consumed and
    // are not reported a second time.
    if (pos == at) pos = start;
    return false;
}

}  // namespace

bool ReadNcNumber(const std::string& s, size_t& pos, double& value) {
    size_t p = pos;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    // Digits on both sides of the point count together, so "10." and ".5" are numbers but "." and
    // "-" are not. Exponents are not read: "X1E5" ends the number at 1 and leaves "E5" as the next
    // word.
    size_t digits = 0;
    while (p < s.size() && IsDigit(s[p])) ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && IsDigit(s[p])) ++p, ++digits;
    }
    if (!digits) return false;
    // strtod reads the C-locale form of exactly these characters.
    std::string text = s.substr(pos, p - pos);
    if (text.back() == '.') text.pop_back();
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (text == "-" || text == "+") value = 0;
    pos = p;
    return true;
}

// Tokens and problems are appended in block order; neither vector is cleared first.
void TokenizeBlock(const std::string& block, const ZelGramSym* grammar, std::vector<NcToken>& out,
                   std::vector<NcProblem>& problems) {
    std::vector<Sym> syms = Symbols(grammar);
    size_t pos = 0;
    bool first = true;  // nothing but blanks read yet
    while (pos < block.size()) {
        char c = block[pos];
        if (IsBlank(c)) {
            ++pos;
            continue;
        }
        const Sym* sym = nullptr;
        for (const Sym& s : syms)
            if (MatchAt(block, pos, s)) {
                sym = &s;
                break;
            }
        NcToken t;
        if (sym) {
            t.sym = sym->def;
            // The address is spelled as in the grammar, so "x10" read by the symbol "X" has the
            // address "X".
            t.address = sym->text;
            t.kind = sym->kind;
            pos += sym->text.size();
            switch (sym->form) {
            case SymForm::Comment: {
                size_t end = block.find(sym->close, pos);
                if (end == std::string::npos) {
                    problems.push_back({block.substr(pos - sym->text.size()), "comment not closed"});
                    // An open comment is reported but still gives a token, with the rest of the
                    // block as its text.
                    end = block.size();
                }
                t.text = block.substr(pos, end - pos);
                pos = end < block.size() ? end + 1 : end;
                break;
            }
            case SymForm::Rest:
                t.text = Trim(block.substr(pos));
                pos = block.size();
                break;
            case SymForm::Skip:
                // The misplaced mark gives no token, but pos is already past it, so the words
                // behind it are read as usual.
                if (!first) {
                    problems.push_back({sym->text, "block delete after the first word"});
                    continue;
                }
                break;
            case SymForm::Flag:
                break;
            case SymForm::Number:
                // The number is optional here. A program start symbol "%" followed by "123" stays
                // a ProgramNumber with value 123, while "%" alone or before a letter becomes
                // Program and leaves pos for the next word.
                if (t.kind == NcKind::ProgramNumber) {
                    size_t p = pos;
                    while (p < block.size() && (block[p] == ' ' || block[p] == '\t')) ++p;
                    if (p < block.size() && (IsDigit(block[p]) || block[p] == '.' || block[p] == '-' || block[p] == '+')) {
                        if (!AddressNumber(block, pos, t, problems)) {
                            // A word that cannot be read still counts as the first word, so a "/"
                            // behind it is no longer a block skip.
                            first = false;
                            continue;
                        }
                    } else {
                        t.kind = NcKind::Program;
                    }
                } else if (!AddressNumber(block, pos, t, problems)) {
                    first = false;
                    continue;
                }
                break;
            }
            first = false;
            out.push_back(std::move(t));
            continue;
        }
        if (c == '(') {
            // Comments do not nest: "(A (B) C)" ends at the first ")" with the text "A (B", after
            // which "C" and ")" are each reported as problems.
            size_t end = block.find(')', pos + 1);
            t.kind = NcKind::Comment;
            t.address = "(";
            if (end == std::string::npos) {
                problems.push_back({block.substr(pos), "comment not closed"});
                end = block.size();
            }
            t.text = block.substr(pos + 1, end - pos - 1);
            pos = end < block.size() ? end + 1 : end;
        } else if (c == ';') {
            t.kind = NcKind::Comment;
            t.address = ";";
            t.text = Trim(block.substr(pos + 1));
            pos = block.size();
        } else if (c == '%') {
            t.kind = NcKind::Program;
            t.address = "%";
            t.text = Trim(block.substr(pos + 1));
            pos = block.size();
        } else if (c == '/' && first) {
            t.kind = NcKind::Skip;
            t.address = "/";
            ++pos;
            // "/1" .. "/9": a numbered skip level.
            if (pos < block.size() && IsDigit(block[pos])) t.text = std::string(1, block[pos++]);
        } else if (IsLetter(c) || c == ':') {
            t.address = std::string(1, Up(c));
            ++pos;
            // Renamed before the number is read, so ":1234" becomes program number 1234 with
            // address "O", and a problem would name "O" as well.
            if (t.address == ":") t.address = "O";
            if (!AddressNumber(block, pos, t, problems)) {
                first = false;
                continue;
            }
            t.kind = t.address == "N" ? NcKind::BlockNumber : t.address == "O" ? NcKind::ProgramNumber : NcKind::Word;
        } else {
            // Takes at least one character, so the scan moves on, and reports a run as a whole:
            // "#100=5 X1" gives one problem "#100=5", then X1 is read.
            size_t end = pos + 1;
            while (end < block.size() && !IsBlank(block[end]) && !IsLetter(block[end]) && block[end] != '(' &&
                   block[end] != ';')
                ++end;
            problems.push_back({block.substr(pos, end - pos), "unknown word"});
            pos = end;
            first = false;
            continue;
        }
        first = false;
        out.push_back(std::move(t));
    }
}

}  // namespace zel::post
