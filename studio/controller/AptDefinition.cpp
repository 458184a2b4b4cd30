/*
 * Turns the engine's word and conversion lists into editable rows and back, and writes them as a
 * definition file. Load has the engine read the definition and copies its lists into the rows,
 * which the sheet then edits. Apply validates the rows, rebuilds the lists from them and writes
 * the file from the rebuilt lists through DefinitionLines and WriteDefinitionFile. The free
 * functions work on a given context; the model looks up that of the active project on every call.
 */
#include "controller/AptDefinition.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quintar::controller {
namespace {

constexpr const char* kHeader = "* Input cldata conversion parameter file";
// The messages in CheckWord and Validate spell out both limits as text, so a change here must be
// made there too.
constexpr size_t kMaxWord = 19;
constexpr size_t kMaxForm = 255;

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool SameNoCase(const std::string& a, const char* b) { return Upper(a) == Upper(b); }

// The expressions of an output form by marker, in the order of its arguments.
void SplitExpressions(const ZelFormal* f, std::vector<std::string>& numbers, std::vector<std::string>& words) {
    const ZelStrNode* e = f ? f->exprs : nullptr;
    for (int i = 0; f && i < f->nparams && e; ++i) {
        const int kind = f->kinds[i];
        // The expression list has nodes for kinds 3 and 4 alone, so e must not advance for other
        // parameters. Kinds 3, 4, 3 with expressions A, B, C give numbers A, C and words B.
        if (kind != 3 && kind != 4) continue;
        (kind == 3 ? numbers : words).push_back(e->text ? e->text : "");
        e = e->next;
    }
}

std::string Text(GlVar ctx, ZelFormal* f, int mode) {
    const char* t = f ? ZelAPI_POST_BuildApt(ctx, f, mode) : nullptr;
    return t ? t : "";
}

// The output text with every argument carrying its expression.
std::string WithExpressions(const AptCommandRow& row, const std::vector<std::string>& numbers,
                            const std::vector<std::string>& words) {
    std::string text = row.output;
    for (char marker : {'#', '@'}) {
        const auto& values = marker == '#' ? numbers : words;
        const char mark[2] = {marker, 0};
        for (size_t k = 1; k <= values.size(); ++k) {
            // Arguments are numbered from 1 for each marker. Each result is the input of the next
            // call, so the expressions build up in one text; a null result leaves the text as it
            // was.
            char* next = ZelAPI_POST_AptDefOutSt(text.c_str(), static_cast<int>(k), values[k - 1].c_str(), mark);
            if (next) text = next;
            // The returned buffer belongs to this function and is freed after its text was copied
            // into the string.
            ZelAPI_POST_Free(reinterpret_cast<void**>(&next));
        }
    }
    return text;
}

void DropStringWords(GlVar ctx) {
    // link points at the pointer that leads to the current word, so removing the head needs no
    // special case. After a removal link stays put, because it already leads to the next word; 'J'
    // and 'I' words are stepped over.
    for (ZelAptWord** link = &ctx->prj->aptWords; *link;) {
        ZelAptWord* w = *link;
        if (w->kind != 'S') {
            link = &w->next;
            continue;
        }
        *link = w->next;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&w->name));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&w->repl));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&w));
    }
}

// Frees the whole chain. aptConvs may point into its middle, so the walk first goes back to the
// start; next is read before its node is freed. The final null keeps the project from pointing at
// freed nodes.
void DropConversions(GlVar ctx) {
    ZelAptConv* c = ctx->prj->aptConvs;
    while (c && c->prev) c = c->prev;
    while (c) {
        ZelAptConv* next = c->next;
        ZelAPI_POST_EnvDispFormal(c->in);
        ZelAPI_POST_EnvDispFormal(c->out);
        ZelAPI_POST_Free(reinterpret_cast<void**>(&c));
        c = next;
    }
    ctx->prj->aptConvs = nullptr;
}

bool HasComma(const std::string& s) { return s.find(',') != std::string::npos; }

std::string CheckWord(const char* page, size_t row, const std::string& name, const std::string& repl) {
    char where[64];
    std::snprintf(where, sizeof where, "%s, row %zu: ", page, row + 1);
    if (name.empty()) return std::string(where) + "the name is empty.";
    if (name.size() > kMaxWord || repl.size() > kMaxWord)
        return std::string(where) + "a word holds at most 19 characters.";
    // The comma separates the fields of a definition line, so one inside a word would shift the
    // fields after it.
    if (HasComma(name) || HasComma(repl)) return std::string(where) + "a word cannot hold a comma.";
    return {};
}

} // namespace

// Counts the non-empty pieces between markers. In GOTO/#,#,# the markers stand at 5, 7 and 9,
// giving the pieces "GOTO/", "," and ","; after the last marker start equals the text length, so
// nothing is added and the result is 3.
int CountFormArguments(const std::string& text, char marker) {
    int pieces = 0;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(marker, start);
        const size_t end = at == std::string::npos ? text.size() : at;
        if (end > start) ++pieces;
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

std::string DefaultArgument(char marker, int k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, marker == '@' ? "CLDATAM.%i" : "CLDATAN.%i", k);
    return buf;
}

// Each line starts with its record number: 1 major word, 2 minor word, 8 string word, 3 input
// form, 4 output form, 5 number expression, 5.1 word expression and 6 the end of a conversion.
// Without a project the header is the only line.
std::vector<std::string> DefinitionLines(GlVar ctx) {
    std::vector<std::string> lines{kHeader};
    if (!ctx || !ctx->prj) return lines;
    for (const ZelAptWord* w = ctx->prj->aptWords; w; w = w->next) {
        const std::string name = w->name ? w->name : "", repl = w->repl ? w->repl : "";
        if (w->kind == 'J') lines.push_back(Upper("1," + name + "," + repl));
        else if (w->kind == 'I') lines.push_back(Upper("2," + name + "," + repl));
        else if (w->kind == 'S') lines.push_back(Upper("8," + name + "," + (SameNoCase(repl, "STRING") ? "STRING" : "WOARD")));
    }
    ZelAptConv* c = ZelAPI_POST_GetaPtForm(ctx);
    while (c && c->next) c = c->next;
    for (; c; c = c->prev) {
        lines.push_back(Upper("3," + Text(ctx, c->in, 0)));
        lines.push_back(Upper("4," + Text(ctx, c->out, c->out && (c->out->flags & 1u) ? 0 : 2)));
        std::vector<std::string> numbers, words;
        const ZelStrNode* e = c->out ? c->out->exprs : nullptr;
        int n3 = 0, n4 = 0;
        // Numbers and words are counted separately while sharing one expression list. Kinds 3, 4,
        // 3 with A, B, C give "5,1,A", "5.1,1,B" and "5,2,C".
        for (int i = 0; c->out && i < c->out->nparams && e; ++i) {
            const int kind = c->out->kinds[i];
            if (kind != 3 && kind != 4) continue;
            const std::string expr = e->text ? e->text : "";
            lines.push_back(Upper(kind == 3 ? "5," + std::to_string(++n3) + "," + expr
                                            : "5.1," + std::to_string(++n4) + "," + expr));
            e = e->next;
        }
        lines.push_back("6,END");
    }
    return lines;
}

bool WriteDefinitionFile(GlVar ctx, const std::string& path, const std::vector<std::string>& lines,
                         std::string* error) {
    const std::string temp = path + ".new";
    ZelStream* s = ZelAPI_POST_SiOpen(ctx, temp.c_str(), "w", 20480, 1, 0);
    if (!s) {
        if (error) *error = "The CL-data input definition file cannot be written:\n" + path;
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        int count = 1, status = 0;
        // A failed write does not leave the loop, so the stream still gets closed below; ok
        // remembers the failure.
        if (ZelAPI_POST_SioWrite(s, line.c_str(), &count, "\n", nullptr, &status) < 0) ok = false;
    }
    // The file must be closed before it is renamed, and a failed close counts as a failed write.
    if (ZelAPI_POST_SioClose(ctx, temp.c_str()) < 0) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        // remove overwrites ec, but the failure has already been decided by the test above.
        std::filesystem::remove(temp, ec);
        if (error) *error = "The CL-data input definition file cannot be written:\n" + path;
        return false;
    }
    return true;
}

// Nothing is cached: the model follows whichever project is active, and null means there is none.
GlVar AptDefinitionModel::Context() const {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

int AptDefinitionModel::CldataType() const {
    GlVar ctx = Context();
    return ctx && ctx->settings ? ctx->settings->CldataType : 0;
}

std::string AptDefinitionModel::Path() const {
    GlVar ctx = Context();
    const char* p = ctx ? ZelAPI_POST_GetAptdefName(ctx, CldataType()) : nullptr;
    return p ? p : "";
}

// The rows are cleared first, so a false result leaves an empty model rather than the rows of an
// earlier project.
bool AptDefinitionModel::Load() {
    major.clear();
    minor.clear();
    strings.clear();
    commands.clear();
    GlVar ctx = Context();
    if (!ctx || !ctx->prj) return false;
    // Has to come before the lists are read, since it loads the definition for the current CL-data
    // type into them.
    ZelAPI_POST_AptDeFile(ctx, CldataType());
    for (const ZelAptWord* w = ctx->prj->aptWords; w; w = w->next) {
        const std::string name = w->name ? w->name : "", repl = w->repl ? w->repl : "";
        if (w->kind == 'J') major.push_back({name, repl});
        else if (w->kind == 'I') minor.push_back({name, repl});
        else if (w->kind == 'S') strings.push_back({name, SameNoCase(repl, "STRING")});
    }
    for (ZelAptConv* c = ZelAPI_POST_GetaPtForm(ctx); c; c = c->next) {
        AptCommandRow row{Text(ctx, c->in, 0), Text(ctx, c->out, 0), {}, {}};
        SplitExpressions(c->out, row.numbers, row.words);
        commands.push_back(std::move(row));
    }
    return true;
}

std::vector<std::string> AptDefinitionModel::Arguments(size_t row, char marker) const {
    if (row >= commands.size()) return {};
    const AptCommandRow& r = commands[row];
    const auto& stored = marker == '@' ? r.words : r.numbers;
    std::vector<std::string> out;
    // CountFormArguments gives 1 for a text without the marker, so that case must return no
    // arguments here.
    if (r.output.find(marker) == std::string::npos) return out;
    // The output text decides the count. With two number arguments and one stored expression X the
    // result is X and CLDATAN.2; stored expressions beyond the count are left out.
    const int count = CountFormArguments(r.output, marker);
    for (int k = 1; k <= count; ++k)
        out.push_back(static_cast<size_t>(k) <= stored.size() ? stored[k - 1] : DefaultArgument(marker, k));
    return out;
}

bool AptDefinitionModel::SetArguments(size_t row, char marker, const std::vector<std::string>& values) {
    if (row >= commands.size() || commands[row].input.empty() || commands[row].output.empty()) return false;
    AptCommandRow& r = commands[row];
    // Both lists are first brought to the length the output text asks for, with defaults filled
    // in; then the list of the given marker is overwritten.
    r.numbers = Arguments(row, '#');
    r.words = Arguments(row, '@');
    auto& target = marker == '@' ? r.words : r.numbers;
    // Values beyond the argument count are dropped. A value not supplied is stored as an empty
    // string, which Arguments returns as it is instead of the default.
    for (size_t k = 0; k < target.size(); ++k) target[k] = k < values.size() ? values[k] : std::string();
    return true;
}

// Checks the pages in turn and stops at the first problem. Wholly blank rows are passed over, but
// a replacement without a name is reported.
std::string AptDefinitionModel::Validate() const {
    for (size_t i = 0; i < major.size(); ++i)
        if (!(major[i].name.empty() && major[i].replacement.empty()))
            if (std::string e = CheckWord("Major Words", i, major[i].name, major[i].replacement); !e.empty()) return e;
    for (size_t i = 0; i < minor.size(); ++i)
        if (!(minor[i].name.empty() && minor[i].replacement.empty()))
            if (std::string e = CheckWord("Minor Words", i, minor[i].name, minor[i].replacement); !e.empty()) return e;
    for (size_t i = 0; i < strings.size(); ++i)
        if (!strings[i].name.empty())
            if (std::string e = CheckWord("String", i, strings[i].name, ""); !e.empty()) return e;
    for (size_t i = 0; i < commands.size(); ++i) {
        const AptCommandRow& r = commands[i];
        if (r.input.empty() && r.output.empty()) continue;
        char where[48];
        std::snprintf(where, sizeof where, "Commands, row %zu: ", i + 1);
        if (r.input.empty() || r.output.empty()) return std::string(where) + "both forms are needed.";
        if (r.input.size() > kMaxForm || r.output.size() > kMaxForm)
            return std::string(where) + "a form holds at most 255 characters.";
        // Input forms are compared exactly, case included, with the rows above, so the later of
        // two equal rows is named.
        for (size_t j = 0; j < i; ++j)
            if (commands[j].input == r.input) return std::string(where) + "the input form " + r.input + " is already converted.";
    }
    return {};
}

bool AptDefinitionModel::Apply(std::string* error) {
    GlVar ctx = Context();
    if (!ctx || !ctx->prj) {
        if (error) *error = "No project is open.";
        return false;
    }
    // Validation comes before the first change to the engine, so a refused row leaves its lists
    // untouched.
    if (std::string problem = Validate(); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    const std::string path = Path();
    ZelAPI_POST_reBuild_aPtRes(ctx, 2);
    // Rows without a name are wholly blank at this point, because Validate refuses a replacement
    // on its own.
    for (const AptWordRow& w : minor)
        if (!w.name.empty()) ZelAPI_POST_AptDefLaod(ctx, w.name.c_str(), w.replacement.c_str(), 'I');
    ZelAPI_POST_reBuild_aPtRes(ctx, 1);
    for (const AptWordRow& w : major)
        if (!w.name.empty()) ZelAPI_POST_AptDefLaod(ctx, w.name.c_str(), w.replacement.c_str(), 'J');
    // The old conversions go before the new ones are added, so a row deleted in the sheet also
    // disappears from the engine.
    DropConversions(ctx);
    for (size_t i = 0; i < commands.size(); ++i) {
        const AptCommandRow& r = commands[i];
        if (r.input.empty() || r.output.empty()) continue;
        // GetFormal receives nothing but text, so the expressions have to be written into the
        // output form first.
        const std::string out = WithExpressions(r, Arguments(i, '#'), Arguments(i, '@'));
        ZelFormal* in = ZelAPI_POST_GetFormal(ctx, r.input.c_str());
        ZelFormal* formOut = ZelAPI_POST_GetFormal(ctx, out.c_str());
        if (!in || !formOut || !ZelAPI_POST_AptDeForm(ctx, in, formOut)) {
            // An accepted pair is released later with its conversion by DropConversions; a pair
            // that was not accepted has to be released here.
            ZelAPI_POST_EnvDispFormal(in);
            ZelAPI_POST_EnvDispFormal(formOut);
        }
    }
    DropStringWords(ctx);
    for (const AptStringRow& s : strings)
        if (!s.name.empty()) ZelAPI_POST_AptDefLaod(ctx, s.name.c_str(), s.asString ? "STRING" : "WOARD", 'S');
    // The engine's lists have changed by now, so the project counts as modified whatever the file
    // write returns.
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    // The lines come from the engine's lists, not from the rows, so the file holds what the engine
    // accepted.
    return WriteDefinitionFile(ctx, path, DefinitionLines(ctx), error);
}

} // namespace quintar::controller
