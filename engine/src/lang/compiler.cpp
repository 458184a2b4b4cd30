// Compiling macros: lines to statement trees, block matching, jumps and labels, option words,
// locals to slots; the syntax error list; call forms of the syntax check.
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <strings.h>

#include "base/heap.h"
#include "base/lists.h"
#include "core/messages.h"
#include "lang/compiled.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "lang/statements.h"

namespace zel::lang {

namespace {

// Turns a macro's source lines into the flat instruction list that the interpreter runs. Each
// line, joined with its continuations, is parsed, gets its record for the programs, and is then
// turned into instructions, while a stack of open blocks supplies the jump targets. Forward
// targets, JUMPs and word slots are filled in later, once the positions and locals they need are
// known. Errors are collected during the pass, and a form is attached to the macro only when there
// are none. Finished forms are also indexed by head line, and that index has to be kept in step
// when a form is freed. The end of the code keeps the registered call forms and matches statements
// against them.
std::atomic<bool> g_syntaxCheck{false};

// Compiled macros by their head line, so that a caller holding only the lines finds the macro.
std::unordered_map<const ZelLine*, ZelMacro*>& ByFirstLine() {
    static std::unordered_map<const ZelLine*, ZelMacro*> m;
    return m;
}

// Every spelling not listed becomes Or, so a new operator needs its own line here as well as its
// BinOp value. The comparisons must stay contiguous from Eq to Ge in BinOp, because Compiler::Run
// tests that range.
BinOp OpOf(const std::string& s) {
    if (s == "+") return BinOp::Add;
    if (s == "-") return BinOp::Sub;
    if (s == "*") return BinOp::Mul;
    if (s == "/") return BinOp::Div;
    if (s == "^") return BinOp::Pow;
    if (s == "=") return BinOp::Eq;
    if (s == "<>") return BinOp::Ne;
    if (s == "<") return BinOp::Lt;
    if (s == "<=") return BinOp::Le;
    if (s == ">") return BinOp::Gt;
    if (s == ">=") return BinOp::Ge;
    if (s == "AND") return BinOp::And;
    return BinOp::Or;
}

// Slots are dense and handed out in order of first use: the first local gets 0, the next new name
// 1. slotNames and slots must grow together, since the slot is the name's index in slotNames. A
// name seen again returns its old slot.
int SlotFor(CompiledMacro* cm, const std::string& name) {
    int s = cm->SlotOf(name);
    if (s >= 0) return s;
    s = static_cast<int>(cm->slotNames.size());
    cm->slotNames.push_back(name);
    cm->slots.emplace(name, s);
    return s;
}

// An error waiting to be reported. line counts from the macro's head line as 1, message is the
// message number, and a and b are the texts put into that message.
struct CompileError {
    int line;
    int message;
    std::string a, b;
};

// A block that is still open while its lines are compiled. It holds instruction indexes, not
// pointers, because the code vector moves as it grows. breaks lists the Jumps whose target is
// unknown until the closing word is reached.
struct Block {
    Stmt::Kind kind = Stmt::If; // If, Else, While, Case, All
    int line = 0;
    int first = 0;   // If: JumpIfNot; Else: Jump; While: test; Case: CaseNext; All: AllNext
    int aux = 0;     // While: counter; Case: table
    int id = 0;
    bool clauseOpen = false;
    std::vector<int> breaks;
};

const char* EndWord(Stmt::Kind k) {
    switch (k) {
    case Stmt::If:
    case Stmt::Else: return "ENDIF";
    case Stmt::While: return "ENDWHILE";
    case Stmt::Case: return "ENDCASE";
    default: return "ENDALL";
    }
}

// Option words of the statements whose options the compiler checks (d.6), with their flag bits.
struct OptionTable {
    std::map<std::string, int> bits; // word -> bit (-1: no flag)
    bool keyed = false;              // KEY=value forms
    bool texts = true;               // text values allowed
};

// A word with bit -1 is accepted but sets no flag by itself. A null result means the statement's
// options are not checked against a table. In the repeat table bit 1 has no word: CheckOptions
// sets it when SAME and TRANS occur together.
const OptionTable* OptionsOf(int code) {
    static const OptionTable seqno{{{"START", -1}, {"INCR", -1}, {"SPACE", -1}, {"ADDSPACE", -1}, {"ON", -1}, {"OFF", -1}},
                                   true, true};
    static const OptionTable repeat{{{"POINTS", -1}, {"TOLER", -1}, {"FROM", -1}, {"TO", -1}, {"SAME", 0},
                                     {"TRANS", -1}, {"ROTX", 2}, {"ROTY", 3}, {"ROTZ", 4}, {"ROTCOMB", 5},
                                     {"SCALE", 6}, {"COMB", 7}, {"CYCLE", 8}, {"STRING", 9}, {"IGNORE", 10},
                                     {"ALL", 11}, {"INCLUDE", -1}, {"EXCLUDE", -1}},
                                    false, true};
    // One bit per word in reserved-word order.
    static const OptionTable optimize{{{"ACTIVE", 0}, {"CIRCLE", 1}, {"TOOL", 2}, {"NURBS", 3}, {"XYPLANE", 4},
                                       {"YZPLANE", 5}, {"ZXPLANE", 6}, {"ALLPLANE", 7}, {"LINE", 8}, {"ALL", 9},
                                       {"TANGENT", 10}, {"SCREW", 11}, {"MULTAX", 12}, {"PLANE", 13},
                                       {"SPIRAL", 14}},
                                      false, false};
    switch (code) {
    case kSeqno: return &seqno;
    case kGetRepeat: return &repeat;
    case kOptimize: return &optimize;
    default: return nullptr;
    }
}

// A number literal, also with a sign ("-1").
bool NumberLiteral(const Expr& e, double& out) {
    if (e.kind == Expr::Literal && e.literal.isNumber()) {
        out = e.literal.number();
        return true;
    }
    if (e.kind == Expr::Unary && e.name != "NOT" && NumberLiteral(*e.args[0], out)) {
        if (e.name == "-") out = -out;
        return true;
    }
    return false;
}

// The name of a one-segment path without indirection or subscript; empty otherwise.
std::string BareName(const Expr& e) {
    return e.kind == Expr::Path && e.path.size() == 1 ? staticName(e) : std::string();
}

// Compiles one macro into cm_ in a single pass over its lines, followed by a pass over the
// instructions. A construct that reports an error may emit nothing or leave a target unset. That
// does no harm, because Compile throws the form away as soon as errors is not empty.
class Compiler {
public:
    Compiler(CompiledMacro* cm, ZelMacro* m) : cm_(cm), m_(m) {}

    void Run() {
        std::vector<std::pair<ZelLine*, int>> lines;
        int no = 1;
        ZelLine* stop = m_->last;
        for (ZelLine* l = m_->first ? m_->first->next : nullptr; l; l = l->next) {
            ++no;
            lines.push_back({l, no});
            if (l == stop) break;
        }
        int closingLine = lines.empty() ? 1 : lines.back().second;
        for (size_t k = 0; k < lines.size(); ++k) {
            ZelLine* rec = lines[k].first;
            int lineNo = lines[k].second;
            std::string text = rec->text ? rec->text : "";
            // Continuation: a last non-blank "$" outside literals joins the next line.
            while (text.empty() || text[0] != '*') {
                // Joining repeats while the joined text again ends in "$", so a statement can span
                // many lines. All of it is reported under the number of its first line. A "*" in
                // the first column turns joining off, and a "$" on the last line stays in the
                // text.
                size_t e = text.find_last_not_of(" \t\r\n");
                if (e == std::string::npos || text[e] != '$' || !OutsideLiteral(text, e) || k + 1 >= lines.size()) break;
                ++k;
                text = text.substr(0, e) + " " + (lines[k].first->text ? lines[k].first->text : "");
            }
            StmtPtr s;
            StmtError err;
            if (!ParseLine(text, cm_->leftToRight, s, err)) {
                Error(lineNo, err.message, err.arg);
                OpenPlaceholder(text, lineNo);
                continue;
            }
            // This must come before Statement: the option checks of a command write their flags
            // into the record that is made here.
            FillLineStatement(rec, *s, text);
            Statement(*s, rec, lineNo, true);
        }
        // Blocks still open at the end are reported from the innermost outwards, each with the
        // word that would have closed it.
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) Error(closingLine, 34, EndWord(it->kind));
        blocks_.clear();
        // The closing Return gives every target a real instruction. A block or LABEL that ends on
        // the last line gets the index just past the code so far, which is where this Return
        // lands.
        Instr ret;
        ret.op = Instr::Return;
        ret.line = closingLine;
        cm_->code.push_back(std::move(ret));
        // JUMPs are resolved only now, so that a label may stand below its JUMP. The two block
        // paths must be equal: a JUMP can neither enter nor leave a block, where the loop, CASE or
        // ALL state would no longer fit.
        for (const auto& j : jumps_) {
            auto it = labels_.find(j.name);
            if (it == labels_.end() || it->second.path != j.path)
                Error(j.line, 38, j.name);
            else
                cm_->code[j.instr].target = it->second.instr;
        }
        // This pass needs the complete code. An argument word may name a local that is first
        // assigned further down, for instance later in a loop body, so its slot is looked up after
        // every line has had the chance to create it. Words that match no local keep -1.
        for (Instr& in : cm_->code) {
            in.key = static_cast<unsigned char>(in.op * 2 + (in.hook ? 1 : 0));
            for (ArgC& a : in.args)
                if (!a.word.empty()) a.wordSlot = cm_->SlotOf(a.word);
            if ((in.op == Instr::Assign || in.op == Instr::JumpIfNot) && in.expr) in.fast = MakeFastExpr(*in.expr);
            // The direct slot is given only for a plain assignment to a local. "!" assignments and
            // other targets keep fastSlot at -1.
            if (in.fast && in.op == Instr::Assign && !in.temp && in.lhs && in.lhs->op == Node::Local)
                in.fastSlot = in.lhs->slot;
            if (in.op == Instr::Assign && in.lhs && in.expr) {
                in.peek = (in.lhs->op == Node::Named || in.lhs->op == Node::Local) &&
                          (in.expr->op == Node::Const || in.expr->op == Node::Local);
                in.namedExpr = in.expr->op == Node::Named;
            }
            // Covers a test such as GLOBAL.X > 5: the path on the left, a number constant on the
            // right. The reverse order, 5 < GLOBAL.X, does not qualify, nor does a test that
            // already has a fast form.
            if (in.op == Instr::JumpIfNot && !in.fast && in.expr && in.expr->op == Node::Binary &&
                in.expr->bop >= BinOp::Eq && in.expr->bop <= BinOp::Ge && in.expr->kids.size() == 2 &&
                in.expr->kids[0]->op == Node::Named && in.expr->kids[1]->op == Node::Const &&
                in.expr->kids[1]->k.isNumber())
                in.namedCompare = true;
            if (in.op == Instr::JumpIfNot && !in.fast && in.expr && in.expr->op == Node::Named) in.namedTest = true;
        }
    }

    std::vector<CompileError> errors;

private:
    // Tells whether position at lies outside quotes, by scanning from the start. Inside a literal
    // only the quote that opened it closes it, so in "it's $" the apostrophe does not end the text
    // and the "$" counts as inside.
    static bool OutsideLiteral(const std::string& t, size_t at) {
        char q = 0;
        for (size_t i = 0; i < at; ++i) {
            if (q) {
                if (t[i] == q) q = 0;
            } else if (t[i] == '"' || t[i] == '\'') {
                q = t[i];
            }
        }
        return q == 0;
    }

    // A broken line that opens a block still opens it, so that its closing line reports nothing more.
    void OpenPlaceholder(const std::string& text, int line) {
        int code = ResWord(StatementWord(text));
        Stmt::Kind kind = code == kIf ? Stmt::If : code == kWhile ? Stmt::While : code == kCase ? Stmt::Case
                          : code == kAll ? Stmt::All : Stmt::Empty;
        if (kind == Stmt::Empty) return;
        Block b;
        b.kind = kind;
        b.line = line;
        // With the clause marked open, the lines after a broken CASE are not also reported for
        // standing before the first label. The new label table gives those labels a valid place to
        // go, and the empty instruction gives the closing word something to patch.
        b.clauseOpen = true;
        b.first = Emit(Instr());
        if (kind == Stmt::Case) {
            b.aux = static_cast<int>(cm_->cases.size());
            cm_->cases.emplace_back();
        }
        Push(std::move(b));
    }

    void Error(int line, int message, std::string a = {}, std::string b = {}) {
        errors.push_back({line, message, std::move(a), std::move(b)});
    }

    // Returns the index of the added instruction, which callers keep for later patching. Here() is
    // the index the next instruction will get.
    int Emit(Instr in) {
        cm_->code.push_back(std::move(in));
        return static_cast<int>(cm_->code.size()) - 1;
    }
    int Here() const { return static_cast<int>(cm_->code.size()); }

    Instr Make(Instr::Op op, ZelLine* rec, int line, bool hook) {
        Instr in;
        in.op = op;
        in.rec = rec;
        in.line = line;
        in.hook = hook;
        return in;
    }

    // The ids of the open blocks from the outermost inwards. Push numbers the blocks without
    // reuse, so two blocks opened one after the other at the same depth have different paths.
    std::vector<int> Path() const {
        std::vector<int> p;
        for (const Block& b : blocks_) p.push_back(b.id);
        return p;
    }

    // A bare single name: a word unless a local of that name is set when the statement runs.
    ArgC Arg(const StmtArgAst& a) {
        ArgC c;
        c.key = a.key;
        if (a.expr->kind == Expr::Path && a.expr->path.size() == 1 && !a.expr->path[0].indirect &&
            !a.expr->path[0].subscript)
            c.word = a.expr->path[0].name;
        else
            c.expr = CompileExpr(*a.expr, cm_);
        return c;
    }

    // SORT: register names, function codes and quoted words; PRIORITY: axis names.
    void CheckNameList(const Stmt& s, int line) {
        bool sort = s.code == kSort;
        for (const StmtArgAst& a : s.args) {
            if (!a.key.empty()) {
                Error(line, 36, a.key);
                continue;
            }
            const Expr& e = *a.expr;
            bool ok = sort ? !staticName(e).empty() : !BareName(e).empty();
            ok = ok || (e.kind == Expr::Literal && (e.literal.kind == ZV_TEXT || (sort && e.literal.isNumber())));
            if (!ok) Error(line, 36, dump(e));
        }
    }

    // WPLANE: flag words, each optionally followed by 0 or 1, and up to three AXIS rows of values.
    void CheckWplane(const Stmt& s, int line, ZelStatement* rec) {
        static const std::map<std::string, int> words{
            {"ON", 0},      {"ONCE", 1},         {"CHANGE", 2}, {"TOOL", 3},    {"MACHINE", 4},
            {"MACRO", 6},   {"IJK", 8},          {"INDEPENDENT", 9}, {"BACK", 10}, {"LINEAR", 11},
            {"RAPID", 12},  {"CYCLE", 13},       {"VECTOR", 14}, {"PLANE", 16}, {"OFF", -1},
            {"AXIS", -2}};
        unsigned flags = 0;
        int axes = 0;
        for (size_t k = 0; k < s.args.size(); ++k) {
            const StmtArgAst& a = s.args[k];
            if (!a.key.empty()) {
                Error(line, 36, a.key);
                continue;
            }
            std::string n = BareName(*a.expr);
            if (n.empty()) continue; // a value of the word before it or of an AXIS row
            auto it = words.find(n);
            if (it == words.end()) {
                Error(line, 36, n);
                continue;
            }
            if (it->second == -2) {
                ++axes;
                continue;
            }
            if (it->second == -1) {
                flags &= ~1u;
                continue;
            }
            bool on = true;
            double v = 0;
            // ON never takes a following number as its switch, so the number is left to the loop,
            // which passes over values. For the other flag words the number is consumed here, and
            // a 0 only keeps the bit from being set; it does not clear one set earlier.
            if (it->second != 0 && k + 1 < s.args.size() && s.args[k + 1].key.empty() &&
                NumberLiteral(*s.args[k + 1].expr, v)) {
                on = v != 0;
                ++k;
            }
            if (on) flags |= 1u << it->second;
        }
        if (axes > 3) Error(line, 37, s.word);
        if (rec) rec->flags = flags;
    }

    // SEQUENCE: the sequence form (NAME, ACTIVE, FORCE_ALL, SEQNO_ALL, CONDITION_ALL) and the line form
    // as the sequence writer makes it (NAME, LINE, the line's options, its words each with VALUE,
    // WFORCE and WCONDITION).
    void CheckSequence(const Stmt& s, int line) {
        static const char* const keys[] = {"NAME",   "ACTIVE", "FORCE_ALL", "SEQNO_ALL", "CONDITION_ALL",
                                           "FORCE",  "SEQNO",  "CONDITION", "LINE",      "MACRO",
                                           "MP",     "WPLANE", "RTCP",      "TOOL",      "HOOK",
                                           "REPORT", "VALUE",  "WFORCE",    "WCONDITION"};
        for (const StmtArgAst& a : s.args) {
            if (a.key.empty()) continue;
            bool known = false;
            for (const char* k : keys) known = known || a.key == k;
            if (!known) {
                Error(line, 36, a.key);
                continue;
            }
            if (a.key != "ACTIVE") continue;
            const Expr& e = *a.expr;
            std::string v = BareName(e);
            if (v.empty() && e.kind == Expr::Literal && e.literal.kind == ZV_TEXT) {
                v = e.literal.s;
                for (char& c : v)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            // A quoted value was put into upper case for the comparison, but the message shows it
            // through dump, as the expression was written.
            if (!v.empty() && v != "ON" && v != "ONCE" && v != "OFF")
                Error(line, 36, BareName(e).empty() ? dump(e) : v);
        }
    }

    // Reports unknown options as message 36 and stores the option flags in the line's record.
    // Checking goes on after an error, so one statement can report several words. Statements
    // without a table or a check of their own are left alone, flags included.
    void CheckOptions(const Stmt& s, int line, ZelStatement* rec) {
        switch (s.code) {
        case kSort:
        case kPriority:
            CheckNameList(s, line);
            return;
        case kWplane:
            CheckWplane(s, line, rec);
            return;
        case kSequence:
            CheckSequence(s, line);
            return;
        default:
            break;
        }
        const OptionTable* t = OptionsOf(s.code);
        unsigned flags = 0;
        bool same = false, trans = false;
        // For CUT the flags hold a mode number, not bits: TOOL.CENTER gives 2 and TOOL.TIP gives
        // 3. The last such argument wins. The prefix is required, so TIP alone is an error.
        if (s.code == kCut) { // CUT: PART, TOOL, then prefix.RTCP / .ORIGIN / .CENTER / .TIP
            for (const StmtArgAst& a : s.args) {
                std::string n = staticName(*a.expr);
                if (n == "PART" || n == "TOOL") continue;
                size_t dot = n.rfind('.');
                std::string last = dot == std::string::npos ? n : n.substr(dot + 1);
                static const char* const modes[] = {"RTCP", "ORIGIN", "CENTER", "TIP"};
                int mode = -1;
                for (int k = 0; k < 4; ++k)
                    if (last == modes[k]) mode = k;
                if (mode < 0 || dot == std::string::npos) {
                    Error(line, 36, n.empty() ? dump(*a.expr) : n);
                    continue;
                }
                flags = static_cast<unsigned>(mode);
            }
            if (rec) rec->flags = flags;
            return;
        }
        if (!t) return;
        for (const StmtArgAst& a : s.args) {
            if (!a.key.empty()) {
                if (!t->keyed || !t->bits.count(a.key)) Error(line, 36, a.key);
                continue;
            }
            std::string n = staticName(*a.expr);
            if (a.expr->kind == Expr::Path && a.expr->path.size() == 1 && !n.empty()) {
                auto it = t->bits.find(n);
                if (it == t->bits.end()) {
                    Error(line, 36, n);
                    continue;
                }
                if (n == "SAME") same = true;
                if (n == "TRANS") trans = true;
                if (it->second >= 0 && n != "SAME") flags |= 1u << it->second;
            } else if (a.expr->kind == Expr::Literal && a.expr->literal.kind == ZV_TEXT && !t->texts) {
                Error(line, 36, "'" + a.expr->literal.s + "'");
            }
        }
        // Decided after the loop so that the order of SAME and TRANS does not matter. SAME with
        // ROTX gives 1 + 4 = 5; SAME, TRANS and ROTX give 2 + 4 = 6. TRANS without SAME leaves no
        // flag.
        if (same) flags |= trans ? 0x2u : 0x1u;
        if (rec) rec->flags = flags;
    }

    // The parsed statement of a command line for the programs (major word, parameters, flags).
    void FillLineStatement(ZelLine* rec, const Stmt& s0, const std::string& text) {
        // For a CASE label with a statement on the same line, the record describes that statement.
        // Empty lines, comments, assignments and bare labels leave the line without a record, and
        // any record from an earlier compile is freed first.
        const Stmt* s = &s0;
        if (s->kind == Stmt::Label && s->inner) s = s->inner.get();
        FreeStatement(rec->stmt);
        rec->stmt = nullptr;
        if (s->kind == Stmt::Empty || s->kind == Stmt::Comment || s->kind == Stmt::Assign || s->kind == Stmt::Label)
            return;
        ZelStatement* st = NewRecord<ZelStatement>();
        rec->stmt = st;
        st->text = TextDup(text);
        st->major = TextDup(s->kind == Stmt::Call ? std::string("CALL") : s->word.empty() ? StatementWord(text) : s->word);
        st->code = s->code;
        const std::vector<StmtArgAst>& args = s->args;
        if (!args.empty()) {
            // The zeroed memory matters: key stays null for a parameter without KEY=. The kinds
            // set below are 1 number, 3 quoted text, 4 bare name and 5 any other expression as
            // text. MatchesSyntaxForms relies on 1 and 4.
            st->params = static_cast<ZelParam*>(std::calloc(args.size(), sizeof(ZelParam)));
            if (!st->params) throw std::bad_alloc();
            st->nparams = static_cast<int>(args.size());
            for (size_t k = 0; k < args.size(); ++k) {
                ZelParam& p = st->params[k];
                const Expr& e = *args[k].expr;
                if (!args[k].key.empty()) p.key = TextDup(args[k].key);
                if (e.kind == Expr::Literal && e.literal.isNumber()) {
                    p.kind = 1;
                    p.d = e.literal.number();
                    p.text = TextDup(e.literal.kind == ZV_INT ? std::to_string(e.literal.i) : textForm(e.literal));
                } else if (e.kind == Expr::Literal && e.literal.kind == ZV_TEXT) {
                    p.kind = 3;
                    p.text = TextDup(e.literal.s);
                } else if (e.kind == Expr::Path && e.path.size() == 1 && !staticName(e).empty()) {
                    p.kind = 4;
                    p.text = TextDup(e.path[0].name);
                } else {
                    p.kind = 5;
                    p.text = TextDup(dump(e));
                }
            }
        }
        st->lineNo = 0;
    }

    // Emits the instructions of one statement and keeps the block stack up to date. hook is given
    // to one instruction of the statement at most, so that a line compiled into several
    // instructions stops the debugger once.
    void Statement(const Stmt& s, ZelLine* rec, int line, bool hook) {
        switch (s.kind) {
        case Stmt::Empty:
        case Stmt::Comment:
            return;
        case Stmt::Label: {
            // A label must stand directly in its CASE. Inside an IF within the CASE, the innermost
            // block is the IF and the label is refused.
            Block* c = blocks_.empty() ? nullptr : &blocks_.back();
            if (!c || c->kind != Stmt::Case) {
                std::string l = s.isDefault ? "DEFAULT" : s.label.kind == ZV_TEXT ? "'" + s.label.s + "'" : textForm(s.label);
                Error(line, 33, l, "CASE");
                return;
            }
            // The clause before this label ends by jumping back to CaseNext rather than running on
            // into the new clause. The label's target is taken after that Jump, so it points at
            // the first instruction of its own clause.
            if (c->clauseOpen) {
                Instr j = Make(Instr::Jump, rec, line, false);
                j.target = c->first;
                Emit(std::move(j));
            }
            c->clauseOpen = true;
            CaseLabel lab;
            lab.isDefault = s.isDefault;
            lab.value = s.label;
            lab.target = Here();
            cm_->cases[static_cast<size_t>(c->aux)].push_back(lab);
            if (s.inner) Statement(*s.inner, rec, line, hook);
            return;
        }
        default:
            break;
        }
        // Between CASE and its first label no clause would ever reach a statement, so it is
        // refused. ENDCASE and RETURN are let through, and labels, comments and empty lines have
        // already been dealt with above.
        if (!blocks_.empty() && blocks_.back().kind == Stmt::Case && !blocks_.back().clauseOpen &&
            s.kind != Stmt::EndCase && s.kind != Stmt::Return) {
            Error(line, 30);
            return;
        }
        switch (s.kind) {
        case Stmt::Assign: {
            Instr in = Make(Instr::Assign, rec, line, hook);
            in.temp = s.temp;
            in.lhs = Target(*s.target);
            in.expr = CompileExpr(*s.exprs[0], cm_);
            Emit(std::move(in));
            return;
        }
        case Stmt::If: {
            Instr in = Make(Instr::JumpIfNot, rec, line, hook);
            in.expr = CompileExpr(*s.exprs[0], cm_);
            Block b;
            b.kind = Stmt::If;
            b.line = line;
            b.first = Emit(std::move(in));
            Push(std::move(b));
            return;
        }
        // The false branch of the IF must land behind the Jump that ends the true branch. With the
        // test at 4 and a body at 5 and 6, ELSE puts its Jump at 7 and sets the target of 4 to 8.
        // The block then remembers 7, whose target ENDIF fills in.
        case Stmt::Else: {
            if (blocks_.empty() || blocks_.back().kind != Stmt::If) {
                Error(line, 33, "ELSE", "IF");
                return;
            }
            Block& b = blocks_.back();
            int j = Emit(Make(Instr::Jump, rec, line, false));
            cm_->code[static_cast<size_t>(b.first)].target = Here();
            b.kind = Stmt::Else;
            b.first = j;
            return;
        }
        case Stmt::EndIf:
            if (blocks_.empty() || (blocks_.back().kind != Stmt::If && blocks_.back().kind != Stmt::Else)) {
                Error(line, 33, "ENDIF", "IF");
                return;
            }
            cm_->code[static_cast<size_t>(blocks_.back().first)].target = Here();
            blocks_.pop_back();
            return;
        // The counter is set up by an instruction of its own in front of the test, and the loop
        // returns to the test. With WhileInit at 3, the test at 4 and a body at 5 and 6, ENDWHILE
        // puts Loop at 7 with target 4, and the exits go to 8. Returning to 3 would restart the
        // counter on each round.
        case Stmt::While: {
            Block b;
            b.kind = Stmt::While;
            b.line = line;
            b.aux = cm_->loops++;
            Instr init = Make(Instr::WhileInit, rec, line, false);
            init.aux = b.aux;
            Emit(std::move(init));
            Instr in = Make(Instr::JumpIfNot, rec, line, hook);
            in.expr = CompileExpr(*s.exprs[0], cm_);
            b.first = Emit(std::move(in));
            Push(std::move(b));
            return;
        }
        case Stmt::EndWhile: {
            Block b;
            if (!PopBlock(Stmt::While, line, "ENDWHILE", "WHILE", b)) return;
            Instr loop = Make(Instr::Loop, rec, line, false);
            loop.target = b.first;
            loop.aux = b.aux;
            Emit(std::move(loop));
            PatchExits(b);
            return;
        }
        // CaseBegin runs once and evaluates the values; CaseNext is the point every finished
        // clause returns to. Its target, the way out, is set by ENDCASE. The label table is found
        // through aux, so nested CASEs keep their labels apart.
        case Stmt::Case: {
            Block b;
            b.kind = Stmt::Case;
            b.line = line;
            b.aux = static_cast<int>(cm_->cases.size());
            cm_->cases.emplace_back();
            Instr in = Make(Instr::CaseBegin, rec, line, hook);
            for (const ExprPtr& e : s.exprs) in.exprs.push_back(CompileExpr(*e, cm_));
            in.aux = b.aux;
            Emit(std::move(in));
            Instr next = Make(Instr::CaseNext, rec, line, false);
            next.aux = b.aux;
            b.first = Emit(std::move(next));
            Push(std::move(b));
            return;
        }
        case Stmt::EndCase: {
            Block b;
            if (!PopBlock(Stmt::Case, line, "ENDCASE", "CASE", b)) return;
            // The last clause also has to return to CaseNext. A CASE without any label has no
            // clause to close, so no Jump is needed.
            if (b.clauseOpen) {
                Instr j = Make(Instr::Jump, rec, line, false);
                j.target = b.first;
                Emit(std::move(j));
            }
            PatchExits(b);
            return;
        }
        // AllBegin lists the family once, and ENDALL jumps back to AllNext, not to AllBegin, which
        // would start a new list. When the items run out, AllNext itself drops the state before it
        // leaves.
        case Stmt::All: {
            Block b;
            b.kind = Stmt::All;
            b.line = line;
            Instr in = Make(Instr::AllBegin, rec, line, hook);
            in.text = s.word;
            Emit(std::move(in));
            Instr next = Make(Instr::AllNext, rec, line, false);
            next.lhs = Target(*s.target);
            b.first = Emit(std::move(next));
            Push(std::move(b));
            return;
        }
        case Stmt::EndAll: {
            Block b;
            if (!PopBlock(Stmt::All, line, "ENDALL", "ALL", b)) return;
            Instr j = Make(Instr::Jump, rec, line, false);
            j.target = b.first;
            Emit(std::move(j));
            PatchExits(b);
            return;
        }
        // Leaves the innermost WHILE, CASE or ALL; IF blocks in between are skipped, as they keep
        // no state at run time. In a CASE inside a WHILE it therefore ends only the CASE.
        case Stmt::Break: {
            Block* target = nullptr;
            for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
                if (it->kind == Stmt::While || it->kind == Stmt::Case || it->kind == Stmt::All) {
                    target = &*it;
                    break;
                }
            if (!target) {
                Error(line, 33, "BREAK", "WHILE");
                return;
            }
            // CASE and ALL have a state that must be popped before leaving, or it would stay
            // behind for the enclosing block. The pop is then the first instruction of the line,
            // so it takes the hook and the Jump goes without.
            if (target->kind != Stmt::While) {
                Instr pop = Make(target->kind == Stmt::Case ? Instr::CaseEnd : Instr::AllEnd, rec, line, hook);
                hook = false;
                Emit(std::move(pop));
            }
            target->breaks.push_back(Emit(Make(Instr::Jump, rec, line, hook)));
            return;
        }
        case Stmt::Return: {
            Instr in = Make(Instr::Return, rec, line, hook);
            if (!s.exprs.empty()) in.expr = CompileExpr(*s.exprs[0], cm_);
            Emit(std::move(in));
            return;
        }
        case Stmt::Call: {
            Instr in = Make(Instr::Call, rec, line, hook);
            in.text = s.word;
            for (const StmtArgAst& a : s.args) in.args.push_back(Arg(a));
            Emit(std::move(in));
            return;
        }
        case Stmt::Command:
            Command(s, rec, line, hook);
            return;
        default:
            return;
        }
    }

    // Checks the arguments and chooses the instruction. Statements with an instruction of their
    // own replace op; all others stay Command and carry their code and arguments to the handler.
    void Command(const Stmt& s, ZelLine* rec, int line, bool hook) {
        CheckOptions(s, line, rec->stmt);
        Instr in = Make(Instr::Command, rec, line, hook);
        in.code = s.code;
        in.text = s.word;
        switch (s.code) {
        case kLabel:
        case kJump: {
            if (s.args.size() != 1 || staticName(*s.args[0].expr).empty()) {
                Error(line, 37, s.word);
                return;
            }
            std::string name = staticName(*s.args[0].expr);
            if (s.code == kLabel) {
                if (labels_.count(name)) Error(line, 37, s.word);
                // A LABEL emits nothing and stands for the index of the next instruction. Its
                // block path is stored with it for the comparison with each JUMP.
                labels_[name] = {Here(), Path()};
                return;
            }
            in.op = Instr::Jump;
            jumps_.push_back({Emit(std::move(in)), line, name, Path()});
            return;
        }
        case kStop:
            if (!s.args.empty()) Error(line, 37, s.word);
            in.op = Instr::Stop;
            break;
        case kCeerror:
            if (s.args.empty()) Error(line, 37, s.word);
            in.op = Instr::Ceerror;
            break;
        case kTrace: {  // TRACE(ON), TRACE(OFF), TRACE(BREAK, line)
            // A keyed or missing first argument gives an empty word. One argument is then
            // expected, so TRACE() fails on the count with message 37, while TRACE with a single
            // unknown word fails on the word with message 36.
            std::string w = s.args.empty() || !s.args[0].key.empty() ? "" : staticName(*s.args[0].expr);
            size_t want = w == "BREAK" ? 2 : 1;
            if (s.args.size() != want) {
                Error(line, 37, s.word);
                return;
            }
            if (w != "ON" && w != "OFF" && w != "BREAK") {
                Error(line, 36, w.empty() ? dump(*s.args[0].expr) : w);
                return;
            }
            in.op = Instr::Trace;
            break;
        }
        case kUnit:
            if (s.args.size() != 1) Error(line, 37, s.word);
            in.op = Instr::Unit;
            break;
        case kDisplay:
            in.op = Instr::Display;
            break;
        case kSplit:
            // The least is a delimiter, a text and one target. All go into exprs in that order, so
            // the targets start at index 2, and each must be a path because it is written to.
            if (s.args.size() < 3) {
                Error(line, 37, s.word);
                return;
            }
            in.op = Instr::Split;
            in.exprs.push_back(CompileExpr(*s.args[0].expr, cm_));
            in.exprs.push_back(CompileExpr(*s.args[1].expr, cm_));
            for (size_t k = 2; k < s.args.size(); ++k) {
                if (s.args[k].expr->kind != Expr::Path) {
                    Error(line, 37, s.word);
                    return;
                }
                in.exprs.push_back(Target(*s.args[k].expr));
            }
            Emit(std::move(in));
            return;
        default:
            break;
        }
        for (const StmtArgAst& a : s.args) {
            // CUT names components and the tool point (PART, TOOL.TIP): words, not variables.
            std::string name = s.code == kCut ? staticName(*a.expr) : std::string();
            if (!name.empty()) {
                ArgC c;
                c.word = name;
                in.args.push_back(std::move(c));
                continue;
            }
            // SOLUTION(GOTO/x, ...): the statement word, then its first number.
            const Expr& e = *a.expr;
            if (s.code == 93 && e.kind == Expr::Binary && e.name == "/" && e.args[0]->kind == Expr::Path &&
                e.args[0]->path.size() == 1 && !e.args[0]->path[0].indirect && !e.args[0]->path[0].subscript) {
                // The parser reads GOTO/5 as a division. It is taken apart here into the word
                // "GOTO/" and the value 5, so GOTO/5, 6 becomes three arguments: "GOTO/", 5 and 6.
                ArgC w, v;
                w.word = e.args[0]->path[0].name + "/";
                v.expr = CompileExpr(*e.args[1], cm_);
                in.args.push_back(std::move(w));
                in.args.push_back(std::move(v));
                continue;
            }
            in.args.push_back(Arg(a));
        }
        Emit(std::move(in));
    }

    // An assignment target: locals get their slot.
    NodePtr Target(const Expr& e) { return CompileExpr(e, cm_); }

    void Push(Block b) {
        b.id = ++nextId_;
        blocks_.push_back(std::move(b));
    }

    // Takes the innermost block when it is of the kind the closing word ends; otherwise message 33.
    bool PopBlock(Stmt::Kind kind, int line, const char* closing, const char* opening, Block& out) {
        if (blocks_.empty() || blocks_.back().kind != kind) {
            Error(line, 33, closing, opening);
            return false;
        }
        out = std::move(blocks_.back());
        blocks_.pop_back();
        return true;
    }

    // The block's first instruction and its BREAKs leave to the next instruction.
    void PatchExits(const Block& b) {
        cm_->code[static_cast<size_t>(b.first)].target = Here();
        for (int k : b.breaks) cm_->code[static_cast<size_t>(k)].target = Here();
    }

    struct LabelAt {
        int instr;
        std::vector<int> path;
    };
    struct JumpAt {
        int instr;
        int line;
        std::string name;
        std::vector<int> path;
    };

    CompiledMacro* cm_;
    ZelMacro* m_;
    std::vector<Block> blocks_;
    std::map<std::string, LabelAt> labels_;
    std::vector<JumpAt> jumps_;
    int nextId_ = 0;
};

// Adds at the end of the list so that errors keep the order in which they were found. ctx must not
// be null.
void AppendSyntaxError(GlVar ctx, int line, const std::string& text) {
    ZelSyntaxError* e = NewRecord<ZelSyntaxError>();
    e->line = line;
    e->text = TextDup(text);
    ZelSyntaxError** tail = &ctx->syntaxErrors;
    while (*tail) tail = &(*tail)->next;
    *tail = e;
}

// Call forms registered by FormatFunc: the items of each form.
struct SyntaxForms {
    std::vector<std::vector<std::string>> forms;
};

} // namespace

// Builds the node tree from the leaves upwards. An expression kind without a case of its own comes
// out as a default constant.
NodePtr CompileExpr(const Expr& e, CompiledMacro* cm) {
    auto n = std::make_unique<Node>();
    switch (e.kind) {
    case Expr::Literal:
        n->op = Node::Const;
        n->k = e.literal;
        return n;
    case Expr::Path: {
        std::string name = staticName(e);
        if (!name.empty()) {
            // With a macro given, a single name becomes a local even when it is only read, and
            // gets its slot here. Without one, or with several segments such as GLOBAL.X, the name
            // is resolved at run time.
            if (cm && e.path.size() == 1) {
                n->op = Node::Local;
                n->slot = SlotFor(cm, name);
                n->name = name;
            } else {
                n->op = Node::Named;
                n->name = name;
            }
            return n;
        }
        // An element of a single-segment array keeps its name and its one or two index nodes; no
        // slot is set here. Paths that also have indirections or further segments become Dynamic,
        // built segment by segment.
        if (e.path.size() == 1 && !e.path[0].indirect && e.path[0].subscript) {
            n->op = Node::LocalElem;
            n->name = e.path[0].name;
            n->kids.push_back(CompileExpr(*e.path[0].subscript, cm));
            if (e.path[0].subscript2) n->kids.push_back(CompileExpr(*e.path[0].subscript2, cm));
            return n;
        }
        n->op = Node::Dynamic;
        for (const Segment& s : e.path) {
            PathSeg ps;
            ps.name = s.name;
            if (s.indirect) ps.indirect = CompileExpr(*s.indirect, cm);
            if (s.subscript) ps.subscript = CompileExpr(*s.subscript, cm);
            if (s.subscript2) ps.subscript2 = CompileExpr(*s.subscript2, cm);
            n->segs.push_back(std::move(ps));
        }
        return n;
    }
    case Expr::Call:
        n->name = e.name;
        if (e.name == "EXIST" && e.args.size() == 1) {
            n->op = Node::Exist;
            std::string arg = staticName(*e.args[0]);
            // A fixed path is kept as text and not compiled, so asking whether a name exists does
            // not itself create a local of that name.
            if (!arg.empty())
                n->k = Value::text(arg);
            else
                n->kids.push_back(CompileExpr(*e.args[0], cm));
            return n;
        }
        // A built-in takes precedence over a function macro of the same name. An unknown name is
        // no error here: the node becomes a Function, to be found by name when it runs.
        n->fn = FindBuiltin(e.name);
        n->op = n->fn ? Node::Builtin : Node::Function;
        for (const ExprPtr& a : e.args) n->kids.push_back(CompileExpr(*a, cm));
        return n;
    case Expr::Unary:
        n->op = e.name == "NOT" ? Node::Not : e.name == "-" ? Node::Neg : Node::Plus;
        n->kids.push_back(CompileExpr(*e.args[0], cm));
        return n;
    case Expr::Binary: {
        n->op = Node::Binary;
        n->bop = OpOf(e.name);
        n->name = e.name;
        n->kids.push_back(CompileExpr(*e.args[0], cm));
        n->kids.push_back(CompileExpr(*e.args[1], cm));
        // Constant operands fold; a failing operation is left for the run to report.
        Value r;
        EvalError err;
        // The operands are already compiled, so folding works its way up: in 2*3+1 the product
        // becomes 6 first and the sum then 7. The node turns into a plain constant, which also
        // lets Run recognise it for the quicker forms.
        if (n->kids[0]->op == Node::Const && n->kids[1]->op == Node::Const &&
            applyBinary(e.name, n->kids[0]->k, n->kids[1]->k, r, err)) {
            n->op = Node::Const;
            n->k = std::move(r);
            n->kids.clear();
        }
        return n;
    }
    }
    return n;
}

void SetSyntaxCheckMode(bool on) { g_syntaxCheck = on; }
bool SyntaxCheckMode() { return g_syntaxCheck; }

// The old form is dropped before anything else, so a failed compile leaves the macro without one.
// The expression order is recorded in the new form because both the parser and the later check in
// Compiled depend on it.
bool Compile(GlVar ctx, ZelMacro* m) {
    FreeCompiled(m);
    auto cm = std::make_unique<CompiledMacro>();
    cm->leftToRight = ctx && ctx->settings && ctx->settings->leftToRight;
    Compiler c(cm.get(), m);
    c.Run();
    if (c.errors.empty()) {
        // The form remembers the head line it was indexed under, so FreeCompiled finds the entry
        // even if the macro's first line has been replaced since. On success the macro takes
        // ownership of the form.
        cm->first = m->first;
        if (m->first) ByFirstLine()[m->first] = m;
        m->compiled = cm.release();
        return true;
    }
    bool check = SyntaxCheckMode();
    ZelMacro* saved = ctx && ctx->run ? ctx->run->curMacro : nullptr;
    // While the errors are reported, the macro being compiled stands in as the current one. The
    // previous one is put back afterwards, since compiling can happen in the middle of another
    // macro's run.
    if (ctx && ctx->run) ctx->run->curMacro = m;
    for (const CompileError& e : c.errors) {
        // In syntax check mode the errors are gathered in the context's list with their line
        // numbers; otherwise each is raised. The list belongs to the context, so without one they
        // are raised too.
        if (check && ctx) {
            std::string text = FormatText(MessageText(ctx, e.message), {e.a, e.b});
            AppendSyntaxError(ctx, e.line, text);
        } else {
            Raise(ctx, e.message, {e.a, e.b});
        }
    }
    if (ctx && ctx->run) ctx->run->curMacro = saved;
    return false;
}

// Compiles on first use and again when the setting for the expression order differs from the one
// the form was built with. The result is null when there is no macro or it has errors. It belongs
// to the macro and may be replaced by the next compile.
CompiledMacro* Compiled(GlVar ctx, ZelMacro* m) {
    if (!m) return nullptr;
    bool ltr = ctx && ctx->settings && ctx->settings->leftToRight;
    auto* cm = static_cast<CompiledMacro*>(m->compiled);
    if (cm && cm->leftToRight != ltr) cm = nullptr; // the expression order changed
    if (!cm && !Compile(ctx, m)) return nullptr;
    return static_cast<CompiledMacro*>(m->compiled);
}

void FreeCompiled(ZelMacro* m) {
    if (!m || !m->compiled) return;
    auto* cm = static_cast<CompiledMacro*>(m->compiled);
    auto it = ByFirstLine().find(cm->first);
    // The entry is removed only if it still belongs to this macro. Another macro compiled with the
    // same head line would have overwritten it and must stay findable.
    if (it != ByFirstLine().end() && it->second == m) ByFirstLine().erase(it);
    m->compiled = nullptr;
    // A frame still running the old form (a macro recompiled at a breakpoint) keeps it until it returns.
    if (cm->running > 0)
        cm->detached = true;
    else
        delete cm;
}

ZelMacro* CompiledMacroByFirstLine(const ZelLine* first) {
    auto it = ByFirstLine().find(first);
    return it == ByFirstLine().end() ? nullptr : it->second;
}

void FreeSyntaxFormPtr(void* form) {
    delete static_cast<SyntaxForms*>(form);
}

// The pointer is cleared after the delete, so a second call does nothing and AddSyntaxForm starts
// a new set.
void FreeSyntaxForms(ZelMacro* m) {
    if (!m || !m->syntaxForm) return;
    delete static_cast<SyntaxForms*>(m->syntaxForm);
    m->syntaxForm = nullptr;
}

// Items of "NAME/a,b,c " after the "/" (trimmed, upper case); "NAME/" or "NAME" gives none.
namespace {
// For "NAME/#, adjust,," the pieces are "#", "ADJUST" and two empty ones, and the empty ones at
// the end are dropped. Empty items in the middle stay, because an item's position is the position
// of the parameter it describes.
std::vector<std::string> FormItems(const std::string& form) {
    std::vector<std::string> items;
    size_t slash = form.find('/');
    if (slash == std::string::npos) return items;
    std::string rest = form.substr(slash + 1), cur;
    auto flush = [&] {
        size_t b = cur.find_first_not_of(" \t"), e = cur.find_last_not_of(" \t");
        items.push_back(b == std::string::npos ? std::string() : cur.substr(b, e - b + 1));
        cur.clear();
    };
    for (char c : rest) {
        if (c == ',')
            flush();
        else
            cur += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    flush();
    while (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}
} // namespace

// Takes over the form by its items only; the name before the "/" is not kept. A form without items
// is stored as well and fits a call without parameters.
bool AddSyntaxForm(ZelMacro* m, const std::string& form) {
    if (!m) return false;
    if (!m->syntaxForm) m->syntaxForm = new SyntaxForms();
    static_cast<SyntaxForms*>(m->syntaxForm)->forms.push_back(FormItems(form));
    return true;
}

// One fitting form is enough, and a macro without forms accepts every call. "#" asks for a number,
// "@" for any bare name, and other items for that very name regardless of case. Keys are not
// looked at. A null stmt counts as a call without parameters.
bool MatchesSyntaxForms(const ZelMacro* m, const ZelStatement* stmt) {
    if (!m || !m->syntaxForm) return true;
    const auto& forms = static_cast<const SyntaxForms*>(m->syntaxForm)->forms;
    if (forms.empty()) return true;
    int n = stmt ? stmt->nparams : 0;
    for (const auto& f : forms) {
        bool ok = true;
        size_t k = 0;
        for (; ok && k < f.size(); ++k) {
            // "*" accepts whatever follows, including nothing, which is why it is tested before
            // the parameter count. For the form "#,*" and one number, the loop stops at k = 1,
            // which is below the form's 2 items, and the call fits.
            if (f[k] == "*") break;
            if (static_cast<int>(k) >= n) {
                ok = false;
                break;
            }
            const ZelParam& p = stmt->params[k];
            if (f[k] == "#")
                ok = p.kind == 1;
            else if (f[k] == "@")
                ok = p.kind == 4;
            else
                ok = p.kind == 4 && p.text && strcasecmp(p.text, f[k].c_str()) == 0;
        }
        // Without a "*" the loop has used up the form, so the counts must be equal: the form
        // "#,ADJUST" refuses a call with a third parameter.
        if (ok && (k < f.size() || static_cast<int>(f.size()) == n)) return true;
    }
    return false;
}

} // namespace zel::lang
