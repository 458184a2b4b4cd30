// The macro interpreter: compiling a macro record once into its executable form, running it in a
// context with call frames, and the two interfaces through which higher layers take part: the macro
// store (finding macros for CALL and function macros) and the statements whose effect they own
// (OUTPUT, MIMIC, MOVE, SEQNO ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/eval.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel {
class Arena;
class HeapFreeBatch;
}  // namespace zel

namespace zel::lang {

class CompiledMacro; // private form held in ZelMacro::compiled

// Compiles m (lines m->first up to m->last, or to the end without a last line) and stores the form in
// m->compiled, freeing an old one first; command lines get their parsed ZelLine::stmt. Errors
// (messages 30-39 with line numbers) go to ctx->syntaxErrors in syntax-check mode, else to the error
// callback with the macro's head. False on errors; m->compiled is then null.
bool Compile(GlVar ctx, ZelMacro* m);
// m->compiled, compiled first when it is null; null when the macro does not compile.
CompiledMacro* Compiled(GlVar ctx, ZelMacro* m);
// Frees m->compiled (null stays null). The store calls it whenever a macro's lines change and before
// it frees a macro.
void FreeCompiled(ZelMacro* m);
// Frees m->syntaxForm, the call forms registered with FormatFunc.
void FreeSyntaxForms(ZelMacro* m);
// Whether stmt matches one of m's registered call forms (true when m has none).
bool MatchesSyntaxForms(const ZelMacro* m, const ZelStatement* stmt);

// Process-wide syntax-check compile mode (ZelAPI_POST_SetSynChk).
void SetSyntaxCheckMode(bool on);
bool SyntaxCheckMode();

// Implemented by the macro store; set per context (not owned).
class MacroProvider {
public:
    virtual ~MacroProvider() = default;
    // The macro of the context's current mode whose head matches stmt (d.5 rules), or null.
    virtual ZelMacro* Match(GlVar ctx, const ZelStatement* stmt) = 0;
    // The function macro NAME (flag ZM_FUNCTION) callable as NAME(args), or null.
    virtual ZelMacro* Function(GlVar ctx, const std::string& name) = 0;
};
void SetMacroProvider(GlVar ctx, MacroProvider* provider);
MacroProvider* GetMacroProvider(GlVar ctx);

// Answers a CALL whose statement no macro matches (the built-in system macros); true when it did.
// Set per context; null removes it.
using SystemMacroFn = bool (*)(GlVar ctx, const ZelStatement* stmt);
void SetSystemMacros(GlVar ctx, SystemMacroFn fn);
SystemMacroFn GetSystemMacros(GlVar ctx);

// One evaluated argument of a statement: an option word alone (word set, no value), an option word
// with a value (key and value), or a value.
struct StmtArg {
    std::string key;  // "START" in SEQNO(START=10); empty otherwise
    std::string word; // a bare word (ON, NEWLIN, a minor word); empty for values
    Value value;
};

// A statement whose effect belongs to a higher layer, called with the reserved-word code of its
// statement word (d.10), its line's parsed statement and its evaluated arguments. False with err set
// when it fails (the run goes on with the next statement).
using StatementFn = bool (*)(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<StmtArg>& args,
                             EvalError& err);
// Registers (null removes) the handler of a statement code on a context. Statements without a
// handler report message 61 once per run.
void RegisterStatement(GlVar ctx, int code, StatementFn fn);

// A built-in function whose effect belongs to a higher layer (it reads the run's input, output or
// machine), called by name with its evaluated arguments. A function macro of the same name wins.
using FunctionFn = bool (*)(GlVar ctx, const std::string& name, const std::vector<Value>& args, Value& out,
                            EvalError& err);
void RegisterFunction(GlVar ctx, const std::string& name, FunctionFn fn);

enum class RunStatus {
    Returned, // the macro ran to its RETURN (or its end)
    Failed,   // it could not run: it does not compile, or a nested run is refused
    Stopped,  // a stop request, STOP or a stopping message ended it
};

struct RunResult {
    RunStatus status = RunStatus::Failed;
    bool hasValue = false; // RETURN (expr) was executed
    Value value;
};

// Runs m in ctx with a new call frame whose CLDATAN/CLDATAM/CLDATA come from stmt (null: no
// parameters; the statement stays the caller's and must live while the macro runs). Fires the
// call-stack callbacks and, with the debugger on, the statement hooks (run->curLine, curMacro,
// prj->work, debug->currentLine, DbMain, step-over bookkeeping); `!` assignments are restored on
// return. Compiles m first when needed.
RunResult RunMacro(GlVar ctx, ZelMacro* m, ZelStatement* stmt);
// RunMacro for a caller that needs only the status (a RETURN value is let go).
RunStatus RunMacroStatus(GlVar ctx, ZelMacro* m, ZelStatement* stmt);
// The context's language state, made on first use; it lives as long as the context.
struct LangState;
LangState& LangStateOf(GlVar ctx);
// RunMacroStatus with the context's state at hand (LangStateOf(ctx)), for a caller running many.
RunStatus RunMacroStatus(GlVar ctx, LangState& st, ZelMacro* m, ZelStatement* stmt);

// Resets the once-per-run state (message 61 for later statements, the STOP request) at a run start.
void BeginRun(GlVar ctx);
// True after STOP executed in this run (the run's closing macros still run).
bool StopRequested(GlVar ctx);
// Line (1-based, the head is 1) of the statement running in the innermost macro; 0 when none runs.
int CurrentMacroLine(GlVar ctx);

// Statement records for CLDATA*: "NAME/p1,p2,..." parsed as an input statement (numbers kind 1, texts
// kind 3, words kind 4 upper-cased; empty parameters dropped), and a statement built from evaluated
// values. Both are engine records freed with FreeStatement.
ZelStatement* ParseStatement(const char* text);
class StatementPool;
ZelStatement* BuildStatement(const std::string& major, const std::vector<Value>& args,
                             const std::vector<bool>& words, StatementPool* pool = nullptr);
// Frees a heap record, or one whose record is an arena block (a loaded macro's head statement, not
// to be given to a StatementPool): its parts may then be arena or heap blocks.
void FreeStatement(ZelStatement* s);
// FreeStatement through batches: the record and its parameter array to records, its texts to texts.
void FreeStatement(ZelStatement* s, HeapFreeBatch& records, HeapFreeBatch& texts);

// Heap parts of statement records given back (the record, its parameter array, its texts), taken
// again for the next records so that a run of statements allocates nothing once warm. Any record
// freed with FreeStatement may be given.
class StatementPool {
public:
    StatementPool() = default;
    ~StatementPool();
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;

    void Give(ZelStatement* s);
    // As Give, but a record of one to kQuickNumbers plain numbers (no key, no lines) is kept whole,
    // parameter array and texts in place, for TakeNumbers.
    void Keep(ZelStatement* s);
    // The record Keep kept whole when it has n parameters (each kind 1 with a text and no key; the
    // record's other fields as they were), else null.
    ZelStatement* TakeNumbers(size_t n);
    static constexpr size_t kQuickNumbers = 8;
    // A record (zeroed but for text and major, which hold old heap texts or null).
    ZelStatement* TakeRecord();
    // A zeroed array of n parameters.
    ZelParam* TakeParams(size_t n);
    // A heap text to write over, or null.
    char* TakeText();

private:
    // Gives the record kept whole to Give (its parts then serve the Take calls).
    void Spread();

    ZelStatement* record_ = nullptr;
    ZelStatement* whole_ = nullptr;
    // The record NumberStatement wrote last, while it has not been given back since: the room of its
    // text and of its parameter texts and the length of its major word, as it left them.
    friend struct NumberStatement;
    ZelStatement* roomsOf_ = nullptr;
    const char* textAt_ = nullptr;
    size_t textRoom_ = 0;
    size_t majorLen_ = 0;
    size_t paramRoom_[kQuickNumbers] = {};
    ZelParam* params_ = nullptr;
    std::vector<char*> texts_;
};

// v into the heap text t (null or one to write over), with new room when t has too little.
void PutText(char*& t, std::string_view v);

// The statement of a CALL: its words (bare option words) as words, its values as numbers or texts,
// as BuildStatement makes it, from the pool's parts (null: new ones).
ZelStatement* BuildStatement(const std::string& major, const std::vector<StmtArg>& args, StatementPool* pool);

} // namespace zel::lang
