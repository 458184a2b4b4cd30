#include "post/run.h"
#include "post/runfns.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
#include "lang/env.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "machine/machine.h"
#include "motion/contour_run.h"
#include "motion/multiaxis.h"
#include "motion/repeat_run.h"
#include "post/clinput.h"
#include "post/emurun.h"
#include "post/output.h"
#include "project/cldef.h"
#include "project/heads.h"
#include "project/macros.h"
#include "project/msp.h"
#include "project/prjfile.h"
#include "project/provider.h"

namespace zel::post {

namespace {

constexpr int kMsgNoMacro = 26;
constexpr int kMsgSummary = 51;
constexpr int kMsgUnknownMember = 42;
constexpr int kMsgTypeNotSupported = 67;

// Runs on the stack, over every context: a callback pumping messages may try to start another.
int g_runDepth = 0;
// The context of the run in progress and of the runner's run, for the message hooks (which see
// every message of every context and must not touch other contexts' parts).
GlVar g_running = nullptr;
GlVar g_collecting = nullptr;

struct MacroEntry {
    ZelMacro* macro;
    project::Head head;
    int fixed;
};

// Looked up by the statement's own text, without making a string.
struct WordHash {
    using is_transparent = void;
    size_t operator()(std::string_view w) const { return std::hash<std::string_view>{}(w); }
};
using MacroIndex = std::unordered_map<std::string, std::vector<MacroEntry>, WordHash, std::equal_to<>>;

// The last majors looked up in an index and what they found (null: none): statements mostly repeat
// a few words. Emptied with the index.
struct MajorCache {
    static constexpr size_t kSize = 4;
    std::string word[kSize];
    const std::vector<MacroEntry>* found[kSize] = {};
    size_t used = 0, next = 0;
    void Clear() { used = next = 0; }
    const std::vector<MacroEntry>* Find(const MacroIndex& map, const char* major) {
        size_t len = std::strlen(major);
        for (size_t k = 0; k < used; ++k)
            if (word[k].size() == len && std::memcmp(word[k].data(), major, len) == 0) return found[k];
        auto it = map.find(std::string_view(major));
        const std::vector<MacroEntry>* f = it == map.end() ? nullptr : &it->second;
        word[next] = major;
        found[next] = f;
        next = (next + 1) % kSize;
        if (used < kSize) ++used;
        return f;
    }
};

// The macros found for the last statement shapes: a major word and parameters none of which is a
// word (a head tells such parameters apart by their kind alone), so the same shape finds the same
// macro. Emptied with the index.
struct ShapeCache {
    static constexpr size_t kSize = 4, kParams = 12;
    struct Entry {
        std::string major;
        size_t n = 0;
        int kinds[kParams];
        ZelMacro* found = nullptr;
    };
    Entry entry[kSize];
    size_t used = 0, next = 0;
    unsigned gen = 0;  // changes whenever an entry may change
    void Clear() {
        used = next = 0;
        ++gen;
    }
    // The parameter count of s when it has a shape kept here, else -1.
    static int Count(const ZelStatement* s) {
        if (!s->major) return -1;
        int n = s->params ? s->nparams : 0;
        if (n < 0 || static_cast<size_t>(n) > kParams) return -1;
        for (int k = 0; k < n; ++k)
            if (s->params[k].kind == 4) return -1;
        return n;
    }
    static bool Same(const Entry& e, const ZelStatement* s, size_t n) {
        if (e.n != n || e.major[0] != s->major[0]) return false;
        for (size_t k = 0; k < n; ++k)
            if (e.kinds[k] != s->params[k].kind) return false;
        if (!s->major[0]) return true;
        const char *a = e.major.c_str() + 1, *b = s->major + 1;  // the first bytes are the same
        // Two bytes a step: a byte is read only after the one before it was the same and not NUL.
        for (;; a += 2, b += 2) {
            if (a[0] != b[0]) return false;
            if (!a[0]) return true;
            if (a[1] != b[1]) return false;
            if (!a[1]) return true;
        }
    }
    // The entry of s's shape. A hit needs no Count: the kinds kept hold no word.
    const Entry* Find(const ZelStatement* s) const {
        if (!s->major) return nullptr;
        int n = s->params ? s->nparams : 0;
        for (size_t k = 0; k < used; ++k)
            if (Same(entry[k], s, static_cast<size_t>(n))) return &entry[k];
        return nullptr;
    }
    void Put(const ZelStatement* s, size_t n, ZelMacro* m) {
        Entry& e = entry[next];
        e.major = s->major;
        e.n = n;
        for (size_t k = 0; k < n; ++k) e.kinds[k] = s->params[k].kind;
        e.found = m;
        next = (next + 1) % kSize;
        if (used < kSize) ++used;
        ++gen;
    }
};

struct RunState : ContextPart {
    int onStack = 0;          // runs of this context on the stack, from loading to closing
    bool active = false;
    int lineIndex = 0;
    int lines = 0;
    bool stopByMessage = false;
    bool inAct = false;
    std::string lastError;    // a runner run: its last error, for the message box
    std::string inputName;    // the CL input as messages name it
    lang::MacroProvider* inner = nullptr;  // the store's provider, answering outside runs
    // Macros of the run's mode by major word; library macros also under their major without the
    // library's prefix, answering when the project has none.
    ZelProject* indexed = nullptr;
    unsigned long long freedAtIndex = 0;  // MacrosFreed() when the index was built
    MacroIndex own, lib;
    MajorCache ownSeen, libSeen;
    ShapeCache shapes, callShapes;  // input statements, CALLs of macros: each mostly repeats its own
};

RunState& StateOf(GlVar ctx) { return Part<RunState>(ctx); }

// The context of the run between its opened files and their closing, and its StateOf.
GlVar g_activeCtx = nullptr;
RunState* g_activeState = nullptr;

// The NUL-ended text a (null reads as empty) is w, byte for byte.
template <size_t N>
bool IsText(const char* a, const char (&w)[N]) {
    if (!a) return N == 1;
#pragma GCC unroll 16
    for (size_t k = 0; k < N; ++k)
        if (a[k] != w[k]) return false;
    return true;
}

// A move of three numbers whose word is "GOTO" byte for byte, as the reader writes it.
inline bool IsMove(const ZelStatement* s) {
    return s->nparams == 3 && s->params[0].kind == 1 && s->params[1].kind == 1 && s->params[2].kind == 1 &&
           IsText(s->major, "GOTO");
}

bool Emulator(GlVar ctx) { return ctx->settings->emulator != 0; }

bool OfMode(const ZelMacro* m, bool emulator) {
    return (m->flags & (emulator ? ZM_EMU : ZM_POST)) && !(m->flags & ZM_MODEL) && m->name && m->name->text;
}

std::string LibraryPrefix(GlVar ctx) {
    const ZelMsp* msp = ctx->prj ? ctx->prj->msp : nullptr;
    return msp && msp->replacement && *msp->replacement ? msp->replacement : "MSP@";
}

void BuildIndex(GlVar ctx, RunState& rs) {
    rs.own.clear();
    rs.lib.clear();
    rs.ownSeen.Clear();
    rs.libSeen.Clear();
    rs.shapes.Clear();
    rs.callShapes.Clear();
    rs.indexed = ctx->prj;
    rs.freedAtIndex = project::MacrosFreed();
    if (!ctx->prj) return;
    bool emu = Emulator(ctx);
    std::string prefix = LibraryPrefix(ctx);
    for (ZelMacro* m = ctx->prj->macros; m; m = m->next) {
        if (!OfMode(m, emu)) continue;
        project::Head h = project::ParseHead(m->name->text);
        int fixed = h.fixedCount();
        std::string major = h.major;
        rs.own[major].push_back({m, h, fixed});
        if ((m->flags & ZM_LIBRARY) && major.size() > prefix.size() && major.compare(0, prefix.size(), prefix) == 0) {
            h.major = major.substr(prefix.size());
            rs.lib[h.major].push_back({m, std::move(h), fixed});
        }
    }
}

ZelMacro* Best(const MacroIndex& map, MajorCache& seen, const ZelStatement* s) {
    const std::vector<MacroEntry>* entries = seen.Find(map, s->major ? s->major : "");
    if (!entries) return nullptr;
    const MacroEntry* best = nullptr;
    for (const MacroEntry& e : *entries)
        if ((!best || e.fixed > best->fixed) && project::MatchStatement(e.head, s)) best = &e;
    return best ? best->macro : nullptr;
}

// Whether the run has a macro for the statement word major.
bool HasMacroFor(GlVar ctx, const char* major) {
    const RunState& rs = StateOf(ctx);
    return rs.own.count(std::string(major)) || rs.lib.count(std::string(major));
}

// A shape not kept: the index answers (out of line, so a hit saves no registers).
[[gnu::noinline]] ZelMacro* LookupIndex(RunState& rs, ShapeCache& shapes, const ZelStatement* s) {
    int n = ShapeCache::Count(s);
    ZelMacro* m = Best(rs.own, rs.ownSeen, s);
    if (!m) m = Best(rs.lib, rs.libSeen, s);
    if (n >= 0) shapes.Put(s, static_cast<size_t>(n), m);
    return m;
}

// The answer does not depend on the cache asked, only its cost: calls keep their own.
inline ZelMacro* Lookup(RunState& rs, const ZelStatement* s, bool call = false) {
    ShapeCache& shapes = call ? rs.callShapes : rs.shapes;
    if (const ShapeCache::Entry* e = shapes.Find(s)) return e->found;
    return LookupIndex(rs, shapes, s);
}

// The macro answering s. The index is rebuilt when the store may have changed under it: every
// statement of a debugger run, and when a callback took a macro away. call: s is a macro's CALL.
[[gnu::noinline]] ZelMacro* MatchIndexed(GlVar ctx, RunState& rs, const ZelStatement* s, bool call) {
    if (ctx->debug->debuggerOn || rs.indexed != ctx->prj) BuildIndex(ctx, rs);
    ZelMacro* m = Lookup(rs, s, call);
    // No macro freed since the index was built: every indexed macro is still in the store.
    if (m && rs.freedAtIndex != project::MacrosFreed() && !project::HoldsMacro(ctx, m)) {
        BuildIndex(ctx, rs);
        m = Lookup(rs, s, call);
    }
    return m;
}

// The index answers from its kept shapes.
inline bool IndexCurrent(GlVar ctx, const RunState& rs) {
    return !ctx->debug->debuggerOn && rs.indexed == ctx->prj && rs.freedAtIndex == project::MacrosFreed();
}

// A kept shape of an index still current answers without a frame; the rest is MatchIndexed's.
inline ZelMacro* Match(GlVar ctx, RunState& rs, const ZelStatement* s, bool call = false) {
    if (!s || !s->major) return nullptr;
    if (IndexCurrent(ctx, rs))
        if (const ShapeCache::Entry* e = (call ? rs.callShapes : rs.shapes).Find(s)) return e->found;
    return MatchIndexed(ctx, rs, s, call);
}

// The undefined-macro callback: with the debugger on and the ask flag set, for a name that is not
// in the ignore list. A macro it creates answers at once.
ZelMacro* AskForMacro(GlVar ctx, RunState& rs, const ZelStatement* s) {
    if (!ctx->debug->debuggerOn || !ctx->run->askUndefined || !Callbacks().macCreat || !s->text) return nullptr;
    // The built-in system macros are not offered for creation.
    if (s->major && (project::SameWord(s->major, "USE1ADD") || project::SameWord(s->major, "USE1SET"))) return nullptr;
    std::string text = s->text;
    std::string name = text.substr(0, text.find('/'));
    for (const ZelStrNode* n = ZelListHead(project::GetMacroList(ctx, project::MacroTextList::Ignore)); n; n = n->next)
        if (n->text && name == n->text) return nullptr;
    if (Invoke<int>(Callbacks().macCreat, 0, text.c_str()) != 1) return nullptr;
    BuildIndex(ctx, rs);
    ZelMacro* m = Lookup(rs, s);
    if (m) lang::Compiled(ctx, m);
    return m;
}

// CALL inside a run goes through the run's matching (library fallback, undefined-macro callback).
class RunProvider final : public lang::MacroProvider {
public:
    // A kept CALL shape of the active run answers here; the rest is MatchSlow's.
    ZelMacro* Match(GlVar ctx, const ZelStatement* stmt) override {
        if (ctx == g_activeCtx && stmt && stmt->major) {
            RunState& rs = *g_activeState;
            if (rs.active && IndexCurrent(ctx, rs))
                if (const ShapeCache::Entry* e = rs.callShapes.Find(stmt); e && e->found) return e->found;
        }
        return MatchSlow(ctx, stmt);
    }
    [[gnu::noinline]] static ZelMacro* MatchSlow(GlVar ctx, const ZelStatement* stmt) {
        RunState& rs = ctx == g_activeCtx ? *g_activeState : StateOf(ctx);
        if (!rs.active) return rs.inner ? rs.inner->Match(ctx, stmt) : nullptr;
        if (ZelMacro* m = post::Match(ctx, rs, stmt, true)) return m;
        return AskForMacro(ctx, rs, stmt);
    }
    ZelMacro* Function(GlVar ctx, const std::string& name) override {
        RunState& rs = StateOf(ctx);
        return rs.inner ? rs.inner->Function(ctx, name) : nullptr;
    }
};

RunProvider g_provider;

// ---- messages during runs ----

// The hooks run for every message: their usual answer (nothing to do) is given without a frame.
[[gnu::noinline]] void DecorateText(GlVar ctx, unsigned flags, std::string& text) {
    auto add = [&](const char* what, const char* value) {
        if (value && *value) text += std::string("; ") + what + ": " + value;
    };
    if (flags & ZMSG_LINE) add("output", ctx->tapeLine->text);
    // The command of an emulator run is the NC block in progress.
    if (flags & ZMSG_COMMAND)
        add("command", Emulator(ctx) ? EmulatorBlock(ctx) : ctx->run->curStmt ? ctx->run->curStmt->text : nullptr);
    if (flags & ZMSG_MACRO) {
        const ZelMacro* m = ctx->run->curMacro;
        add("macro", m && m->name ? m->name->text : nullptr);
    }
    if (flags & ZMSG_STATEMENT) add("line", ctx->run->curLine ? ctx->run->curLine->text : nullptr);
}

void Decorate(GlVar ctx, unsigned flags, std::string& text) {
    if (!ctx || ctx != g_running || !(flags & (ZMSG_LINE | ZMSG_COMMAND | ZMSG_MACRO | ZMSG_STATEMENT))) return;
    DecorateText(ctx, flags, text);
}

// "file:line: statement: " of the statement in progress, then "macro HEAD line n: " of the macro
// running. The emulator names its NC blocks itself.
std::string Locate(GlVar ctx) {
    if (!ctx || ctx != g_running || Emulator(ctx)) return {};
    RunState& rs = StateOf(ctx);
    std::string where;
    const ZelStatement* s = ctx->run->curStmt;
    if (rs.active && s)
        where = rs.inputName + ":" + std::to_string(rs.lineIndex) + ": " + (s->text ? s->text : "") + ": ";
    const ZelMacro* m = ctx->run->curMacro;
    if (m && ctx->run->depth > 0 && m->name && m->name->text)
        where += std::string("macro ") + m->name->text + " line " + std::to_string(lang::CurrentMacroLine(ctx)) + ": ";
    return where;
}

[[gnu::noinline]] void KeepError(GlVar ctx, int number, const std::string& text) {
    std::string where = Locate(ctx);
    StateOf(ctx).lastError = where.empty() ? text : where + "error " + std::to_string(number) + ": " + text;
}

[[gnu::noinline]] void ActInRun(GlVar ctx, unsigned flags, const std::string& text, bool shown) {
    RunState& rs = StateOf(ctx);
    if (flags & ZMSG_STOP) rs.stopByMessage = true;
    if (!shown || rs.inAct) return;
    rs.inAct = true;
    try {
        if (flags & ZMSG_PPRINT) {
            if (Emulator(ctx))
                WriteAptComment(ctx, text);
            else
                WriteCommentBlock(ctx, text);
        }
        if (flags & ZMSG_LIST) WriteListLine(ctx, text);
    } catch (...) {
        rs.inAct = false;
        throw;
    }
    rs.inAct = false;
}

void Act(GlVar ctx, int number, unsigned flags, const std::string& text, bool shown) {
    if (!ctx || (ctx != g_running && ctx != g_collecting)) return;
    if (ctx == g_collecting && (flags & ZMSG_ERROR)) KeepError(ctx, number, text);
    if (ctx != g_running) return;
    if (!(flags & ZMSG_STOP) && (!shown || !(flags & (ZMSG_PPRINT | ZMSG_LIST)))) return;  // nothing to do
    ActInRun(ctx, flags, text, shown);
}

// ---- USER / USERI ----

bool UserStatement(GlVar ctx, int code, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                   lang::EvalError& err) {
    const char* word = code == lang::kUseri ? "USERI" : "USER";
    if (args.size() != 1) {
        err = {lang::kMsgArgCount, word};
        return false;
    }
    std::string name = args[0].word.empty() ? lang::textForm(args[0].value) : args[0].word;
    ZelUserDialog* d = ctx->prj ? ZelListHead(ctx->prj->dialogs) : nullptr;
    while (d && !(d->name && project::SameWord(d->name, name))) d = d->next;
    if (!d) {
        err = {kMsgUnknownMember, name};
        return false;
    }
    ctx->prj->curDialog = d;
    ctx->prj->dialogTest = 2;
    std::string caption = "USER:" + std::string(d->name);
    int answer = Invoke<int>(Callbacks().messageBox, 0, "", caption.c_str(), static_cast<int>(ZEL_MB_USERDIALOG), 0);
    lang::SetVar(lang::GlobalEnv(ctx), "SYSTEM.USER_DIALOG_RETURN", lang::Value::integer(answer == ZID_OK ? 1 : 0),
                 lang::kVarSystem | lang::kVarPost | lang::kVarEmulator);
    return true;
}

// ---- run preparation ----

// User settings "NAME.FIELD = value": register maxima and component reference offsets.
void ApplyUserSettings(GlVar ctx) {
    ZelProject* prj = ctx->prj;
    if (!prj) return;
    for (const ZelStrNode* n = ZelListHead(prj->userSettings); n; n = n->next) {
        std::string line = n->text ? n->text : "";
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string left = line.substr(0, eq);
        while (!left.empty() && (left.back() == ' ' || left.back() == '\t')) left.pop_back();
        size_t dot = left.rfind('.');
        if (dot == std::string::npos) continue;
        std::string name = left.substr(0, dot), field = left.substr(dot + 1);
        while (!name.empty() && (name[0] == ' ' || name[0] == '\t')) name.erase(0, 1);
        double v = 0;
        if (!lang::readNumber(line.substr(eq + 1), v)) continue;
        if (project::SameWord(field, "MAXIMUM")) {
            for (ZelRegister* r = ZelListHead(prj->registers); r; r = r->next)
                if (r->name && project::SameWord(r->name, name) && r->format) r->format->maximum = v;
        } else if (ctx->mach) {
            for (ZelComponent* c = ctx->mach->components; c; c = c->next) {
                if (!c->name || !c->ref || !project::SameWord(c->name, name)) continue;
                if (project::SameWord(field, "HORIZONTAL")) c->ref->horizontal = v;
                if (project::SameWord(field, "INTO")) c->ref->into = v;
                if (project::SameWord(field, "VERTICAL")) c->ref->vertical = v;
            }
        }
    }
}

void SetSystem(GlVar ctx, const char* name, const lang::Value& v) {
    lang::SetVar(lang::GlobalEnv(ctx), name, v, lang::kVarSystem | lang::kVarPost | lang::kVarEmulator);
}

void Prepare(GlVar ctx) {
    ResetForRun(ctx);
    ApplyUserSettings(ctx);
    lang::BeginRun(ctx);
}

// Every macro of the run's mode compiled once; one that fails is reported and cannot be called.
void CompileAll(GlVar ctx) {
    if (!ctx->prj) return;
    bool emu = Emulator(ctx);
    for (ZelMacro* list : {ctx->prj->macros, ctx->prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            if (OfMode(m, emu) && !m->compiled) lang::Compiled(ctx, m);
}

bool HasLibraryMacros(GlVar ctx) {
    for (ZelMacro* m = ctx->prj ? ctx->prj->macros : nullptr; m; m = m->next)
        if (m->flags & ZM_LIBRARY) return true;
    return false;
}

std::string OutputPath(GlVar ctx, const std::string& input) {
    const char* tape = GetRunName(ctx, RunName::Tape);
    if (tape && *tape) return tape;
    const ZelMfg& mfg = Mfg();
    std::string base = fw::GetFileNamePart(input.c_str()).GetString();
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    std::string ext = mfg.CodExtension && *mfg.CodExtension ? mfg.CodExtension : "nc";
    if (ext[0] != '.') ext = "." + ext;
    std::string folder;
    if (mfg.CodDirectory && *mfg.CodDirectory) {
        folder = mfg.CodDirectory;
        if (!fw::IsAbsolutePath(folder.c_str()) && mfg.HomeDirectory && *mfg.HomeDirectory)
            folder = AbsolutePath(mfg.HomeDirectory, folder.c_str());
    } else {
        folder = fw::GetFolderPart(input.c_str()).GetString();
    }
    return fw::JoinPath(folder.c_str(), (base + ext).c_str()).GetString();
}

// ---- the run ----

// The run-time state of a context from the opened files to their closing: the run's provider and
// statements, the stream lock and the running flags; undone on every way out.
class ActiveRun {
public:
    ActiveRun(GlVar ctx, RunState& rs) : ctx_(ctx), rs_(rs) {
        rs_.active = true;
        g_running = ctx_;
        g_activeCtx = ctx_;
        g_activeState = &rs_;
        rs_.stopByMessage = false;
        rs_.lines = 0;
        rs_.lineIndex = 0;
        ctx_->settings->streamLock = 1;
        ctx_->run->running = 1;
        rs_.inner = lang::GetMacroProvider(ctx_);
        if (rs_.inner == &g_provider) rs_.inner = nullptr;
        lang::SetMacroProvider(ctx_, &g_provider);
        lang::RegisterStatement(ctx_, lang::kUser, UserStatement);
        lang::RegisterStatement(ctx_, lang::kUseri, UserStatement);
    }
    ~ActiveRun() { End(); }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;

    void End() noexcept {
        if (!rs_.active) return;
        lang::RegisterStatement(ctx_, lang::kUser, nullptr);
        lang::RegisterStatement(ctx_, lang::kUseri, nullptr);
        lang::SetMacroProvider(ctx_, rs_.inner);
        if (!rs_.inner) project::InstallMacroProvider(ctx_);
        rs_.active = false;
        g_running = nullptr;
        g_activeCtx = nullptr;
        g_activeState = nullptr;
        ctx_->run->running = 0;
        ctx_->run->curStmt = nullptr;
        ctx_->settings->streamLock = 0;
    }

private:
    GlVar ctx_;
    RunState& rs_;
};

class Run {
public:
    Run(GlVar ctx, bool fromList) : ctx_(ctx), rs_(StateOf(ctx)), lang_(lang::LangStateOf(ctx)), fromList_(fromList) {}

    int Go();

private:
    enum class Flow { Go, EndInput, Abort };

    [[gnu::always_inline]] bool StopAsked() const { return ctx_->debug->stopRequest || ctx_->settings->quit || rs_.stopByMessage; }

    [[gnu::always_inline]] Flow After(lang::RunStatus status) {
        if (StopAsked()) return Flow::Abort;
        if (status == lang::RunStatus::Stopped) return lang::StopRequested(ctx_) ? Flow::EndInput : Flow::Abort;
        return Flow::Go;
    }

    std::vector<ZelMacro*> Named(const char* major, bool library) const;
    Flow RunNamed(const char* major, int orderShift);
    // readGoto: s is a GOTO of numbers as the reader gave it (false tells nothing).
    Flow Statement(ZelStatement* s, bool readGoto);
    // Statement's parts: the debugger's and journal's callbacks first; the stages; the stages past
    // the repeated shapes; a statement the contour stage takes past its plain way.
    [[gnu::noinline]] Flow Watched(ZelStatement* s);
    Flow Staged(ZelStatement* s, bool readGoto);
    [[gnu::noinline]] Flow Repeated(ZelStatement* s, bool move);
    Flow Contoured(ZelStatement* s, bool move);
    [[gnu::noinline]] Flow Operated(ZelStatement* s, bool move);
    // With the hooks around; plain: s is IsMove and taken plain by the contour stage.
    Flow Dispatch(ZelStatement* s, bool& macroRan, bool plain = false);
    Flow DispatchHere(ZelStatement* s, bool& macroRan, bool plain);  // Dispatch in line
    [[gnu::noinline]] Flow Hooked(ZelStatement* s, bool& macroRan, bool plain);  // with hooks before
    Flow DispatchMacro(ZelStatement* s, bool& macroRan, bool plain);
    [[gnu::noinline]] Flow WithoutMacro(ZelStatement* s, bool& macroRan);  // no macro answers s
    // taken: s is the plain move the contour stage has just taken, no macro having run since.
    Flow Motion(ZelStatement* s, const motion::PathItem& item, bool& macroRan, bool taken = false);
    // Motion of a move that runs as several statements; outer: the current statement before it.
    [[gnu::noinline]] Flow Moves(ZelStatement* s, ZelStatement* outer, bool& macroRan);
    Flow Finish(); // what the contour stage still holds at the end of the input
    Flow Contour(ZelStatement* s, bool& macroRan); // s through the contour stage
    Flow Counted(Flow flow);                       // the statement count and progress
    void Progress();
    bool OpenInput();
    bool OpenOutputs();
    bool CloseOutputs(bool keep);

    GlVar ctx_;
    RunState& rs_;
    lang::LangState& lang_;  // the context's language state, for the macro of each statement
    CallbackSlots& cb_ = Callbacks();  // the process's slots, found once
    bool fromList_;
    std::unique_ptr<ClReader> reader_;
    int inputLine_ = 0;  // first physical line of the statement being run
    ZelStream* tape_ = nullptr;
    ZelStream* list_ = nullptr;
    long statements_ = 0;
    bool byOperation_ = false, operationOpen_ = false;
    ProgressMeter meter_;
    motion::MultiAxisRun multiAxis_{ctx_};
    motion::ContourRun contour_{ctx_};
    motion::RepeatRun repeat_{ctx_};
    const motion::PathItem plainItem_{};  // the input statement as it is
    // The macro of the plain moves' shape, as the shapes kept of generation plainGen_ gave it.
    ZelMacro* plainMacro_ = nullptr;
    unsigned plainGen_ = 0;
    bool plainKnown_ = false;
};

std::vector<ZelMacro*> Run::Named(const char* major, bool library) const {
    std::vector<ZelMacro*> out;
    if (!ctx_->prj) return out;
    std::string want = library ? LibraryPrefix(ctx_) + major : major;
    bool emu = Emulator(ctx_);
    for (ZelMacro* m = ctx_->prj->macros; m; m = m->next)
        if (OfMode(m, emu) && ((m->flags & ZM_LIBRARY) != 0) == library && m->name->major &&
            project::SameWord(m->name->major, want))
            out.push_back(m);
    return out;
}

// All macros of a start-up or closing head, in list order; the project's before the library's,
// after them or not at all as the library setting's two bits at orderShift say.
Run::Flow Run::RunNamed(const char* major, int orderShift) {
    std::vector<ZelMacro*> own = Named(major, false), lib = Named(major, true);
    int order = 0;
    if (orderShift >= 0 && ctx_->prj->msp) order = static_cast<int>((ctx_->prj->msp->flags >> orderShift) & 3u);
    std::vector<ZelMacro*> all;
    if (order == 0) all.insert(all.end(), own.begin(), own.end());
    all.insert(all.end(), lib.begin(), lib.end());
    if (order == 2) all.insert(all.end(), own.begin(), own.end());
    if (all.empty()) return Flow::Go;
    std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(major), lang::FreeStatement);
    for (ZelMacro* m : all) {
        if (StopAsked()) return Flow::Abort;
        if (!project::HoldsMacro(ctx_, m)) continue;  // taken away by a callback meanwhile
        Flow f = After(lang::RunMacroStatus(ctx_, m, stmt.get()));
        if (f != Flow::Go) return f;
    }
    return Flow::Go;
}

[[gnu::always_inline]] inline void Run::Progress() { meter_.ReportHere(ctx_, rs_.lines, statements_); }

Run::Flow Run::Statement(ZelStatement* s, bool readGoto) {
    ctx_->run->curStmt = s;
    rs_.lineIndex = inputLine_;
    if (ctx_->debug->debuggerOn || cb_.journal) return Watched(s);
    return Staged(s, readGoto);
}

Run::Flow Run::Watched(ZelStatement* s) {
    CallbackSlots& cb = cb_;
    ZelDebugBlock* dbg = ctx_->debug;
    if (dbg->debuggerOn) {
        // The statement's physical lines as line records for the input-line callback.
        std::vector<ZelLine> lines;
        for (ZelStrNode* n = s->lines; n; n = n->next) lines.push_back(ZelLine{});
        size_t k = 0;
        for (ZelStrNode* n = s->lines; n; n = n->next, ++k) {
            lines[k].text = n->text;
            lines[k].stmt = s;
            if (k) {
                lines[k].prev = &lines[k - 1];
                lines[k - 1].next = &lines[k];
            }
        }
        ZelLine* first = lines.empty() ? nullptr : &lines[0];
        dbg->chainPosition = Invoke<int>(cb.dbinit, dbg->chainPosition, first, first);
        if (dbg->nextInputRequest) {
            dbg->breakRequest = 1;
            dbg->nextInputRequest = 0;
        }
        if (StopAsked()) return Flow::Abort;
    }
    if (cb.journal) {
        std::string j = std::string("> ") + (s->text ? s->text : "");
        InvokeVoid(cb.journal, j.c_str());
        if (StopAsked()) return Flow::Abort;
    }
    return Staged(s, false);  // the callbacks may have changed s
}

[[gnu::always_inline]] inline Run::Flow Run::Staged(ZelStatement* s, bool readGoto) {
    // Most statements are moves: the stages below take them without asking again.
    const bool move = readGoto ? s->nparams == 3 : IsMove(s);
    // Repeated shapes hold the checked part of the input; what they give back runs first.
    if (!repeat_.Passes(s, move)) return Repeated(s, move);
    return Contoured(s, move);
}

Run::Flow Run::Repeated(ZelStatement* s, bool move) {
    Flow flow = Flow::Go;
    bool macroRan = false;
    bool self = true;
    for (motion::StatementPtr& held : repeat_.Take(s, self)) {
        if (flow != Flow::Go) break;
        flow = Contour(held.get(), macroRan);
    }
    if (!self || flow != Flow::Go) return Counted(flow);
    return Contoured(s, move);
}

[[gnu::always_inline]] inline Run::Flow Run::Contoured(ZelStatement* s, bool move) {
    // A move the contour stage takes plain runs as itself, no operation word before or after it.
    bool macroRan = false;
    if (!move || !contour_.TakePlain(s, true)) return Operated(s, move);
    ZelRunRecord* run = ctx_->run;
    ZelStatement* outer = run->curStmt;
    run->curStmt = s;
    contour_.ApplyTaken(plainItem_);
    if (!multiAxis_.PlainTaken()) return Counted(Moves(s, outer, macroRan));
    Flow flow = DispatchHere(s, macroRan, true);
    run->curStmt = outer;
    // Go from Dispatch was given with no stop asked: only a progress callback may ask one since.
    ++statements_;
    rs_.lines = reader_->LinesRead();
    if (!meter_.ReportHere(ctx_, rs_.lines, statements_) && flow == Flow::Go && StopAsked())
        flow = Flow::Abort;
    return flow;
}

Run::Flow Run::Operated(ZelStatement* s, bool move) {
    Flow flow = Flow::Go;
    bool macroRan = false;
    // Operations: OPERATION/START .. OPERATION/END when the input has them, else from one LOADTL
    // to the next.
    // Read before any macro runs.
    const bool operation = !move && IsText(s->major, "OPERATION");
    const bool loadtl = !move && IsText(s->major, "LOADTL");
    const char* word = s->nparams > 0 && s->params[0].kind == 4 ? s->params[0].text : "";
    bool opStart = false, opEnd = false;
    if (operation && project::SameWord(word, "START")) {
        byOperation_ = true;
        opStart = true;
    } else if (operation && project::SameWord(word, "END")) {
        byOperation_ = true;
        opEnd = operationOpen_;
    } else if (loadtl && !byOperation_) {
        opEnd = operationOpen_;
        opStart = true;
    }
    // Arcs, fitted runs and curves may run as other statements, some held back for later ones;
    // those released by s run before the operation ends.
    // A plain move runs as itself (plainItem_), without a list of items.
    const bool plain = !move && contour_.TakePlain(s);
    std::vector<motion::PathItem> items;
    if (!plain) items = contour_.Take(s);
    size_t k = 0;
    for (; k < items.size() && items[k].stmt && flow == Flow::Go; ++k)
        flow = Motion(items[k].stmt.get(), items[k], macroRan);
    if (flow != Flow::Go) return Counted(flow);
    if (opEnd) {
        operationOpen_ = false;
        Flow f = RunNamed("END_OP", -1);
        if (f != Flow::Go) return f;
    }
    macroRan = false;
    if (plain) flow = Motion(s, plainItem_, macroRan, !opEnd);
    for (; k < items.size() && flow == Flow::Go; ++k)
        flow = Motion(items[k].stmt ? items[k].stmt.get() : s, items[k], macroRan);
    // The tool change turns the chain magazine to the pocket of the tool (the first number, CLDATAN.1).
    if (flow == Flow::Go && macroRan && loadtl) {
        for (int k = 0; k < s->nparams; ++k) {
            if (s->params[k].kind != 1) continue;
            double tool = s->params[k].d;
            if (std::fabs(tool) < 1e9) machine::ChainToolChange(ctx_, static_cast<int>(tool));
            break;
        }
    }
    if (flow == Flow::Go && opStart) {
        operationOpen_ = true;
        flow = RunNamed("START_OP", -1);
    }
    if (!plain) contour_.GiveBack(std::move(items));
    return Counted(flow);
}

[[gnu::always_inline]] inline Run::Flow Run::Counted(Flow flow) {
    ++statements_;
    rs_.lines = reader_->LinesRead();
    Progress();
    if (flow == Flow::Go && StopAsked()) flow = Flow::Abort;
    return flow;
}

Run::Flow Run::Contour(ZelStatement* s, bool& macroRan) {
    Flow flow = Flow::Go;
    for (motion::PathItem& it : contour_.Take(s)) {
        if (flow != Flow::Go) break;
        flow = Motion(it.stmt ? it.stmt.get() : s, it, macroRan);
    }
    return flow;
}

[[gnu::always_inline]] inline Run::Flow Run::Motion(ZelStatement* s, const motion::PathItem& item,
                                                   bool& macroRan, bool taken) {
    ZelRunRecord* run = ctx_->run;
    ZelStatement* outer = run->curStmt;
    run->curStmt = s;
    contour_.Apply(item);
    // A multi-axis move may run as several statements (steps, retract and approach); most moves
    // run as themselves without a list of moves.
    if (taken ? multiAxis_.PlainTaken() : multiAxis_.Plain(s)) {
        Flow flow = Dispatch(s, macroRan);
        run->curStmt = outer;
        return flow;
    }
    return Moves(s, outer, macroRan);
}

Run::Flow Run::Moves(ZelStatement* s, ZelStatement* outer, bool& macroRan) {
    ZelRunRecord* run = ctx_->run;
    Flow flow = Flow::Go;
    std::vector<motion::Move> moves = multiAxis_.Prepare(s);
    if (moves.empty()) flow = Dispatch(s, macroRan);
    for (motion::Move& mv : moves) {
        if (flow != Flow::Go) break;
        multiAxis_.Apply(mv);
        ZelStatement* one = mv.stmt ? mv.stmt.get() : s;
        run->curStmt = one;
        flow = Dispatch(one, macroRan);
        multiAxis_.Placed(mv);
        run->curStmt = s;
    }
    run->curStmt = outer;
    return flow;
}

Run::Flow Run::Finish() {
    Flow flow = Flow::Go;
    bool macroRan = false;
    for (motion::StatementPtr& held : repeat_.Finish()) {
        if (flow != Flow::Go) break;
        flow = Contour(held.get(), macroRan);
    }
    for (motion::PathItem& it : contour_.Finish()) {
        if (flow != Flow::Go) break;
        if (it.stmt) flow = Motion(it.stmt.get(), it, macroRan);
    }
    return flow;
}

Run::Flow Run::Dispatch(ZelStatement* s, bool& macroRan, bool plain) { return DispatchHere(s, macroRan, plain); }

[[gnu::always_inline]] inline Run::Flow Run::DispatchHere(ZelStatement* s, bool& macroRan, bool plain) {
    if (ctx_->work && ctx_->work->hooks) return Hooked(s, macroRan, plain);
    // No hooks before: a stop asked meanwhile ends the run before the macro.
    if (StopAsked()) {
        macroRan = false;
        return Flow::Abort;
    }
    Flow flow = DispatchMacro(s, macroRan, plain);
    // Go was given with no stop asked; hooks made by the macro run after it.
    if (flow == Flow::Go && ctx_->work && ctx_->work->hooks) {
        bool replaced = false;
        flow = After(RunHooks(ctx_, s, true, replaced));
    }
    return flow;
}

Run::Flow Run::Hooked(ZelStatement* s, bool& macroRan, bool plain) {
    bool replaced = false;
    Flow flow = After(RunHooksIfAny(ctx_, s, false, replaced));
    macroRan = replaced;
    if (flow != Flow::Go || replaced) return flow;
    flow = DispatchMacro(s, macroRan, plain);
    // Go was given with no stop asked; without hooks nothing has run since.
    if (flow == Flow::Go && ctx_->work && ctx_->work->hooks) flow = After(RunHooks(ctx_, s, true, replaced));
    return flow;
}

[[gnu::always_inline]] inline Run::Flow Run::DispatchMacro(ZelStatement* s, bool& macroRan, bool plain) {
    ZelMacro* m;
    // Plain moves all have one shape: while no kept shape changed, its answer stands.
    if (plain && plainKnown_ && plainGen_ == rs_.shapes.gen && IndexCurrent(ctx_, rs_)) {
        m = plainMacro_;
    } else {
        m = Match(ctx_, rs_, s);
        if (plain) {
            plainMacro_ = m;
            plainGen_ = rs_.shapes.gen;
            plainKnown_ = true;
        }
    }
    macroRan = m != nullptr;
    if (m) return After(lang::RunMacroStatus(ctx_, lang_, m, s));
    return WithoutMacro(s, macroRan);
}

Run::Flow Run::WithoutMacro(ZelStatement* s, bool& macroRan) {
    Flow flow = Flow::Go;
    lang::SystemMacroFn builtin = lang::GetSystemMacros(ctx_);
    bool done = builtin && builtin(ctx_, s);
    if (!done) {
        ZelMacro* m = AskForMacro(ctx_, rs_, s);
        macroRan = m != nullptr;
        if (m)
            flow = After(lang::RunMacroStatus(ctx_, m, s));
        else
            Raise(ctx_, kMsgNoMacro, {s->text ? s->text : ""});
    }
    if (flow == Flow::Go && StopAsked()) flow = Flow::Abort;
    return flow;
}

bool Run::OpenInput() {
    if (fromList_) {
        reader_->OpenList(ctx_->globalList);
        multiAxis_.SetInput({}, ctx_->globalList);
        return true;
    }
    const char* cl = GetRunName(ctx_, RunName::Cl);
    multiAxis_.SetInput(cl ? cl : "", nullptr);
    if (!reader_->OpenFile(cl)) {
        Raise(ctx_, kMsgCannotOpen, {cl && *cl ? cl : "(no input file)"});
        return false;
    }
    return true;
}

bool Run::OpenOutputs() {
    std::string input = fromList_ ? std::string() : GetRunName(ctx_, RunName::Cl);
    std::string out = OutputPath(ctx_, input.empty() ? std::string("test.apt") : input);
    const ZelTape* tf = ctx_->prj ? ctx_->prj->tape : nullptr;
    tape_ = StreamOpen(ctx_, out.c_str(), tf && tf->fileMode ? "wb" : "w");
    if (!tape_) {
        Raise(ctx_, kMsgCannotWrite, {out});
        return false;
    }
    TextAssign(ctx_->settings->devName, out.c_str());
    const char* listName = GetRunName(ctx_, RunName::List);
    if (ctx_->settings->createList && listName && *listName) {
        list_ = StreamOpen(ctx_, listName, "w");
        if (!list_ || list_ == tape_) {
            Raise(ctx_, kMsgCannotWrite, {listName});
            if (list_ != tape_) StreamDiscard(list_);
            list_ = nullptr;
            StreamDiscard(tape_);
            tape_ = nullptr;
            return false;
        }
    }
    return true;
}

// Commits the outputs (keep) or drops them, leaving the files that were there before.
bool Run::CloseOutputs(bool keep) {
    bool ok = true;
    ZelOutputState* out = ctx_->output;
    for (ZelStream** s : {&list_, &tape_}) {
        if (!*s) continue;
        // The studio's replays must not write through a stream that is gone.
        if (out->stream == *s) out->stream = nullptr;
        if (out->stream2 == *s) out->stream2 = nullptr;
        if (keep) {
            if (!StreamCloseHandle(*s)) {
                ok = false;
                Raise(ctx_, kMsgCannotWrite, {*s == tape_ ? (ctx_->settings->devName ? ctx_->settings->devName : "")
                                                          : GetRunName(ctx_, RunName::List)});
            }
        } else {
            StreamDiscard(*s);
        }
        *s = nullptr;
    }
    return ok;
}

int Run::Go() {
    CallbackSlots& cb = Callbacks();
    if (!ctx_->prj) return 0;
    if (Emulator(ctx_)) return EmulatorRun(ctx_, fromList_);
    int type = ctx_->settings->CldataType;
    if (!fromList_ && (type == 13 || type == 14)) {
        Raise(ctx_, kMsgTypeNotSupported, {std::to_string(type)});
        return 0;
    }
    Prepare(ctx_);
    if (ctx_->prj->msp && ctx_->prj->msp->file && *ctx_->prj->msp->file && !HasLibraryMacros(ctx_))
        project::LoadLibraryMacros(ctx_);
    if (!ctx_->prj->aptWords && !ctx_->prj->aptConvs) {
        std::string def = project::DefinitionPath(type);
        if (FileExists(def.c_str()) && !project::LoadDefinitionFile(ctx_, def)) return 0;
    }
    // Messages name the input by its file name, as the user knows it.
    const char* clName = GetRunName(ctx_, RunName::Cl);
    rs_.inputName = fromList_ ? std::string("test lines") : fw::GetFileNamePart(clName ? clName : "").GetString();
    reader_ = std::make_unique<ClReader>(ctx_);
    reader_->KeepLines(ctx_->debug->debuggerOn != 0);
    CompileAll(ctx_);
    BuildIndex(ctx_, rs_);
    contour_.SetMacroTest(HasMacroFor);
    contour_.SetMultiAxis(&multiAxis_);
    repeat_.SetMacroTest(HasMacroFor);
    if (!OpenInput()) return 0;
    if (!OpenOutputs()) return 0;

    ActiveRun active(ctx_, rs_);
    ctx_->output->stream = tape_;
    struct InputFunctions {
        GlVar ctx;
        InputFunctions(GlVar c, ClReader* r) : ctx(c) { RegisterRunFunctions(c, r, true); }
        ~InputFunctions() { RegisterRunFunctions(ctx, nullptr, false); }
    } inputFunctions(ctx_, reader_.get());

    bool damaged = false, aborted = false, closingRan = false;
    try {
        BeginOutput(ctx_, tape_, list_);
        InvokeVoid(cb.winProg, -1);
        InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), 0);
        Flow flow = RunNamed("INIT", 7);
        if (flow == Flow::Go) flow = RunNamed("INIT_CFG", 9);
        InvokeVoid(cb.moveAll);
        // A statement that gives Go has asked for a stop on its way out (Counted): the next one
        // needs no second test.
        bool asked = false;
        while (flow == Flow::Go) {
            if (!asked && StopAsked()) {
                flow = Flow::Abort;
                break;
            }
            ZelStatement* s = nullptr;
            bool gotoWord = false;
            ClReader::Result r = NextInputHere(ctx_, *reader_, s, inputLine_, gotoWord);
            if (r == ClReader::Result::End) break;
            if (r == ClReader::Result::Damaged) {
                std::string where = fromList_ ? std::string("test lines") : GetRunName(ctx_, RunName::Cl);
                Raise(ctx_, kMsgFileDamaged,
                      {where + ", line " + std::to_string(reader_->ProblemLine()) + ": " + reader_->Problem()});
                damaged = true;
                break;
            }
            try {
                flow = Statement(s, gotoWord);
            } catch (...) {
                ctx_->run->curStmt = nullptr;
                throw;
            }
            ctx_->run->curStmt = nullptr;
            asked = true;
        }
        if (flow == Flow::Go && !damaged) flow = Finish();
        if (flow == Flow::Go && !damaged && operationOpen_) {
            operationOpen_ = false;
            flow = RunNamed("END_OP", -1);
        }
        aborted = flow == Flow::Abort;
        if (!damaged && !aborted) {
            InvokeVoid(cb.winProg, -3);
            Flow f = RunNamed("FINI_CFG", 11);
            if (f != Flow::Abort) f = RunNamed("FINAL", -1);
            aborted = f == Flow::Abort;
            closingRan = !aborted;
        }
        EndOutput(ctx_, closingRan, !damaged);
    } catch (const std::exception& e) {
        Raise(ctx_, kMsgInternal, {"run", e.what()});
        damaged = true;
    } catch (...) {
        Raise(ctx_, kMsgInternal, {"run", "unknown failure"});
        damaged = true;
    }
    // A run that failed keeps none of its outputs: FILE outputs go with the NC output.
    if (damaged) DiscardFileOutputs(ctx_);
    bool written = CloseOutputs(!damaged);

    active.End();

    InvokeVoid(cb.winProg, -2);
    InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), 0);
    ReportRunSummary(ctx_);
    return !damaged && !aborted && written ? 1 : 0;
}

// Holds the process-wide run guard for one run.
class RunGuard {
public:
    RunGuard() { ++g_runDepth; }
    ~RunGuard() { --g_runDepth; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

// Marks a run of one context on the stack.
class ContextRunGuard {
public:
    explicit ContextRunGuard(GlVar ctx) : rs_(StateOf(ctx)) { ++rs_.onStack; }
    ~ContextRunGuard() { --rs_.onStack; }
    ContextRunGuard(const ContextRunGuard&) = delete;
    ContextRunGuard& operator=(const ContextRunGuard&) = delete;

private:
    RunState& rs_;
};

bool AnyRunning() {
    if (g_runDepth > 0) return true;
    for (GlVar c : LiveContexts())
        if (c->run && c->run->running) return true;
    return false;
}

void InstallHooks() {
    static bool done = false;
    if (done) return;
    RunMessageHooks h;
    h.decorate = Decorate;
    h.act = Act;
    h.locate = Locate;
    SetRunMessageHooks(h);
    done = true;
}

}  // namespace

RunMessageScope::RunMessageScope(GlVar ctx) : ctx_(ctx) {
    InstallHooks();
    StateOf(ctx_).stopByMessage = false;
    g_running = ctx_;
}

RunMessageScope::~RunMessageScope() {
    if (g_running == ctx_) g_running = nullptr;
}

bool RunMessageScope::Stopped() const { return StateOf(ctx_).stopByMessage; }

void ReportRunSummary(GlVar ctx) {
    ReportHeldBackMessages(ctx);
    int errors = ctx->run->errors, warnings = ctx->run->warnings;
    if ((!errors && !warnings) || ctx->settings->skipError) return;
    unsigned flags = 0;
    std::string format = MessageText(ctx, kMsgSummary, &flags);
    std::string counts = std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings";
    std::string text = format == "%s" ? counts : FormatText(format, {std::to_string(errors), std::to_string(warnings)});
    if (!InvokeVoid(Callbacks().error, "", text.c_str())) MessageToStderr(kMsgSummary, flags, text);
}

void ResetForRun(GlVar ctx) {
    ctx->settings->quit = 0;
    ZelDebugBlock* dbg = ctx->debug;
    dbg->stopRequest = 0;
    dbg->stepOverRequest = 0;
    dbg->nextInputRequest = 0;
    dbg->nextOutputRequest = 0;
    if (ctx->prj)
        for (ZelMacro* m = ctx->prj->macros; m; m = m->next) m->flags &= ~static_cast<unsigned>(ZM_STEPOUT);
    ctx->run->errors = 0;
    ctx->run->warnings = 0;
    BeginRunMessages(ctx);
    ctx->run->depth = 0;
    ctx->run->curStmt = nullptr;
    ctx->run->curLine = nullptr;
    ctx->progress->current = 0;
    lang::ResetGlobals(ctx);
    const ZelCtxSettings* s = ctx->settings;
    SetSystem(ctx, "SYSTEM.INTER_FILE", lang::Value::text(s->interFile ? s->interFile : ""));
    SetSystem(ctx, "SYSTEM.USER_INTER", lang::Value::text(s->userInter ? s->userInter : ""));
    SetSystem(ctx, "SYSTEM.QC_STATUS", lang::Value::integer(s->qcStatus));
    // These hold for this run only.
    SetRunName(ctx, RunName::Inter, nullptr);
    SetRunName(ctx, RunName::UserInter, nullptr);
    ctx->settings->qcStatus = 0;
}

namespace {
const CallbackSlots& kSlots = Callbacks();  // the process's slots, found once
}  // namespace

[[gnu::always_inline]] inline bool ProgressMeter::ReportHere(GlVar ctx, int lines, long statements) {
    // Without callbacks or progress lines, a line count within the span of the last percentage, or
    // any count without a total, has nothing to report.
    const CallbackSlots& cb = kSlots;
    ZelProgress* p = ctx->progress;
    int view = ctx->settings->view;
    if (!cb.winProg && !cb.updateProgress && view != 1 && view != 2 && view != 4 &&
        (p->total <= 0 || (p->total == spanTotal_ && lines >= spanFrom_ && lines < spanTo_))) {
        p->current = lines;
        return true;
    }
    ReportAll(ctx, lines, statements);
    return false;
}

void ProgressMeter::Report(GlVar ctx, int lines, long statements) { ReportHere(ctx, lines, statements); }

namespace {

// Anything reads a run's progress: its callbacks, or a command-line run's progress lines.
bool ProgressShown(GlVar ctx) {
    const CallbackSlots& cb = kSlots;
    int view = ctx->settings->view;
    return cb.winProg || cb.updateProgress || view == 1 || view == 2 || view == 4;
}

}  // namespace

void ProgressMeter::ReportAll(GlVar ctx, int lines, long statements) {
    CallbackSlots& cb = Callbacks();
    ZelProgress* p = ctx->progress;
    p->current = lines;
    InvokeVoid(cb.winProg, lines);
    if (p->total > 0) {
        // Lines within the span of the last percentage have it still (lastPercent_): nothing to
        // report, and no division.
        if (p->total != spanTotal_ || lines < spanFrom_ || lines >= spanTo_) {
            long pct = static_cast<long>(lines) * 100 / p->total;
            if (lines >= 0) {
                spanTotal_ = p->total;
                spanFrom_ = (pct * p->total + 99) / 100;
                spanTo_ = ((pct + 1) * p->total + 99) / 100;
            }
            int percent = static_cast<int>(pct < 1 ? 1 : pct > 100 ? 100 : pct);
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), percent);
            }
        }
    } else if (statements % 100 == 0) {
        InvokeVoid(cb.updateProgress, static_cast<void*>(nullptr), -1);
    }
    // A command-line run without callbacks: progress lines on standard error, at most once a second.
    int view = ctx->settings->view;
    if (!cb.winProg && !cb.updateProgress && (view == 1 || view == 2 || view == 4)) {
        auto now = std::chrono::steady_clock::now();
        if (now - lastStderr_ >= std::chrono::seconds(1)) {
            lastStderr_ = now;
            if (p->total > 0)
                std::fprintf(stderr, "progress: %d%%\n", lastPercent_);
            else
                std::fprintf(stderr, "progress: %d lines\n", lines);
        }
    }
}

bool RunInProgress() { return AnyRunning(); }

bool ContextInUse(GlVar ctx) {
    if (ctx->run && (ctx->run->running || ctx->run->depth > 0)) return true;
    return StateOf(ctx).onStack > 0;
}

bool RefuseInUse(GlVar ctx) {
    if (!ContextInUse(ctx)) return false;
    Raise(ctx, kMsgRunInProgress);
    return true;
}

int PostMain(GlVar ctx, int fromList) {
    if (AnyRunning()) {
        Raise(ctx, kMsgRunInProgress);
        return 0;
    }
    InstallHooks();
    project::InstallMacroProvider(ctx);
    project::MacroLists::Of(ctx);
    RunGuard guard;
    ContextRunGuard busy(ctx);
    Run run(ctx, fromList != 0);
    int result = run.Go();
    // A run that ended before its summary still ends its message counting.
    ReportHeldBackMessages(ctx);
    return result;
}

namespace {

int RunnerRun(GlVar ctx, const char* project, const char* input, const char* output, const char* list, int type,
              int view, int display) {
    if (!project || !*project) {
        Raise(ctx, kMsgCannotOpen, {"(no project)"});
        return 0;
    }
    if (!project::LoadProjectFile(ctx, project).ok) return 0;
    SetRunName(ctx, RunName::Cl, input);
    SetRunName(ctx, RunName::Tape, output && *output ? output : nullptr);
    SetRunName(ctx, RunName::List, list && *list ? list : nullptr);
    ctx->settings->createList = list && *list ? 1 : 0;
    ctx->settings->CldataType = type;
    ctx->settings->view = view;
    ctx->settings->display = display;
    ctx->settings->emulator = 0;
    ctx->debug->debuggerOn = 0;
    // The total is for the progress callbacks and progress lines: without them the input is not
    // read twice.
    if (ctx->progress->total <= 0 && ProgressShown(ctx)) ctx->progress->total = FileLineCount(input);
    int result = PostMain(ctx, 0);
    ctx->progress->total = 0;
    return result;
}

}  // namespace

// The runner registers no error callback: a run that fails shows its last error in a message box.
int RunnerEntry(GlVar ctx, const std::function<int()>& body) {
    if (AnyRunning()) {
        Raise(ctx, kMsgRunInProgress);
        return 0;
    }
    InstallHooks();
    RunState& rs = StateOf(ctx);
    rs.lastError.clear();
    g_collecting = ctx;
    int result = 0;
    ContextRunGuard busy(ctx);
    try {
        result = body();
    } catch (...) {
        g_collecting = nullptr;
        throw;
    }
    g_collecting = nullptr;
    CallbackSlots& cb = Callbacks();
    if (!result && !rs.lastError.empty() && !cb.error && cb.messageBox && !ctx->settings->skipError)
        Invoke<int>(cb.messageBox, ZID_OK, rs.lastError.c_str(), static_cast<const char*>(nullptr), static_cast<int>(ZMB_OK),
                    static_cast<int>(ZMB_ICONSTOP));
    return result;
}

int RunPost(GlVar ctx, const char* project, const char* input, const char* output, const char* list, int type,
            int view, int display) {
    return RunnerEntry(ctx, [&] { return RunnerRun(ctx, project, input, output, list, type, view, display); });
}

int AptLineIndex(GlVar ctx) { return StateOf(ctx).active ? StateOf(ctx).lineIndex : EmulatorLineIndex(ctx); }

int AptLineIsClread(GlVar ctx) { return StateOf(ctx).active && CurrentWasReadAhead(ctx) ? 1 : 0; }

int InputLinesProcessed(GlVar ctx) { return Emulator(ctx) ? EmulatorLinesRead(ctx) : StateOf(ctx).lines; }

}  // namespace zel::post
