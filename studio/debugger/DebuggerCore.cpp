/*
 * Runs the active project under the debugger and pauses it at breaks. RunDebugSession arms the
 * engine and calls ZelAPI_POST_PostMain, which blocks for the whole run; the functions installed
 * by RegisterDebuggerCallbacks are entered from inside that call. Reasons to pause meet in one
 * flag, ctx->debug->breakRequest, which OnEngineStatement turns into a call of EnterBreakState.
 * That function refreshes the panes and waits in a nested loop, so the engine stays suspended on
 * the stack until breakState or debugRunRequested is cleared. Frame and panes are reached through
 * the DebuggerHooks functions, which may be unset.
 */
#include "debugger/DebuggerCore.h"

#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/StringTable.h"
#include "ui/NestedLoop.h"

#include <cstring>
#include <string>

namespace quintar {

DebuggerState& Debugger() {
    static DebuggerState state;
    return state;
}

DebuggerShell& DebuggerHooks() {
    static DebuggerShell shell;
    return shell;
}

void RegisterDebuggerStrings() {
    fw::StringTable::Instance().Register(
        0,
        {{IDS_MACRO_DOES_NOT_EXIST, "Macro does not exist. Do you wish to create?"}, {IDS_READY, "Ready"}});
}

namespace {

// Null without an active project; the callbacks and break functions that use it return early then.
GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// Calls a hook if it is set. The result is dropped, so hooks whose answer matters (ask,
// openMacroTab, errorGroupTab) are tested and called in place.
template <class F, class... A> void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// The comparison takes the whole word, as OnUndefinedMacro stores it. The walk ends at the counted
// length or at a null link, whichever comes first.
bool InIgnoreList(GlVar ctx, const CString& name) {
    if (!ctx->prj) return false;
    int count = 0;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&count, &first, ctx->prj->ignoreMacros);
    for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
        if (n->text && name == n->text) return true;
    return false;
}

} // namespace

// A condition breaks when its number is nonzero after conversion to long: 1.5 becomes 1 and
// breaks, 0.5 becomes 0 and does not. A condition that fails to evaluate or gives another kind of
// value leaves the result at 0.
bool BreakpointHits(GlVar context, ZelLine* line) {
    if (!line || line->bkKind != 1) return false;
    if (line->bkCond && *line->bkCond) {
        // A display evaluation: side-effect free, no engine message.
        EngineValue value(EvaluateForDisplay(context, line->bkCond));
        long result = 0;
        if (value && value->kind == ZV_REAL)
            result = static_cast<long>(value->u.d);
        else if (value && value->kind == ZV_INT)
            result = value->u.i;
        return result != 0;
    }
    // Reached only without a condition. Clearing the line here, as it hits, keeps the next pass
    // over the same statement from stopping again.
    if (line->bkOneShot) {
        line->bkKind = 0;
        line->bkOneShot = 0;
    }
    return true;
}

void OnEngineStatement() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    if (BreakpointHits(ctx, ctx->run ? ctx->run->curLine : nullptr)) ctx->debug->breakRequest = 1;
    // The flag is tested instead of the answer of BreakpointHits because OnEngineInputLine may
    // have set it too. After a pause the listing needs no refresh below: EnterBreakState has
    // already done it.
    if (ctx->debug->breakRequest) {
        EnterBreakState();
        return;
    }
    const DebuggerShell& shell = DebuggerHooks();
    // Without a hasOutputListing hook the listing counts as present.
    if (ctx->run->incremental && ctx->tapeLine && ctx->tapeLine->newLinePending &&
        shell.refreshOutputListing && (!shell.hasOutputListing || shell.hasOutputListing()))
        shell.refreshOutputListing(0);
}

// Answers the 1-based place of the line in the chain: the second of three lines gives 2. A line
// that is not in the chain gives the chain's length, and an empty chain in emulator mode gives 0.
int OnEngineInputLine(ZelLine* first, ZelLine* line) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return 0;
    GlVar ctx = doc->Context();
    if (!Studio().emulatorMode) {
        const int k = ZelAPI_GetAptLineIndex(ctx) - 1;
        const int r = doc->IsAptBreakLine(k);
        // The engine may report the same input line repeatedly; remembering the index lets it
        // request only one break until another line has broken or a new run starts.
        if (r && k != Debugger().lastInputBreakLine) {
            Debugger().lastInputBreakLine = k;
            ctx->debug->breakRequest = 1;
        }
        if (!first) return r;
    }
    ctx->debug->currentLine = 1;
    ctx->debug->stepOverRequest = 0;
    int position = 0;
    for (ZelLine* l = first; l; l = l->next) {
        ++position;
        if (l == line) break;
    }
    ctx->debug->chainPosition = position;
    return position;
}

int IsInputLineBreak(int index) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->IsAptBreakLine(index) : 0;
}

void OnOutputUpdated() {
    const DebuggerShell& shell = DebuggerHooks();
    if (shell.refreshOutputListing && (!shell.hasOutputListing || shell.hasOutputListing()))
        shell.refreshOutputListing(0);
}

// Answers the full word; OnUndefinedMacro does the shortening. If the split yields "  FOO BAR",
// the leading blanks go, the next blank ends the name and "FOO" is left.
CString UndefinedMacroName(const char* text) {
    if (!text || !*text) return {};
    if (text[0] == '/') return "/";
    int pos = 0, len = 0;
    char more = 0;
    EngineText word(ZelAPI_POST_Split(0, 0, 0, text, "/", &pos, &len, &more));
    std::string name = word.str();
    // The first word: blanks end it too.
    const size_t start = name.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    name = name.substr(start);
    const size_t end = name.find_first_of(" \t");
    if (end != std::string::npos) name.resize(end);
    return name.c_str();
}

// Answers 1 only when a macro was created, and 0 when nothing was asked or the question was
// declined.
int OnUndefinedMacro(const char* text) {
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->run->askUndefined) return 0;
    const CString word = UndefinedMacroName(text);
    if (word.IsEmpty() || InIgnoreList(ctx, word)) return 0;
    // The question and a new macro take the name cut short; the ignore list keeps the whole word, so
    // the next call of that word is not asked about again.
    const CString name = word.GetLength() > kUndefinedNameLength ? word.Left(kUndefinedNameLength) : word;

    CString question;
    question.Format("(\"%s\") %s", name.GetString(), LoadStudioString(IDS_MACRO_DOES_NOT_EXIST).GetString());
    bool dontAsk = false;
    const DebuggerShell& shell = DebuggerHooks();
    // Without an ask hook the answer is 7, so the word goes to the ignore list as if No had been
    // chosen.
    const int answer = shell.ask ? shell.ask(question, dontAsk) : 7;
    ctx->run->askUndefined = dontAsk ? 0 : 1;
    if (answer == 6) {
        // The macro type is switched to that of the studio's mode while the two statements are
        // added, then put back so that the project's own setting is unchanged.
        const int mode = ctx->settings->macType;
        ZelAPI_POST_SetMacType(ctx, Studio().emulatorMode ? 2 : 1);
        ZelAPI_POST_MacAddStat(ctx, (name + "/*").GetString(), 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
        ZelAPI_POST_SetMacType(ctx, mode);
        ZelAPI_POST_SortMac(ctx);
        // The macro list is not repainted here; EnterBreakState sees this mark at the next break
        // and refreshes it then.
        Debugger().macroListChanged = 1;
        SetProjectModified();
        return 1;
    }
    ZelAPI_POST_SetMacdList(ctx, ZelAPI_POST_AddToList(ctx->prj->ignoreMacros, word.GetString()));
    return 0;
}

void RegisterDebuggerCallbacks(bool on) {
    ZelAPI_LoadPostDbmainCallback(on ? OnEngineStatement : nullptr);
    ZelAPI_LoadPostDbinitCallback(on ? OnEngineInputLine : nullptr);
    ZelAPI_LoadPostDbIsBreakCallback(on ? IsInputLineBreak : nullptr);
    ZelAPI_LoadPostBrsetlinCallback(on ? SetStatementBreakpoint : nullptr);
    ZelAPI_LoadPostDbUpdatetapeCallback(on ? OnOutputUpdated : nullptr);
    ZelAPI_LoadPostMacCreatCallback(on ? OnUndefinedMacro : nullptr);
}

// The flags, marks and panes must be reset before ZelAPI_POST_PostMain, because the callbacks read
// and change them as soon as the engine runs.
void RunDebugSession() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return;
    GlVar ctx = doc->Context();
    StudioGlobals& studio = Studio();
    DebuggerState& dbg = Debugger();
    const DebuggerShell& shell = DebuggerHooks();

    ZelAPI_POST_SetDebugger(ctx, 1);
    ctx->debug->debuggerOn = 1;
    studio.debugRunRequested = 1;
    dbg.breakMacro = nullptr;
    // A new run may break again on the input line the last run broke on.
    dbg.lastInputBreakLine = -1;
    // ZM_DBGOPEN marks tabs the debugger opened. Clearing old marks first means the tidy-up below
    // closes just the tabs of this run.
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next)
        m->flags &= ~static_cast<unsigned>(ZM_DBGOPEN);
    if (ctx->tapeLine) ctx->tapeLine->newLinePending = 0;
    ctx->debug->stopRequest = 0;
    ctx->run->askUndefined = 1;

    Call(shell.resetListings);
    Call(shell.clearRunPanes);
    Call(shell.resetJournal);
    // The Errors pane's group shows the tab it showed when the last run ended (the first at start).
    if (shell.errorGroupTab && shell.errorGroupTab() >= 0) Call(shell.activateErrorGroupTab, dbg.errorTabIndex);
    Call(shell.loadInputListing);

    // The progress total is the count for the clName file, or 0 when no name is set; a run from
    // debugInputSource leaves the progress record alone.
    if (!studio.debugInputSource) {
        const char* clName = ctx->settings->clName;
        const int count = clName && *clName ? ZelAPI_POST_FlCnt(ctx, clName) : 0;
        ctx->progress->total = count;
        ctx->progress->current = 0;
        ctx->progress->on = 1;
        Call(shell.setProgressTotal, count);
    }

    ZelAPI_POST_PostMain(ctx, studio.debugInputSource);
    if (shell.errorGroupTab) {
        const int tab = shell.errorGroupTab();
        if (tab >= 0) dbg.errorTabIndex = tab;
    }

    // Tabs the run opened close again; the document may have gone while the run was paused.
    if (GetActiveProjectDoc() == doc) {
        // ctx belongs to the document, so it may be used again only after the pointer comparison
        // above has succeeded.
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
            if (!InCurrentMode(m) || !(m->flags & ZM_DBGOPEN)) continue;
            Call(shell.activateMacroTab, m);
            Call(shell.closeMacroTab, m);
            m->flags &= ~static_cast<unsigned>(ZM_DBGOPEN | ZM_OPEN);
        }
        Call(shell.refreshMacroMarks);
        ZelAPI_POST_SetDebugger(ctx, 0);
    }
    Call(shell.resetJournal);
    Call(shell.setStatus, LoadStudioString(IDS_READY));
    Call(shell.setCaption, CString());
}

// The caption is set in any case, empty when no statement is current. The tab part needs a break
// macro, so EnterBreakState must store it first.
void ShowCurrentStatement() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    const DebuggerShell& shell = DebuggerHooks();
    CString caption;
    if (ctx->frames && ctx->frames->top && ctx->frames->top->stmt) {
        EngineText text(ZelAPI_POST_gCldTxt(ctx->frames->top->stmt));
        caption = text.c_str();
    }
    Call(shell.setCaption, caption);

    ZelMacro* macro = Debugger().breakMacro;
    if (!macro || !ZelAPI_POST_MSPShow(ctx, macro)) return;
    if (macro->flags & ZM_OPEN) {
        Call(shell.activateMacroTab, macro);
    } else if (shell.openMacroTab && shell.openMacroTab(macro)) {
        // The extra ZM_DBGOPEN makes RunDebugSession close this tab after the run; a tab that was
        // already open is only activated and stays.
        macro->flags |= ZM_OPEN | ZM_DBGOPEN;
        Call(shell.activateMacroTab, macro);
        Call(shell.refreshMacroMarks);
    }
    if (macro->flags & ZM_OPEN) {
        // The old marker is removed before the new one is set; a negative currentLine leaves the
        // editor without a marker.
        Call(shell.showCurrentLine, macro, -1);
        if (ctx->debug->currentLine >= 0) Call(shell.showCurrentLine, macro, ctx->debug->currentLine);
        Call(shell.refreshBreakpointMarkers, macro);
    }
}

// Returns when the pause is over, and the engine then goes on from the statement callback that led
// here.
void EnterBreakState() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    StudioGlobals& studio = Studio();
    DebuggerState& dbg = Debugger();
    const DebuggerShell& shell = DebuggerHooks();

    ctx->debug->stepOverRequest = 0;
    dbg.breakMacro = WorkMacro(ctx);
    SetTemporaryMacro(ctx, dbg.breakMacro);
    if (dbg.macroListChanged) {
        Call(shell.refreshMacroList);
        dbg.macroListChanged = 0;
    }
    ShowCurrentStatement();
    Call(shell.refreshOutputListing, 1);
    Call(shell.showCurrentInputLine);
    Call(shell.refreshWatch);
    Call(shell.refreshAutos);
    Call(shell.refreshJournal);
    Call(shell.refreshCallStack);

    // Set before the wait, since keepWaiting reads it and would otherwise end the loop at once.
    studio.breakState = 1;
    // The flags are read afresh at each call, so a command handled inside the loop ends the wait
    // by clearing either of them.
    const auto keepWaiting = [] { return Studio().debugRunRequested && Studio().breakState; };
    if (studio.debugRunRequested) {
        if (shell.breakLoop)
            shell.breakLoop(keepWaiting);
        else
            CNestedLoop::Run(keepWaiting);
    }
    // The macro may have been deleted during the pause. HoldsMacro looks for the pointer in the
    // context's list before its flags are read.
    if (dbg.breakMacro && HoldsMacro(ctx, dbg.breakMacro) && (dbg.breakMacro->flags & ZM_OPEN))
        Call(shell.showCurrentLine, dbg.breakMacro, -1);
    // The loop also ends on a quit request: the run stops then.
    if (studio.breakState && studio.debugRunRequested) {
        ctx->debug->stopRequest = 1;
        // Withdrawing the break request keeps the statement callback from pausing again before the
        // stop takes effect.
        ctx->debug->breakRequest = 0;
    }
    studio.breakState = 0;
    dbg.breakMacro = nullptr;
}

} // namespace quintar
