/*
 * Turns one source line into a Stmt tree, or into an error number with its argument, and writes
 * such a tree back as text. ParseLine settles blank lines and comments, splits the rest into
 * tokens and checks the parentheses before LineParser sees them. LineParser then tries a label, an
 * assignment and a statement word, in that order, and leaves the expressions to ExprParser. Lines
 * are parsed one at a time, so nothing here pairs an IF with its ENDIF. The token list must end in
 * a Tok::End, since the look-ahead stops there.
 */
#include "lang/statements.h"

#include <cstdio>

#include "lang/lexer.h"
#include "lang/parser.h"
#include "lang/reswords.h"

namespace zel::lang {

namespace {

// These numbers leave the parser in StmtError::message, so a changed value changes what callers
// receive.
enum : int {
    kErrStatement = 30, kErrParens = 31, kErrText = 32, kErrUnknown = 35, kErrOption = 36, kErrArgs = 37,
    kErrChar = 39,
};

// Statement words (d.2) that may start a line.
bool IsStatementCode(int code) {
    // A word outside 1 to 64 has to be listed here before its case in statement() can be reached.
    // DEFAULT is left out because it is valid only as a label, which is tried earlier; without its
    // ":" it ends as kErrUnknown.
    return (code >= 1 && code <= 64 && code != kNewlin && code != kDefault) || code == 115 || code == 122 ||
           code == 130 || code == 149 || code == kAll || code == kEndAll || code == 218 || code == 304 ||
           code == 93 || code == kSplit;
}

// Holds no position of its own: token indexes are passed along, so looking ahead and giving up
// leaves nothing to undo.
class LineParser {
public:
    LineParser(const std::vector<Token>& t, bool ltr) : t_(t), ltr_(ltr) {}

    // Parses from token p to the end of the line and calls itself for the statement after a label.
    // out is assigned only on success; on failure err is set and the half-built Stmt is dropped.
    bool statement(size_t p, StmtPtr& out, StmtError& err) {
        auto s = std::make_unique<Stmt>();
        if (punct(p, "!")) {
            s->temp = true;
            ++p;
        }
        // Reached by a lone "!" too, which gives an Empty statement with temp set.
        if (t_[p].kind == Tok::End) {
            s->kind = Stmt::Empty;
            out = std::move(s);
            return true;
        }
        // Case label: text, number (optionally signed) or DEFAULT, then ":".
        size_t q = p;
        // The sign is skipped in q while p stays on it. For "-5:" q is p + 1 and the label is -5;
        // a sign before a text makes no label, because a text needs q == p.
        if (punct(q, "-") || punct(q, "+")) ++q;
        bool labelTok = (t_[q].kind == Tok::Text && q == p) || t_[q].kind == Tok::Int || t_[q].kind == Tok::Real ||
                        (q == p && t_[q].kind == Tok::Name && t_[q].text == "DEFAULT");
        if (labelTok && punct(q + 1, ":")) {
            s->kind = Stmt::Label;
            s->code = kDefault;
            const Token& lt = t_[q];
            bool neg = punct(p, "-");
            if (lt.kind == Tok::Name)
                s->isDefault = true;
            else if (lt.kind == Tok::Text)
                s->label = Value::text(lt.text);
            else if (lt.kind == Tok::Int)
                s->label = Value::integer(neg ? -lt.i : lt.i);
            else
                s->label = Value::real(neg ? -lt.d : lt.d);
            // Token q + 2 exists, since the ":" at q + 1 is not the End token.
            if (t_[q + 2].kind != Tok::End) {
                StmtPtr inner;
                if (!statement(q + 2, inner, err)) return false;
                // One label per line: "1: 2: ..." is refused here, after the inner label has been
                // parsed.
                if (inner->kind == Stmt::Label) return fail(err, kErrStatement, "");
                if (inner->kind != Stmt::Empty) s->inner = std::move(inner);
            }
            out = std::move(s);
            return true;
        }
        if (t_[p].kind != Tok::Name) return fail(err, kErrStatement, "");
        // Assignment: a path followed by "=".
        size_t eq = pathEnd(p);
        // Tried before the word lookup, so "IF = 1" assigns to a path named IF. A path ends at
        // index 1 or later, which leaves 0 free to mean "no path".
        if (eq != 0 && punct(eq, "=")) {
            s->kind = Stmt::Assign;
            ExprPtr target = exprRange(p, eq, err);
            if (!target) return false;
            if (target->kind != Expr::Path) return fail(err, kErrStatement, "");
            s->target = std::move(target);
            ExprPtr v = exprToEnd(eq + 1, err);
            if (!v) return false;
            s->exprs.push_back(std::move(v));
            out = std::move(s);
            return true;
        }
        // Refers to the token, not to s->word, so errors still name the statement word after ALL
        // and CALL have put another name in s->word.
        const std::string& w = t_[p].text;
        s->word = w;
        s->code = ResWordUpper(w);
        if (!IsStatementCode(s->code)) return fail(err, kErrUnknown, w);
        size_t a = p + 1;
        switch (s->code) {
        case kIf:
        case kWhile: {
            s->kind = s->code == kIf ? Stmt::If : Stmt::While;
            if (!punct(a, "(")) return fail(err, kErrArgs, w);
            // Parsing starts at the "(" itself, so the parentheses belong to the expression and a
            // condition may go on after the first ")", as in "(A) + (B)".
            ExprPtr c = exprToEnd(a, err);
            if (!c) return false;
            s->exprs.push_back(std::move(c));
            break;
        }
        case kElse:
        case kEndIf:
        case kEndWhile:
        case kEndCase:
        case kEndAll:
        case kBreak:
            s->kind = s->code == kElse      ? Stmt::Else
                      : s->code == kEndIf   ? Stmt::EndIf
                      : s->code == kEndWhile ? Stmt::EndWhile
                      : s->code == kEndCase ? Stmt::EndCase
                      : s->code == kEndAll  ? Stmt::EndAll
                                            : Stmt::Break;
            if (t_[a].kind != Tok::End) return fail(err, kErrArgs, w);
            break;
        case kCase: {
            s->kind = Stmt::Case;
            if (!punct(a, "(")) return fail(err, kErrArgs, w);
            ++a;
            if (punct(a, ")")) return fail(err, kErrArgs, w);
            for (;;) {
                // exprAt moves a past the selector, so a then stands on the "," or ")" that
                // decides whether the loop goes on.
                ExprPtr e = exprAt(a, err);
                if (!e) return false;
                s->exprs.push_back(std::move(e));
                if (punct(a, ",")) {
                    ++a;
                    continue;
                }
                if (!punct(a, ")")) return fail(err, kErrStatement, "");
                ++a;
                break;
            }
            if (t_[a].kind != Tok::End) return fail(err, kErrArgs, w);
            break;
        }
        case kAll: {
            s->kind = Stmt::All;
            // The order of the tests keeps the indexes in range: each direct t_ access comes after
            // a match on the token before it, which therefore was not End.
            if (!punct(a, "(") || t_[a + 1].kind != Tok::Name || !punct(a + 2, "=") || t_[a + 3].kind != Tok::Name ||
                !punct(a + 4, ")") || t_[a + 5].kind != Tok::End)
                return fail(err, kErrArgs, w);
            ExprPtr v = exprRange(a + 1, a + 2, err);
            if (!v) return false;
            s->target = std::move(v);
            // word now holds the family while code still says kAll. The comparison is exact, and
            // another name is reported as kErrOption with that name.
            s->word = t_[a + 3].text;
            static const char* const families[] = {"COMPONENT", "FUNCTION", "MACHINE", "MODE", "REGISTER"};
            bool ok = false;
            for (const char* f : families) ok = ok || s->word == f;
            if (!ok) return fail(err, kErrOption, s->word);
            break;
        }
        case kReturn:
            s->kind = Stmt::Return;
            if (t_[a].kind != Tok::End) {
                if (!punct(a, "(")) return fail(err, kErrArgs, w);
                ExprPtr v = exprToEnd(a, err);
                if (!v) return false;
                s->exprs.push_back(std::move(v));
            }
            break;
        case kCall: {
            s->kind = Stmt::Call;
            if (!punct(a, "(") || t_[a + 1].kind != Tok::Name) return fail(err, kErrArgs, w);
            s->word = t_[a + 1].text;
            a += 2;
            if (punct(a, "/")) {
                ++a;
                // With keyed false a "WORD =" is not split off as a key. "CALL (X/)" is accepted
                // with no arguments, as args takes an immediate ")".
                if (!args(a, s->args, err, false)) return false;
            } else if (punct(a, ")")) {
                ++a;
            } else {
                return fail(err, kErrArgs, w);
            }
            if (t_[a].kind != Tok::End) return fail(err, kErrArgs, w);
            break;
        }
        default:
            // Words without a case of their own end here, with their arguments parsed but not
            // checked against the word. hasParens tells "X()" from "X", as args is empty for both.
            s->kind = Stmt::Command;
            if (punct(a, "(")) {
                s->hasParens = true;
                ++a;
                if (!args(a, s->args, err, true)) return false;
            }
            if (t_[a].kind != Tok::End) return fail(err, kErrArgs, w);
            break;
        }
        out = std::move(s);
        return true;
    }

private:
    bool punct(size_t p, const char* s) const {
        return p < t_.size() && t_[p].kind == Tok::Punct && t_[p].text == s;
    }

    bool fail(StmtError& err, int message, std::string arg) {
        err = {message, std::move(arg)};
        return false;
    }

    // The token after a path starting at p (0 when p starts no path).
    size_t pathEnd(size_t p) const {
        // Walks components joined by ".", each a name, an integer or a bracket group, with one
        // further "[...]" allowed directly behind it. A space before "[" or "." ends the path. For
        // "A.B[2] = 1" the result is the index of "=".
        if (t_[p].kind != Tok::Name) return 0;
        for (;;) {
            if (t_[p].kind == Tok::Name || t_[p].kind == Tok::Int) {
                ++p;
            } else if (punct(p, "[")) {
                p = closing(p);
                if (!p) return 0;
            } else {
                return 0;
            }
            if (punct(p, "[") && !t_[p].spaceBefore) {
                p = closing(p);
                if (!p) return 0;
            }
            if (!punct(p, ".") || t_[p].spaceBefore) return p;
            ++p;
        }
    }

    // Just past the "]" matching the "[" at p; 0 when unclosed.
    size_t closing(size_t p) const {
        // Nested brackets are counted: in "[B[1]]" depth runs 1, 2, 1, 0 and the result lies past
        // the last "]".
        int depth = 0;
        for (; p < t_.size() && t_[p].kind != Tok::End; ++p) {
            if (punct(p, "[")) ++depth;
            if (punct(p, "]") && --depth == 0) return p + 1;
        }
        return 0;
    }

    // Parses as far as the expression reaches and moves p there; on failure p stays put. The
    // details in ParseError are dropped, so any bad expression becomes kErrStatement.
    ExprPtr exprAt(size_t& p, StmtError& err) {
        ExprParser ep(t_, p, ltr_);
        ParseError pe;
        ExprPtr e = ep.parse(pe);
        if (!e) {
            fail(err, kErrStatement, "");
            return nullptr;
        }
        p = ep.position();
        return e;
    }

    ExprPtr exprToEnd(size_t p, StmtError& err) {
        ExprPtr e = exprAt(p, err);
        if (!e) return nullptr;
        if (t_[p].kind != Tok::End) {
            fail(err, kErrStatement, "");
            return nullptr;
        }
        return e;
    }

    // An expression made of exactly the tokens [b, e).
    ExprPtr exprRange(size_t b, size_t e, StmtError& err) {
        // Works on a copy of the tokens, so the parser cannot run on into the "=" that follows the
        // range. The default Token appended is the End mark the check below looks for.
        std::vector<Token> sub(t_.begin() + static_cast<long>(b), t_.begin() + static_cast<long>(e));
        Token end;
        end.pos = e < t_.size() ? t_[e].pos : 0;
        sub.push_back(end);
        ExprParser ep(sub, 0, ltr_);
        ParseError pe;
        ExprPtr x = ep.parse(pe);
        if (!x || sub[ep.position()].kind != Tok::End) {
            fail(err, kErrStatement, "");
            return nullptr;
        }
        return x;
    }

    // Arguments up to and including ")"; keys ("WORD =") allowed when keyed.
    bool args(size_t& p, std::vector<StmtArgAst>& out, StmtError& err, bool keyed) {
        // An empty list is recognised only here, before the first argument; after a comma the loop
        // asks for an expression.
        if (punct(p, ")")) {
            ++p;
            return true;
        }
        for (;;) {
            StmtArgAst arg;
            // Two tokens decide: a name followed by "=" becomes the key, and anything else leaves
            // key empty and is parsed whole as the expression.
            if (keyed && t_[p].kind == Tok::Name && punct(p + 1, "=")) {
                arg.key = t_[p].text;
                p += 2;
            }
            arg.expr = exprAt(p, err);
            if (!arg.expr) return false;
            out.push_back(std::move(arg));
            if (punct(p, ",")) {
                ++p;
                continue;
            }
            if (!punct(p, ")")) return fail(err, kErrStatement, "");
            ++p;
            return true;
        }
    }

    // A reference, so the token vector must outlive the parser; ParseLine keeps both as locals.
    const std::vector<Token>& t_;
    bool ltr_;
};

std::string LabelText(const Value& v) {
    if (v.kind == ZV_TEXT) return "'" + v.s + "'";
    if (v.kind == ZV_INT) return std::to_string(v.i);
    char buf[64];
    // 17 significant digits are enough to tell any two doubles apart, so 0.1 shows as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v.d);
    return buf;
}

} // namespace

bool ParseLine(const std::string& line, bool leftToRight, StmtPtr& out, StmtError& err) {
    size_t b = line.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        out = std::make_unique<Stmt>();
        return true;
    }
    // Only a "*" in the first column makes a comment. After leading blanks it becomes a token and
    // is refused below with kErrStatement.
    if (line[0] == '*') {
        out = std::make_unique<Stmt>();
        out->kind = Stmt::Comment;
        return true;
    }
    std::vector<Token> toks;
    LexError le;
    if (!tokenize(line, toks, le)) {
        if (le.kind == LexError::OpenText) {
            err = {kErrText, ""};
        } else {
            size_t at = static_cast<size_t>(le.pos);
            // The argument is the offending character, or empty when the position lies past the
            // end of the line.
            err = {kErrChar, at < line.size() ? std::string(1, line[at]) : std::string()};
        }
        return false;
    }
    // Counted on tokens, so parentheses inside a quoted text do not matter. The break keeps depth
    // at -1 for ")(", which would otherwise add up to 0 and pass.
    int depth = 0;
    for (const Token& t : toks) {
        if (t.kind != Tok::Punct) continue;
        if (t.text == "(") ++depth;
        if (t.text == ")" && --depth < 0) break;
    }
    if (depth != 0) {
        err = {kErrParens, ""};
        return false;
    }
    if (toks[0].kind == Tok::Punct && toks[0].text == "*") {
        err = {kErrStatement, ""};
        return false;
    }
    LineParser p(toks, leftToRight);
    return p.statement(0, out, err);
}

// Expects trees shaped as LineParser builds them: target and exprs[0] are used without a test
// where the kind implies them.
std::string DumpStmt(const Stmt& s) {
    std::string out = s.temp ? "!" : "";
    auto argList = [](const std::vector<StmtArgAst>& args) {
        std::string r;
        for (size_t k = 0; k < args.size(); ++k) {
            if (k) r += ", ";
            if (!args[k].key.empty()) r += args[k].key + "=";
            r += dump(*args[k].expr);
        }
        return r;
    };
    switch (s.kind) {
    case Stmt::Empty: return out + "EMPTY";
    case Stmt::Comment: return "COMMENT";
    case Stmt::Assign: return out + "ASSIGN " + dump(*s.target) + " = " + dump(*s.exprs[0]);
    case Stmt::If: return out + "IF " + dump(*s.exprs[0]);
    case Stmt::While: return out + "WHILE " + dump(*s.exprs[0]);
    case Stmt::Case: {
        out += "CASE ";
        for (size_t k = 0; k < s.exprs.size(); ++k) out += (k ? ", " : "") + dump(*s.exprs[k]);
        return out;
    }
    case Stmt::Label:
        out += "LABEL " + (s.isDefault ? std::string("DEFAULT") : LabelText(s.label)) + ":";
        if (s.inner) out += " " + DumpStmt(*s.inner);
        return out;
    case Stmt::All: return out + "ALL " + dump(*s.target) + " = " + s.word;
    case Stmt::Return: return out + "RETURN" + (s.exprs.empty() ? "" : " " + dump(*s.exprs[0]));
    case Stmt::Call: return out + "CALL " + s.word + "/" + argList(s.args);
    case Stmt::Command:
        // The code is printed beside the word, so a changed reserved-word number shows up in the
        // dump.
        return out + "CMD " + s.word + "#" + std::to_string(s.code) + (s.hasParens ? "(" + argList(s.args) + ")" : "");
    case Stmt::Else:
    case Stmt::EndIf:
    case Stmt::EndWhile:
    case Stmt::EndCase:
    case Stmt::EndAll:
    case Stmt::Break:
        return out + s.word;
    }
    return out;
}

} // namespace zel::lang
