/*
 * Turns one logical line into a flat token list in a single pass from left to right. Tokens carry
 * their byte offset and whether white space came right before them, since the parser reads "A[1]"
 * and "A [1]" differently. Digits and "." are judged with the help of the token already at the end
 * of the list, because the same characters can form a number or a path segment. A successful pass
 * closes the list with an End token, which the expression parser needs for its lookahead; an
 * unreadable character or open literal ends the pass at once.
 */
#include "lang/lexer.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

namespace zel::lang {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@';
}
bool isNameChar(char c) {
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// After a name or "]" a "." joins path segments (CLDATAN.1) instead of starting a number.
bool joinsPath(const std::vector<Token>& out, bool space) {
    // A blank breaks the path: "A.1" gives Name, "." and Int, while "A .1" gives Name and the Real
    // 0.1. Int counts as a joining token for chains such as "A.1.2", whose second "." follows an
    // integer segment.
    if (space || out.empty()) return false;
    const Token& t = out.back();
    return t.kind == Tok::Name || t.kind == Tok::Int || (t.kind == Tok::Punct && t.text == "]");
}

} // namespace

bool tokenize(const std::string& line, std::vector<Token>& out, LexError& err) {
    // After a false return, out still holds the tokens read before the error, without an End
    // token.
    out.clear();
    size_t p = 0, n = line.size();
    bool space = false;
    while (p < n) {
        char c = line[p];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            ++p;
            continue;
        }
        Token t;
        t.pos = static_cast<int>(p);
        t.spaceBefore = space;
        space = false;
        if (isDigit(c) || (c == '.' && p + 1 < n && isDigit(line[p + 1]) && !joinsPath(out, t.spaceBefore))) {
            size_t b = p;
            bool real = false;
            while (p < n && isDigit(line[p]))
                ++p;
            // In a path ("A.1.B") an integer segment ends at the next ".".
            bool segment =
                !t.spaceBefore && !out.empty() && out.back().kind == Tok::Punct && out.back().text == ".";
            // Without the segment test, "A.1.5" would read "1.5" as one Real and lose a path step.
            // The test also guards the exponent below, so "A.1E5" yields the segment 1 and then
            // the Name E5.
            if (!segment && p < n && line[p] == '.') {
                real = true;
                ++p;
                while (p < n && isDigit(line[p]))
                    ++p;
            }
            if (!segment && p < n && (line[p] == 'e' || line[p] == 'E')) {
                // The exponent is tried with a second index and taken only if a digit follows.
                // "2E3" is the Real 2000, while "2E" stays the Int 2 followed by the Name E.
                size_t q = p + 1;
                if (q < n && (line[q] == '+' || line[q] == '-')) ++q;
                if (q < n && isDigit(line[q])) {
                    real = true;
                    p = q;
                    while (p < n && isDigit(line[p]))
                        ++p;
                }
            }
            std::string num = line.substr(b, p - b);
            if (!real) {
                long long v = 0;
                auto [e, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
                // A whole number above INT_MAX falls through and becomes a Real: 2147483647 is an
                // Int, 2147483648 a Real.
                if (ec == std::errc() && e == num.data() + num.size() && v <= INT_MAX) {
                    t.kind = Tok::Int;
                    t.i = static_cast<int>(v);
                    // An Int also fills d, so numeric code can read d for both number kinds.
                    t.d = static_cast<double>(v);
                    t.text = num;
                    out.push_back(t);
                    continue;
                }
            }
            t.kind = Tok::Real;
            std::from_chars(num.data(), num.data() + num.size(), t.d, std::chars_format::general);
            t.text = num;
            out.push_back(t);
            continue;
        }
        if (isNameStart(c)) {
            size_t b = p;
            while (p < n && isNameChar(line[p]))
                ++p;
            t.kind = Tok::Name;
            t.text = line.substr(b, p - b);
            // Only a to z are folded, independent of the locale; the contents of text literals
            // keep their case.
            for (char& ch : t.text)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            out.push_back(t);
            continue;
        }
        if (c == '"' || c == '\'') {
            char q = c;
            ++p;
            std::string s;
            bool closed = false;
            while (p < n) {
                char ch = line[p];
                if (q == '"' && ch == '\\' && p + 1 < n && (line[p + 1] == '"' || line[p + 1] == '\\')) {
                    s += line[p + 1];
                    p += 2;
                    continue;
                }
                if (ch == q) {
                    // In single quotes a doubled quote stands for one: 'it''s' gives it's.
                    if (q == '\'' && p + 1 < n && line[p + 1] == '\'') {
                        s += '\'';
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                s += ch;
                ++p;
            }
            if (!closed) {
                err = {t.pos, "text literal not closed", LexError::OpenText};
                return false;
            }
            t.kind = Tok::Text;
            t.text = std::move(s);
            out.push_back(t);
            continue;
        }
        static const char* const two[] = {"<>", "<=", ">="};
        t.kind = Tok::Punct;
        bool done = false;
        // The pairs are tried before single characters, otherwise "<=" would split into "<" and
        // "=". With one character left, compare sees a shorter piece and finds no match.
        for (const char* op : two)
            if (line.compare(p, 2, op) == 0) {
                t.text = op;
                p += 2;
                done = true;
                break;
            }
        if (!done) {
            // strchr also finds the terminating zero of its list, so a zero byte in the line has
            // to be refused separately.
            if (!std::strchr("+-*/^=<>(),.[]!:#$", c) || c == '\0') {
                err = {t.pos, "unexpected character", LexError::Character};
                return false;
            }
            t.text = std::string(1, c);
            ++p;
        }
        out.push_back(t);
    }
    Token end;
    // An error at the end of the line therefore points one past its last byte. An empty line
    // yields just this token.
    end.pos = static_cast<int>(n);
    out.push_back(end);
    return true;
}

} // namespace zel::lang
