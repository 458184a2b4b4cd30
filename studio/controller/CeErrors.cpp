/*
 * Copies the engine's list of error conditions into text rows and writes the edited rows back as a
 * whole list. Load splits a record's flag word into status and report texts, and Save packs them
 * again with CeErrorFlags. Save checks the ids of all rows before it touches the engine's list.
 * CreateConditionMacro is separate from both: it adds a macro skeleton to the engine at once.
 */
#include "controller/CeErrors.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "zelapi.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace quintar::controller {
namespace {

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Text(const char* s) { return s ? s : ""; }

// Copies the text with its terminating zero into a block from the engine's allocator. Save hands
// these blocks to the engine with the new record and does not free them.
char* EngineCopy(const std::string& s) {
    char* t = ZelAPI_POST_GetCharMalloc(static_cast<int>(s.size()) + 1);
    std::memcpy(t, s.c_str(), s.size() + 1);
    return t;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void Modified() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

} // namespace

unsigned CeErrorFlags(const std::string& status, const std::string& report) {
    // Status and report use separate bits: "ON" with "Stop" gives 0x80 | 0x800 = 0x880.
    unsigned f = 0;
    if (status == "ON") f |= 0x80;
    else if (status == "OFF") f |= 0x40;
    else if (status == "ONCE") f |= 0x100;
    if (report == "Error") f |= 0x200;
    else if (report == "Warning") f |= 0x400;
    else if (report == "Stop") f |= 0x800;
    return f;
}

std::string CeErrorStatus(unsigned flags) {
    if (flags & 0x80) return "ON";
    if (flags & 0x40) return "OFF";
    if (flags & 0x100) return "ONCE";
    return {};
}

std::string CeErrorReport(unsigned flags) {
    if (flags & 0x200) return "Error";
    if (flags & 0x400) return "Warning";
    if (flags & 0x800) return "Stop";
    return {};
}

bool CeErrorsModel::Load() {
    // Rows are emptied before the project test, so a failed load leaves none behind.
    rows.clear();
    GlVar ctx = Context();
    if (!ctx) return false;
    ZelCeError* e = ZelAPI_POST_GetStCEerror(ctx);
    while (e && e->prev) e = e->prev;
    for (; e; e = e->next)
        rows.push_back({std::to_string(e->id), Text(e->name), Text(e->driven), Text(e->condition), Text(e->message),
                        Text(e->macro), CeErrorStatus(e->flags), CeErrorReport(e->flags)});
    return true;
}

bool CeErrorsModel::Save(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) return false;
    // Ids are converted in a pass of their own, so a bad id in a late row cannot leave a
    // half-written list.
    std::vector<int> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& id = rows[i].id;
        const double v = id.empty() ? 0 : ZelAPI_POST_GetRel(id.c_str());
        // An empty id counts as 0. The 2e9 limit keeps the value inside a 32-bit int, whose
        // maximum is 2147483647, before the cast below, which drops any fraction.
        if ((!id.empty() && ZelAPI_POST_InReal(id.c_str()) != 0) || std::fabs(v) > 2e9) {
            if (error) *error = "CE Errors, row " + std::to_string(i + 1) + ": the id " + id + " is not a number.";
            return false;
        }
        ids.push_back(static_cast<int>(v));
    }
    Modified();
    ZelAPI_POST_SetStCEerror(ctx, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const CeErrorRow& r = rows[i];
        ZelAPI_POST_CEerrAppend(ctx, ids[i], EngineCopy(r.name), EngineCopy(r.driven), EngineCopy(r.condition),
                                EngineCopy(r.message), EngineCopy(Upper(r.macro)), CeErrorFlags(r.status, r.report));
    }
    Modified();
    return true;
}

bool CeErrorsModel::CreateConditionMacro(size_t row) {
    GlVar ctx = Context();
    if (!ctx || row >= rows.size()) return false;
    std::string name = Upper(rows[row].macro);
    name = name.substr(0, name.find('/'));
    if (name.empty()) return false;
    const std::string head = name + "/*";
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    if (first && ZelAPI_POST_GetMacPntp(first, head.c_str(), 0, 1)) return false;
    // Type 2 is in force while the four template lines are added; type 1 is set again before
    // sorting, so these calls belong together in this order.
    ZelAPI_POST_SetMacType(ctx, 2);
    ZelAPI_POST_MacAddStat(ctx, head.c_str(), 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "* Add logical expression that if to return 1 it will generate an error", 1, 1, 4, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "   EXPR = 1", 1, 1, 4, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN(EXPR)", 1, 1, 9, 2, nullptr);
    ZelAPI_POST_SetMacType(ctx, 1);
    ZelAPI_POST_SortMac(ctx);
    Modified();
    return true;
}

} // namespace quintar::controller
