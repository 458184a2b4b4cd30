// The executable form of a macro: expressions as nodes with locals resolved to slots, statements as a
// flat instruction list with resolved jumps. Shared by the compiler and the interpreter.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lang/ast.h"
#include "lang/env.h"
#include "lang/eval.h"
#include "lang/fastexpr.h"
#include "lang/interp.h"
#include "lang/statements.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel::lang {

class Family;
struct Node;
using NodePtr = std::unique_ptr<Node>;

enum class BinOp : unsigned char { Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Le, Gt, Ge, And, Or };

struct PathSeg {
    std::string name;
    NodePtr indirect;
    NodePtr subscript;
    NodePtr subscript2;
};

// A node starts a cache line: what the statement loop reads of it (its look-ups, a constant's
// kind and number) lies in that line.
struct alignas(64) Node {
    enum Op : unsigned char {
        Const,
        Local,     // slot
        LocalElem, // slot's array element: name "A", kids[0] the index, kids[1] a second one
        Named,     // a path without indirections or subscripts: name
        Dynamic,   // a path with indirections or subscripts: segs
        Neg,
        Plus,
        Not,
        Binary,
        Builtin,   // fn, kids = arguments
        Exist,     // EXIST(path or text): name / kids[0]
        Function,  // function macro: name, kids = arguments
    } op = Const;
    BinOp bop = BinOp::Add;
    // Named: what the path's first segment names, found on its first use, and the look-up kept
    // for it (a GLOBAL or SYSTEM variable while the set of variables stays the same; a family
    // while the context's families stay the same; an item of a statement list, "CLDATAN.2").
    // The fields the statement loop reads come first, with op and the start of k: one cache line.
    enum Scope : unsigned char { ScopeUnknown, ScopeGlobal, ScopeFamily, ScopeItem, ScopeOther };
    mutable Scope scope = ScopeUnknown;
    mutable char list = 0;       // ScopeItem: the list and its item
    int slot = -1;
    mutable int number = 0;      // ScopeItem of CLDATAN.k: k
    mutable int familySlot = -1; // the family's binding of the path, -1 none
    mutable VarRef var;
    mutable Family* family = nullptr;
    mutable unsigned long boundSet = 0; // familySet while family has bound the path (familySlot), else 0
    Value k;
    mutable bool second = false;
    mutable int item = 0;
    mutable unsigned long familySet = 0;
    std::string name;
    std::vector<PathSeg> segs;
    std::vector<NodePtr> kids;
    const void* fn = nullptr;
};

struct ArgC {
    std::string key;
    std::string word; // a bare name: a word unless it is a local that is set when the statement runs
    int wordSlot = -1;
    NodePtr expr;
    // The instruction's list took this local's whole value last (a slot that held more than a
    // number); else its value differs from a new one in kind and number only.
    mutable bool wholeValue = false;
};

struct CaseLabel {
    bool isDefault = false;
    Value value;
    int target = 0;
};

// The instruction codes in their order (Instr::Op), for tables by code.
#define ZEL_INSTR_OPS(X)                                                                           \
    X(Nop) X(Assign) X(JumpIfNot) X(Jump) X(WhileInit) X(Loop) X(CaseBegin) X(CaseNext) X(CaseEnd) \
    X(AllBegin) X(AllNext) X(AllEnd) X(Return) X(Call) X(Command) X(Split) X(Display) X(Stop)      \
    X(Ceerror) X(Trace) X(Unit)

// An instruction starts a cache line: the first holds what every case reads, the second what a
// Command or Call adds.
struct alignas(64) Instr {
    enum Op : unsigned char {
        Nop,
        Assign,    // lhs = expr
        JumpIfNot, // expr false: target
        Jump,
        WhileInit, // aux = loop counter index
        Loop,      // back to target, counting in aux
        CaseBegin, // evaluate exprs, push; then CaseNext
        CaseNext,  // aux = case table index; target = end
        CaseEnd,   // pop (BREAK or end)
        AllBegin,  // list the family (text) into a new state; lhs = loop variable
        AllNext,   // next item into lhs, or pop and go to target
        AllEnd,    // pop (BREAK)
        Return,    // optional expr
        Call,      // text = major word, args
        Command,   // code, text = statement word, args
        Split,     // SPLIT("d", text, targets...)
        Display,   // DISPLAY(args)
        Stop,
        Ceerror,
        Trace,
        Unit,
    } op = Nop;
    // What the statement loop reads comes first: an instruction spans few cache lines.
    bool hook = false;    // debugger and trace point (first instruction of a statement line)
    unsigned char key = 0; // op * 2 + hook, what the statement loop switches on (set when compiled)
    bool temp = false;    // "!" assignment
    bool peek = false;              // Assign of a constant or a local to a name or a local
    bool namedExpr = false;         // Assign of a path without indirections (CLDATAN.1, GLOBAL.X)
    bool namedCompare = false;      // JumpIfNot of a comparison of such a path with a number constant
    bool namedTest = false;         // JumpIfNot of such a path alone (IF (GLOBAL.FLAG)), without fast
    mutable const void* label = nullptr; // the statement loop's case of key (set on the form's first run)
    int target = 0;
    int fastSlot = -1;              // Assign with fast: the local slot it writes
    NodePtr lhs;
    NodePtr expr;
    std::unique_ptr<FastExpr> fast; // expr's numeric fast form (Assign, JumpIfNot), or null
    ZelLine* rec = nullptr;
    // Command and Call: the argument list of the last run, kept with its keys, words and text
    // storage for the next one; busy while a run of this instruction uses it (a nested run of the
    // same instruction takes a list of its own).
    mutable bool argsBusy = false;
    mutable bool argsMade = false; // argList holds an entry per argument, with its key
    int code = 0;
    // Command: its handler while the context's set of handlers stays the same.
    mutable unsigned long handlerSet = 0;
    mutable StatementFn handler = nullptr;
    std::vector<ArgC> args;
    mutable std::vector<StmtArg> argList;
    int aux = 0;
    int line = 0;         // 1-based line in the macro
    std::vector<NodePtr> exprs;
    std::string text;
};

namespace detail {
#define ZEL_OP_CODE(OP) Instr::OP,
constexpr Instr::Op kInstrOps[] = {ZEL_INSTR_OPS(ZEL_OP_CODE)};
#undef ZEL_OP_CODE
constexpr bool InstrOpsInOrder() {
    for (size_t k = 0; k < std::size(kInstrOps); ++k)
        if (kInstrOps[k] != k) return false;
    return std::size(kInstrOps) == Instr::Unit + 1u;
}
static_assert(InstrOpsInOrder(), "ZEL_INSTR_OPS lists Instr::Op in its order");
}  // namespace detail

class CompiledMacro {
public:
    std::vector<Instr> code;
    std::vector<std::string> slotNames;              // locals by slot
    std::unordered_map<std::string, int> slots;      // local name -> slot
    std::vector<std::vector<CaseLabel>> cases;       // label tables of the CASE statements
    int loops = 0;                                   // WHILE loop counters
    bool leftToRight = false;                        // the expression order it was compiled with
    const ZelLine* first = nullptr;                  // the macro's head line when compiled
    int running = 0;                                 // frames executing this form
    std::atomic<bool> labelled{false};               // every instruction has its label
    const unsigned long serial = NewSerial();        // never the same for two forms, never 0
    bool detached = false;                           // freed while running: the last frame deletes it
    int SlotOf(const std::string& name) const {
        auto it = slots.find(name);
        return it == slots.end() ? -1 : it->second;
    }

private:
    static unsigned long NewSerial() {
        static std::atomic<unsigned long> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
};

// Compiles an expression tree (locals to slots of cm when given, else by name at run time).
NodePtr CompileExpr(const Expr& e, CompiledMacro* cm);

// Registers a call form ("NAME/#,ADJUST,# ") for the syntax check of m.
bool AddSyntaxForm(ZelMacro* m, const std::string& form);
// Frees a form held in ZelMacro::syntaxForm (null allowed).
void FreeSyntaxFormPtr(void* form);
// The compiled macro whose first line is first (any context), or null.
ZelMacro* CompiledMacroByFirstLine(const ZelLine* first);

// Built-in functions by name (null when none) and calling one.
const void* FindBuiltin(const std::string& name);
bool CallBuiltinRef(const void* fn, const std::string& name, const std::vector<Value>& args, Value& out,
                    EvalError& err);

} // namespace zel::lang
