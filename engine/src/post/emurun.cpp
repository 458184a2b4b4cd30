/*
 * Turns an NC program, read from a file or from the list of test lines, into APT statements with
 * the project's grammar, registers, functions and macros. EmuRun::Go prepares the context, opens
 * both sides, reads the whole input into one text and then steps an index over its blocks, which
 * lets subprogram calls jump in both directions. Each block is tokenized, checked for program
 * flow, handed word by word to the project's instructions, and then passed to the BLOCK macro, the
 * built-in ISO emulation or both; its jump comes last. EmuState belongs to the context, not to the
 * run, so tokens, perform levels and line counts can still be examined after the run has ended.
 * The functions at the end start a run, answer questions about it and format APT text, numbers and
 * continued lines.
 */
#include "post/emurun.h"
#include "post/manipulate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/paths.h"
#include "base/streams.h"
#include "core/callbacks.h"
#include "core/context.h"
#include "core/fields.h"
#include "core/messages.h"
#include "core/settings.h"
#include "fw/Paths.h"
#include "lang/compiled.h"
#include "lang/env.h"
#include "lang/exec.h"
#include "lang/families.h"
#include "lang/interp.h"
#include "lang/parser.h"
#include "post/emuiso.h"
#include "post/emutables.h"
#include "post/emutoken.h"
#include "post/output.h"
#include "post/run.h"
#include "machine/machine.h"
#include "motion/reverse.h"
#include "project/cldef.h"
#include "project/controller.h"
#include "project/heads.h"
#include "project/macros.h"
#include "project/prjfile.h"

namespace zel::post {

namespace {

constexpr int kMsgSyntax = 44;
constexpr int kMsgLineTooLong = 52;
constexpr int kMsgLimit = 63;
constexpr int kMsgCondition = 70;
// Bounds the memory one block can take, about a million characters, for input that has no line
// ends.
constexpr size_t kMaxBlock = size_t(1) << 20;
// The main program takes one of these levels, so subprograms can nest 99 deep. Perform refuses the
// next call, and FillPerformLevels caps its copy at the same number.
constexpr int kMaxLevels = 100;
// A statement of exactly 72 characters is still written on one line; a longer one is folded by
// AptLines into pieces of at most 70 characters plus " $".
constexpr size_t kAptColumns = 72;

// ---- run-time state the examine tools read ----

void FreeTokenList(ZelGramToken* t) {
    while (t) {
        // The link is read before the record is freed. The symbol in def is left alone: the tokens
        // built here point to symbols that EmuState owns and shares between tokens.
        ZelGramToken* next = t->next;
        std::free(t->value);
        std::free(t->tapeVar);
        std::free(t);
        t = next;
    }
}

// Kept as a part of the context, so it outlives the EmuRun that fills it. The tokens, levels and
// line counts stay readable until the next Prepare or OnInitial; block, apt and active have
// meaning only while a Running object exists.
struct EmuState : ContextPart {
    bool ran = false;
    bool active = false;
    int lineIndex = 0;  // first line of the block in progress
    // The furthest line reached so far. It does not fall when a call or a return jumps back in the
    // input, which lineIndex does, so progress never runs backwards.
    int linesRead = 0;
    std::string block;          // the block in progress
    ZelStream* apt = nullptr;   // the APT output while the run is active
    // The same list is published as ctx->work->tokens. Whoever frees it must first clear that
    // pointer if it is this list, as Tokens, Prepare and OnInitial do; otherwise the examine tools
    // would read freed records.
    ZelGramToken* tokens = nullptr;
    // Symbols standing for the built-in rules in token records, by address.
    std::map<std::string, ZelGramSym*> builtin;
    // The level owns cmd and must release it with FreeStatement. The repeat here is the count that
    // was asked for; the runs still to do are counted in EmuRun::Frame.
    struct Level {
        ZelStatement* cmd;
        int repeat;
    };
    // The first entry is the main program. During a run there is one entry more than there are
    // frames in EmuRun::frames_, because Perform pushes and pops both together.
    std::vector<Level> levels;

    // Copies of the project's symbols that tokens refer to: the tokens outlive a project reload.
    std::map<const ZelGramSym*, ZelGramSym*> copies;

    static void FreeSym(ZelGramSym* s) {
        for (char* t : {s->sysSymbol, s->sysSyntax, s->ctlSymbol, s->ctlSyntax, s->macro}) std::free(t);
        std::free(s);
    }
    ~EmuState() override {
        FreeTokenList(tokens);
        for (auto& b : builtin) FreeSym(b.second);
        ClearCopies();
        ClearLevels();
    }
    void ClearCopies() {
        for (auto& c : copies) FreeSym(c.second);
        copies.clear();
    }
    // Returns one copy per project symbol, made at its first use and shared by the tokens that
    // refer to it. The key is the address of the source, so the map has to be emptied for a new
    // run: after a reload the same address may belong to another symbol.
    ZelGramSym* Copy(const ZelGramSym* from) {
        ZelGramSym*& s = copies[from];
        if (!s) {
            s = NewRecord<ZelGramSym>();
            *s = *from;
            // The plain assignment above also copied pointers into the project. The list links are
            // cut and the five texts replaced by duplicates, so FreeSym later frees only memory
            // this record owns.
            s->next = s->prev = nullptr;
            s->sysSymbol = s->sysSyntax = s->ctlSymbol = s->ctlSyntax = s->macro = nullptr;
            auto dup = [](const char* t) { return t ? TextDup(t) : nullptr; };
            s->sysSymbol = dup(from->sysSymbol);
            s->sysSyntax = dup(from->sysSyntax);
            s->ctlSymbol = dup(from->ctlSymbol);
            s->ctlSyntax = dup(from->ctlSyntax);
            s->macro = dup(from->macro);
        }
        return s;
    }
    void ClearLevels() {
        for (Level& l : levels) lang::FreeStatement(l.cmd);
        levels.clear();
    }
    void OnInitial() override {
        // The published pointer is cleared only if it still refers to this list; a list set by
        // someone else is left in place. The symbols in builtin are kept, since they come from the
        // address text alone and not from the project.
        if (ctx && ctx->work && ctx->work->tokens == tokens) ctx->work->tokens = nullptr;
        FreeTokenList(tokens);
        tokens = nullptr;
        ClearCopies();
        ClearLevels();
        ran = false;
        lineIndex = linesRead = 0;
    }
    // Stands in for a grammar symbol when a token was read by the built-in rules. The address
    // serves as both the system and the controller symbol, and the record lives until the context
    // part is destroyed.
    ZelGramSym* Builtin(const std::string& address) {
        ZelGramSym*& s = builtin[address];
        if (!s) {
            s = NewRecord<ZelGramSym>();
            s->sysSymbol = TextDup(address);
            s->ctlSymbol = TextDup(address);
        }
        return s;
    }
};

EmuState& StateOf(GlVar ctx) { return Part<EmuState>(ctx); }

// Writes one statement to the APT stream, folded when it is longer than 72 columns. The tape line
// shown by the debugger and the journal entry, which is marked with "< ", get the statement
// unfolded.
void WriteApt(GlVar ctx, ZelStream* apt, const std::string& statement) {
    if (statement.size() <= kAptColumns)
        StreamWrite(apt, statement.c_str(), statement.size(), "\n");
    else
        for (const std::string& l : AptLines(statement)) StreamWrite(apt, l.c_str(), l.size(), "\n");
    TextAssign(ctx->tapeLine->text, statement.c_str());
    ctx->tapeLine->newLinePending = 1;
    InvokeVoid(Callbacks().dbUpdatetape);
    if (Callbacks().journal) {
        std::string j = "< " + statement;
        InvokeVoid(Callbacks().journal, j.c_str());
    }
}

// A statement record whose first field is the name (perform levels name their program by it).
ZelStatement* Named(const std::string& name) {
    // The parsed record is kept only if its text is exactly the name. Otherwise it is released and
    // a statement is built with the whole name as its head, so a file name that the parser would
    // split still shows as one level name.
    ZelStatement* s = lang::ParseStatement(name.c_str());
    return s && s->text && name == s->text ? s : (lang::FreeStatement(s), lang::BuildStatement(name, {}, {}));
}

bool SameWord(const std::string& a, const std::string& b) { return project::SameWord(a, b); }

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "G01" -> "G" and 1; false when the code has no number part.
bool SplitCode(const std::string& code, std::string& letters, double& number) {
    size_t k = 0;
    while (k < code.size() && ((code[k] >= 'A' && code[k] <= 'Z') || (code[k] >= 'a' && code[k] <= 'z'))) ++k;
    // Both parts are needed: "G" alone and "01" alone fail. The return below also requires the
    // number to reach the end of the code, so a code with something after its number does not
    // count as split.
    if (k == 0 || k == code.size()) return false;
    letters = Upper(code.substr(0, k));
    size_t pos = k;
    return ReadNcNumber(code, pos, number) && pos == code.size();
}

// Compares codes by value, so "G1", "g01" and "G01" are the same. If either one does not split
// into letters and a number, the two are compared as words.
bool SameCode(const std::string& a, const std::string& b) {
    std::string la, lb;
    double na = 0, nb = 0;
    if (SplitCode(a, la, na) && SplitCode(b, lb, nb)) return la == lb && na == nb;
    return SameWord(a, b);
}

void SetTape(GlVar ctx, const std::string& name, const lang::Value& v) {
    lang::SetVar(lang::SecondEnv(ctx), name, v, lang::kVarEmulator);
}

void SetSystem(GlVar ctx, const char* name, const lang::Value& v) {
    lang::SetVar(lang::GlobalEnv(ctx), name, v, lang::kVarSystem | lang::kVarPost | lang::kVarEmulator);
}

// ---- the run ----

class EmuRun {
public:
    // An object serves one run. Prepare and Go append to originLetters_, input_ and text_ without
    // clearing them first.
    EmuRun(GlVar ctx, bool fromList) : ctx_(ctx), st_(StateOf(ctx)), fromList_(fromList) {}
    int Go();

private:
    // EndInput leaves the block loop but still lets FINI_CFG and FINAL run and counts as a normal
    // end. Abort skips the closing macros and makes Go return 0.
    enum class Flow { Go, EndInput, Abort };

    bool StopAsked() const {
        return ctx_->debug->stopRequest || ctx_->settings->quit || stopByMessage_ ||
               (messages_ && messages_->Stopped());
    }
    Flow After(lang::RunStatus status) {
        // A stop from outside or from a message wins over the status of the macro. Only after that
        // is a stopped macro divided into a wish to end the input and an abort.
        if (StopAsked()) return Flow::Abort;
        if (status == lang::RunStatus::Stopped) return lang::StopRequested(ctx_) ? Flow::EndInput : Flow::Abort;
        return Flow::Go;
    }
    // Raises a message; true when its definition stops the run.
    bool Report(int number, std::initializer_list<std::string_view> args) {
        unsigned flags = 0;
        MessageText(ctx_, number, &flags);
        Raise(ctx_, number, args);
        // Stays set for the rest of the run, so Report also returns true for later messages whose
        // own definition does not stop, and StopAsked keeps answering yes.
        if (flags & ZMSG_STOP) stopByMessage_ = true;
        return stopByMessage_;
    }
    std::string Where() const {
        std::string file = fromList_ ? std::string("test lines") : inputName_;
        return file + ", line " + std::to_string(blockLine_);
    }

    void Prepare();
    bool Open();
    bool ReadBlock(std::string& block, bool& tooLong);
    ZelMacro* Macro(const std::string& name) const;
    Flow RunNamed(const char* major);
    Flow CallMacro(const std::string& name, const std::string& args);
    Flow Block(const std::string& block);
    Flow Token(const NcToken& t, bool& skipRest, bool& processed);
    Flow Activate(ZelFunction* f);
    void Tokens(const std::vector<NcToken>& tokens);
    bool Known(const NcToken& t) const;
    double TapeValue(const ZelRegister* r, const NcToken& t) const;
    void Emulate(const std::vector<NcToken>& tokens);
    void Corrections(const std::vector<NcToken>& tokens);
    void MoveMachine(const std::vector<NcToken>& tokens);
    void Apt(const std::string& statement);
    Flow Conditions(const std::vector<NcToken>& tokens);
    bool ConditionHolds(const ZelCeError* e, Flow& flow);
    bool Evaluate(const std::string& expression, lang::Value& v);
    void FunctionStatements(const std::vector<NcToken>& tokens);
    // Filled by ReadFlow and TakePendingCall and carried out by Perform, which tests call first,
    // then end, endSymbol and ret. The member "to" is an index into input_, one past the block
    // that holds the program number.
    struct Jump {
        bool call = false, ret = false, end = false;
        bool endSymbol = false;  // a program-end symbol: the end of a subprogram only
        size_t to = 0;
        int repeat = 1;
        std::string name;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    bool ReadFlow(const std::vector<NcToken>& tokens, Jump& jump);
    size_t FindProgram(long number);
    void Perform(const Jump& jump);
    const ZelFunction* FindFunction(const std::string& code) const;
    void ArcThroughKinematics(std::vector<std::string>& apt, const std::map<std::string, double>& axes);
    // TAPE.<address> = v; a variable of a one-letter address that holds a number is set in place.
    void SetTapeReal(const std::string& address, double v) {
        std::string name = "TAPE." + address;
        // The range test keeps the index within the 26 entries of tapeRefs_. Longer or lower-case
        // addresses, and a variable that is missing or holds something other than a real number,
        // go through SetTape below.
        if (address.size() == 1 && address[0] >= 'A' && address[0] <= 'Z') {
            ZelVariable* var = lang::FindVar(lang::SecondEnv(ctx_), name, tapeRefs_[address[0] - 'A']);
            if (var && var->value && var->value->kind == ZV_REAL) {
                var->value->u.d = v;
                return;
            }
        }
        SetTape(ctx_, name, lang::Value::real(v));
    }
    lang::VarRef tapeRefs_[26];
    // "in.nc:12: G65 P9001": the input, the line and the text of the block in progress.
    std::string Located() const {
        std::string file = fromList_ ? std::string("test lines") : inputName_;
        return file + ":" + std::to_string(blockLine_) + ": " + st_.block;
    }
    void Progress();

    // Has to stay ahead of multiAxis_ and iso_: members are initialised in declaration order, and
    // both are built from ctx_.
    GlVar ctx_;
    EmuState& st_;
    bool fromList_;
    bool stopByMessage_ = false;
    // Points to a local object of Go and is reset to null before that object ends; StopAsked tests
    // for null because it can be called outside that time.
    const RunMessageScope* messages_ = nullptr;
    std::string inputName_;
    FILE* in_ = nullptr;
    const ZelStrNode* node_ = nullptr;
    std::string eob_ = "\n";
    int line_ = 1;          // physical line of the next character read
    int blockLine_ = 0;     // first line of the current block
    int blocks_ = 0;
    ZelStream* apt_ = nullptr;
    std::vector<char> buf_;
    // The unread bytes are those from bufPos_ up to bufLen_. When the two are equal, ReadBlock
    // fetches the next portion.
    size_t bufPos_ = 0, bufLen_ = 0;
    bool eof_ = false;
    ProgressMeter meter_;
    motion::ReversePost multiAxis_{ctx_};  // blocks of a machine with rotary axes
    // The last T number seen, kept across blocks: a T word in one block and the M6 in a later one
    // belong together. It is 0 until the first T word.
    int tool_ = 0;
    // The whole input, as blocks in one text; subprograms are found in it by their program numbers.
    struct Raw {
        size_t at = 0, size = 0;  // in text_
        int line = 0, endLine = 0;
        bool tooLong = false;
    };
    std::vector<Raw> input_;
    std::string text_;
    std::string Text(const Raw& r) const { return text_.substr(r.at, r.size); }
    size_t pc_ = 0;       // the next block to carry out
    size_t scanned_ = 0;  // blocks searched for program numbers
    std::map<long, size_t> programs_;
    // One subprogram in progress: start is its first block, back the block to go on with after the
    // call, and left the number of runs still to do, the present one included.
    struct Frame {
        size_t start, back;
        int left;
    };
    std::vector<Frame> frames_;
    bool ended_ = false;  // the main program has ended
    IsoEmulation iso_{ctx_};
    std::vector<NcToken> tokens_, known_, processed_;  // of the block in progress, or the last one
    std::vector<NcProblem> problems_;
    std::string originLetters_;  // first letters of the origin table's names
    bool special_[256] = {};      // characters that end a block or are dropped from it
    IsoBlock isoBlock_;
    std::vector<std::string> apt_statements_;

public:
    // The macro statements of the emulator: PERFORM (program[, repeat]) calls a subprogram of the input
    // after the block in progress, as M98 does; TOKEN (text) makes the text's grammar tokens the ones the
    // examine tools show; PARSER (text) carries the text out as an NC block right after the block in
    // progress (at most kMaxParsed waiting).
    static bool StatementOfRun(GlVar ctx, int code, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                               lang::EvalError& err);

private:
    struct PendingCall {
        long program = 0;
        int repeat = 1;
    };
    // Filled by PERFORM while the macros of a block run, and emptied by TakePendingCall at the end
    // of Block. The jump thus happens after the block has written its own statements.
    std::vector<PendingCall> pendingCalls_;
    std::vector<std::string> parsed_;  // PARSER blocks still to carry out, in order
    static constexpr size_t kMaxParsed = 1000;
    void TakePendingCall(Jump& jump);
};

namespace {
// The emulator run of each context while it goes on (the statement handlers find it here).
std::map<GlVar, EmuRun*>& ActiveRuns() {
    static std::map<GlVar, EmuRun*> runs;
    return runs;
}

constexpr int kStmtToken = 52, kStmtParser = 53, kStmtPerform = 115, kStmtManipulate = 304;
constexpr int kMsgArguments = 37;

// Takes a number, or a text that reads as one, so a program number given in quotes is accepted as
// well.
bool NumberArg(const lang::StmtArg& a, double& out) {
    if (a.value.isNumber()) {
        out = a.value.number();
        return true;
    }
    return a.value.kind == ZV_TEXT && lang::readNumber(a.value.s, out);
}
}  // namespace

bool EmuRun::StatementOfRun(GlVar ctx, int code, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                            lang::EvalError& err) {
    // The statement handler is a static function and gets only the context, so the run is looked
    // up there. Go enters it before it registers the handlers and removes it after they are gone.
    auto it = ActiveRuns().find(ctx);
    EmuRun* run = it == ActiveRuns().end() ? nullptr : it->second;
    const char* name = code == kStmtPerform ? "PERFORM" : code == kStmtToken ? "TOKEN" : "PARSER";
    if (!run) {
        err = {kMsgNotAvailable, name};
        return false;
    }
    if (code == kStmtPerform) {
        double program = 0, repeat = 1;
        // The range is tested before rounding: a repeat of 0.6 is refused although it would round
        // to 1, while 2.6 is accepted and becomes 3. A bad argument becomes an error of the macro
        // statement, and nothing is queued.
        if (args.empty() || args.size() > 2 || !NumberArg(args[0], program) ||
            (args.size() == 2 && !NumberArg(args[1], repeat)) || program < 0 || repeat < 1 || repeat > 9999) {
            err = {kMsgArguments, name};
            return false;
        }
        run->pendingCalls_.push_back({std::lround(program), static_cast<int>(std::lround(repeat))});
        return true;
    }
    if (args.size() != 1 || args[0].value.kind != ZV_TEXT) {
        err = {kMsgArguments, name};
        return false;
    }
    const std::string& text = args[0].value.s;
    if (code == kStmtToken) {
        std::vector<NcToken> tokens;
        std::vector<NcProblem> problems;
        TokenizeBlock(text, ctx->prj->grammar, tokens, problems);
        run->Tokens(tokens);
        return true;
    }
    // At the limit the text is dropped with a message, but the statement itself succeeds, so the
    // macro goes on unless that message stops the run.
    if (run->parsed_.size() >= kMaxParsed) {
        run->Report(kMsgLimit, {"PARSER blocks (" + run->Where() + ")"});
        return true;
    }
    run->parsed_.push_back(text);
    return true;
}

// Takes the first queued call and empties the queue in every case, so no call is left over for the
// next block. If the block has a call of its own, that one stands and the queued calls are
// dropped.
void EmuRun::TakePendingCall(Jump& jump) {
    if (pendingCalls_.empty()) return;
    const PendingCall call = pendingCalls_.front();
    pendingCalls_.clear();
    if (jump.call) return;  // the block's own call goes first
    const size_t at = FindProgram(call.program);
    if (at == kNone) {
        Report(kMsgSyntax, {Located() + ": PERFORM " + std::to_string(call.program),
                            "the controller: no program O" + std::to_string(call.program) + " in this file"});
        return;
    }
    jump.call = true;
    // FindProgram gives the block with the program number itself; the subprogram's work begins
    // with the block after it.
    jump.to = at + 1;
    jump.repeat = call.repeat;
    jump.name = "O" + std::to_string(call.program);
}

void EmuRun::Prepare() {
    ResetForRun(ctx_);
    lang::BeginRun(ctx_);
    // Conditions that fire once per run are armed again.
    for (ZelCeError* e = ZelListHead(ctx_->prj->ceErrors); e; e = e->next) e->fired = 0;
    // Before its first word a register's TAPE variable holds its initial value.
    for (ZelRegister* r = ZelListHead(ctx_->prj->registers); r; r = r->next)
        if (r->name && *r->name) SetTape(ctx_, "TAPE." + Upper(r->name), lang::Value::real(r->initial));
    // The order matters: the published pointer is dropped first, then the tokens are freed, and
    // then the symbol copies the tokens refer to.
    if (ctx_->work->tokens == st_.tokens) ctx_->work->tokens = nullptr;
    FreeTokenList(st_.tokens);
    st_.tokens = nullptr;
    st_.ClearCopies();
    st_.ClearLevels();
    st_.ran = true;
    st_.lineIndex = st_.linesRead = 0;
    // Gathers the first letters of the origin names in both cases. Corrections uses them to pass
    // over most words without searching the origin table; with "G54" in the table only words
    // starting with G or g are looked up.
    for (const ZelCeOrigin* o = ZelListHead(ctx_->prj->ceOrigins); o; o = o->next)
        if (o->name && *o->name) {
            char c = o->name[0];
            originLetters_ += c;
            originLetters_ += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    const ZelTape* tape = ctx_->prj->tape;
    // Copied here because Go swaps the project's tape record for a plain one before the input is
    // read. With ";" the set becomes ";" and the line end, so "G1 X5;" at the end of a line gives
    // the block "G1 X5" and an empty one, which the loop in Go passes over as blank.
    eob_ = tape && tape->endOfBlock && *tape->endOfBlock ? tape->endOfBlock : "\n";
    // Line ends always end a block; the tape's characters add to them.
    if (eob_.find('\n') == std::string::npos) eob_ += '\n';
    for (bool& b : special_) b = false;
    special_[static_cast<unsigned char>('\r')] = true;
    for (char c : eob_) special_[static_cast<unsigned char>(c)] = true;
    for (ZelMacro* m = ctx_->prj->macros; m; m = m->next)
        if ((m->flags & ZM_EMU) && !(m->flags & ZM_MODEL) && !m->compiled) lang::Compiled(ctx_, m);
    for (ZelMacro* m = ctx_->prj->functionMacros; m; m = m->next)
        if ((m->flags & ZM_EMU) && !m->compiled) lang::Compiled(ctx_, m);
}

bool EmuRun::Open() {
    std::string input;
    if (fromList_) {
        node_ = ZelListHead(ctx_->globalList);
    } else {
        const char* tape = GetRunName(ctx_, RunName::Tape);
        inputName_ = tape ? tape : "";
        // Opened in binary so that carriage returns and other control characters arrive as they
        // are in the file; ReadBlock does its own handling of line ends. If Open fails later on,
        // Go closes this file.
        in_ = inputName_.empty() ? nullptr : std::fopen(inputName_.c_str(), "rb");
        if (!in_) {
            Raise(ctx_, kMsgCannotOpen, {inputName_.empty() ? "(no input file)" : inputName_});
            return false;
        }
        input = inputName_;
    }
    const char* cl = GetRunName(ctx_, RunName::Cl);
    std::string out = cl && *cl ? cl : "";
    // Without an output name one is built from the input: "part.nc" with the extension "apt" gives
    // "part.apt", in the configured APT folder or else beside the input. A relative APT folder is
    // taken from the home folder if one is set. The test for dot > 0 keeps a name such as ".nc"
    // from becoming empty.
    if (out.empty()) {
        const ZelMfg& mfg = Mfg();
        std::string base = fromList_ ? std::string("test") : fw::GetFileNamePart(input.c_str()).GetString();
        size_t dot = base.rfind('.');
        if (dot != std::string::npos && dot > 0) base.erase(dot);
        std::string ext = mfg.AptExtension && *mfg.AptExtension ? mfg.AptExtension : "apt";
        if (ext[0] != '.') ext = "." + ext;
        std::string folder;
        if (mfg.AptDirectory && *mfg.AptDirectory) {
            folder = mfg.AptDirectory;
            if (!fw::IsAbsolutePath(folder.c_str()) && mfg.HomeDirectory && *mfg.HomeDirectory)
                folder = AbsolutePath(mfg.HomeDirectory, folder.c_str());
        } else if (!input.empty()) {
            folder = fw::GetFolderPart(input.c_str()).GetString();
        }
        out = folder.empty() ? base + ext : std::string(fw::JoinPath(folder.c_str(), (base + ext).c_str()).GetString());
    }
    // Opening the output for writing would empty the input before a single block had been read.
    if (!input.empty() && input == out) {
        Raise(ctx_, kMsgCannotWrite, {out});
        return false;
    }
    apt_ = StreamOpen(ctx_, out.c_str(), "w");
    if (!apt_) {
        Raise(ctx_, kMsgCannotWrite, {out});
        return false;
    }
    TextAssign(ctx_->settings->devName, out.c_str());
    return true;
}

// The next block without its end-of-block characters; false at the end of the input. A block
// longer than the limit is read to its end and returned empty with tooLong set.
bool EmuRun::ReadBlock(std::string& block, bool& tooLong) {
    block.clear();
    tooLong = false;
    // For test lines one list entry is one block. End-of-block characters inside the text are not
    // looked for, and an entry without text gives an empty block.
    if (fromList_) {
        while (node_) {
            const ZelStrNode* n = node_;
            node_ = node_->next;
            blockLine_ = line_++;
            block = n->text ? n->text : "";
            if (block.size() > kMaxBlock) {
                block.clear();
                tooLong = true;
            }
            return true;
        }
        return false;
    }
    // Tells a last block without a terminator from the plain end of the input. A file that ends in
    // a line end gives no extra empty block, while trailing characters without one are still
    // returned.
    bool any = false;
    blockLine_ = line_;
    for (;;) {
        if (bufPos_ == bufLen_) {
            if (eof_) break;
            if (buf_.empty()) buf_.resize(1 << 16);
            bufLen_ = std::fread(buf_.data(), 1, buf_.size(), in_);
            bufPos_ = 0;
            if (bufLen_ == 0) {
                eof_ = true;
                break;
            }
        }
        // The plain characters up to the next end-of-block, line end or carriage return at once.
        size_t run = bufPos_;
        while (run < bufLen_ && !special_[static_cast<unsigned char>(buf_[run])]) ++run;
        if (run > bufPos_) {
            any = true;
            size_t n = run - bufPos_;
            // Once the limit would be passed, the text is dropped and its memory released, but
            // reading goes on to the end of the block. Stopping here would make the remainder look
            // like a block of its own and put the line count out of step.
            if (!tooLong && block.size() + n > kMaxBlock) {
                block.clear();
                block.shrink_to_fit();
                tooLong = true;
            }
            if (!tooLong) block.append(buf_.data() + bufPos_, n);
            bufPos_ = run;
            continue;
        }
        char c = buf_[bufPos_++];
        if (c == '\n') ++line_;
        // Tested ahead of the carriage return, so a tape that names the carriage return as an
        // end-of-block character ends its block there. On other tapes it is dropped on the next
        // line.
        if (eob_.find(c) != std::string::npos) return true;
        if (c == '\r') continue;
        any = true;
        if (tooLong) continue;
        if (block.size() >= kMaxBlock) {
            block.clear();
            block.shrink_to_fit();
            tooLong = true;
            continue;
        }
        block += c;
    }
    return any || tooLong;
}

// The emulator macro of that head word (or whole head text).
ZelMacro* EmuRun::Macro(const std::string& name) const {
    if (name.empty()) return nullptr;
    // The first match in list order wins. A macro returned from here always has a head word, which
    // CallMacro and ConditionHolds rely on when they use name->major unchecked; its full head text
    // may be null.
    for (ZelMacro* m = ctx_->prj->macros; m; m = m->next) {
        if (!(m->flags & ZM_EMU) || (m->flags & ZM_MODEL) || !m->name || !m->name->major) continue;
        if (SameWord(m->name->major, name) || (m->name->text && SameWord(m->name->text, name))) return m;
    }
    return nullptr;
}

EmuRun::Flow EmuRun::RunNamed(const char* major) {
    // The matching macros are gathered before the first one runs, which is why HoldsMacro is asked
    // again just before each: an earlier one may have changed the project meanwhile. With no macro
    // of that name the run simply goes on, so these macros are optional.
    std::vector<ZelMacro*> all;
    for (ZelMacro* m = ctx_->prj->macros; m; m = m->next)
        if ((m->flags & ZM_EMU) && !(m->flags & ZM_MODEL) && m->name && m->name->major &&
            SameWord(m->name->major, major))
            all.push_back(m);
    if (all.empty()) return Flow::Go;
    std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(major), lang::FreeStatement);
    for (ZelMacro* m : all) {
        if (StopAsked()) return Flow::Abort;
        if (!project::HoldsMacro(ctx_, m)) continue;
        Flow f = After(lang::RunMacro(ctx_, m, stmt.get()).status);
        if (f != Flow::Go) return f;
    }
    return Flow::Go;
}

// A grammar macro with the word's value as its parameter ("NAME/value").
EmuRun::Flow EmuRun::CallMacro(const std::string& name, const std::string& args) {
    ZelMacro* m = Macro(name);
    // A grammar entry that names a missing macro is reported and passed over; the run ends only if
    // the message asks for it.
    if (!m) {
        Report(26, {name});
        return StopAsked() ? Flow::Abort : Flow::Go;
    }
    std::string text = m->name->major;
    if (!args.empty()) text += "/" + args;
    std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(text.c_str()), lang::FreeStatement);
    return After(lang::RunMacro(ctx_, m, stmt.get()).status);
}

// Units of the tape value by the register's format: an integer without a decimal point counts in
// the format's smallest step when the format writes no point; the tape's unit to the internal one.
double EmuRun::TapeValue(const ZelRegister* r, const NcToken& t) const {
    // With 3 decimal digits and no point written, "12500" becomes 12.5, while "12.5" stays as it
    // is. The unit follows: 1.5 on an inch tape becomes 38.1 for a format that is millimetres
    // inside. A word without a register or format keeps its value.
    double v = t.value;
    const ZelFormat* f = r ? r->format : nullptr;
    if (!f) return v;
    if (f->decPoint == 'N' && f->decDigits > 0 && t.text.find('.') == std::string::npos)
        v /= std::pow(10.0, f->decDigits);
    auto is = [](const char* u, const char* w) { return u && SameWord(u, w); };
    if (is(f->unitOut, "INCH") && is(f->unitIn, "MM")) v *= 25.4;
    if (is(f->unitOut, "MM") && is(f->unitIn, "INCH")) v /= 25.4;
    return v;
}

// Every word the grammar reads is known when the project defines neither registers nor grammar;
// otherwise a built-in word needs a register, a function code or a grammar symbol of its address.
bool EmuRun::Known(const NcToken& t) const {
    // Words that fail here end up in the block's syntax message, and the block is then not carried
    // out.
    if (t.sym || t.kind != NcKind::Word) return true;
    const ZelProject* p = ctx_->prj;
    if (!p->registers && !p->grammar) return true;
    if (project::FindRegister(ctx_, t.address.c_str())) return true;
    // Only the letters of the function are compared, not its number: a project that defines G01
    // makes every G word known. Whether the number means anything is left to the later steps.
    for (const ZelFunction* f = ZelListHead(p->functions); f; f = f->next) {
        std::string letters;
        double n = 0;
        if (f->name && SplitCode(f->name, letters, n) && letters == t.address) return true;
    }
    return false;
}

EmuRun::Flow EmuRun::Activate(ZelFunction* f) {
    // Makes the function's member current in its mode group and passes on the name of a MOTION
    // member as SYSTEM.MOTION, where macros can read it.
    if (f->group && f->member) {
        f->group->current = f->member;
        if (f->group->name && SameWord(f->group->name, "MOTION") && f->member->name)
            SetSystem(ctx_, "SYSTEM.MOTION", lang::Value::text(f->member->name));
    }
    for (const ZelStrNode* n = ZelListHead(f->activates); n; n = n->next) {
        std::string ref = n->text ? n->text : "";
        // The prefix is optional: "MODE.PLANE.XY" and "PLANE.XY" both select member XY of group
        // PLANE. A reference without a dot is skipped; an unknown group or member is reported and
        // the remaining ones are still applied, unless the message stops the run.
        if (ref.compare(0, 5, "MODE.") == 0) ref.erase(0, 5);
        size_t dot = ref.find('.');
        if (dot == std::string::npos) continue;
        ZelModeGroup* g = project::FindGroup(ctx_, ref.substr(0, dot).c_str());
        ZelMember* m = g ? project::FindMember(g, ref.substr(dot + 1).c_str()) : nullptr;
        if (!m) {
            if (Report(42, {n->text ? n->text : ""})) return Flow::Abort;
            continue;
        }
        g->current = m;
    }
    return Flow::Go;
}

// One token: TAPE variables, function activation and the grammar macros, by the instruction of
// the symbol, register or function that reads it (0 process, 1 macro, 2 process then macro,
// 3 macro then process, 4 ignore, 5 ignore the rest of the block).
EmuRun::Flow EmuRun::Token(const NcToken& t, bool& skipRest, bool& processed) {
    // Set to true only for instructions 0, 2 and 3. Block hands just the processed words on to the
    // corrections, the machine, the function statements and the emulation, so a word that is
    // ignored or given to a macro alone has no further effect there.
    processed = false;
    if (t.kind != NcKind::Word && t.kind != NcKind::Perform && t.kind != NcKind::Text && !t.sym) return Flow::Go;
    ZelRegister* reg = t.kind == NcKind::Word ? project::FindRegister(ctx_, t.address.c_str()) : nullptr;
    ZelFunction* fn = nullptr;
    if ((t.kind == NcKind::Word || t.kind == NcKind::Perform) && ctx_->prj->functions) {
        std::string code = t.address + t.text;
        for (ZelFunction* f = ZelListHead(ctx_->prj->functions); f && !fn; f = f->next)
            if (f->name && SameCode(f->name, code)) fn = f;
    }
    int instruction = 0;
    std::string macro;
    if (t.sym) {
        instruction = t.sym->instruction;
        macro = t.sym->macro ? t.sym->macro : "";
    }
    // The most specific definition decides: a function code with a macro or instruction overrides
    // the register, and either one overrides the grammar symbol. One that has neither leaves the
    // choice as it was.
    if (fn && (fn->gramMacro || fn->instruction)) {
        instruction = fn->instruction;
        macro = fn->gramMacro ? fn->gramMacro : "";
    } else if (reg && (reg->gramMacro || reg->instruction)) {
        instruction = reg->instruction;
        macro = reg->gramMacro ? reg->gramMacro : "";
    }
    if (instruction == 4) return Flow::Go;
    if (instruction == 5) {
        skipRest = true;
        return Flow::Go;
    }
    // A register word goes in converted by its format, a word read only by a symbol goes in as
    // written. A word known only through a function code, in a project that has registers, sets no
    // TAPE variable but still activates its function.
    auto process = [&]() -> Flow {
        if (t.kind == NcKind::Word && (reg || (!ctx_->prj->registers && !t.sym)))
            SetTapeReal(t.address, TapeValue(reg, t));
        else if (t.kind == NcKind::Word && t.sym && t.hasNumber)
            SetTape(ctx_, "TAPE." + Upper(t.address), lang::Value::real(t.value));
        if (t.kind == NcKind::Text && t.sym) SetTape(ctx_, "TAPE." + Upper(t.address), lang::Value::text(t.text));
        if (fn) return Activate(fn);
        return Flow::Go;
    };
    bool withMacro = !macro.empty();
    std::string args;
    // Texts and comments are quoted so that blanks, commas or slashes in them do not split the
    // macro's parameter; the text of a number is passed as written.
    if (withMacro) args = t.kind == NcKind::Text || t.kind == NcKind::Comment ? AptText(t.text, true) : t.text;
    Flow f = Flow::Go;
    if (instruction == 1) return withMacro ? CallMacro(macro, args) : Flow::Go;
    processed = true;
    // Here the macro still sees the TAPE value and modes from before this word; with instruction 2
    // it sees the new ones.
    if (instruction == 3 && withMacro) {
        f = CallMacro(macro, args);
        if (f != Flow::Go) return f;
        return process();
    }
    f = process();
    if (f == Flow::Go && withMacro) f = CallMacro(macro, args);
    return f;
}

// The tokens of the block as grammar token records for the examine tools.
void EmuRun::Tokens(const std::vector<NcToken>& tokens) {
    if (ctx_->work->tokens == st_.tokens) ctx_->work->tokens = nullptr;
    FreeTokenList(st_.tokens);
    st_.tokens = nullptr;
    // Points to the link to be filled next, first the head and then the next member of the last
    // record. The list thus keeps the order of the block, and the first token needs no special
    // case.
    ZelGramToken** at = &st_.tokens;
    for (const NcToken& t : tokens) {
        ZelGramToken* g = NewRecord<ZelGramToken>();
        *at = g;
        at = &g->next;
        // The definition is a copy or a built-in symbol, never the project's own record, because
        // the list outlives the project being reloaded.
        g->def = t.sym ? st_.Copy(t.sym) : st_.Builtin(t.address);
        g->value = TextDup(t.text);
        if (t.kind == NcKind::Word) g->tapeVar = TextDup("TAPE." + Upper(t.address));
    }
    ctx_->work->tokens = st_.tokens;
}

void EmuRun::Apt(const std::string& statement) { WriteApt(ctx_, apt_, Manipulated(ctx_, statement)); }

// The built-in ISO emulation of the processed words: a G or M code the project defines but the
// emulation does not know, a code with APT statements of its own, and a letter it does not use but the project has a register for, are
// the project's.
void EmuRun::Emulate(const std::vector<NcToken>& tokens) {
    // The block, like the statement list further down, is a member that is cleared and filled
    // again, so its memory is reused from block to block.
    IsoBlock& b = isoBlock_;
    b.words.clear();
    b.comments.clear();
    for (const NcToken& t : tokens) {
        if (t.kind == NcKind::Comment) b.comments.push_back(t.text);
        if (t.kind != NcKind::Word || !t.hasNumber || t.address.size() != 1) continue;
        char a = t.address[0];
        const ZelRegister* r = project::FindRegister(ctx_, t.address.c_str());
        if (a == 'G' || a == 'M') {
            const ZelFunction* fn = ctx_->prj->functions ? FindFunction(t.address + t.text) : nullptr;
            // A code with APT statements of its own has already been written by
            // FunctionStatements; passing it on as well would write it twice.
            if (fn && (fn->apt || !IsoEmulation::KnowsCode(a, t.value))) continue;
            b.words.push_back({a, t.value, t.text});
            continue;
        }
        if (!IsoEmulation::KnowsLetter(a) && r) continue;
        // G and M words above keep their plain value since they are code numbers; the other
        // letters go through the format's scaling and units.
        b.words.push_back({a, TapeValue(r, t), t.text});
    }
    // On a machine with rotary axes, rapid and linear moves in absolute positions go through its
    // kinematics (tool point and axis); the ISO emulation carries out the rest of the block.
    std::map<std::string, double> axes;
    bool multi = false, arc = false;
    if (multiAxis_.Applies()) {
        // The emulation has not seen this block yet, so its modal motion and cycle are carried
        // forward through the G words here. After a G0 block, "G1 X5" is thus judged as motion 1,
        // and G81 to G89 in the block itself already keep its axis words with the emulation.
        int motion = iso_.Motion();
        bool cycle = iso_.CycleActive();
        for (const IsoWord& w : b.words)
            if (w.address == 'G') {
                if (w.value == 0 || w.value == 1 || w.value == 2 || w.value == 3) motion = static_cast<int>(w.value);
                if (w.value == 80) cycle = false;
                if (w.value >= 81 && w.value <= 89) cycle = true;
            }
        multi = (motion == 0 || motion == 1) && !cycle && iso_.Absolute();
        // Circular blocks: the emulation reads the circle in the linear axes, the kinematics
        // takes it into the part.
        arc = (motion == 2 || motion == 3) && !cycle && iso_.Absolute();
        if (multi || arc) {
            const std::vector<std::string> names = multiAxis_.AxisNames();
            for (const NcToken& t : tokens) {
                if (t.kind != NcKind::Word || !t.hasNumber) continue;
                if (std::find(names.begin(), names.end(), Upper(t.address)) == names.end()) continue;
                axes[Upper(t.address)] = TapeValue(project::FindRegister(ctx_, t.address.c_str()), t);
            }
            // Axis words that the kinematics will carry out are taken away from the emulation,
            // which would otherwise write a move of its own. For an arc X, Y and Z stay, since the
            // emulation has to read the circle from them.
            std::vector<IsoWord> kept;
            for (const IsoWord& w : b.words)
                if (std::find(names.begin(), names.end(), std::string(1, w.address)) == names.end() ||
                    (arc && w.address >= 'X' && w.address <= 'Z'))
                    kept.push_back(w);
            b.words.swap(kept);
        }
    }
    std::vector<std::string>& apt = apt_statements_;
    apt.clear();
    std::string unknown, error;
    // A refused block has left the emulation's state as it was and written nothing, so the next
    // block starts from the previous position and modes.
    if (!iso_.Block(b, apt, unknown, error)) {
        if (!unknown.empty())
            Report(kMsgSyntax, {Located() + ": " + unknown, "the controller"});
        else
            Report(kMsgCondition, {Located() + ": " + error});
        return;
    }
    if (arc) ArcThroughKinematics(apt, axes);
    for (const std::string& a : apt) Apt(a);
    std::vector<std::string> moves;
    // The moves follow the emulation's own statements, so feed, spindle and the like from the same
    // block stand before the motion they govern. By now Motion() includes this block's G word,
    // which decides between rapid and feed.
    if (multi && !axes.empty() && multiAxis_.Block(axes, iso_.Motion() == 0, moves)) {
        for (const std::string& m : moves) Apt(m);
        auto at = [&](const char* n) {
            auto it = axes.find(n);
            return it == axes.end() ? nullptr : &it->second;
        };
        // The emulation never saw these axis words, so it is told the new position; without that a
        // later block carried out by the emulation alone would start from the old point. An axis
        // the block did not name is passed as null and stays unchanged.
        iso_.MovedTo(at("X"), at("Y"), at("Z"));
    }
}

// The emulation's CIRCLE and GOTO of a circular block in the program's linear coordinates become
// the circle and end point in the part through the kinematics; a block that also turns a rotary
// is no circle in the part and is read as a straight move.
void EmuRun::ArcThroughKinematics(std::vector<std::string>& apt, const std::map<std::string, double>& axes) {
    // Reads the values after the slash, so "GOTO/1,2,3" gives 1, 2 and 3. Reading stops at the
    // first word that is not a number.
    auto numbers = [](const std::string& st) {
        std::vector<double> n;
        std::string t = st.substr(st.find('/') + 1);
        for (char& c : t)
            if (c == ',') c = ' ';
        std::istringstream in(t);
        for (double v; in >> v;) n.push_back(v);
        return n;
    };
    // Written as k + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t k = 0; k + 1 < apt.size(); ++k) {
        if (apt[k].rfind("CIRCLE/", 0) != 0 || apt[k + 1].rfind("GOTO/", 0) != 0) continue;
        std::vector<double> c = numbers(apt[k]), e = numbers(apt[k + 1]);
        // Seven values are needed for the circle, two triples and a radius, and three for the end
        // point; a shorter pair is left alone.
        if (c.size() < 7 || e.size() < 3) continue;
        std::vector<std::string> moves;
        if (!multiAxis_.Circle(axes, {c[0], c[1], c[2]}, {c[3], c[4], c[5]}, c[6], {e[0], e[1], e[2]}, moves)) {
            Report(kMsgSolveFailed, {Located() + ": a circular block that turns a rotary axis is read as a straight move"});
            // The straight move uses the end point the emulation worked out, with the rotary words
            // of the block as they are. If the kinematics refuses this too, the emulation's two
            // statements stay in the list.
            std::map<std::string, double> words = axes;
            words["X"] = e[0];
            words["Y"] = e[1];
            words["Z"] = e[2];
            if (!multiAxis_.Block(words, false, moves)) continue;
        }
        // The pair gives way to the moves at the same place, so statements before and after it
        // keep their order. The loop must not go on after this, and the method returns with one
        // circle treated.
        apt.erase(apt.begin() + static_cast<long>(k), apt.begin() + static_cast<long>(k) + 2);
        apt.insert(apt.begin() + static_cast<long>(k), moves.begin(), moves.end());
        return;
    }
}

const ZelFunction* EmuRun::FindFunction(const std::string& code) const {
    for (const ZelFunction* f = ZelListHead(ctx_->prj->functions); f; f = f->next)
        if (f->name && SameCode(f->name, code)) return f;
    return nullptr;
}

// The tool table's corrections at a tool change (T with M6) and the origin table's offsets when a
// code names an origin record ("G55"), as TAPE variables for the block macro and the emulation.
void EmuRun::Corrections(const std::vector<NcToken>& tokens) {
    bool change = false;
    for (const NcToken& t : tokens) {
        if (t.kind != NcKind::Word || !t.hasNumber) continue;
        // The tool is looked up only after the loop, so "T5 M6" and "M6 T5" both load tool 5, and
        // a T7 from an earlier block serves a later M6 that stands alone.
        if (t.address == "T") tool_ = static_cast<int>(std::lround(t.value));
        if (t.address == "M" && t.value == 6) change = true;
        if (originLetters_.find(t.address[0]) == std::string::npos) continue;
        if (const ZelCeOrigin* o = FindCeOrigin(ctx_, t.address + t.text))
            for (int k = 0; k < o->count; ++k)
                SetTape(ctx_, std::string("TAPE.ORIGIN.") + Upper(o->axes[k] ? o->axes[k] : ""),
                        lang::Value::real(o->values[k]));
    }
    if (!change) return;
    // A tool missing from the table gives zeros, so the length and radius of the previous tool do
    // not linger in the TAPE variables.
    const ZelCeTool* t = FindCeTool(ctx_, tool_);
    SetTape(ctx_, "TAPE.TOOL.NUMBER", lang::Value::integer(tool_));
    SetTape(ctx_, "TAPE.TOOL.LENGTH", lang::Value::real(t ? t->length : 0));
    SetTape(ctx_, "TAPE.TOOL.RADIUS", lang::Value::real(t ? t->radius : 0));
    SetTape(ctx_, "TAPE.TOOL.DIAMETER", lang::Value::real(t ? t->diameter : 0));
}

// Register words set their registers (the examine tools show the controller's values) and move
// the machine axes of those registers, as an output block does in a post run.
void EmuRun::MoveMachine(const std::vector<NcToken>& tokens) {
    std::vector<std::string> values;
    std::vector<ZelWord> words;
    // The room is needed for correctness, not just speed: the words point to characters held in
    // values, and later to each other. There is at most one entry per token, so neither vector
    // grows and moves its elements.
    values.reserve(tokens.size());
    words.reserve(tokens.size());
    lang::Family* regs = ctx_->prj->registers ? lang::FindFamily(ctx_, "REGISTER") : nullptr;
    bool axes = ctx_->mach && ctx_->mach->axes;
    if (!regs && !axes) return;
    for (const NcToken& t : tokens) {
        if (t.kind != NcKind::Word || !t.hasNumber) continue;
        ZelRegister* r = project::FindRegister(ctx_, t.address.c_str());
        double v = TapeValue(r, t);
        if (r && regs) {
            lang::EvalError err;
            regs->Set(ctx_, "REGISTER." + Upper(r->name) + ".VALUE", lang::Value::real(v), err);
        }
        if (!axes) continue;
        values.push_back(AptNumber(v));
        ZelWord w{};
        w.address = const_cast<char*>(t.address.c_str());
        w.value = const_cast<char*>(values.back().c_str());
        w.flags = 0x6;
        words.push_back(w);
    }
    if (words.empty() || !ctx_->mach || !ctx_->mach->axes) return;
    // Linked only when all words are in place. The block and its words live on this stack frame
    // and are gone when the method returns.
    for (size_t k = 0; k < words.size(); ++k) {
        words[k].prev = k ? &words[k - 1] : nullptr;
        words[k].next = k + 1 < words.size() ? &words[k + 1] : nullptr;
    }
    ZelBlock block{};
    block.first = &words.front();
    block.last = &words.back();
    machine::MoveAxesOfBlock(ctx_, &block);
}

// The program flow a block asks for: a call (M98 P or a perform word, with its repeat count), the
// end of a subprogram (M99 or a program-end symbol), the end of the program (M30, M2). False when
// the called program is not in the input: the block is reported and not carried out.
bool EmuRun::ReadFlow(const std::vector<NcToken>& tokens, Jump& jump) {
    jump = Jump{};
    // A block with no M word, perform word or program token has no flow, which lets ordinary
    // motion blocks skip the rest.
    bool any = false;
    for (const NcToken& t : tokens)
        any = any || t.kind == NcKind::Perform || t.kind == NcKind::ProgramNumber ||
              (t.kind == NcKind::Program && t.sym) || (t.kind == NcKind::Word && t.address == "M");
    if (!any) return true;
    IsoBlock b;
    bool perform = false;
    for (const NcToken& t : tokens) {
        // The main program was named after the input file; its own program number replaces that
        // name. Numbers met inside a subprogram leave it alone, since the level count is then
        // above one.
        if (t.kind == NcKind::ProgramNumber && st_.levels.size() == 1 && frames_.empty()) {
            lang::FreeStatement(st_.levels[0].cmd);
            st_.levels[0].cmd = Named("O" + t.text);
        }
        if (t.sym && t.kind == NcKind::Program && (t.sym->flags1 & 0x80)) jump.endSymbol = true;
        if (t.kind == NcKind::Perform) {
            perform = true;
            // A perform word is rewritten as a P word, and M98 is added after the loop, so
            // ReadIsoFlow treats it exactly like "M98 P".
            if (t.hasNumber) b.words.push_back({'P', t.value, t.text});
            continue;
        }
        if (t.sym || t.kind != NcKind::Word || t.address.size() != 1 || !t.hasNumber) continue;
        b.words.push_back({t.address[0], t.value, t.text});
    }
    if (perform) b.words.push_back({'M', 98, "98"});
    IsoFlow f = ReadIsoFlow(b);
    jump.ret = jump.ret || f.ret;
    jump.end = f.end;
    if (!f.call || f.repeat < 1) return true;
    long number = f.program;
    size_t at = FindProgram(number);
    // "P30010" without a program 30010: three times program 10.
    if (at == kNone && f.repeat > 1) {
        // The split reading has been looked up first: for P30010, three runs of program 10. Only
        // if that program is absent is the whole number tried as a program called once; if that
        // fails too, the message names the split number again.
        for (const IsoWord& w : b.words)
            if (w.address == 'P') number = std::lround(w.value);
        at = FindProgram(number);
        if (at != kNone) f.repeat = 1;
        else number = f.program;
    }
    if (at == kNone) {
        Report(kMsgSyntax, {Located() + ": M98 P" + std::to_string(number),
                            "the controller: no program O" + std::to_string(number) + " in this file"});
        return false;
    }
    jump.call = true;
    jump.to = at + 1;
    jump.repeat = f.repeat;
    jump.name = "O" + std::to_string(number);
    // A single call shows the number as written, so P0010 appears as O0010 in the perform levels.
    for (const IsoWord& w : b.words)
        if (w.address == 'P' && f.repeat == 1) jump.name = "O" + w.text;
    return true;
}

// The block of program number, scanning the input ahead as far as needed; kNone when absent.
size_t EmuRun::FindProgram(long number) {
    // Numbers found earlier are answered from the map. The scan goes on from scanned_, so over the
    // whole run each block is searched at most once, however many calls there are.
    auto it = programs_.find(number);
    if (it != programs_.end()) return it->second;
    std::vector<NcToken> tokens;
    std::vector<NcProblem> problems;
    const ZelGramSym* grammar = ctx_->prj->grammar;
    while (scanned_ < input_.size()) {
        size_t k = scanned_++;
        const std::string text = Text(input_[k]);
        // Without a grammar a program number is recognised by O or a colon, so a block with
        // neither need not be tokenized.
        if (!grammar && text.find_first_of("Oo:") == std::string::npos) continue;
        tokens.clear();
        problems.clear();
        TokenizeBlock(text, grammar, tokens, problems);
        // An insertion that finds the number already present changes nothing: of two programs with
        // the same number the first in the input is used.
        for (const NcToken& t : tokens)
            if (t.kind == NcKind::ProgramNumber && t.hasNumber) programs_.emplace(std::lround(t.value), k);
        if (programs_.count(number)) return programs_[number];
    }
    return kNone;
}

// Carries out the flow of the block: the next block to read, perform levels pushed and popped.
void EmuRun::Perform(const Jump& jump) {
    if (jump.call) {
        // A call beyond the limit is reported and then passed over: the run continues with the
        // block after it unless the message stops the run.
        if (static_cast<int>(st_.levels.size()) >= kMaxLevels) {
            Report(kMsgLimit, {"perform levels (" + Where() + ")"});
            return;
        }
        st_.levels.push_back({Named(jump.name), jump.repeat});
        // Go has already moved pc_ past the calling block, so its value is the place to return to.
        frames_.push_back({jump.to, pc_, jump.repeat});
        pc_ = jump.to;
        return;
    }
    if (jump.end) {
        ended_ = true;
        return;
    }
    // Inside a subprogram the program-end symbol acts as a return. In the main program it falls
    // through and does nothing by itself, so blocks after it are still read.
    if (jump.endSymbol && !frames_.empty()) {
        Jump ret = jump;
        ret.ret = true;
        ret.endSymbol = false;
        Perform(ret);
        return;
    }
    if (!jump.ret) return;
    if (frames_.empty()) {
        // M99 in the main program ends it.
        ended_ = true;
        return;
    }
    Frame& f = frames_.back();
    // With a repeat of 3, left goes to 2 and to 1 at the first two returns, each time starting
    // again at the first block; at the third it reaches 0 and the run goes back to the caller.
    // Frame and level are removed together.
    if (--f.left > 0) {
        pc_ = f.start;
        return;
    }
    pc_ = f.back;
    frames_.pop_back();
    lang::FreeStatement(st_.levels.back().cmd);
    st_.levels.pop_back();
}

// An expression of the project (a condition or an argument) on the current TAPE and SYSTEM values;
// a text that does not parse or evaluate is reported.
bool EmuRun::Evaluate(const std::string& expression, lang::Value& v) {
    lang::ParseError pe;
    lang::ExprPtr x = lang::parseExpression(expression, ctx_->settings->leftToRight != 0, pe);
    if (!x) {
        Report(30, {});
        return false;
    }
    lang::NodePtr n = lang::CompileExpr(*x, nullptr);
    lang::Exec ex(ctx_, nullptr, false);
    lang::EvalError err;
    if (!ex.Eval(*n, v, err)) {
        Report(err.message, {err.text});
        return false;
    }
    return true;
}

// The APT statements of the block's processed function codes, code by code in block order: each
// statement whose condition holds (or that has none), its arguments' expressions evaluated.
void EmuRun::FunctionStatements(const std::vector<NcToken>& tokens) {
    if (!ctx_->prj->functions) return;
    for (const NcToken& t : tokens) {
        if (t.kind != NcKind::Word && t.kind != NcKind::Perform) continue;
        const ZelFunction* fn = FindFunction(t.address + t.text);
        if (!fn) continue;
        for (const ZelFuncApt* a = fn->apt; a; a = a->next) {
            if (!a->stmt) continue;
            lang::Value v;
            // A condition that cannot be evaluated counts as not met: it has been reported and its
            // statement is left out.
            if (a->condition && *a->condition && !(Evaluate(a->condition, v) && lang::truthy(v))) continue;
            const std::string data = project::FormalData(a->stmt);
            std::string out;
            bool ok = true;
            // Expressions stand between pairs of \x01 in the statement text. What lies outside is
            // copied, what lies inside is evaluated: a statement "FEDRAT/" followed by a marked
            // TAPE.F of 250 becomes "FEDRAT/250". A blank expression adds nothing, and a missing
            // closing mark is taken at the end of the text.
            for (size_t k = 0; k < data.size() && ok;) {
                size_t open = data.find('\x01', k);
                if (open == std::string::npos) {
                    out += data.substr(k);
                    break;
                }
                size_t close = data.find('\x01', open + 1);
                if (close == std::string::npos) close = data.size();
                out += data.substr(k, open - k);
                const std::string expr = data.substr(open + 1, close - open - 1);
                if (expr.find_first_not_of(" \t") != std::string::npos) {
                    ok = Evaluate(expr, v);
                    if (ok) out += v.isNumber() ? AptNumber(v.number()) : lang::textForm(v);
                }
                k = close + 1;
            }
            if (ok) Apt(out);
        }
    }
}

bool EmuRun::ConditionHolds(const ZelCeError* e, Flow& flow) {
    // A macro takes precedence over the condition text, and the two are judged differently: the
    // macro must return the number 1, whereas the expression only has to be true.
    if (e->macro && *e->macro) {
        ZelMacro* m = Macro(e->macro);
        if (!m) {
            Report(26, {e->macro});
            return false;
        }
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(m->name->major),
                                                                    lang::FreeStatement);
        lang::RunResult r = lang::RunMacro(ctx_, m, stmt.get());
        // A stop caused by the macro is handed out through flow, and the caller looks at that
        // before it looks at the result.
        flow = After(r.status);
        return r.hasValue && r.value.isNumber() && r.value.number() == 1;
    }
    if (!e->condition || !*e->condition) return false;
    lang::ParseError pe;
    lang::ExprPtr x = lang::parseExpression(e->condition, ctx_->settings->leftToRight != 0, pe);
    if (!x) {
        Report(30, {});
        return false;
    }
    lang::NodePtr n = lang::CompileExpr(*x, nullptr);
    lang::Exec ex(ctx_, nullptr, false);
    lang::Value v;
    lang::EvalError err;
    if (!ex.Eval(*n, v, err)) {
        Report(err.message, {err.text});
        return false;
    }
    return lang::truthy(v);
}

// Conditions that are on (or once and not fired yet) and driven by a word of the block, or by none.
EmuRun::Flow EmuRun::Conditions(const std::vector<NcToken>& tokens) {
    for (ZelCeError* e = ZelListHead(ctx_->prj->ceErrors); e; e = e->next) {
        bool on = (e->flags & 0x80) || ((e->flags & 0x100) && !e->fired);
        if (!on || (e->flags & 0x40)) continue;
        if (e->driven && *e->driven) {
            bool driven = false;
            // The driving word may be an address such as "X" or a full code such as "G1", which
            // also matches G01 in the block.
            for (const NcToken& t : tokens)
                driven = driven || SameWord(t.address, e->driven) || SameCode(t.address + t.text, e->driven);
            if (!driven) continue;
        }
        Flow flow = Flow::Go;
        bool hit = ConditionHolds(e, flow);
        if (flow != Flow::Go) return flow;
        if (!hit) continue;
        if (e->flags & 0x100) e->fired = 1;
        std::string text = e->message && *e->message ? e->message : e->name ? e->name : "";
        text += " (" + Where() + ")";
        // Raising the message counts it by its own definition, so the counts are saved first. If 2
        // errors became 3 but the condition is only a warning, the errors go back to 2 and the
        // warnings go up by one.
        int errors = ctx_->run->errors, warnings = ctx_->run->warnings;
        Report(kMsgCondition, {text});
        // The condition's own kind counts in place of the definition's.
        if ((e->flags & 0x400) && !(e->flags & 0x200) && ctx_->run->errors > errors) {
            ctx_->run->errors = errors;
            ctx_->run->warnings = warnings + 1;
        }
        if (e->flags & 0x800) stopByMessage_ = true;
        if (StopAsked()) return Flow::Abort;
    }
    return Flow::Go;
}

EmuRun::Flow EmuRun::Block(const std::string& block) {
    CallbackSlots& cb = Callbacks();
    ZelDebugBlock* dbg = ctx_->debug;
    if (dbg->debuggerOn) {
        ZelLine l{};
        l.text = const_cast<char*>(block.c_str());
        dbg->chainPosition = Invoke<int>(cb.dbinit, dbg->chainPosition, &l, &l);
        if (Invoke<int>(cb.dbIsBreak, 0, blockLine_ - 1)) dbg->breakRequest = 1;
        if (dbg->nextInputRequest) {
            dbg->breakRequest = 1;
            dbg->nextInputRequest = 0;
        }
        // Asked after the debugger calls, since the user may have ended the run during them; the
        // journal call below is followed by the same question.
        if (StopAsked()) return Flow::Abort;
    }
    if (cb.journal) {
        std::string j = "> " + block;
        InvokeVoid(cb.journal, j.c_str());
        if (StopAsked()) return Flow::Abort;
    }
    std::vector<NcToken>& tokens = tokens_;
    std::vector<NcProblem>& problems = problems_;
    tokens.clear();
    problems.clear();
    TokenizeBlock(block, ctx_->prj->grammar, tokens, problems);
    // What the grammar cannot read is reported once for the block, which is then not carried out.
    std::string bad;
    // Words the tokenizer could not read and words the project does not know are gathered into one
    // list, so a block gives one message however many of its words are bad.
    for (const NcProblem& p : problems) bad += (bad.empty() ? "" : ", ") + p.word;
    std::vector<NcToken>& known = known_;
    known.clear();
    for (NcToken& t : tokens) {
        if (!Known(t)) {
            bad += (bad.empty() ? "" : ", ") + t.address + t.text;
            continue;
        }
        known.push_back(std::move(t));
    }
    // The examine tools see the tokens of the block at a break, and those of the last block.
    if (ctx_->debug->debuggerOn) Tokens(known);
    if (!bad.empty()) return Report(kMsgSyntax, {Located() + ": " + bad, "the controller"}) ? Flow::Abort : Flow::Go;
    // A skipped block ("/" first) is read and shown but not carried out.
    if (!known.empty() && known[0].kind == NcKind::Skip) return Flow::Go;
    Jump jump;
    // Decided before any word takes effect: a block that calls a missing program changes no TAPE
    // variable, mode or axis.
    if (!ReadFlow(known, jump)) return StopAsked() ? Flow::Abort : Flow::Go;
    // Registers missing from the block keep their value, or take their empty value (kind 2).
    for (ZelRegister* r = ZelListHead(ctx_->prj->registers); r; r = r->next) {
        // Runs ahead of the words' own processing, so macros called by the first word already see
        // the empty values of the registers the block leaves out.
        if (r->emptyKind != 2 || !r->name || !*r->name) continue;
        bool present = false;
        for (const NcToken& t : known) present = present || (t.kind == NcKind::Word && SameWord(t.address, r->name));
        if (!present) SetTape(ctx_, "TAPE." + Upper(r->name), lang::Value::real(r->emptyValue));
    }
    // The built-in emulation sees the tokens whose instruction processes them.
    bool skipRest = false;
    std::vector<NcToken>& processed = processed_;
    processed.clear();
    for (const NcToken& t : known) {
        if (skipRest) break;
        bool done = false;
        Flow f = Token(t, skipRest, done);
        if (f != Flow::Go) return f;
        // Other kinds are passed on whether or not an instruction processed them; comments reach
        // the emulation this way. Once skipRest is set, nothing more of the block is added.
        if (done || (t.kind != NcKind::Word && t.kind != NcKind::Perform && t.kind != NcKind::Text)) processed.push_back(t);
    }
    // Comes first because it sets the tool and origin variables that the function statements and
    // the BLOCK macro may read.
    Corrections(processed);
    MoveMachine(processed);
    FunctionStatements(processed);
    bool builtin = false;
    if (ZelMacro* m = Macro("BLOCK")) {
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(
            lang::BuildStatement("BLOCK", {lang::Value::text(block)}, {false}), lang::FreeStatement);
        // Points to a statement that lives only in this scope, so it is reset right after the
        // macro, before any return.
        ctx_->run->curStmt = stmt.get();
        Flow f = After(lang::RunMacro(ctx_, m, stmt.get()).status);
        ctx_->run->curStmt = nullptr;
        if (f != Flow::Go) return f;
        lang::Value def;
        // With a BLOCK macro the built-in emulation is off unless SYSTEM.CE_DEFAULT is the number
        // 1 when the macro ends; the macro can thus decide for each block. Without the macro the
        // emulation always runs.
        builtin = lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.CE_DEFAULT", def) && def.isNumber() && def.number() == 1;
    } else {
        builtin = true;
    }
    if (builtin) Emulate(processed);
    // Gets the known tokens, not only the processed ones, so a word that an instruction ignores
    // can still drive a condition.
    Flow f = Conditions(known);
    TakePendingCall(jump);
    // Last of all, so the block's statements are written before the program position changes. A
    // stop in the conditions cancels the jump.
    if (f == Flow::Go) Perform(jump);
    return f;
}

void EmuRun::Progress() { meter_.Report(ctx_, st_.linesRead, blocks_); }

// The tape format describes the NC input; the APT written meanwhile uses plain lines.
class PlainTape {
public:
    explicit PlainTape(ZelProject* prj) : prj_(prj), saved_(prj->tape), plain_(NewRecord<ZelTape>()) {
        prj_->tape = plain_;
    }
    ~PlainTape() {
        // Undone only while the project still holds this record. If another tape record has been
        // put in its place meanwhile, that one stays and neither pointer is touched.
        if (prj_->tape == plain_) {
            prj_->tape = saved_;
            std::free(plain_);
        }
    }
    PlainTape(const PlainTape&) = delete;
    PlainTape& operator=(const PlainTape&) = delete;

private:
    ZelProject* prj_;
    ZelTape* saved_;
    ZelTape* plain_;
};

// The running flags, undone on every way out.
class Running {
public:
    // Its destructor also forgets the APT stream and the block text, so EmulatorBlock and
    // WriteAptComment have nothing to work on once the run is over, and it lifts the stream lock.
    Running(GlVar ctx, ZelStream* apt) : ctx_(ctx) {
        StateOf(ctx_).active = true;
        StateOf(ctx_).apt = apt;
        ctx_->run->running = 1;
        ctx_->settings->streamLock = 1;
    }
    ~Running() {
        StateOf(ctx_).active = false;
        StateOf(ctx_).apt = nullptr;
        StateOf(ctx_).block.clear();
        ctx_->run->running = 0;
        ctx_->run->curStmt = nullptr;
        ctx_->settings->streamLock = 0;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    GlVar ctx_;
};

// Returns 1 only when the input was undamaged, the run was not aborted and the output could be
// closed. Leaving the loop early through EndInput still counts as success.
int EmuRun::Go() {
    CallbackSlots& cb = Callbacks();
    if (!ctx_->prj) return 0;
    Prepare();
    if (!Open()) {
        if (in_) std::fclose(in_);
        return 0;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> input(in_, [](FILE* f) { return f ? std::fclose(f) : 0; });
    std::string first = fromList_ ? std::string("TEST") : fw::GetFileNamePart(inputName_.c_str()).GetString();
    first = Upper(first.substr(0, first.find('.')));
    // The main program is named after the input until a program number is met: "part.nc" gives
    // PART, and a name that starts with a dot gives MAIN.
    st_.levels.push_back({Named(first.empty() ? "MAIN" : first), 1});

    bool damaged = false, aborted = false, closingRan = false, ownTotal = false;
    {
        Running running(ctx_, apt_);
        struct Statements {
            GlVar ctx;
            Statements(GlVar c, EmuRun* run) : ctx(c) {
                // The run is entered before its handlers are registered, and the destructor works
                // in the opposite order, so a handler called through a registered statement finds
                // its run.
                ActiveRuns()[ctx] = run;
                for (int code : {kStmtPerform, kStmtToken, kStmtParser}) lang::RegisterStatement(ctx, code, StatementOfRun);
                ClearManipulate(ctx);
                lang::RegisterStatement(ctx, kStmtManipulate, ManipulateStatement);
                lang::RegisterFunction(ctx, "GET_MANIPULATE", GetManipulateFn);
            }
            ~Statements() {
                for (int code : {kStmtPerform, kStmtToken, kStmtParser, kStmtManipulate}) lang::RegisterStatement(ctx, code, nullptr);
                lang::RegisterFunction(ctx, "GET_MANIPULATE", nullptr);
                ActiveRuns().erase(ctx);
            }
        } statements(ctx_, this);
        RunMessageScope messages(ctx_);
        messages_ = &messages;
        try {
            PlainTape plain(ctx_->prj);
            BeginOutput(ctx_, apt_, nullptr);
            InvokeVoid(cb.winProg, -1);
            InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), 0);
            Flow flow = RunNamed("INIT_REVPOST");
            if (flow == Flow::Go) flow = RunNamed("INIT_CFG");
            {
                // The whole input is read before the first block is carried out, since a call may
                // lead to a program further down and a return leads back up. The two INIT macros
                // have already run at this point.
                std::string block;
                bool tooLong = false;
                while (ReadBlock(block, tooLong)) {
                    input_.push_back({text_.size(), block.size(), blockLine_, line_ - 1, tooLong});
                    text_ += block;
                }
            }
            // A total set by the caller is kept. One made up here is taken back at the end of Go,
            // so the next run does not inherit it.
            if (ctx_->progress->total <= 0) {
                ctx_->progress->total = line_ - 1;
                ownTotal = true;
            }
            pc_ = 0;
            std::string current;
            // Waiting PARSER texts keep the loop going after the last block of the input, but the
            // end of the program stops it even with some still waiting.
            while (flow == Flow::Go && (pc_ < input_.size() || !parsed_.empty()) && !ended_) {
                if (StopAsked()) {
                    flow = Flow::Abort;
                    break;
                }
                if (!parsed_.empty()) {
                    // A PARSER block: carried out at the line of the block that asked for it.
                    current = parsed_.front();
                    // Removed before it is carried out, because the block may queue further texts.
                    // Those go to the end of the queue, after the ones already waiting.
                    parsed_.erase(parsed_.begin());
                    ++blocks_;
                    st_.block = current;
                    flow = Block(current);
                    st_.block.clear();
                    continue;
                }
                // Advanced before the block runs, so pc_ already names the following block when
                // Perform saves it as the return point.
                const Raw& raw = input_[pc_++];
                current.assign(text_, raw.at, raw.size);
                const std::string& block = current;
                blockLine_ = raw.line;
                st_.lineIndex = blockLine_;
                if (raw.endLine > st_.linesRead) st_.linesRead = raw.endLine;
                if (raw.tooLong) {
                    if (Report(kMsgLineTooLong, {Where()})) flow = Flow::Abort;
                    continue;
                }
                // A zero byte means the input is not text. The run counts as damaged, the closing
                // macros are skipped and the output is discarded.
                if (block.find('\0') != std::string::npos) {
                    Raise(ctx_, kMsgFileDamaged, {Where() + ": binary data"});
                    damaged = true;
                    break;
                }
                bool blank = true;
                for (char c : block) blank = blank && (c == ' ' || c == '\t');
                if (blank) continue;
                ++blocks_;
                st_.block = block;
                flow = Block(block);
                st_.block.clear();
                Progress();
                if (flow == Flow::Go && StopAsked()) flow = Flow::Abort;
            }
            aborted = flow == Flow::Abort;
            // The closing macros run after a normal end only; EndOutput is told whether they got
            // through.
            if (!damaged && !aborted) {
                InvokeVoid(cb.winProg, -3);
                Flow f = RunNamed("FINI_CFG");
                if (f != Flow::Abort) f = RunNamed("FINAL");
                aborted = f == Flow::Abort;
                closingRan = !aborted;
            }
            // Without the debugger Block does not publish its tokens, so those of the last block
            // are published here for examination after the run.
            Tokens(known_);
            EndOutput(ctx_, closingRan, !damaged);
        } catch (const std::exception& e) {
            Raise(ctx_, kMsgInternal, {"controller emulation", e.what()});
            damaged = true;
        } catch (...) {
            Raise(ctx_, kMsgInternal, {"controller emulation", "unknown failure"});
            damaged = true;
        }
        messages_ = nullptr;
        ZelOutputState* out = ctx_->output;
        // The output state must not keep a pointer to the stream, which is closed or discarded
        // just below.
        if (out->stream == apt_) out->stream = nullptr;
        if (out->stream2 == apt_) out->stream2 = nullptr;
    }
    bool written = true;
    // A damaged run throws its output away. An aborted one keeps the statements written so far,
    // although Go returns 0 for it.
    if (damaged) {
        DiscardFileOutputs(ctx_);
        StreamDiscard(apt_);
    } else if (!StreamCloseHandle(apt_)) {
        written = false;
        Raise(ctx_, kMsgCannotWrite, {ctx_->settings->devName ? ctx_->settings->devName : ""});
    }
    apt_ = nullptr;
    if (ownTotal) ctx_->progress->total = 0;
    InvokeVoid(cb.winProg, -2);
    InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), 0);
    ReportRunSummary(ctx_);
    return !damaged && !aborted && written ? 1 : 0;
}

}  // namespace

int EmulatorRun(GlVar ctx, bool fromList) {
    EmuRun run(ctx, fromList);
    return run.Go();
}

namespace {

int RevPostRun(GlVar ctx, const char* project, const char* input, const char* output, int type, int view,
               int display) {
    if (!project || !*project) {
        Raise(ctx, kMsgCannotOpen, {"(no project)"});
        return 0;
    }
    if (!project::LoadProjectFile(ctx, project).ok) return 0;
    SetRunName(ctx, RunName::Tape, input);
    // An empty output name is stored as none, which makes Open build one from the input's name.
    SetRunName(ctx, RunName::Cl, output && *output ? output : nullptr);
    ctx->settings->createList = 0;
    // Zero or a negative type leaves the setting that is in effect.
    if (type > 0) ctx->settings->CldataType = type;
    ctx->settings->view = view;
    ctx->settings->display = display;
    ctx->settings->emulator = 1;
    ctx->debug->debuggerOn = 0;
    // The run counts the lines of its input as it reads it whole.
    int result = PostMain(ctx, 0);
    ctx->progress->total = 0;
    return result;
}

}  // namespace

int RunRevPost(GlVar ctx, const char* project, const char* input, const char* output, int type, int view,
               int display) {
    return RunnerEntry(ctx, [&] { return RevPostRun(ctx, project, input, output, type, view, display); });
}

// Null between blocks and outside a run. The pointer refers to the text of the block in progress
// and is good only until that block is finished.
const char* EmulatorBlock(GlVar ctx) {
    const EmuState& st = StateOf(ctx);
    return st.active && !st.block.empty() ? st.block.c_str() : nullptr;
}

void WriteAptComment(GlVar ctx, const std::string& text) {
    EmuState& st = StateOf(ctx);
    // Does nothing unless a run is active. The comment goes straight to the stream, without the
    // Manipulated step that EmuRun::Apt applies to its statements.
    if (st.active && st.apt) WriteApt(ctx, st.apt, "PPRINT/" + AptText(text, false));
}

int EmulatorLineIndex(GlVar ctx) { return StateOf(ctx).active ? StateOf(ctx).lineIndex : 0; }

// Still answers after the run has ended, whereas EmulatorLineIndex then gives 0.
int EmulatorLinesRead(GlVar ctx) { return StateOf(ctx).linesRead; }

bool FillPerformLevels(GlVar ctx, ZelPerformLevel* out) {
    EmuState& st = StateOf(ctx);
    if (!ctx->settings->emulator || !st.ran) return false;
    std::memset(out, 0, sizeof *out);
    int n = static_cast<int>(st.levels.size());
    if (n > kMaxLevels) n = kMaxLevels;
    // Counted from zero, so the main program alone gives 0, and -1 means no level. The cmd
    // pointers below are borrowed from the levels: they end when the level is left or the next run
    // begins.
    out->current = n - 1;
    for (int k = 0; k < n; ++k) {
        out->level[k].cmd = st.levels[static_cast<size_t>(k)].cmd;
        out->level[k].repeat = st.levels[static_cast<size_t>(k)].repeat;
    }
    return true;
}

std::string AptText(const std::string& text, bool always) {
    bool dollar = text.find('$') != std::string::npos;
    bool single = text.find('\'') != std::string::npos, dbl = text.find('"') != std::string::npos;
    // Unless the caller insists, only text with a dollar sign or a quote is quoted. The kind of
    // quote not found in the text is used: IT'S is put between double quotes, COST $5 between
    // single ones.
    if (!always && !dollar && !single && !dbl) return text;
    if (!single) return "'" + text + "'";
    if (!dbl) return "\"" + text + "\"";
    return text;
}

std::string AptNumber(double v) {
    char buf[64];
    // A value on the 1e-6 grid (what NC words and most CL data are) formats without printf: the
    // digits of the rounded count are those "%.6f" writes.
    double scaled = v * 1e6;
    // Below 9e15 every whole number is exact in a double and fits a long long. Larger values, and
    // values that are not a number, fail this test and are left to printf.
    if (std::fabs(scaled) < 9e15) {
        double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-3) {
            long long n = static_cast<long long>(whole);
            bool negative = n < 0;
            unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
            unsigned long long ip = u / 1000000, fp = u % 1000000;
            char* end = buf + sizeof buf;
            char* p = end;
            int digits = 6;
            // For 0.05 the fraction is 50000 of six digits; four zeros go, leaving 5 and a count
            // of 2. The count, not the size of fp, tells the next loop how many digits to write,
            // so the zero after the point is kept.
            while (digits > 0 && fp % 10 == 0) {
                fp /= 10;
                --digits;
            }
            // The text is built from right to left: fraction, point, whole part and sign. The
            // whole part uses a do loop so that a zero still gives one digit, "0.05" rather than
            // ".05".
            for (int k = 0; k < digits; ++k, fp /= 10) *--p = static_cast<char>('0' + fp % 10);
            if (digits) *--p = '.';
            do {
                *--p = static_cast<char>('0' + ip % 10);
                ip /= 10;
            } while (ip);
            if (negative && u) *--p = '-';
            return std::string(p, end);
        }
    }
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -0.0000004 is off the grid, prints as "-0.000000" and is
    // stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::vector<std::string> AptLines(const std::string& statement) {
    std::vector<std::string> out;
    std::string rest = statement;
    const size_t room = kAptColumns - 2;  // the line and its " $"
    // The marks are worked out again for each piece. Starting with no open quote is right every
    // time, because a cut is only ever made outside quotes. As rest is longer than 72 here, the
    // index 70 and the one after it are within it.
    while (rest.size() > kAptColumns) {
        // Breaks only outside quotes: a "$" inside a quoted text does not continue a line.
        std::vector<bool> quoted(rest.size(), false);
        char quote = 0;
        for (size_t k = 0; k < rest.size(); ++k) {
            char c = rest[k];
            if (quote) {
                quoted[k] = true;
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
                quoted[k] = true;
            }
        }
        size_t cut = std::string::npos;
        bool blank = false;
        // A single blank: the " $" stands for it on reading back.
        for (size_t k = room; k > 0 && cut == std::string::npos; --k)
            if (rest[k] == ' ' && !quoted[k] && rest[k - 1] != ' ' && k + 1 < rest.size() && rest[k + 1] != ' ') {
                cut = k;
                blank = true;
            }
        // Second choice: just after a comma, which stays at the end of the line. The blank from "
        // $" then follows the comma, where it does not divide a word or a number.
        for (size_t k = room; k > 0 && cut == std::string::npos; --k)
            if (rest[k - 1] == ',' && !quoted[k - 1] && !quoted[k]) cut = k;
        // A hard break, after the major word only.
        size_t slash = out.empty() ? rest.find('/') : 0;
        // On the first line the search stays behind the slash, and a statement with no slash gets
        // no hard break. The character before the cut may not be a dollar sign, which would stand
        // next to the continuation mark, and the next piece may not start with a blank.
        for (size_t k = room; k > slash + 1 && slash != std::string::npos && cut == std::string::npos; --k)
            if (!quoted[k - 1] && !quoted[k] && rest[k - 1] != '$' && rest[k] != ' ') cut = k;
        if (cut == std::string::npos) break;  // one quoted text: the line stays whole
        out.push_back(rest.substr(0, cut) + " $");
        // The blank at the cut is dropped because the one in " $" takes its place; after the other
        // two kinds of cut nothing is removed.
        rest.erase(0, blank ? cut + 1 : cut);
    }
    out.push_back(rest);
    return out;
}

}  // namespace zel::post
