/*
 * Turns the APT statements of one function code into editable items and writes them back as engine
 * records. Choose and ModeUse fill the items through Load, which has the engine build text from
 * its records; Apply merges statements and expressions again with StatementData and replaces the
 * record's chain. Expressions travel between 0x01 marks in that text, so StatementData and
 * DataArguments have to agree on the mark. Add, Modify, Delete, Up and Down change just the items
 * and current, the index of the selected item or -1.
 */
#include "controller/AptStatements.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "zelapi.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quintar::controller {
namespace {

// The same byte opens and closes an expression, so a reader has to take the marks in pairs.
constexpr char kMark = '\x01';

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 0x7F can give.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Positions of the placeholders of a statement text.
std::vector<size_t> Placeholders(const std::string& text) {
    // One pass with three states. "GOTO/#, 5, #" gives positions 5 and 11, while "A#/5#" gives
    // none: the first "#" stands before the slash, the second follows a 5 that has closed the
    // field.
    std::vector<size_t> out;
    bool quoted = false, params = false, open = false;  // open: after "/" or "," with only blanks since
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            // Quoted text counts as field content, so a "#" right after it is no placeholder.
            open = false;
            continue;
        }
        if (quoted) continue;
        if (!params) {
            if (c == '/') params = open = true;
            continue;
        }
        if (c == ',') {
            open = true;
            continue;
        }
        if (c == ' ' || c == '\t') continue;
        if (c == '#' && open) {
            size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
            // The "#" has to fill its field alone; in "/#1" the 1 after it rules it out.
            if (j == text.size() || text[j] == ',') out.push_back(i);
        }
        open = false;
    }
    return out;
}

std::vector<std::string> Defaults(int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(n));
        out.push_back(buf);
    }
    return out;
}

std::string Text(const char* s) { return s ? s : ""; }

void Load(AptStatementsModel& m, const ZelFuncApt* list) {
    GlVar ctx = Context();
    for (const ZelFuncApt* a = list; a; a = a->next) {
        // The record is built twice: mode 0 gives the text shown as the statement, mode 2 the text
        // searched for marked expressions.
        const std::string statement = a->stmt ? Text(ZelAPI_POST_BuildApt(ctx, a->stmt, 0)) : "";
        const std::string data = a->stmt ? Text(ZelAPI_POST_BuildApt(ctx, a->stmt, 2)) : "";
        // Add refuses a blank statement, so back() is reached only when an item was really pushed.
        // Add also moves current, which leaves the last loaded item selected.
        if (m.Add(statement, Text(a->condition))) {
            std::vector<std::string> args = DataArguments(data);
            m.items.back().arguments = args;
        }
    }
}

} // namespace

int CountStatementArguments(const std::string& text) { return static_cast<int>(Placeholders(Trim(text)).size()); }

std::string StatementData(const std::string& text, const std::vector<std::string>& expressions) {
    // Positions are taken from the trimmed text, so the copy loop has to walk that same string.
    const std::string t = Trim(text);
    const std::vector<size_t> at = Placeholders(t);
    std::string out;
    size_t n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (n < at.size() && at[n] == i) {
            out += kMark;
            // Missing expressions become an empty pair of marks: "GOTO/#,#" with the single
            // expression "1.0" keeps both fields, the second one empty.
            out += n < expressions.size() ? Trim(expressions[n]) : "";
            out += kMark;
            ++n;
        } else {
            out += t[i];
        }
    }
    return Trim(out);
}

std::vector<std::string> DataArguments(const std::string& data, int count) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (count < 0 || static_cast<int>(out.size()) < count) {
        const size_t a = data.find(kMark, pos);
        if (a == std::string::npos) break;
        const size_t b = data.find(kMark, a + 1);
        // An opening mark without a partner ends the search, and the text after it is dropped.
        if (b == std::string::npos) break;
        out.push_back(data.substr(a + 1, b - a - 1));
        // Continues past the closing mark; otherwise it would be read as the opening of the next
        // pair.
        pos = b + 1;
    }
    return out;
}

std::vector<std::string> AptFunctionCodes() {
    std::vector<std::string> out;
    GlVar ctx = Context();
    // The engine may hand out a node inside the list, so the walk first goes back through prev to
    // the head.
    ZelFunction* f = ctx ? ZelAPI_POST_GetConFunc(ctx) : nullptr;
    while (f && f->prev) f = f->prev;
    for (; f; f = f->next) {
        const std::string name = Text(f->name);
        const size_t at = name.find('@');
        if (at == 0) continue;
        if (at == std::string::npos) {
            out.push_back(name);
            continue;
        }
        const std::string base = name.substr(0, at);
        // The search in out keeps variants such as "G1@A" and "G1@B" from adding "G1" twice.
        if (ZelAPI_POST_LookFunc(ctx, base.c_str()) || std::find(out.begin(), out.end(), base) != out.end()) continue;
        out.push_back(base);
    }
    std::sort(out.begin(), out.end());
    // unique removes neighbouring duplicates only, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool AptStatementsModel::Choose(const std::string& name) {
    // The name is kept even when no record is found; Apply then looks it up again and returns
    // false.
    code = name;
    items.clear();
    current = -1;
    GlVar ctx = Context();
    ZelFunction* f = ctx ? ZelAPI_POST_GpFunc(ctx, name.c_str()) : nullptr;
    if (!f) return false;
    Load(*this, f->apt);
    return true;
}

bool AptStatementsModel::Add(const std::string& statement, const std::string& condition) {
    const std::string s = Upper(Trim(statement));
    if (s.empty()) return false;
    items.push_back({s, Upper(Trim(condition)), Defaults(CountStatementArguments(s))});
    current = static_cast<int>(items.size()) - 1;
    return true;
}

bool AptStatementsModel::Modify(const std::string& statement, const std::string& condition) {
    if (current < 0) return false;
    AptStatementItem& item = items[static_cast<size_t>(current)];
    item.statement = Upper(Trim(statement));
    item.condition = Upper(Trim(condition));
    // Growing from two placeholders to three keeps the first two expressions and adds an empty
    // one, not a default such as "3.0".
    item.arguments.resize(static_cast<size_t>(CountStatementArguments(item.statement)));
    return true;
}

void AptStatementsModel::Delete() {
    if (current < 0) return;
    items.erase(items.begin() + current);
    // The item before the deleted one becomes current. Deleting the first leaves index 0, now the
    // item that followed.
    if (items.empty()) current = -1;
    else if (current > 0) --current;
}

void AptStatementsModel::Up() {
    if (!CanUp()) return;
    std::swap(items[static_cast<size_t>(current)], items[static_cast<size_t>(current - 1)]);
    --current;
}

void AptStatementsModel::Down() {
    if (!CanDown()) return;
    std::swap(items[static_cast<size_t>(current)], items[static_cast<size_t>(current + 1)]);
    ++current;
}

bool AptStatementsModel::ModeUse() {
    GlVar ctx = Context();
    ZelFunction* f = ctx ? ZelAPI_POST_GpFunc(ctx, code.c_str()) : nullptr;
    items.clear();
    current = -1;
    if (!f) return false;
    // The engine builds its proposal into f->apt, so the stored chain is set aside first and put
    // back at the end.
    ZelFuncApt* kept = f->apt;
    f->apt = nullptr;
    ZelAPI_POST_FncBuildModApt(ctx, f);
    if (f->apt) {
        Load(*this, f->apt);
        // Load has copied the texts into strings by now, so the proposed records can be released.
        ZelAPI_POST_ConDispApt(f->apt);
    }
    f->apt = kept;
    return true;
}

bool AptStatementsModel::Apply() {
    GlVar ctx = Context();
    ZelFunction* f = ctx && !code.empty() ? ZelAPI_POST_GpFunc(ctx, code.c_str()) : nullptr;
    if (!f) return false;
    ZelAPI_POST_ConDispApt(f->apt);
    // Cleared before the new statements go in, so that the record does not keep pointing at the
    // released chain.
    f->apt = nullptr;
    if (items.empty()) {
        ZelAPI_POST_FncAptCom(ctx, f, nullptr, "", 0);
    } else {
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string data = StatementData(items[i].statement, items[i].arguments);
            // The first item and the later ones go through different engine calls, in item order,
            // so Up and Down decide the order written.
            if (i == 0) ZelAPI_POST_FncAptCom(ctx, f, data.c_str(), items[i].condition.c_str(), 0);
            else ZelAPI_POST_FncAptAdCom(ctx, f, data.c_str(), items[i].condition.c_str());
        }
    }
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    return true;
}

bool AptStatementsModel::Ok() {
    const bool ok = Apply();
    if (GlVar ctx = Context()) ZelAPI_POST_SetCheckList(ctx, ZelAPI_POST_GetCheckList(ctx) | 0x200000u);
    return ok;
}

} // namespace quintar::controller
