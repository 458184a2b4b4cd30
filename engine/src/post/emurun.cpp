#include "post/emurun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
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
#include "post/emutables.h"
#include "post/emutoken.h"
#include "post/output.h"
#include "post/run.h"
#include "machine/machine.h"
#include "motion/reverse.h"
#include "project/controller.h"
#include "project/heads.h"
#include "project/macros.h"
#include "project/prjfile.h"

namespace zel::post {

namespace {

constexpr int kMsgNumberExpected = 41;
constexpr int kMsgSyntax = 44;
constexpr int kMsgLineTooLong = 52;
constexpr int kMsgLimit = 63;
constexpr int kMsgCondition = 70;
constexpr size_t kMaxBlock = size_t(1) << 20;
constexpr int kMaxLevels = 100;
constexpr size_t kAptColumns = 72;

// ---- run-time state the examine tools read ----

void FreeTokenList(ZelGramToken* t) {
    while (t) {
        ZelGramToken* next = t->next;
        std::free(t->value);
        std::free(t->tapeVar);
        std::free(t);
        t = next;
    }
}

struct EmuState : ContextPart {
    bool ran = false;
    bool active = false;
    int lineIndex = 0;  // first line of the block in progress
    int linesRead = 0;
    std::string block;          // the block in progress
    ZelStream* apt = nullptr;   // the APT output while the run is active
    ZelGramToken* tokens = nullptr;
    // Symbols standing for the built-in rules in token records, by address.
    std::map<std::string, ZelGramSym*> builtin;
    struct Level {
        ZelStatement* cmd;
        int repeat;
    };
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
    ZelGramSym* Copy(const ZelGramSym* from) {
        ZelGramSym*& s = copies[from];
        if (!s) {
            s = NewRecord<ZelGramSym>();
            *s = *from;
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
        if (ctx && ctx->work && ctx->work->tokens == tokens) ctx->work->tokens = nullptr;
        FreeTokenList(tokens);
        tokens = nullptr;
        ClearCopies();
        ClearLevels();
        ran = false;
        lineIndex = linesRead = 0;
    }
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

void WriteApt(GlVar ctx, ZelStream* apt, const std::string& statement) {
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
    if (k == 0 || k == code.size()) return false;
    letters = Upper(code.substr(0, k));
    size_t pos = k;
    return ReadNcNumber(code, pos, number) && pos == code.size();
}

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
    EmuRun(GlVar ctx, bool fromList) : ctx_(ctx), st_(StateOf(ctx)), fromList_(fromList) {}
    int Go();

private:
    enum class Flow { Go, EndInput, Abort };

    bool StopAsked() const {
        return ctx_->debug->stopRequest || ctx_->settings->quit || stopByMessage_ ||
               (messages_ && messages_->Stopped());
    }
    Flow After(lang::RunStatus status) {
        if (StopAsked()) return Flow::Abort;
        if (status == lang::RunStatus::Stopped) return lang::StopRequested(ctx_) ? Flow::EndInput : Flow::Abort;
        return Flow::Go;
    }
    // Raises a message; true when its definition stops the run.
    bool Report(int number, std::initializer_list<std::string_view> args) {
        unsigned flags = 0;
        MessageText(ctx_, number, &flags);
        Raise(ctx_, number, args);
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
    void Perform(const std::vector<NcToken>& tokens);
    void Progress();

    GlVar ctx_;
    EmuState& st_;
    bool fromList_;
    bool stopByMessage_ = false;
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
    size_t bufPos_ = 0, bufLen_ = 0;
    bool eof_ = false;
    ProgressMeter meter_;
    // Built-in emulation.
    double pos_[3] = {0, 0, 0};
    motion::ReversePost multiAxis_{ctx_};  // blocks of a machine with rotary axes
    int motion_ = 0;  // 0 rapid, 1 linear, 2 clockwise, 3 counter-clockwise
    bool inch_ = false;
    double feed_ = 0, lastFeed_ = -1;
    double speed_ = 0;
    int tool_ = 0;
};

void EmuRun::Prepare() {
    ResetForRun(ctx_);
    lang::BeginRun(ctx_);
    for (ZelCeError* e = ZelListHead(ctx_->prj->ceErrors); e; e = e->next) e->fired = 0;
    // Before its first word a register's TAPE variable holds its initial value.
    for (ZelRegister* r = ZelListHead(ctx_->prj->registers); r; r = r->next)
        if (r->name && *r->name) SetTape(ctx_, "TAPE." + Upper(r->name), lang::Value::real(r->initial));
    if (ctx_->work->tokens == st_.tokens) ctx_->work->tokens = nullptr;
    FreeTokenList(st_.tokens);
    st_.tokens = nullptr;
    st_.ClearCopies();
    st_.ClearLevels();
    st_.ran = true;
    st_.lineIndex = st_.linesRead = 0;
    const ZelTape* tape = ctx_->prj->tape;
    eob_ = tape && tape->endOfBlock && *tape->endOfBlock ? tape->endOfBlock : "\n";
    // Line ends always end a block; the tape's characters add to them.
    if (eob_.find('\n') == std::string::npos) eob_ += '\n';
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
        in_ = inputName_.empty() ? nullptr : std::fopen(inputName_.c_str(), "rb");
        if (!in_) {
            Raise(ctx_, kMsgCannotOpen, {inputName_.empty() ? "(no input file)" : inputName_});
            return false;
        }
        input = inputName_;
    }
    const char* cl = GetRunName(ctx_, RunName::Cl);
    std::string out = cl && *cl ? cl : "";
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
        char c = buf_[bufPos_++];
        if (c == '\n') ++line_;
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
    for (ZelMacro* m = ctx_->prj->macros; m; m = m->next) {
        if (!(m->flags & ZM_EMU) || (m->flags & ZM_MODEL) || !m->name || !m->name->major) continue;
        if (SameWord(m->name->major, name) || (m->name->text && SameWord(m->name->text, name))) return m;
    }
    return nullptr;
}

EmuRun::Flow EmuRun::RunNamed(const char* major) {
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
    if (t.sym || t.kind != NcKind::Word) return true;
    const ZelProject* p = ctx_->prj;
    if (!p->registers && !p->grammar) return true;
    if (project::FindRegister(ctx_, t.address.c_str())) return true;
    for (const ZelFunction* f = ZelListHead(p->functions); f; f = f->next) {
        std::string letters;
        double n = 0;
        if (f->name && SplitCode(f->name, letters, n) && letters == t.address) return true;
    }
    return false;
}

EmuRun::Flow EmuRun::Activate(ZelFunction* f) {
    if (f->group && f->member) {
        f->group->current = f->member;
        if (f->group->name && SameWord(f->group->name, "MOTION") && f->member->name)
            SetSystem(ctx_, "SYSTEM.MOTION", lang::Value::text(f->member->name));
    }
    for (const ZelStrNode* n = ZelListHead(f->activates); n; n = n->next) {
        std::string ref = n->text ? n->text : "";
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
    processed = false;
    if (t.kind != NcKind::Word && t.kind != NcKind::Perform && t.kind != NcKind::Text && !t.sym) return Flow::Go;
    ZelRegister* reg = t.kind == NcKind::Word ? project::FindRegister(ctx_, t.address.c_str()) : nullptr;
    ZelFunction* fn = nullptr;
    if (t.kind == NcKind::Word || t.kind == NcKind::Perform) {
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
    auto process = [&]() -> Flow {
        if (t.kind == NcKind::Word && (reg || (!ctx_->prj->registers && !t.sym)))
            SetTape(ctx_, "TAPE." + t.address, lang::Value::real(TapeValue(reg, t)));
        else if (t.kind == NcKind::Word && t.sym && t.hasNumber)
            SetTape(ctx_, "TAPE." + Upper(t.address), lang::Value::real(t.value));
        if (t.kind == NcKind::Text && t.sym) SetTape(ctx_, "TAPE." + Upper(t.address), lang::Value::text(t.text));
        if (fn) return Activate(fn);
        return Flow::Go;
    };
    std::string args = t.kind == NcKind::Text || t.kind == NcKind::Comment ? AptText(t.text, true) : t.text;
    bool withMacro = !macro.empty();
    Flow f = Flow::Go;
    if (instruction == 1) return withMacro ? CallMacro(macro, args) : Flow::Go;
    processed = true;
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
    ZelGramToken** at = &st_.tokens;
    for (const NcToken& t : tokens) {
        ZelGramToken* g = NewRecord<ZelGramToken>();
        *at = g;
        at = &g->next;
        g->def = t.sym ? st_.Copy(t.sym) : st_.Builtin(t.address);
        g->value = TextDup(t.text);
        if (t.kind == NcKind::Word) g->tapeVar = TextDup("TAPE." + Upper(t.address));
    }
    ctx_->work->tokens = st_.tokens;
}

void EmuRun::Apt(const std::string& statement) { WriteApt(ctx_, apt_, statement); }

// G0/G1/G2/G3 motion, F, S with M3/M4/M5, T with M6, M8/M9, comments and M30/M2 as APT.
void EmuRun::Emulate(const std::vector<NcToken>& tokens) {
    std::map<std::string, double> w;  // last value of each address in the block
    std::vector<double> g, m;
    std::vector<std::string> comments;
    for (const NcToken& t : tokens) {
        if (t.kind == NcKind::Comment) comments.push_back(t.text);
        if (t.kind != NcKind::Word || !t.hasNumber) continue;
        const ZelRegister* r = project::FindRegister(ctx_, t.address.c_str());
        double v = TapeValue(r, t);
        if (t.address == "G")
            g.push_back(t.value);
        else if (t.address == "M")
            m.push_back(t.value);
        else
            w[t.address] = v;
    }
    auto has = [&](const std::vector<double>& codes, double c) {
        for (double x : codes)
            if (x == c) return true;
        return false;
    };
    for (const std::string& c : comments) Apt("PPRINT/" + AptText(c, false));
    for (double c : g) {
        if (c == 0 || c == 1 || c == 2 || c == 3) motion_ = static_cast<int>(c);
        if (c == 20) inch_ = true;
        if (c == 21) inch_ = false;
    }
    if (has(m, 6)) Apt("LOADTL/" + std::to_string(tool_));
    if (w.count("S")) speed_ = w["S"];
    if (has(m, 3) || has(m, 4)) Apt("SPINDL/" + AptNumber(speed_) + (has(m, 3) ? ",CLW" : ",CCLW"));
    if (has(m, 8)) Apt("COOLNT/ON");
    if (w.count("F")) feed_ = w["F"];
    bool inchUnit = inch_ || [&] {
        lang::Value u;
        return lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.UNIT", u) && SameWord(lang::textForm(u), "INCH");
    }();
    bool axes = w.count("X") || w.count("Y") || w.count("Z");
    bool centre = w.count("I") || w.count("J") || w.count("K") || w.count("R");
    bool moves = axes || ((motion_ == 2 || motion_ == 3) && centre);
    if (w.count("F") && feed_ != lastFeed_) {
        lastFeed_ = feed_;
        Apt("FEDRAT/" + AptNumber(feed_) + (inchUnit ? ",IPM" : ",MMPM"));
    }
    std::vector<std::string> multi;
    if (motion_ <= 1 && multiAxis_.Block(w, motion_ == 0, multi)) {
        for (const std::string& st : multi) Apt(st);
        const char* names[3] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k)
            if (w.count(names[k])) pos_[k] = w[names[k]];
    } else if (moves) {
        double to[3] = {pos_[0], pos_[1], pos_[2]};
        const char* names[3] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k)
            if (w.count(names[k])) to[k] = w[names[k]];
        std::string go = "GOTO/" + AptNumber(to[0]) + "," + AptNumber(to[1]) + "," + AptNumber(to[2]);
        if (motion_ == 0) {
            Apt("RAPID");
        } else if (motion_ >= 2) {
            double cx = pos_[0], cy = pos_[1];
            double dir = motion_ == 2 ? -1 : 1;
            if (w.count("R")) {
                // Centre on the side the direction and the sign of R give (R < 0: the longer arc).
                double r = w["R"], dx = to[0] - pos_[0], dy = to[1] - pos_[1];
                double d = std::hypot(dx, dy);
                double h = d > 0 && std::fabs(r) >= d / 2 ? std::sqrt(r * r - d * d / 4) : 0;
                double side = dir * (r < 0 ? -1 : 1);
                if (d > 0) {
                    cx = pos_[0] + dx / 2 - side * h * dy / d;
                    cy = pos_[1] + dy / 2 + side * h * dx / d;
                }
            } else {
                cx = pos_[0] + (w.count("I") ? w["I"] : 0);
                cy = pos_[1] + (w.count("J") ? w["J"] : 0);
            }
            double radius = std::hypot(pos_[0] - cx, pos_[1] - cy);
            Apt("CIRCLE/" + AptNumber(cx) + "," + AptNumber(cy) + "," + AptNumber(pos_[2]) + ",0,0," +
                AptNumber(dir) + "," + AptNumber(radius));
        }
        Apt(go);
        for (int k = 0; k < 3; ++k) pos_[k] = to[k];
    }
    if (has(m, 9)) Apt("COOLNT/OFF");
    if (has(m, 5)) Apt("SPINDL/OFF");
    if (has(m, 30) || has(m, 2)) Apt("END");
}

// The tool table's corrections at a tool change (T with M6) and the origin table's offsets when a
// code names an origin record ("G55"), as TAPE variables for the block macro and the emulation.
void EmuRun::Corrections(const std::vector<NcToken>& tokens) {
    bool change = false;
    for (const NcToken& t : tokens) {
        if (t.kind != NcKind::Word || !t.hasNumber) continue;
        if (t.address == "T") tool_ = static_cast<int>(std::lround(t.value));
        if (t.address == "M" && t.value == 6) change = true;
        if (const ZelCeOrigin* o = FindCeOrigin(ctx_, t.address + t.text))
            for (int k = 0; k < o->count; ++k)
                SetTape(ctx_, std::string("TAPE.ORIGIN.") + Upper(o->axes[k] ? o->axes[k] : ""),
                        lang::Value::real(o->values[k]));
    }
    if (!change) return;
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
    values.reserve(tokens.size());
    words.reserve(tokens.size());
    lang::Family* regs = lang::FindFamily(ctx_, "REGISTER");
    for (const NcToken& t : tokens) {
        if (t.kind != NcKind::Word || !t.hasNumber) continue;
        ZelRegister* r = project::FindRegister(ctx_, t.address.c_str());
        double v = TapeValue(r, t);
        if (r && regs) {
            lang::EvalError err;
            regs->Set(ctx_, "REGISTER." + Upper(r->name) + ".VALUE", lang::Value::real(v), err);
        }
        values.push_back(AptNumber(v));
        ZelWord w{};
        w.address = const_cast<char*>(t.address.c_str());
        w.value = const_cast<char*>(values.back().c_str());
        w.flags = 0x6;
        words.push_back(w);
    }
    if (words.empty() || !ctx_->mach || !ctx_->mach->axes) return;
    for (size_t k = 0; k < words.size(); ++k) {
        words[k].prev = k ? &words[k - 1] : nullptr;
        words[k].next = k + 1 < words.size() ? &words[k + 1] : nullptr;
    }
    ZelBlock block{};
    block.first = &words.front();
    block.last = &words.back();
    machine::MoveAxesOfBlock(ctx_, &block);
}

// A program call pushes a level (called program, repeat count); M99 or a program-end symbol pops it.
void EmuRun::Perform(const std::vector<NcToken>& tokens) {
    bool call = false, end = false;
    std::string program;
    int repeat = 1;
    for (const NcToken& t : tokens) {
        if (t.kind == NcKind::Perform || (!t.sym && t.kind == NcKind::Word && t.address == "M" && t.value == 98))
            call = true;
        if (!t.sym && t.kind == NcKind::Word && t.address == "M" && t.value == 99) end = true;
        if (t.sym && t.kind == NcKind::Program && (t.sym->flags1 & 0x80)) end = true;
        if (t.kind == NcKind::Word && t.address == "P") program = "O" + t.text;
        if (t.kind == NcKind::Word && t.address == "L") repeat = static_cast<int>(std::lround(t.value));
        if (t.kind == NcKind::Perform && t.hasNumber) program = "O" + t.text;
        if (t.kind == NcKind::ProgramNumber && st_.levels.size() == 1) {
            lang::FreeStatement(st_.levels[0].cmd);
            st_.levels[0].cmd = Named("O" + t.text);
        }
    }
    if (call) {
        if (static_cast<int>(st_.levels.size()) >= kMaxLevels) {
            Report(kMsgLimit, {"perform levels (" + Where() + ")"});
        } else {
            if (program.empty()) program = "PERFORM";
            st_.levels.push_back({Named(program), repeat < 1 ? 1 : repeat});
        }
    } else if (end && st_.levels.size() > 1) {
        lang::FreeStatement(st_.levels.back().cmd);
        st_.levels.pop_back();
    }
}

bool EmuRun::ConditionHolds(const ZelCeError* e, Flow& flow) {
    if (e->macro && *e->macro) {
        ZelMacro* m = Macro(e->macro);
        if (!m) {
            Report(26, {e->macro});
            return false;
        }
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(m->name->major),
                                                                    lang::FreeStatement);
        lang::RunResult r = lang::RunMacro(ctx_, m, stmt.get());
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
        if (StopAsked()) return Flow::Abort;
    }
    if (cb.journal) {
        std::string j = "> " + block;
        InvokeVoid(cb.journal, j.c_str());
        if (StopAsked()) return Flow::Abort;
    }
    std::vector<NcToken> tokens;
    std::vector<NcProblem> problems;
    TokenizeBlock(block, ctx_->prj->grammar, tokens, problems);
    for (const NcProblem& p : problems) {
        bool stop = p.what == "number expected" || p.what == "broken number"
                        ? Report(kMsgNumberExpected, {p.word + " (" + Where() + ")"})
                        : Report(kMsgSyntax, {p.word, Where()});
        if (stop) return Flow::Abort;
    }
    std::vector<NcToken> known;
    for (NcToken& t : tokens) {
        if (!Known(t)) {
            if (Report(kMsgSyntax, {t.address + t.text, Where()})) return Flow::Abort;
            continue;
        }
        known.push_back(std::move(t));
    }
    // A skipped block ("/" first) is read and shown but not carried out.
    Tokens(known);
    if (!known.empty() && known[0].kind == NcKind::Skip) return Flow::Go;
    // Registers missing from the block keep their value, or take their empty value (kind 2).
    for (ZelRegister* r = ZelListHead(ctx_->prj->registers); r; r = r->next) {
        if (r->emptyKind != 2 || !r->name || !*r->name) continue;
        bool present = false;
        for (const NcToken& t : known) present = present || (t.kind == NcKind::Word && SameWord(t.address, r->name));
        if (!present) SetTape(ctx_, "TAPE." + Upper(r->name), lang::Value::real(r->emptyValue));
    }
    // The built-in emulation sees the tokens whose instruction processes them.
    bool skipRest = false;
    std::vector<NcToken> processed;
    for (const NcToken& t : known) {
        if (skipRest) break;
        bool done = false;
        Flow f = Token(t, skipRest, done);
        if (f != Flow::Go) return f;
        if (done || (t.kind != NcKind::Word && t.kind != NcKind::Perform && t.kind != NcKind::Text)) processed.push_back(t);
    }
    Perform(processed);
    Corrections(processed);
    MoveMachine(processed);
    bool builtin = false;
    if (ZelMacro* m = Macro("BLOCK")) {
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(
            lang::BuildStatement("BLOCK", {lang::Value::text(block)}, {false}), lang::FreeStatement);
        ctx_->run->curStmt = stmt.get();
        Flow f = After(lang::RunMacro(ctx_, m, stmt.get()).status);
        ctx_->run->curStmt = nullptr;
        if (f != Flow::Go) return f;
        lang::Value def;
        builtin = lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.CE_DEFAULT", def) && def.isNumber() && def.number() == 1;
    } else {
        builtin = true;
    }
    if (builtin) Emulate(processed);
    return Conditions(known);
}

void EmuRun::Progress() { meter_.Report(ctx_, st_.linesRead, blocks_); }

// The tape format describes the NC input; the APT written meanwhile uses plain lines.
class PlainTape {
public:
    explicit PlainTape(ZelProject* prj) : prj_(prj), saved_(prj->tape), plain_(NewRecord<ZelTape>()) {
        prj_->tape = plain_;
    }
    ~PlainTape() {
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
    st_.levels.push_back({Named(first.empty() ? "MAIN" : first), 1});

    bool damaged = false, aborted = false, closingRan = false;
    {
        Running running(ctx_, apt_);
        RunMessageScope messages(ctx_);
        messages_ = &messages;
        try {
            PlainTape plain(ctx_->prj);
            BeginOutput(ctx_, apt_, nullptr);
            InvokeVoid(cb.winProg, -1);
            InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), 0);
            Flow flow = RunNamed("INIT_REVPOST");
            if (flow == Flow::Go) flow = RunNamed("INIT_CFG");
            std::string block;
            bool tooLong = false;
            while (flow == Flow::Go) {
                if (StopAsked()) {
                    flow = Flow::Abort;
                    break;
                }
                if (!ReadBlock(block, tooLong)) break;
                st_.lineIndex = blockLine_;
                st_.linesRead = line_ - 1;
                if (tooLong) {
                    if (Report(kMsgLineTooLong, {Where()})) flow = Flow::Abort;
                    continue;
                }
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
            if (!damaged && !aborted) {
                InvokeVoid(cb.winProg, -3);
                Flow f = RunNamed("FINI_CFG");
                if (f != Flow::Abort) f = RunNamed("FINAL");
                aborted = f == Flow::Abort;
                closingRan = !aborted;
            }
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
        if (out->stream == apt_) out->stream = nullptr;
        if (out->stream2 == apt_) out->stream2 = nullptr;
    }
    bool written = true;
    if (damaged) {
        DiscardFileOutputs(ctx_);
        StreamDiscard(apt_);
    } else if (!StreamCloseHandle(apt_)) {
        written = false;
        Raise(ctx_, kMsgCannotWrite, {ctx_->settings->devName ? ctx_->settings->devName : ""});
    }
    apt_ = nullptr;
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
    SetRunName(ctx, RunName::Cl, output && *output ? output : nullptr);
    ctx->settings->createList = 0;
    if (type > 0) ctx->settings->CldataType = type;
    ctx->settings->view = view;
    ctx->settings->display = display;
    ctx->settings->emulator = 1;
    ctx->debug->debuggerOn = 0;
    if (ctx->progress->total <= 0) ctx->progress->total = FileLineCount(input);
    int result = PostMain(ctx, 0);
    ctx->progress->total = 0;
    return result;
}

}  // namespace

int RunRevPost(GlVar ctx, const char* project, const char* input, const char* output, int type, int view,
               int display) {
    return RunnerEntry(ctx, [&] { return RevPostRun(ctx, project, input, output, type, view, display); });
}

const char* EmulatorBlock(GlVar ctx) {
    const EmuState& st = StateOf(ctx);
    return st.active && !st.block.empty() ? st.block.c_str() : nullptr;
}

void WriteAptComment(GlVar ctx, const std::string& text) {
    EmuState& st = StateOf(ctx);
    if (st.active && st.apt) WriteApt(ctx, st.apt, "PPRINT/" + AptText(text, false));
}

int EmulatorLineIndex(GlVar ctx) { return StateOf(ctx).active ? StateOf(ctx).lineIndex : 0; }

int EmulatorLinesRead(GlVar ctx) { return StateOf(ctx).linesRead; }

bool FillPerformLevels(GlVar ctx, ZelPerformLevel* out) {
    EmuState& st = StateOf(ctx);
    if (!ctx->settings->emulator || !st.ran) return false;
    std::memset(out, 0, sizeof *out);
    int n = static_cast<int>(st.levels.size());
    if (n > kMaxLevels) n = kMaxLevels;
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
    if (!always && !dollar && !single && !dbl) return text;
    if (!single) return "'" + text + "'";
    if (!dbl) return "\"" + text + "\"";
    return text;
}

std::string AptNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::vector<std::string> AptLines(const std::string& statement) {
    std::vector<std::string> out;
    std::string rest = statement;
    const size_t room = kAptColumns - 2;  // the line and its " $"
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
        for (size_t k = room; k > 0 && cut == std::string::npos; --k)
            if (rest[k - 1] == ',' && !quoted[k - 1] && !quoted[k]) cut = k;
        // A hard break, after the major word only.
        size_t slash = out.empty() ? rest.find('/') : 0;
        for (size_t k = room; k > slash + 1 && slash != std::string::npos && cut == std::string::npos; --k)
            if (!quoted[k - 1] && !quoted[k] && rest[k - 1] != '$' && rest[k] != ' ') cut = k;
        if (cut == std::string::npos) break;  // one quoted text: the line stays whole
        out.push_back(rest.substr(0, cut) + " $");
        rest.erase(0, blank ? cut + 1 : cut);
    }
    out.push_back(rest);
    return out;
}

}  // namespace zel::post
