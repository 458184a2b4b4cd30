/*
 * Reads and edits the assignments and statements that sit between menu-generated marker comments
 * in a project's macros, and evaluates start-up macros outside a run. Lookups go from a head text
 * to a macro, from there to a marker block, and then to a line inside it. Edits check the new line
 * first and then work through MacroEdit, which drops the compiled form before any line changes and
 * compiles again at the end. The system value functions put a scratch global environment into the
 * context and must be called in pairs, while FindTableVariable hands out a record kept in the same
 * context part.
 */
#include "project/menublock.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/heap.h"
#include "base/text.h"
#include "core/context.h"
#include "lang/compiled.h"
#include "lang/env.h"
#include "lang/exec.h"
#include "lang/interp.h"
#include "lang/parser.h"
#include "lang/statements.h"
#include "lang/value.h"
#include "project/macros.h"

namespace zel::project {

// MarkerKind has to recognise both texts again: the part before the first "-" is the kind, and
// "code start" or "code end" after it tells the two apart. Changing these words would cut off the
// blocks in existing projects.
const char* const kMenuStart = "* Menu-generated code start (do not remove this line)";
const char* const kMenuEnd = "* Menu-generated code end (do not remove this line)";

namespace {

// A text of blanks and line ends alone gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (AsciiUpper(a[k]) != AsciiUpper(b[k])) return false;
    return true;
}

// Only a star in the first column counts here, while MarkerKind also accepts blanks before it.
bool IsComment(const char* text) { return text && text[0] == '*'; }

// Upper-case statement word of a source line ("" for comments, assignments keep their target's
// first segment, which no statement word equals).
std::string StatementWord(const char* text) {
    // The word ends at the first character that is no letter, digit, "_" or "@": "  !if(A)" gives
    // "IF" and "GLOBAL.X = 1" gives "GLOBAL".
    if (!text || IsComment(text)) return {};
    const char* p = text;
    while (IsBlank(*p)) ++p;
    if (*p == '!') ++p;
    while (IsBlank(*p)) ++p;
    std::string w;
    while (*p && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '@')) w += AsciiUpper(*p++);
    return w;
}

// The marker lines around a generated block. A null start means that the macro has no such block;
// both pointers belong to the macro and hold only while those lines exist.
struct Block {
    ZelLine* start = nullptr;
    ZelLine* end = nullptr;  // null: no end marker before the macro's end
};

// The closing line, or the tail of the list for a macro whose closing line is not set; null when
// the macro has no lines.
ZelLine* LastLine(ZelMacro* m) {
    if (m->last) return m->last;
    ZelLine* l = m->first;
    while (l && l->next) l = l->next;
    return l;
}

Block FindBlock(ZelMacro* m, const char* kind, const char* sep) {
    Block b;
    ZelLine* last = LastLine(m);
    for (ZelLine* l = m->first; l; l = l->next) {
        int k = MarkerKind(l->text, kind, sep);
        // An end marker counts only after a start marker, so a stray one further up is passed
        // over. Only the first block of the kind is found.
        if (!b.start && k == 1) {
            b.start = l;
        } else if (b.start && k == 2) {
            b.end = l;
            break;
        }
        if (l == last) break;
    }
    return b;
}

// Lines strictly inside b (to the macro's closing line when the block has no end).
template <class F>
ZelLine* FindInBlock(ZelMacro* m, const Block& b, F&& test) {
    if (!b.start) return nullptr;
    ZelLine* last = LastLine(m);
    for (ZelLine* l = b.start->next; l && l != b.end; l = l->next) {
        // Without an end marker the block runs up to the closing line, which is not part of it and
        // is not tested.
        if (l == last && !b.end) break;
        if (test(l)) return l;
    }
    return nullptr;
}

// The first assignment of name outside IF, WHILE, CASE and ALL blocks.
ZelLine* FindTopLevel(ZelMacro* m, const std::string& name) {
    // Counts the open IF, WHILE, CASE and ALL blocks together, without matching their kinds. A
    // surplus closing word leaves the depth at 0, so it cannot hide the assignments after it.
    int depth = 0;
    ZelLine* last = LastLine(m);
    for (ZelLine* l = m->first ? m->first->next : nullptr; l; l = l->next) {
        std::string w = StatementWord(l->text);
        if (w == "IF" || w == "WHILE" || w == "CASE" || w == "ALL") ++depth;
        else if (w == "ENDIF" || w == "ENDWHILE" || w == "ENDCASE" || w == "ENDALL") depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && AssignedValue(l->text, name, nullptr)) return l;
        if (l == last) break;
    }
    return nullptr;
}

// The menu block is searched first, so its assignment is the one found even when the same name is
// also assigned by hand further up.
ZelLine* FindAssignment(ZelMacro* m, const std::string& name) {
    Block b = FindBlock(m, "MENU", "-");
    if (ZelLine* l = FindInBlock(m, b, [&](ZelLine* x) { return AssignedValue(x->text, name, nullptr); })) return l;
    return FindTopLevel(m, name);
}

std::string Unquoted(std::string v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

// Edits of a macro's lines: the compiled form goes first (it points into the lines) and comes back
// when the macro had one.
class MacroEdit {
public:
    // Remembers whether there was a compiled form before dropping it, because the destructor can
    // no longer tell. Line pointers found earlier stay usable, since only the compiled form is
    // released.
    MacroEdit(GlVar ctx, ZelMacro* m) : ctx_(ctx), m_(m), compiled_(m->compiled != nullptr) { DropCompiled(m); }
    ~MacroEdit() {
        // Runs when the edit goes out of scope, after all line changes: the project counts as
        // modified, and the macro is compiled from its new lines if it was compiled before.
        ctx_->prj->modified = 1;
        if (compiled_) lang::Compile(ctx_, m_);
    }
    MacroEdit(const MacroEdit&) = delete;
    MacroEdit& operator=(const MacroEdit&) = delete;

    void Replace(ZelLine* l, const std::string& text) {
        // The copy is made before the old text is released, so a failed allocation leaves the line
        // as it was.
        char* t = TextDup(text);
        HeapFree(l->text);
        l->text = t;
        // The parsed form belongs to the old text and must go with it.
        lang::FreeStatement(l->stmt);
        l->stmt = nullptr;
    }
    // New line before before (never the head line).
    ZelLine* InsertBefore(ZelLine* before, const std::string& text) {
        // Inserting after the predecessor puts the line directly before the given one. The head
        // line has no predecessor, so there the new line goes after it and the head stays first.
        return InsertLineAfter(before->prev ? before->prev : before, text.c_str());
    }
    // Where lines go when a block is made: before the closing line, or at the end.
    ZelLine* InsertAtEnd(const std::string& text) {
        // The last line is looked up on each call, so several calls in a row keep their order:
        // start marker, line and end marker end up in that sequence before the closing line.
        ZelLine* last = LastLine(m_);
        if (m_->last && last->prev) return InsertBefore(last, text);
        ZelLine* l = InsertLineAfter(last, text.c_str());
        return l;
    }

private:
    GlVar ctx_;
    ZelMacro* m_;
    bool compiled_;
};

// Only parses the line and throws the result away; nothing is stored or run. A null line is
// refused.
bool CompilesAsLine(GlVar ctx, const char* line) {
    lang::StmtPtr out;
    lang::StmtError err;
    return line && lang::ParseLine(line, ctx->settings->leftToRight != 0, out, err);
}

ZelMacro* MacroOf(GlVar ctx, const char* head, bool emulator) {
    return FindByHead(ctx->prj->macros, head, 0, emulator);
}

}  // namespace

// Returns 1 for a start marker, 2 for an end marker and 0 otherwise. With kind "MENU" and sep "-",
// the line "* Menu-generated code start" is cut at "-": "Menu" equals the kind without regard to
// case, and the rest holds "CODE START", so the answer is 1. The whole text before the first sep
// must be the kind, so "Menu_1-generated" does not answer to "MENU".
int MarkerKind(const char* line, const char* kind, const char* sep) {
    if (!line || !kind) return 0;
    const char* p = line;
    while (IsBlank(*p)) ++p;
    if (*p != '*') return 0;
    ++p;
    while (IsBlank(*p)) ++p;
    std::string text = p;
    // A null or empty separator matches no line.
    size_t cut = sep && *sep ? text.find(sep) : std::string::npos;
    if (cut == std::string::npos || !Same(text.substr(0, cut), kind)) return 0;
    std::string rest;
    for (char c : text.substr(cut)) rest += AsciiUpper(c);
    if (rest.find("CODE START") != std::string::npos) return 1;
    if (rest.find("CODE END") != std::string::npos) return 2;
    return 0;
}

namespace {

// The target and the value source of an assignment line, both trimmed ("!" dropped).
bool SplitAssignment(const char* text, std::string& lhs, std::string& rhs) {
    // Looks for the first "=" outside quotes. A parenthesis or comparison sign before it means a
    // condition or a call, so "IF(A=1)" is refused at "(", while "!GLOBAL.T[1] = 5" gives
    // "GLOBAL.T[1]" and "5".
    if (!text || IsComment(text)) return false;
    std::string s = text;
    char q = 0;
    size_t eq = std::string::npos;
    for (size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        if (q) {
            if (c == q) q = 0;
        } else if (c == '"' || c == '\'') {
            q = c;
        } else if (c == '=') {
            eq = k;
            break;
        } else if (c == '(' || c == '<' || c == '>') {
            return false;
        }
    }
    if (eq == std::string::npos) return false;
    lhs = Trim(s.substr(0, eq));
    if (!lhs.empty() && lhs[0] == '!') lhs = Trim(lhs.substr(1));
    rhs = Trim(s.substr(eq + 1));
    return true;
}

}  // namespace

// Compares the whole target, ignoring ASCII case, and may be called with a null value just to test
// a line. The value is the source text after "=", not evaluated.
bool AssignedValue(const char* text, const std::string& name, std::string* value) {
    std::string lhs, rhs;
    if (name.empty() || !SplitAssignment(text, lhs, rhs) || !Same(lhs, name)) return false;
    if (value) *value = rhs;
    return true;
}

// Selector 1 stands for the emulator's start-up macro, any other number for the post's. Null when
// the project has none.
ZelMacro* StartupMacro(GlVar ctx, int selector) {
    return selector == 1 ? MacroOf(ctx, "INIT_REVPOST/*", true) : MacroOf(ctx, "INIT/*", false);
}

// On false the value is left untouched. On true it is the source text of the assignment, without
// the quotes around it.
bool GetInitialValue(GlVar ctx, const char* name, int selector, std::string& value) {
    ZelMacro* m = StartupMacro(ctx, selector);
    if (!m || !name) return false;
    ZelLine* l = FindAssignment(m, name);
    if (!l) return false;
    AssignedValue(l->text, name, &value);
    value = Unquoted(value);
    return true;
}

// Returns 0 when the request is refused, 1 when an existing assignment was replaced and 2 when a
// line was added. All checks come before MacroEdit is made, so a refusal changes neither the macro
// nor the modified flag.
int SetInitialValue(GlVar ctx, const char* name, const char* source, int selector) {
    ZelMacro* m = StartupMacro(ctx, selector);
    if (!m || !name || !source) return 0;
    std::string n = Trim(name);
    // Post variables, and the component records the lathe settings keep their reference directions in.
    if (!(n.size() > 7 && (Same(n.substr(0, 7), "GLOBAL.") || Same(n.substr(0, 7), "SYSTEM."))) &&
        !(n.size() > 10 && Same(n.substr(0, 10), "COMPONENT.")))
        return 0;
    // A blank or "=" inside the name would move the point where the finished line splits into
    // target and value.
    if (n.find_first_of(" \t=") != std::string::npos) return 0;
    lang::ParseError err;
    // The source must be an expression by itself before the line built from it is parsed as a
    // whole.
    if (!lang::parseExpression(source, ctx->settings->leftToRight != 0, err)) return 0;
    std::string line = "   " + n + " = " + Trim(source);
    if (!CompilesAsLine(ctx, line.c_str())) return 0;
    ZelLine* existing = FindAssignment(m, n);
    MacroEdit edit(ctx, m);
    if (existing) {
        edit.Replace(existing, line);
        return 1;
    }
    Block b = FindBlock(m, "MENU", "-");
    // Going in before the end marker makes the new line the last one of the block.
    if (b.start && b.end) {
        edit.InsertBefore(b.end, line);
    } else if (b.start) {
        edit.InsertAtEnd(line);
    } else {
        edit.InsertAtEnd(kMenuStart);
        edit.InsertAtEnd(line);
        edit.InsertAtEnd(kMenuEnd);
    }
    return 2;
}

// Returns the first line in the block whose statement word is keyword, and copies its argument
// text into args, which is empty when nothing is found.
ZelLine* FindBlockStatement(GlVar ctx, const char* head, const char* keyword, const char* open,
                            const char* kind, const char* sep, bool emulator, std::string& args) {
    args.clear();
    ZelMacro* m = MacroOf(ctx, head, emulator);
    if (!m || !keyword) return nullptr;
    Block b = FindBlock(m, kind, sep);
    ZelLine* l = FindInBlock(m, b, [&](ZelLine* x) { return Same(StatementWord(x->text), Trim(keyword)); });
    if (!l) return nullptr;
    std::string text = l->text;
    size_t at = text.find(open && *open ? open : "(");
    if (at != std::string::npos) {
        size_t k = at + std::strlen(open && *open ? open : "(");
        // The opening text counts as the first parenthesis. For "WORD(A,F(2))" the inner pair
        // takes depth to 2 and back to 1, the last ")" brings it to 0, and args is "A,F(2)".
        // Parentheses inside quotes are not counted.
        int depth = 1;
        char q = 0;
        for (; k < text.size(); ++k) {
            char c = text[k];
            if (q) {
                if (c == q) q = 0;
            } else if (c == '"' || c == '\'') {
                q = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                break;
            }
            args += c;
        }
    }
    if (!l->stmt && !m->compiled) {
        // the parsed arguments come with the compiled form; compile quietly
        int skip = ctx->settings->skipError;
        ctx->settings->skipError = 1;
        lang::Compile(ctx, m);
        ctx->settings->skipError = skip;
    }
    return l;
}

// Replaces the first matching line in the block or, when add is set, puts the line in, creating
// the block and even the macro if need be. Returns 1 on a change and 0 otherwise. Matching lines
// outside the block are left alone.
int SetBlockLine(GlVar ctx, const char* head, const char* key, const char* line, const char* how,
                 const char* kind, const char* sep, bool add) {
    if (!head || !key || !line || !CompilesAsLine(ctx, line)) return 0;
    // With "=" the key is an assignment target, otherwise a statement word.
    bool assign = how && std::strcmp(how, "=") == 0;
    std::string k = Trim(key);
    auto matches = [&](ZelLine* x) {
        return assign ? AssignedValue(x->text, k, nullptr) : Same(StatementWord(x->text), k);
    };
    bool emulator = ctx->settings->emulator != 0;
    ZelMacro* m = MacroOf(ctx, head, emulator);
    if (!m) {
        if (!add) return 0;
        // NewWorkMacro makes the new macro the work macro, so the previous one is put back.
        ZelMacro* work = ctx->prj->work;
        m = NewWorkMacro(ctx, head);
        ctx->prj->work = work;
    }
    Block b = FindBlock(m, kind, sep);
    ZelLine* found = FindInBlock(m, b, matches);
    if (!found && !add) return 0;
    MacroEdit edit(ctx, m);
    if (found) {
        edit.Replace(found, line);
    } else if (b.start && b.end) {
        edit.InsertBefore(b.end, line);
    } else if (b.start) {
        edit.InsertAtEnd(line);
    } else {
        std::string name = kind ? kind : "MENU";
        // Kind "MENU_1" with separator "-" gives "* Menu_1-generated code start", which MarkerKind
        // finds again under the same kind and separator.
        std::string marker = "* " + (Same(name, "MENU") ? std::string("Menu") : "Menu" + name.substr(4)) +
                             (sep ? sep : "-") + "generated code ";
        edit.InsertAtEnd(marker + "start (do not remove this line)");
        edit.InsertAtEnd(line);
        edit.InsertAtEnd(marker + "end (do not remove this line)");
    }
    return 1;
}

// Answers only when the value is a plain constant: a quoted string, returned without its quotes,
// or a number, returned with its sign as written. Other expressions give false and leave value
// alone.
bool BlockConstant(GlVar ctx, const char* head, const char* name, std::string& value) {
    ZelMacro* m = MacroOf(ctx, head, ctx->settings->emulator != 0);
    if (!m || !name) return false;
    Block b = FindBlock(m, "MENU", "-");
    std::string n = Trim(name), v;
    ZelLine* l = FindInBlock(m, b, [&](ZelLine* x) { return AssignedValue(x->text, n, nullptr); });
    if (!l) return false;
    AssignedValue(l->text, n, &v);
    double d = 0;
    // The second quote must be the last character: in "A"+"B" it comes at index 2 of 7 characters,
    // so the text is not taken for one string.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0] &&
        v.find(v[0], 1) == v.size() - 1) {
        value = v.substr(1, v.size() - 2);
        return true;
    }
    std::string number = v;
    // The sign is taken off for the check only.
    if (!number.empty() && (number[0] == '-' || number[0] == '+')) number = Trim(number.substr(1));
    if (lang::readNumber(number, d)) {
        value = v;
        return true;
    }
    return false;
}

// ---- start-up values outside a run ----

namespace {

// Keeps the context's own environment while a scratch one is in place, and the texts that the
// table record points to.
struct SysVarState : ContextPart {
    int depth = 0;
    ZelEnv* saved = nullptr;  // the context's own global environment while the scratch one stands in
    ZelTableVar table{};
    std::string macro, variable;
    void OnInitial() override {  // the language part frees the scratch environment itself
        lang::FreeEnv(saved);
        saved = nullptr;
        depth = 0;
    }
    ~SysVarState() override { lang::FreeEnv(saved); }
};

// The start-up macros of the context's mode in run order.
std::vector<ZelMacro*> StartupMacros(GlVar ctx) {
    bool emulator = ctx->settings->emulator != 0;
    std::vector<ZelMacro*> out;
    // The search goes on from the macro after each hit, so several macros with the same head are
    // all collected, in list order.
    for (const char* head : {emulator ? "INIT_REVPOST/*" : "INIT/*", "INIT_CFG/*"})
        for (ZelMacro* m = FindByHead(ctx->prj->macros, head, 0, emulator); m; m = FindByHead(m->next, head, 0, emulator))
            out.push_back(m);
    return out;
}

bool AnyMarker(const char* text, int which) {
    for (const char* kind : {"MENU", "MENU_0", "MENU_1", "MENU_2", "MENU_3"})
        if (MarkerKind(text, kind, "-") == which) return true;
    return false;
}

// Calls fn(macro, line, target, source) for every assignment of the start-up macros that sits in a
// menu-generated block or outside IF, WHILE, CASE and ALL blocks, until fn answers true.
template <class F>
void ForStartupAssignments(GlVar ctx, F&& fn) {
    for (ZelMacro* m : StartupMacros(ctx)) {
        // Both counters start afresh for each macro. Inside a marker block an assignment counts
        // even under an IF, because blocks above 0 overrides the depth.
        int depth = 0, blocks = 0;
        ZelLine* last = LastLine(m);
        for (ZelLine* l = m->first && m->first != last ? m->first->next : nullptr; l; l = l->next) {
            std::string w = StatementWord(l->text), lhs, rhs;
            if (AnyMarker(l->text, 1)) ++blocks;
            else if (AnyMarker(l->text, 2)) blocks = blocks > 0 ? blocks - 1 : 0;
            else if (w == "IF" || w == "WHILE" || w == "CASE" || w == "ALL") ++depth;
            else if (w == "ENDIF" || w == "ENDWHILE" || w == "ENDCASE" || w == "ENDALL") depth = depth > 0 ? depth - 1 : 0;
            else if ((depth == 0 || blocks > 0) && SplitAssignment(l->text, lhs, rhs) && fn(m, l, lhs, rhs)) return;
            if (l == last) break;
        }
    }
}

// Makes paths comparable whatever their spacing and case: "Global.t [1, 2]" becomes
// "GLOBAL.T[1,2]".
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!IsBlank(c)) out += AsciiUpper(c);
    return out;
}

// Executes one assignment line when it sets a GLOBAL. or SYSTEM. path; the value is evaluated
// without effects (no function macros). Failures are skipped.
void AssignQuietly(GlVar ctx, const char* text) {
    lang::StmtPtr st;
    lang::StmtError se;
    if (!lang::ParseLine(text, ctx->settings->leftToRight != 0, st, se) || st->kind != lang::Stmt::Assign ||
        !st->target || st->exprs.empty())
        return;
    lang::NodePtr target = lang::CompileExpr(*st->target, nullptr);
    lang::NodePtr value = lang::CompileExpr(*st->exprs[0], nullptr);
    lang::Exec reader(ctx, nullptr, true);
    lang::EvalError err;
    std::string name;
    lang::Value v;
    if (!reader.NameOf(*target, name, err)) return;
    // The test uses the resolved name rather than the source text, and comes before the value is
    // evaluated. A bare GLOBAL or SYSTEM without a path is refused too.
    std::string prefix = Squeezed(name.substr(0, name.find('.')));
    if ((prefix != "GLOBAL" && prefix != "SYSTEM") || name.find('.') == std::string::npos) return;
    if (!reader.Eval(*value, v, err)) return;
    lang::Exec writer(ctx, nullptr, false);
    writer.Write(name, v, err, false);
}

}  // namespace

void BeginSystemValues(GlVar ctx) {
    SysVarState& st = Part<SysVarState>(ctx);
    // Nested calls only count; the outermost one swaps the environment and runs the assignments.
    if (st.depth++ > 0) return;
    lang::FreeEnv(st.saved);
    st.saved = ctx->work->global;
    // The own environment is already kept in saved, so clearing the field makes GlobalEnv create a
    // new one instead of handing back the old.
    ctx->work->global = nullptr;
    lang::GlobalEnv(ctx);  // a fresh one with the SYSTEM defaults
    int skip = ctx->settings->skipError;
    ctx->settings->skipError = 1;
    try {
        ForStartupAssignments(ctx, [&](ZelMacro*, ZelLine* l, const std::string&, const std::string&) {
            AssignQuietly(ctx, l->text);
            // False keeps the walk going, so all start-up assignments run in order and a later one
            // to the same path takes effect over an earlier one.
            return false;
        });
    } catch (...) {
        ctx->settings->skipError = skip;
        throw;
    }
    ctx->settings->skipError = skip;
}

void EndSystemValues(GlVar ctx) {
    SysVarState& st = Part<SysVarState>(ctx);
    // A call without a matching begin does nothing. After two begins the first end only lowers
    // depth to 1, and the second restores the environment.
    if (st.depth == 0 || --st.depth > 0) return;
    // This is the scratch environment, so nothing may keep pointers into it past this call.
    lang::FreeEnv(ctx->work->global);
    ctx->work->global = st.saved;
    st.saved = nullptr;
}

// Returns the first start-up assignment whose target equals name apart from blanks and case; null
// for a name without "[". The record belongs to the context and is overwritten by the next
// successful call.
ZelTableVar* FindTableVariable(GlVar ctx, const char* name) {
    if (!name || !std::strchr(name, '[')) return nullptr;
    std::string want = Squeezed(name);
    SysVarState& st = Part<SysVarState>(ctx);
    bool found = false;
    ForStartupAssignments(ctx, [&](ZelMacro* m, ZelLine*, const std::string& lhs, const std::string&) {
        if (Squeezed(lhs) != want) return false;
        st.macro = m->name && m->name->text ? m->name->text : "";
        st.variable = lhs;
        return found = true;
    });
    if (!found) return nullptr;
    // The pointers are taken after both strings have their new contents, since assigning to a
    // string can move its buffer.
    st.table.macro = st.macro.data();
    st.table.variable = st.variable.data();
    return &st.table;
}

}  // namespace zel::project
