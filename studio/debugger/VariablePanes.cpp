/*
 * Turns engine values into text and keeps the rows behind the Autos, Watch and Call Stack grids.
 * Autos reads the local names of the top frame, while Watch evaluates whatever names the user
 * entered; both send typed values through one assignment routine and show the result with the same
 * formatter. Refreshes run with engine errors skipped, so a name that can't be evaluated doesn't
 * interrupt the debug session. The last Watch row is kept as a blank entry row, and the loops over
 * the watched names leave it out.
 */
#include "debugger/VariablePanes.h"

#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

namespace quintar {

void RegisterVariablePaneStrings() {
    fw::StringTable::Instance().Register(0, {{IDS_UNDEFINED_VALUE, "*** Undefined ***"},
                                             {42, "Autos"},
                                             {33976, "Watch"},
                                             {41, "Call Stack"},
                                             {33298, "Name"},
                                             {33310, "Value"},
                                             {33307, "Macro"},
                                             {33547, "Statement"}});
}

namespace {

// Joins n numbers with commas and no spaces: 1 and 2.5 give "1.000000,2.500000". The caller must
// pass an array of at least n values.
std::string Reals(const double* v, int n) {
    std::string out;
    char buf[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%f" : "%f", v[i]);
        out += buf;
    }
    return out;
}

std::string Undefined() {
    EngineText text(LoadEngineString(IDS_UNDEFINED_VALUE));
    return text.str();
}

// Skip-error on and the display-evaluation flag set; both come back on every path.
class DisplayScope {
public:
    // Saves the flag in the initializer list, before the body overwrites it, so nested scopes each
    // put back the value they found. The context must outlive the scope.
    explicit DisplayScope(GlVar ctx) : m_skip(ctx), m_ctx(ctx), m_display(ctx->run->displayEval) {
        ctx->run->displayEval = 1;
    }
    ~DisplayScope() { m_ctx->run->displayEval = m_display; }

private:
    SkipErrorScope m_skip;
    GlVar m_ctx;
    int m_display;
};

std::string FormatOrUndefined(GlVar ctx, const std::string& name) {
    if (name.empty()) return Undefined();
    EngineValue value(ZelAPI_POST_EvAluaTe(ctx, name.c_str()));
    // The name goes in as the initial text so that FormatValueText can follow a variable that
    // refers to another value.
    CString text = name.c_str();
    if (value && FormatValueText(name.c_str(), value.get(), text)) return text.GetString();
    return Undefined();
}

// The assignment of a typed value: not done when it does not evaluate or gives a record pointer.
bool Assign(GlVar ctx, const std::string& name, const std::string& typed, CString& shown) {
    ZelValue* raw = nullptr;
    {
        // Errors are skipped only while the typed text is evaluated as a trial; the scope ends
        // before the assignment, which runs with the caller's setting.
        SkipErrorScope skip(ctx);
        raw = ZelAPI_POST_EvAluaTe(ctx, typed.c_str());
    }
    EngineValue value(raw);
    if (!value || value->kind == ZV_POINTER) return false;
    // Names and words are sent in upper case and quoted text as typed: x and 'ab'+y become
    // X='ab'+Y.
    const std::string assignment = UpperOutsideQuotes(name) + "=" + UpperOutsideQuotes(typed);
    if (!ZelAPI_POST_AssAtm(ctx, assignment.c_str())) return false;
    CString text = name.c_str();
    // `shown` is filled only when the value has a text form. The assignment has already succeeded
    // by then, so an empty `shown` does not mean failure.
    if (FormatValueText(typed.c_str(), value.get(), text)) shown = text;
    return true;
}

} // namespace

std::string UpperOutsideQuotes(const std::string& text) {
    std::string out = text;
    char quote = 0;
    for (char& c : out) {
        // Only the quote character that opened a literal closes it, so in "it's" the apostrophe
        // does not end the text. An unclosed quote protects everything up to the end.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

int FormatValueText(const char* expression, const ZelValue* value, CString& text) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || !expression) return 0;
    GlVar ctx = doc->Context();
    EngineValue looked;
    if (value) {
        // `text` is an input here: if it names a variable with a non-empty refWord and a refValue,
        // that value replaces the one passed in. An empty text turns the lookup off.
        if (!text.IsEmpty())
            if (ZelVariable* var = ZelAPI_POST_ExistVar(ctx, text.GetString()))
                if (var->refWord && *var->refWord && var->refValue) value = var->refValue;
    } else {
        // EnvGetVar gives the variable's own value record.
        value = ZelAPI_POST_EnvGetVar(ctx, expression, 0);
    }
    if (!value) return 0;
    const auto& u = value->u;
    char buf[128];
    std::string out;
    switch (value->kind) {
    case ZV_REAL:
        std::snprintf(buf, sizeof buf, "%f", u.d);
        out = buf;
        break;
    case ZV_INT:
        std::snprintf(buf, sizeof buf, "%d", u.i);
        out = buf;
        break;
    case ZV_TEXT:
        out = std::string("\"") + (u.s ? u.s : "") + "\"";
        break;
    case ZV_POINTER:
        std::snprintf(buf, sizeof buf, "%lx",
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(u.p.rec)));
        out = buf;
        if (Studio().emulatorMode && u.p.rec) {
            // The records begin with their name.
            const char* name = *static_cast<char* const*>(u.p.rec);
            out += ",'" + std::string(name ? name : "") + "'";
        }
        break;
    case ZV_POINT:
    case ZV_VECTOR:
        out = Reals(u.v, 3);
        break;
    case ZV_MATRIX:
    case ZV_ARC:
        out = Reals(u.v, 12);
        break;
    case ZV_LINE:
        out = Reals(u.v, 6);
        break;
    case ZV_CIRCLE:
        out = Reals(u.v, 7);
        break;
    case ZV_PLANE:
    case ZV_QUATERNION:
        out = Reals(u.v, 4);
        break;
    case ZV_PROFILE:
        // The total comes first, then its two parts: 3 points and 2 arcs start with "5,3,2," and
        // the four plane numbers follow.
        std::snprintf(buf, sizeof buf, "%d,%d,%d,", u.prof.points + u.prof.arcs, u.prof.points, u.prof.arcs);
        out = buf + Reals(u.prof.plane, 4);
        break;
    default:
        // A kind without a text form leaves `text` unchanged, which the callers rely on to keep
        // what they had.
        return 0;
    }
    text = out.c_str();
    return 1;
}

int AutosModel::Refresh(GlVar ctx) {
    SkipErrorScope skip(ctx);
    const ZelCallFrames* frames = ctx->frames;
    // Equal top and bottom mean that no call frame is active, so rows from an earlier call are
    // dropped.
    if (!frames || frames->top == frames->bottom) {
        Clear();
        return -1;
    }
    const ZelFrame* top = frames->top;
    // Rows are kept while the same frame stays on top, so they hold their order from one step to
    // the next; a different frame starts an empty list.
    if (top != m_frame) {
        rows.clear();
        m_frame = top;
    }
    int last = -1;
    const ZelStrNode* n = top->localNames;
    // The frame may point into the middle of its name list, so the walk first goes back to the
    // start to reach all the names.
    while (n && n->prev)
        n = n->prev;
    for (; n; n = n->next) {
        if (!n->text) continue;
        CString text;
        // A local that can't be formatted is passed over; if it already has a row, that row keeps
        // its last value.
        if (!FormatValueText(n->text, nullptr, text)) continue;
        auto it = std::find_if(rows.begin(), rows.end(), [&](const VariableRow& r) {
            return strcasecmp(r.name.c_str(), n->text) == 0;
        });
        if (it == rows.end()) {
            rows.push_back({n->text, text.GetString(), false});
            last = static_cast<int>(rows.size()) - 1;
        } else {
            it->value = text.GetString();
            last = static_cast<int>(it - rows.begin());
        }
    }
    return last;
}

bool AutosModel::EditValue(GlVar ctx, size_t row, const std::string& typed) {
    if (row >= rows.size()) return false;
    CString shown;
    if (!Assign(ctx, rows[row].name, typed, shown)) return false;
    if (!shown.IsEmpty()) rows[row].value = shown.GetString();
    return true;
}

void WatchModel::Refresh(GlVar ctx) {
    DisplayScope scope(ctx);
    // Writing the bound as i + 1 leaves out the entry row and also works for an empty vector,
    // where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        rows[i].name = UpperOutsideQuotes(rows[i].name);
        rows[i].value = FormatOrUndefined(ctx, rows[i].name);
    }
}

void WatchModel::EditName(GlVar ctx, size_t row, const std::string& name) {
    if (row >= rows.size()) return;
    rows[row].name = UpperOutsideQuotes(name);
    {
        DisplayScope scope(ctx);
        rows[row].value = FormatOrUndefined(ctx, rows[row].name);
    }
    // Naming the entry row turns it into an ordinary row, so a new blank one is added. This comes
    // before Refresh, which leaves out the last row.
    if (row + 1 == rows.size()) rows.push_back({});
    Refresh(ctx);
}

bool WatchModel::EditValue(GlVar ctx, size_t row, const std::string& typed) {
    if (row >= rows.size()) return false;
    CString shown;
    const bool done = !rows[row].name.empty() && Assign(ctx, rows[row].name, typed, shown);
    if (done && !shown.IsEmpty()) rows[row].value = shown.GetString();
    if (row + 1 == rows.size()) rows.push_back({});
    // An assignment can change what other watched expressions give, so every named row is
    // evaluated again, even after a refused edit.
    Refresh(ctx);
    return done;
}

std::vector<std::string> WatchModel::CollectNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (!rows[i].name.empty()) names.push_back(UpperOutsideQuotes(rows[i].name));
    return names;
}

void WatchModel::Fill(const std::vector<std::string>& names) {
    rows.clear();
    for (const std::string& n : names)
        rows.push_back({n, "", true});
    // Restores the blank entry row that AddToWatch and the refresh loop count on. The loaded names
    // show no value until the next Refresh.
    rows.push_back({});
}

std::vector<CallStackRow> BuildCallStackRows(GlVar ctx) {
    std::vector<CallStackRow> rows;
    ZelMacro* work = WorkMacro(ctx);
    if (!work) return rows;
    CallStackRow first;
    first.macro = work->first && work->first->text ? work->first->text : "";
    const ZelLine* line = work->first;
    for (int i = 1; line && i < ctx->debug->currentLine; ++i) {
        if (line == work->last) {
            line = nullptr;
            break;
        }
        line = line->next;
    }
    if (line && ctx->debug->currentLine >= 1 && line->text) {
        std::string text = line->text;
        // Removes the indentation. For a line of blanks the search gives npos, and erase then
        // empties the whole text.
        text.erase(0, text.find_first_not_of(" \t"));
        first.statement = text;
    }
    rows.push_back(first);
    if (CQuintarDoc* doc = GetActiveProjectDoc())
        for (const CallStackFrame* f = doc->CallStack(); f; f = f->below)
            rows.push_back({f->macroName ? f->macroName : "", f->statement ? f->statement : ""});
    return rows;
}

} // namespace quintar
