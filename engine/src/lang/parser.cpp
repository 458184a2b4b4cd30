/*
 * Builds expression trees by recursive descent: each precedence level asks the next stronger one
 * for its operands and joins them into nodes, down to literals, calls, paths and parentheses,
 * which start again at the weakest level. All levels share the token index p_ and the first
 * recorded error. A null result means failure and passes up unchanged until parse hands out that
 * error. parseExpression wraps the whole route from text to tree, while the free functions above
 * the parser read finished trees.
 */
#include "lang/parser.h"

#include <cstdio>

namespace zel::lang {

namespace {

bool isCompare(const std::string& s) {
    return s == "=" || s == "<>" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

} // namespace

// Joins the segment names with "." when the path is fixed by the source alone, as in "A.1.B". An
// indirect or subscripted segment depends on a value at run time, so such a path gives "", as does
// an expression that isn't a path.
std::string staticName(const Expr& e) {
    if (e.kind != Expr::Path) return {};
    std::string out;
    for (const Segment& s : e.path) {
        if (s.indirect || s.subscript) return {};
        if (!out.empty()) out += '.';
        out += s.name;
    }
    return out;
}

// Appends in source order, an outer path before the ones nested in it: "A[B.C] + D" gives A[B.C],
// B.C and D. The pointers lead into the tree, so they are valid only while e lives. out isn't
// cleared, which the recursion relies on.
void collectPaths(const Expr& e, std::vector<const Expr*>& out) {
    if (e.kind == Expr::Path) {
        out.push_back(&e);
        for (const Segment& s : e.path) {
            if (s.indirect) collectPaths(*s.indirect, out);
            if (s.subscript) collectPaths(*s.subscript, out);
            if (s.subscript2) collectPaths(*s.subscript2, out);
        }
    }
    for (const ExprPtr& a : e.args)
        collectPaths(*a, out);
}

// The text shows the grouping the parser chose: "A+B*2" becomes "(A + (B * 2))", or "((A + B) *
// 2)" with left-to-right on.
std::string dump(const Expr& e) {
    switch (e.kind) {
    case Expr::Literal:
        if (e.literal.kind == ZV_TEXT) return "'" + e.literal.s + "'";
        if (e.literal.kind == ZV_INT) return std::to_string(e.literal.i);
        {
            char buf[64];
            // Seventeen significant digits are enough to tell any two doubles apart. The "r" keeps
            // the real 2.0 ("2r") distinct from the integer 2 ("2").
            std::snprintf(buf, sizeof buf, "%.17g", e.literal.d);
            return std::string(buf) + "r";
        }
    case Expr::Path: {
        std::string out;
        for (const Segment& s : e.path) {
            if (!out.empty()) out += '.';
            out += s.indirect ? "[" + dump(*s.indirect) + "]" : s.name;
            if (s.subscript)
                out += "[" + dump(*s.subscript) + (s.subscript2 ? "," + dump(*s.subscript2) : "") + "]";
        }
        return out;
    }
    case Expr::Call: {
        std::string out = e.name + "(";
        for (size_t k = 0; k < e.args.size(); ++k)
            out += (k ? "," : "") + dump(*e.args[k]);
        return out + ")";
    }
    case Expr::Unary:
        return "(" + e.name + " " + dump(*e.args[0]) + ")";
    case Expr::Binary:
        return "(" + dump(*e.args[0]) + " " + e.name + " " + dump(*e.args[1]) + ")";
    }
    return {};
}

// Only a reference to the tokens is kept, so the vector must outlive the parser. It must also end
// with an End token: peek has no bounds check, and since no method steps over End, p_ stays inside
// the vector.
ExprParser::ExprParser(const std::vector<Token>& tokens, size_t start, bool leftToRight)
    : t_(tokens), p_(start), leftToRight_(leftToRight) {}

bool ExprParser::punct(const char* s) const {
    return peek().kind == Tok::Punct && peek().text == s;
}
bool ExprParser::word(const char* s) const {
    return peek().kind == Tok::Name && peek().text == s;
}

// Only the first failure is recorded, at the token current at that moment; later calls can't
// overwrite it.
void ExprParser::fail(const std::string& text) {
    if (!failed_) {
        failed_ = true;
        err_ = {peek().pos, text};
    }
}

ExprPtr ExprParser::parse(ParseError& err) {
    ExprPtr e = orExpr();
    if (failed_ || !e) {
        err = err_;
        return nullptr;
    }
    return e;
}

// Takes ownership of both operands. A null operand gives null, which ends the callers' loops, so
// they needn't check the right side themselves. Callers save pos before stepping over the
// operator, so the node points at the operator and not at its left operand.
ExprPtr ExprParser::binary(std::string op, ExprPtr a, ExprPtr b, int pos) {
    if (!a || !b) return nullptr;
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->name = std::move(op);
    e->pos = pos;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

ExprPtr ExprParser::orExpr() {
    ExprPtr a = andExpr();
    // The loop makes the operator left-associative: "A OR B OR C" becomes "((A OR B) OR C)". AND
    // and the sum and product levels work the same way.
    while (a && word("OR")) {
        int pos = peek().pos;
        ++p_;
        a = binary("OR", std::move(a), andExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::andExpr() {
    ExprPtr a = notExpr();
    while (a && word("AND")) {
        int pos = peek().pos;
        ++p_;
        a = binary("AND", std::move(a), notExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::notExpr() {
    if (word("NOT")) {
        int pos = peek().pos;
        ++p_;
        // The operand is another notExpr, which allows "NOT NOT A" and lets NOT cover a whole
        // comparison: "NOT A = B" means NOT (A = B).
        ExprPtr x = notExpr();
        if (!x) return nullptr;
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->name = "NOT";
        e->pos = pos;
        e->args.push_back(std::move(x));
        return e;
    }
    return cmpExpr();
}

ExprPtr ExprParser::cmpExpr() {
    ExprPtr a = leftToRight_ ? flatExpr() : sumExpr();
    if (a && peek().kind == Tok::Punct && isCompare(peek().text)) {
        std::string op = peek().text;
        int pos = peek().pos;
        ++p_;
        a = binary(op, std::move(a), leftToRight_ ? flatExpr() : sumExpr(), pos);
        // For "A < B < C" the error is placed on the second "<". Parentheses avoid it, since "(A <
        // B)" comes back from primary as a single operand.
        if (a && peek().kind == Tok::Punct && isCompare(peek().text)) {
            fail("a second comparison needs parentheses");
            return nullptr;
        }
    }
    return a;
}

ExprPtr ExprParser::sumExpr() {
    ExprPtr a = prodExpr();
    while (a && (punct("+") || punct("-"))) {
        std::string op = peek().text;
        int pos = peek().pos;
        ++p_;
        a = binary(op, std::move(a), prodExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::prodExpr() {
    ExprPtr a = powExpr();
    while (a && (punct("*") || punct("/"))) {
        std::string op = peek().text;
        int pos = peek().pos;
        ++p_;
        a = binary(op, std::move(a), powExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::powExpr() {
    ExprPtr a = unaryExpr();
    if (a && punct("^")) {
        int pos = peek().pos;
        ++p_;
        // Recursing on the right side makes the power right-associative: "2^3^2" is 2^(3^2), or
        // 512. The sign binds tighter than "^", so "-2^2" is (-2)^2, and "2^-1" is accepted.
        return binary("^", std::move(a), powExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::flatExpr() {
    ExprPtr a = unaryExpr();
    // All five operators share this loop, so "2+3*4" groups as (2+3)*4, or 20, and "2^3^2" as
    // (2^3)^2, or 64. Parentheses still group first, and the terms inside them are read by this
    // loop too.
    while (a && (punct("+") || punct("-") || punct("*") || punct("/") || punct("^"))) {
        std::string op = peek().text;
        int pos = peek().pos;
        ++p_;
        a = binary(op, std::move(a), unaryExpr(), pos);
    }
    return a;
}

ExprPtr ExprParser::unaryExpr() {
    if (punct("-") || punct("+")) {
        std::string op = peek().text;
        int pos = peek().pos;
        ++p_;
        // A sign takes a primary, not another signed term: "A*-B" parses, while "--A" fails at the
        // second "-".
        ExprPtr x = primary();
        if (!x) return nullptr;
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->name = op;
        e->pos = pos;
        e->args.push_back(std::move(x));
        return e;
    }
    return primary();
}

ExprPtr ExprParser::primary() {
    const Token& t = peek();
    auto e = std::make_unique<Expr>();
    e->pos = t.pos;
    switch (t.kind) {
    case Tok::Int:
        e->literal = Value::integer(t.i);
        ++p_;
        return e;
    case Tok::Real:
        e->literal = Value::real(t.d);
        ++p_;
        return e;
    case Tok::Text:
        e->literal = Value::text(t.text);
        ++p_;
        return e;
    case Tok::Name:
        // These words are operators and can't name a path or call. "A + NOT B" therefore ends in
        // "expression expected" at NOT.
        if (t.text == "AND" || t.text == "OR" || t.text == "NOT") break;
        // A name directly followed by a "(" token is a call, even with a blank between them. An
        // empty argument list is allowed, but after a "," another expression must follow.
        if (p_ + 1 < t_.size() && t_[p_ + 1].kind == Tok::Punct && t_[p_ + 1].text == "(") {
            e->kind = Expr::Call;
            e->name = t.text;
            p_ += 2;
            if (!punct(")")) {
                for (;;) {
                    ExprPtr a = orExpr();
                    if (!a) return nullptr;
                    e->args.push_back(std::move(a));
                    if (!punct(",")) break;
                    ++p_;
                }
            }
            if (!punct(")")) {
                fail("')' expected");
                return nullptr;
            }
            ++p_;
            return e;
        }
        return pathExpr();
    case Tok::Punct:
        if (t.text == "(") {
            ++p_;
            ExprPtr x = orExpr();
            if (!x) return nullptr;
            if (!punct(")")) {
                fail("')' expected");
                return nullptr;
            }
            ++p_;
            // Parentheses leave no node of their own; the tree shape alone keeps the grouping.
            return x;
        }
        if (t.text == "[") return pathExpr();
        break;
    case Tok::End:
        break;
    }
    fail("expression expected");
    return nullptr;
}

ExprPtr ExprParser::pathExpr() {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Path;
    e->pos = peek().pos;
    for (;;) {
        Segment s;
        if (punct("[")) {
            ++p_;
            s.indirect = orExpr();
            if (!s.indirect) return nullptr;
            if (!punct("]")) {
                fail("']' expected");
                return nullptr;
            }
            ++p_;
        } else if (peek().kind == Tok::Name || (peek().kind == Tok::Int && !e->path.empty())) {
            // An integer can be a segment only after the first one, as in "A.1". Its digits are
            // kept as the name.
            s.name = peek().text;
            ++p_;
        } else {
            fail("name expected");
            return nullptr;
        }
        // A blank before "[" ends the segment, so "A [1]" is the path A with "[" left for the
        // caller. In "A[1,2]" the second value goes to subscript2.
        if (punct("[") && !peek().spaceBefore) {
            ++p_;
            s.subscript = orExpr();
            if (!s.subscript) return nullptr;
            if (punct(",")) {
                ++p_;
                s.subscript2 = orExpr();
                if (!s.subscript2) return nullptr;
            }
            if (!punct("]")) {
                fail("']' expected");
                return nullptr;
            }
            ++p_;
        }
        e->path.push_back(std::move(s));
        if (!punct(".") || peek().spaceBefore) break;
        ++p_;
    }
    return e;
}

ExprPtr parseExpression(const std::string& text, bool leftToRight, ParseError& err) {
    std::vector<Token> toks;
    LexError le;
    if (!tokenize(text, toks, le)) {
        err = {le.pos, le.text};
        return nullptr;
    }
    ExprParser p(toks, 0, leftToRight);
    ExprPtr e = p.parse(err);
    if (!e) return nullptr;
    // parse stops at the first token it can't use, so leftovers have to be caught here: "A B" is
    // refused at offset 2.
    if (toks[p.position()].kind != Tok::End) {
        err = {toks[p.position()].pos, "unexpected text after the expression"};
        return nullptr;
    }
    return e;
}

} // namespace zel::lang
