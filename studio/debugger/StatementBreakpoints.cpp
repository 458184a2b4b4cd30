/*
 * Sets, toggles and clears breakpoints directly in the line records of macros. A request by
 * statement text is matched against the macro heads and passed on for each match; a request for
 * one macro walks to its line, changes the kind, condition and one-shot mark there, and then
 * recounts the macro. The stored count has to agree with the lines, because clearing everything
 * skips macros whose count is 0.
 */
#include "debugger/StatementBreakpoints.h"

#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace quintar {

namespace {

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

bool IsComment(const ZelLine* line) {
    return line && line->text && line->text[0] == '*';
}

// Without a context only the macro's last line counts as closing, since the return test needs the
// engine.
bool IsClosing(GlVar context, ZelMacro* macro, const ZelLine* line) {
    if (line == macro->last) return true;
    return context && line->text && ZelAPI_POST_IsToReturn(context, line->text);
}

void ReleaseCondition(ZelLine* line) {
    if (!line->bkCond) return;
    // The engine's free call takes the address of a pointer, here a local copy, so the field
    // itself is set to null afterwards to prevent a second release.
    void* p = line->bkCond;
    ZelAPI_POST_Free(&p);
    line->bkCond = nullptr;
}

} // namespace

ZelLine* BreakpointLine(GlVar context, ZelMacro* macro, int n, bool* pastEnd) {
    if (pastEnd) *pastEnd = false;
    if (!macro || !macro->first) return nullptr;
    ZelLine* current = macro->first;
    for (int i = 1; i < n; ++i) {
        if (IsClosing(context, macro, current) || !current->next) {
            if (pastEnd) *pastEnd = true;
            break;
        }
        current = current->next;
        // Comments are skipped for n = 2 alone; other numbers count them. With a head, one comment
        // and a statement, both 2 and 3 reach the statement.
        if (n == 2)
            while (IsComment(current) && current->next && current != macro->last)
                current = current->next;
    }
    return current;
}

int RecountBreakpoints(ZelMacro* macro) {
    if (!macro) return 0;
    int count = 0;
    for (ZelLine* l = macro->first; l; l = l->next) {
        if (l->bkKind > 0) ++count;
        if (l == macro->last) break;
    }
    macro->bkCount = count;
    return count;
}

void SetStatementBreakpoint(ZelMacro* macro, int n, int kind, const char* condition, int oneShot) {
    if (!macro) return;
    GlVar context = ActiveContext();
    bool pastEnd = false;
    ZelLine* line = BreakpointLine(context, macro, n, &pastEnd);
    if (!line) return;
    if (pastEnd && context) ZelAPI_POST_ErrMsg(context, 55, " ");

    // A toggle looks only at whether a breakpoint exists: a disabled one (kind 2) becomes 0 and is
    // removed, not enabled.
    if (kind < 0) kind = line->bkKind > 0 ? 0 : 1;
    if (kind == 1 || kind == 2) {
        if (IsComment(line) || ZelAPI_POST_EmptyBuf(line->text)) {
            const CString text = LoadStudioString(IDS_ILLEGAL_BREAK) + "\n";
            AppMessageBox(text.GetString(), nullptr, 0, 64);
            return;
        }
        // The old text is freed before the new one is copied, so `condition` must not point to
        // this line's own bkCond. A null or blank condition leaves the line unconditional.
        ReleaseCondition(line);
        if (condition && !ZelAPI_POST_EmptyBuf(condition)) line->bkCond = CopyEngineText(condition).release();
        // The one-shot mark is added only to a line that had no breakpoint, so an existing lasting
        // breakpoint does not become one-shot.
        if (line->bkKind <= 0 && oneShot) line->bkOneShot = 1;
        line->bkKind = kind;
    } else if (kind == 0) {
        if (line->bkKind > 0) {
            ReleaseCondition(line);
            line->bkKind = 0;
            line->bkOneShot = 0;
        }
    }
    // Counted from the lines, so the count can never drift from what they hold.
    RecountBreakpoints(macro);
}

void SetMacroBreakpointByName(const char* text, int n, int kind, const char* condition, int oneShot) {
    GlVar context = ActiveContext();
    if (!text) {
        SetStatementBreakpoint(WorkMacro(context), n, kind, condition, oneShot);
        return;
    }
    if (!context) return;
    ZelEnv* env = ZelAPI_POST_EnvNew(context, text);
    bool matched = false;
    if (env && env->stmt) {
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
            if (!InCurrentMode(m) || !m->headPattern) continue;
            if (!ZelAPI_POST_MaCldCom(m->headPattern, env->stmt, m->patternCount, 0)) continue;
            // A match counts even if the line then refuses the breakpoint; the message below is
            // only for text that fits no macro head.
            matched = true;
            SetStatementBreakpoint(m, n, kind, condition, oneShot);
        }
    }
    // Released after the loop, because each head comparison reads env->stmt.
    if (env) ZelAPI_POST_EnvDisp(context, env);
    if (!matched && kind == 1) {
        const char* a = ZelAPI_LangGetString(19);
        const char* b = ZelAPI_LangGetString(26);
        const std::string message = std::string(a ? a : "") + ": " + text + " " + (b ? b : "") + "\n";
        AppMessageBox(message.c_str(), nullptr, 0, 64);
    }
}

void ClearAllStatementBreakpoints() {
    GlVar context = ActiveContext();
    if (!context) return;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        if (!InCurrentMode(m) || m->bkCount == 0) continue;
        m->bkCount = 0;
        for (ZelLine* l = m->first; l; l = l->next) {
            l->bkKind = 0;
            ReleaseCondition(l);
            l->bkOneShot = 0;
            if (l == m->last) break;
        }
    }
}

} // namespace quintar
