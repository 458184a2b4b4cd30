/*
 * Copies the engine's variable definitions into editable rows and writes the rows back as text
 * records. Load fills the rows from the active project. Save checks them all, deletes the engine's
 * definitions and feeds it one record per row. Both fetch the context afresh, so they act on the
 * project that is active at the call and give false when there is none. Numbers stay text in the
 * rows, so a cell can hold anything until Save checks it.
 */
#include "controller/GrammarVariables.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "zelapi.h"

#include <cctype>
#include <cstdio>

namespace quintar::controller {
namespace {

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
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Six decimals, the same form as the defaults of a row: 2.5 gives "2.500000".
std::string Real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Blank text is refused before the engine is asked; a result of 0 counts as a number.
bool IsNumber(const std::string& s) {
    const std::string t = Trim(s);
    return !t.empty() && ZelAPI_POST_InReal(t.c_str()) == 0;
}

} // namespace

// Commas and "=" separate the fields, which is why VariableRowProblem refuses them in a name or
// macro. A list row A from 1 to 3 gives NAME=A,LIST=1,FROM=1,TO=3.
std::string VariableRecord(const VariableRow& r) {
    std::string out = "NAME=" + r.name;
    if (r.list) out += ",LIST=1,FROM=" + r.from + ",TO=" + r.to;
    if (r.local) out += ",LOCAL=1";
    if (r.create) out += ",INITIAL=" + r.initial;
    if (r.hasNotExist) out += ",EXIST=" + r.notExist;
    if (r.hasCondition) out += ",CONDITION=" + r.condition;
    if (r.vacancy) out += ",VACANCY=1";
    // A macro of blanks counts as none; " abc " is written as MACRO=ABC.
    const std::string macro = Trim(r.macro);
    if (!macro.empty()) out += ",MACRO=" + Upper(macro);
    if (r.string) out += ",STRING=1";
    if (r.share) out += ",SHARE=1";
    return Trim(out);
}

std::string VariableRowProblem(const VariableRow& r) {
    if (r.name.find_first_of(",=") != std::string::npos || r.macro.find_first_of(",=") != std::string::npos)
        return "a name cannot hold a comma or \"=\"";
    // Pairs each text with the flag that puts it into the record, so a cell that is switched off
    // may hold any text.
    struct Cell { bool used; const std::string* text; const char* what; };
    for (const Cell& c : {Cell{r.list, &r.from, "From"}, Cell{r.list, &r.to, "To"}, Cell{r.create, &r.initial, "Initial"},
                          Cell{r.hasNotExist, &r.notExist, "Not Exist Value"},
                          Cell{r.hasCondition, &r.condition, "Not Exist Condition Value"}})
        if (c.used && !IsNumber(*c.text)) return std::string(c.what) + " needs a number";
    return {};
}

bool GrammarVariablesModel::Load() {
    rows.clear();
    GlVar ctx = Context();
    if (!ctx) return false;
    for (ZelVarDef* d = ZelAPI_POST_GetVarDef(ctx); d; d = d->next) {
        if (!d->name) continue;
        VariableRow r;
        r.name = d->name;
        r.macro = d->macro ? d->macro : "";
        const unsigned f = d->flags;
        // One bit per option: flags 0x0C set list and create and leave the others off.
        r.vacancy = f & 0x1, r.local = f & 0x2, r.list = f & 0x4, r.create = f & 0x8;
        r.hasNotExist = f & 0x10, r.hasCondition = f & 0x20, r.string = f & 0x40, r.share = f & 0x80;
        // Only the first dimension is shown; without one the "0" defaults of the row stay.
        if (r.list && d->ndims > 0 && d->dims) {
            r.from = std::to_string(d->dims[0].from);
            r.to = std::to_string(d->dims[0].to);
        }
        double initial = 0;
        // Kind 1 holds a double and kind 2 an integer, so an integer 3 shows as "3.000000".
        // Another kind or no initial value shows zero.
        if (d->initial && d->initial->kind == 1) initial = d->initial->u.d;
        else if (d->initial && d->initial->kind == 2) initial = d->initial->u.i;
        r.initial = Real(initial);
        r.notExist = Real(d->notExist);
        r.condition = Real(d->notExistCond);
        rows.push_back(std::move(r));
    }
    return true;
}

bool GrammarVariablesModel::Save(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) return false;
    // Every row is checked before the delete below, so a bad cell leaves the engine's definitions
    // as they were.
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string p = VariableRowProblem(rows[i]); !p.empty()) {
            if (error) *error = "Variable, row " + std::to_string(i + 1) + ": " + p + ".";
            return false;
        }
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    ZelAPI_POST_DelAllVarDef(ctx);
    // A refused record does not stop the loop; the refused ones are gathered and named together.
    std::string refused;
    for (const VariableRow& r : rows) {
        const std::string record = VariableRecord(r);
        if (!ZelAPI_POST_LoadVarDef(ctx, record.c_str())) refused += "\n" + record;
    }
    if (refused.empty()) return true;
    if (error) *error = "These variable definitions were not taken:" + refused;
    return false;
}

} // namespace quintar::controller
