/*
 * Carries out a SEQUENCE statement: the named sequence is looked up in a list that is read on
 * first use, and its lines are written in order. Each line checks its condition, sets its machine
 * options, runs its macro, puts values and force marks into registers, and hands the register
 * names to the output. The registers carry the values, so they must be filled before the output
 * call. The list and the ONCE marks live in a context part until ResetSequences or OnInitial
 * clears them.
 */
#include "post/sequence_run.h"

#include <cctype>
#include <set>
#include <string>

#include "core/context.h"
#include "core/messages.h"
#include "lang/env.h"
#include "lang/value.h"
#include "machine/machine.h"
#include "post/clinput.h"
#include "post/output.h"
#include "post/outstate.h"
#include "post/runfns.h"
#include "post/valtout.h"
#include "project/controller.h"
#include "project/sequences.h"

namespace zel::post {

namespace {

// Owns the list that ReadSequences returns. read is kept apart from first, so that an empty list
// is not read again at each statement.
struct SequenceState : ContextPart {
    bool read = false;
    ZelSequence* first = nullptr;
    std::set<std::string> once; // sequences written under ONCE
    void Clear() {
        if (first) project::FreeSequences(first);
        first = nullptr;
        read = false;
        once.clear();
    }
    void OnInitial() override { Clear(); }
    ~SequenceState() override { Clear(); }
};

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool blank(const char* t) {
    for (; t && *t; ++t)
        if (!std::isspace(static_cast<unsigned char>(*t))) return false;
    return true;
}

// The value of a condition; a condition that does not evaluate counts as false (its message raised).
bool holds(GlVar ctx, const char* condition) {
    if (blank(condition)) return true;
    lang::Value v;
    lang::EvalError err;
    if (!EvaluateText(ctx, condition, v, err)) {
        Raise(ctx, err.message ? err.message : 41, {err.text.empty() ? std::string(condition) : err.text});
        return false;
    }
    // Only a number is tested against zero. Other values hold when their text form is not empty,
    // so a text of 0 counts as true.
    return v.isNumber() ? v.number() != 0 : !lang::textForm(v).empty();
}

// The macro a line names runs before the line's words: its text is a statement ("TOOLCHG/ON"),
// with the run's hooks unless the line turns them off.
void runMacro(GlVar ctx, const char* text, bool hooks) {
    std::string problem;
    ZelStatement* s = ParseClStatement(text, ClDefinition(), 0, problem);
    if (!s) {
        Raise(ctx, 26, {text});
        return;
    }
    bool replaced = false;
    // A before hook that stops the run is treated like one that replaced the macro: the macro is
    // skipped, while the after hooks are still called.
    if (hooks && RunHooks(ctx, s, false, replaced) == lang::RunStatus::Stopped) replaced = true;
    if (!replaced) {
        lang::MacroProvider* p = lang::GetMacroProvider(ctx);
        ZelMacro* m = p ? p->Match(ctx, s) : nullptr;
        if (m)
            lang::RunMacro(ctx, m, s);
        else
            Raise(ctx, 26, {text});
        if (hooks) RunHooks(ctx, s, true, replaced);
    }
    lang::FreeStatement(s);
}

bool is(const char* option, const char* value) {
    return option && upper(option) == value;
}

// The line's RTCP, work plane and tool point options: they take effect before its macro and words
// and hold on after it, as the statements that set them do.
void lineSettings(GlVar ctx, const ZelSeqLine* line) {
    if (is(line->rtcp, "ON") || is(line->rtcp, "OFF"))
        lang::SetVar(lang::GlobalEnv(ctx), "SYSTEM.COORD_RTCP", lang::Value::integer(is(line->rtcp, "ON") ? 1 : 0));
    if (ctx->mach && (is(line->wplane, "ON") || is(line->wplane, "OFF"))) {
        if (is(line->wplane, "ON"))
            ctx->mach->wplane.flags |= 1u;
        else
            ctx->mach->wplane.flags &= ~1u;
    }
    static const char* const points[] = {"TIP", "CENTER", "ORIGIN", "RTCP"}; // tool 1..4
    // The option must be a single character from 1 to 4: 3 gives points[2], ORIGIN, while 12 fails
    // the test of the second character and changes nothing.
    if (ctx->mach && line->tool && line->tool[0] >= '1' && line->tool[0] <= '4' && !line->tool[1])
        ctx->mach->zeroMode = machine::ZeroModeOf(points[line->tool[0] - '1']);
}

// M/P "MACHINE": the register of a machine axis outputs the axis's machine position.
bool machinePosition(GlVar ctx, const char* reg, double& out) {
    if (!ctx->mach) return false;
    for (const ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        // The axis goes by its register name, or by its own name when that is null or empty. The
        // first match without regard to case wins; with none, out stays untouched.
        const char* name = a->regName && *a->regName ? a->regName : a->name;
        if (name && upper(name) == upper(reg)) {
            out = a->displayValue;
            return true;
        }
    }
    return false;
}

void writeLine(GlVar ctx, const ZelSequence* seq, const ZelSeqLine* line) {
    // The line's own condition takes the place of the sequence's, even when it is empty, which
    // then holds. A false one leaves settings, macro and registers alone.
    if (!holds(ctx, line->condition ? line->condition : seq->conditionAll)) return;
    lineSettings(ctx, line);
    if (!blank(line->macro)) runMacro(ctx, line->macro, !is(line->hook, "OFF"));
    bool machineWords = is(line->mp, "MACHINE");
    const char* force = line->force ? line->force : seq->forceAll;
    bool forceAll = force && force[0] == '1';
    std::vector<std::string> items;
    for (const ZelSeqWord* w = line->first; w; w = w->next) {
        if (!w->name || !*w->name) continue;
        if (!holds(ctx, w->condition)) continue;
        ZelRegister* r = project::FindRegister(ctx, w->name);
        double at = 0;
        if (r && machineWords && blank(w->value) && machinePosition(ctx, w->name, at)) {
            lang::freeRecord(r->value);
            r->value = lang::toRecord(lang::Value::real(at));
        }
        if (r && !blank(w->value)) {
            lang::Value v;
            lang::EvalError err;
            // The old record is freed only once the new value is known: after a failed evaluation
            // the register keeps its former value, and the word is still listed for output.
            if (EvaluateText(ctx, w->value, v, err)) {
                lang::freeRecord(r->value);
                r->value = lang::toRecord(v);
            } else {
                Raise(ctx, err.message ? err.message : 41,
                      {err.text.empty() ? std::string(w->value) : err.text});
            }
        }
        if (r && (forceAll || (w->force && w->force[0] == '1'))) r->forced = 1;
        items.push_back(w->name);
    }
    const char* seqno = line->seqno ? line->seqno : seq->seqnoAll;
    // 0 is OFF and 1 is ON; -1 stands for a missing option or any other word.
    int numbered = !seqno ? -1 : upper(seqno) == "OFF" ? 0 : upper(seqno) == "ON" ? 1 : -1;
    if (items.empty()) return;
    // REPORT ON / OFF: the line's block writes its list line, or not, whatever REPORT(...) set.
    OutState& out = OutState::Of(ctx);
    bool listOff = out.listOff;
    if (is(line->report, "ON") || is(line->report, "OFF")) out.listOff = is(line->report, "OFF");
    OutputSequenceLine(ctx, items, numbered);
    out.listOff = listOff;
}

} // namespace

void ResetSequences(GlVar ctx) {
    Part<SequenceState>(ctx).Clear();
}

bool SequenceStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                       lang::EvalError&) {
    std::string name, active;
    for (const lang::StmtArg& a : args) {
        std::string key = upper(a.key);
        if (key == "LINE") return true; // a line of a definition: nothing to write
        std::string text = !a.word.empty() ? a.word : lang::textForm(a.value);
        if (key == "NAME") name = text;
        if (key == "ACTIVE") active = upper(text);
    }
    SequenceState& st = Part<SequenceState>(ctx);
    if (!st.read) {
        st.first = project::ReadSequences(ctx);
        st.read = true;
    }
    const ZelSequence* seq = nullptr;
    // The loop does not stop at a match, so the last of several sequences with the same name is
    // used.
    for (const ZelSequence* s = st.first; s; s = s->next)
        if (s->name && upper(s->name) == upper(name)) seq = s;
    if (!seq) {
        Raise(ctx, 42, {"SEQUENCE " + name});
        return true;
    }
    if (active.empty()) active = seq->active ? upper(seq->active) : "ON";
    if (active == "OFF") return true;
    // insert tells whether the name is new: the first ONCE call marks it and writes, a later one
    // returns here. Calls with ON set no mark, so a ONCE after them still writes.
    if (active == "ONCE" && !st.once.insert(upper(name)).second) return true;
    for (const ZelSeqLine* l = seq->first; l; l = l->next)
        writeLine(ctx, seq, l);
    return true;
}

} // namespace zel::post
