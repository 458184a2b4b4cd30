// extern "C" wrappers of the macro language: compiling and syntax checks, environments and value
// records, evaluation and assignment, reserved words, messages.
#include <algorithm>
#include <cstring>

#include "api/guard.h"
#include "base/heap.h"
#include "base/lists.h"
#include "lang/compiled.h"
#include "lang/env.h"
#include "lang/exec.h"
#include "lang/interp.h"
#include "lang/parser.h"
#include "lang/reswords.h"
#include "lang/state.h"
#include "lang/statements.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::lang;

namespace {

// Only a to z are changed, so bytes outside ASCII pass through whatever the locale is; a null
// pointer gives an empty string. Variable names go through here before each lookup or write, so
// "abc1" and "Abc1" both arrive as "ABC1".
std::string Upper(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Searches in two passes: by the address of the head record, then by its text. A text match can
// therefore not override the macro that really owns the record. Null when both passes fail.
ZelMacro* FindByHeadLine(GlVar ctx, const ZelLine* head) {
    ZelProject* prj = ctx->prj;
    for (ZelMacro* list : {prj->macros, prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            if (m->first == head) return m;
    // A line record that is not a macro's own: match the head text.
    std::string text = Upper(head->text);
    // Blanks and tabs are cut at both ends, carriage returns and newlines at the tail: "
    // pocket/a\r\n" ends as "POCKET/A". A text of blanks alone has no first character to keep, and
    // substr would throw on npos, hence the empty string.
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t\r\n");
    text = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    // The stored name is compared as it stands, since only the head text was upper-cased. When
    // both lists hold the name, the one in macros wins.
    for (ZelMacro* list : {prj->macros, prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            if (m->name && m->name->text && text == m->name->text) return m;
    return nullptr;
}

// The frame whose locals are the current environment: the innermost running macro.
Frame* TopFrame(GlVar ctx) {
    LangState& st = State(ctx);
    return st.frames.empty() ? nullptr : st.frames.back();
}

// A running macro's environment goes before the one kept in the state. The result can be null,
// because EnvDisp clears st.current and no macro need be running.
ZelEnv* CurrentEnv(GlVar ctx) {
    if (Frame* f = TopFrame(ctx)) {
        // The sync comes before pub->env is read, so the caller gets the environment as the sync
        // left it.
        SyncFrameEnv(*f);
        return f->pub->env;
    }
    return State(ctx).current;
}

// Display evaluations: inside a statement callback, with skip-error on, or when the caller says so.
bool DisplayMode(GlVar ctx) {
    return State(ctx).debugCallbacks > 0 || ctx->settings->skipError == 1 || ctx->run->displayEval;
}

} // namespace

extern "C" {

void ZelAPI_POST_ErrMsg(GlVar ctx, int number, const char* arg) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    // A null arg is replaced by "" because building a std::string from a null pointer is
    // undefined.
    GuardVoid(__func__, [&] { Raise(ctx, number, {arg ? arg : ""}); });
}

// The macro is named by its head line, either its own record or another one with the same text.
// The result 0 covers two cases: no macro found, which is reported as a bad argument, and a
// compilation that did not succeed.
int ZelAPI_POST_DoComp(GlVar ctx, ZelLine* headLine) {
    if (!IsContext(ctx) || !headLine) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        ZelMacro* m = FindByHeadLine(ctx, headLine);
        if (!m) return BadArgument(__func__, 0);
        return Compile(ctx, m) ? 1 : 0;
    });
}

void ZelAPI_POST_DspCheck(ZelSyntaxError* list) {
    while (list) {
        // The link is read first because the node is gone after the second free. Text and node are
        // released with std::free, so both must come from the malloc family.
        ZelSyntaxError* n = list->next;
        std::free(list->text);
        std::free(list);
        list = n;
    }
}

int ZelAPI_POST_FormatFunc(GlVar ctx, const char* form) {
    if (!IsContext(ctx) || !form) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    // The form is stored in upper case and belongs to the project's work data, not to a single
    // macro.
    return Guard(__func__, 0, [&] { return AddSyntaxForm(ctx->prj->work, Upper(form)) ? 1 : 0; });
}

void ZelAPI_POST_FrComp(ZelLine* first, ZelLine*) {
    if (!first) return;
    GuardVoid(__func__, [&] { FreeCompiled(CompiledMacroByFirstLine(first)); });
}

void ZelAPI_POST_SetSynChk(int on) {
    SetSyntaxCheckMode(on != 0);
}

void ZelAPI_POST_SetSynList(GlVar ctx, ZelSyntaxError* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // The list given replaces the pointer; the old list is released by DspCheck, never here.
    ctx->syntaxErrors = list;
}

ZelStrNode* ZelAPI_POST_SynAddSynTxt(ZelStrNode* last, const char* text) {
    return Guard(__func__, static_cast<ZelStrNode*>(nullptr), [&] { return StrListAppend(last, text ? text : ""); });
}

void ZelAPI_POST_SynDispSynFrm(void* form) {
    FreeSyntaxFormPtr(form);
}

void ZelAPI_POST_syn_dispose_syntax(ZelStrNode* list) {
    StrListFree(list);
}

void ZelAPI_POST_EnvAddGrabage(ZelEnv* env, ZelValue* value) {
    if (!env || !env->impl) return BadArgument(__func__);
    GuardVoid(__func__, [&] { AddGarbage(env, value); });
}

int ZelAPI_POST_EnvAssItm(GlVar ctx, const char* name, ZelValue* value) {
    if (!IsContext(ctx) || !name || !value) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        // The write runs against the innermost running macro, or with a null frame when none runs,
        // and outside display mode.
        Exec ex(ctx, TopFrame(ctx), false);
        EvalError err;
        if (ex.Write(Upper(name), fromRecord(value), err, false)) return 1;
        // A refused write leaves its message number and text in err; they are raised here and the
        // caller gets 0.
        Raise(ctx, err.message, {err.text});
        return 0;
    });
}

ZelValue* ZelAPI_POST_EnvBuildInt(int value) {
    return Guard(__func__, static_cast<ZelValue*>(nullptr), [&] { return toRecord(Value::integer(value)); });
}

ZelValue* ZelAPI_POST_EnvBuildReal(double value) {
    return Guard(__func__, static_cast<ZelValue*>(nullptr), [&] { return toRecord(Value::real(value)); });
}

ZelValue* ZelAPI_POST_EnvBuildStr(const char* text) {
    return Guard(__func__, static_cast<ZelValue*>(nullptr), [&] { return toRecord(Value::text(text ? text : "")); });
}

void ZelAPI_POST_EnvDisp(GlVar ctx, ZelEnv* env) {
    if (!IsContext(ctx) || !env) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    GuardVoid(__func__, [&] {
        LangState& st = State(ctx);
        // The pointer is compared with the list and not read, so an environment already taken off
        // the list is refused instead of being freed again.
        auto it = std::find(st.envs.begin(), st.envs.end(), env);
        if (it == st.envs.end()) return BadArgument(__func__); // not made by EnvNew
        st.envs.erase(it);
        // Cleared before the release, otherwise CurrentEnv would hand out a freed environment. No
        // other listed environment moves up; the next EnvNew without text fills the place.
        if (st.current == env) st.current = nullptr;
        FreeEnv(env);
    });
}

void ZelAPI_POST_EnvDisposItm(ZelValue* value) {
    freeRecord(value);
}

// Looks from the inside out and stops at the first hit, so a local hides a global of the same
// name. The global and second environments are searched when alsoGlobal is non-zero. The result is
// the variable's own record, not a copy, unlike the records EvAluaTe builds.
ZelValue* ZelAPI_POST_EnvGetVar(GlVar ctx, const char* name, int alsoGlobal) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelValue*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelValue*>(nullptr), [&]() -> ZelValue* {
        std::string n = Upper(name);
        if (ZelVariable* v = FindVar(CurrentEnv(ctx), n)) return v->value;
        if (!alsoGlobal) return nullptr;
        if (ZelVariable* v = FindVar(GlobalEnv(ctx), n)) return v->value;
        if (ZelVariable* v = FindVar(SecondEnv(ctx), n)) return v->value;
        return nullptr;
    });
}

ZelEnv* ZelAPI_POST_EnvNew(GlVar ctx, const char* statementText) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelEnv*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelEnv*>(nullptr), [&] {
        LangState& st = State(ctx);
        ZelEnv* env = NewEnv();
        try {
            bool empty = !statementText || !*statementText;
            if (!empty) env->stmt = ParseStatement(statementText);
            // Listed after parsing, so a statement that throws leaves no trace in the state. If
            // push_back itself throws, the vector is unchanged, and the catch block can free env
            // without leaving a dangling entry.
            st.envs.push_back(env);
            // Only an environment without statement text can become current, and only while there
            // is none. After two calls with "" both are listed, but the first stays current.
            if (empty && !st.current) st.current = env;
        } catch (...) {
            FreeEnv(env);
            throw;
        }
        return env;
    });
}

// Same search order as EnvGetVar with alsoGlobal set, but the answer is the variable record
// itself, so a variable can be told from its value.
ZelVariable* ZelAPI_POST_ExistVar(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelVariable*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelVariable*>(nullptr), [&]() -> ZelVariable* {
        std::string n = Upper(name);
        if (ZelVariable* v = FindVar(CurrentEnv(ctx), n)) return v;
        if (ZelVariable* v = FindVar(GlobalEnv(ctx), n)) return v;
        return FindVar(SecondEnv(ctx), n);
    });
}

int ZelAPI_POST_AssAtm(GlVar ctx, const char* assignment) {
    if (!IsContext(ctx) || !assignment) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        Frame* f = TopFrame(ctx);
        if (!f) return 0; // only at a break or during a run
        StmtPtr s;
        StmtError se;
        // Text that does not parse and statements other than an assignment return 0 without a
        // message; the failures further down do raise one.
        if (!ParseLine(assignment, ctx->settings->leftToRight != 0, s, se) || s->kind != Stmt::Assign) return 0;
        NodePtr target = CompileExpr(*s->target, nullptr);
        NodePtr value = CompileExpr(*s->exprs[0], nullptr);
        Exec ex(ctx, f, false);
        Value v;
        EvalError err;
        // The right side is evaluated first and || skips Assign when that fails, so the target is
        // not written from a bad value. Either step leaves its reason in err.
        if (!ex.Eval(*value, v, err) || !ex.Assign(*target, v, err, false)) {
            Raise(ctx, err.message, {err.text});
            return 0;
        }
        return 1;
    });
}

// Parses, compiles and evaluates one expression and returns the value as a new record. Null means
// failure, with a message raised for a parse or evaluation error.
ZelValue* ZelAPI_POST_EvAluaTe(GlVar ctx, const char* expr) {
    if (!IsContext(ctx) || !expr) return BadArgument(__func__, static_cast<ZelValue*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelValue*>(nullptr), [&]() -> ZelValue* {
        ParseError pe;
        ExprPtr e = parseExpression(expr, ctx->settings->leftToRight != 0, pe);
        if (!e) {
            Raise(ctx, 30, {});
            return nullptr;
        }
        NodePtr n = CompileExpr(*e, nullptr);
        // Must be asked before displayEval is set below, because DisplayMode reads that same flag.
        bool display = DisplayMode(ctx);
        int saved = ctx->run->displayEval;
        if (display) ctx->run->displayEval = 1;
        Exec ex(ctx, TopFrame(ctx), display);
        Value v;
        EvalError err;
        bool ok = false;
        try {
            ok = ex.Eval(*n, v, err);
        } catch (...) {
            // The flag lives in the run, not in this call. Without this restore an exception would
            // leave later evaluations in display mode.
            ctx->run->displayEval = saved;
            throw;
        }
        // Restored before the failure is raised, so the message goes out under the caller's own
        // setting.
        ctx->run->displayEval = saved;
        if (!ok) {
            Raise(ctx, err.message, {err.text});
            return nullptr;
        }
        return toRecord(v);
    });
}

// A null line is handled as an empty one, and the second parameter is ignored. The caller receives
// a duplicate of the word.
char* ZelAPI_POST_GetStmt(const char* lineText, void*) {
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return TextDup(StatementWord(lineText ? lineText : "")); });
}

int ZelAPI_POST_ZelgEtRes(GlVar, const char* word) {
    if (!word) return 0;
    return Guard(__func__, 0, [&] { return ResWord(word); });
}

} // extern "C"
