#include "post/sequence_run.h"

#include <cctype>
#include <set>
#include <string>

#include "core/context.h"
#include "core/messages.h"
#include "lang/value.h"
#include "post/clinput.h"
#include "post/output.h"
#include "post/valtout.h"
#include "project/controller.h"
#include "project/sequences.h"

namespace zel::post {

namespace {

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
    return v.isNumber() ? v.number() != 0 : !lang::textForm(v).empty();
}

// The macro a line names runs before the line's words: its text is a statement ("TOOLCHG/ON").
void runMacro(GlVar ctx, const char* text) {
    std::string problem;
    ZelStatement* s = ParseClStatement(text, ClDefinition(), 0, problem);
    if (!s) {
        Raise(ctx, 26, {text});
        return;
    }
    lang::MacroProvider* p = lang::GetMacroProvider(ctx);
    ZelMacro* m = p ? p->Match(ctx, s) : nullptr;
    if (m)
        lang::RunMacro(ctx, m, s);
    else
        Raise(ctx, 26, {text});
    lang::FreeStatement(s);
}

void writeLine(GlVar ctx, const ZelSequence* seq, const ZelSeqLine* line) {
    if (!holds(ctx, line->condition ? line->condition : seq->conditionAll)) return;
    if (!blank(line->macro)) runMacro(ctx, line->macro);
    const char* force = line->force ? line->force : seq->forceAll;
    bool forceAll = force && force[0] == '1';
    std::vector<std::string> items;
    for (const ZelSeqWord* w = line->first; w; w = w->next) {
        if (!w->name || !*w->name) continue;
        if (!holds(ctx, w->condition)) continue;
        ZelRegister* r = project::FindRegister(ctx, w->name);
        if (r && !blank(w->value)) {
            lang::Value v;
            lang::EvalError err;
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
    int numbered = !seqno ? -1 : upper(seqno) == "OFF" ? 0 : upper(seqno) == "ON" ? 1 : -1;
    if (!items.empty()) OutputSequenceLine(ctx, items, numbered);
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
    for (const ZelSequence* s = st.first; s; s = s->next)
        if (s->name && upper(s->name) == upper(name)) seq = s;
    if (!seq) {
        Raise(ctx, 42, {"SEQUENCE " + name});
        return true;
    }
    if (active.empty()) active = seq->active ? upper(seq->active) : "ON";
    if (active == "OFF") return true;
    if (active == "ONCE" && !st.once.insert(upper(name)).second) return true;
    for (const ZelSeqLine* l = seq->first; l; l = l->next)
        writeLine(ctx, seq, l);
    return true;
}

} // namespace zel::post
