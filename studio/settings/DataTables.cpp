/*
 * Shows the emulator's tools and origins as text grids and stores them again from the text. Both
 * Read methods fill a grid from the project and end it with an empty row for a new entry; both
 * Write methods clear the stored list and append it anew from the rows whose first cell is filled.
 * Columns are found by position, so the headers, the empty row and the indexes in Write belong
 * together. SyncOriginDataAxes keeps the stored origins in line with the machine's axes.
 */
#include "settings/DataTables.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <cstdio>
#include <cstring>

namespace quintar::settings {
namespace {

std::string Int(int v) {
    return std::to_string(v);
}

// Six decimals are kept, so 0.12345678 shows, and is later stored, as 0.123457.
std::string Real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

double Number(const std::string& s) {
    return ZelAPI_POST_GetRel(s.c_str());
}

std::string Text(unsigned id, const char* fallback) {
    const CString s = LoadStudioString(id);
    return s.IsEmpty() ? fallback : s.GetString();
}

// Bit 30 of flagsA must be set and bit 8 of flagsB clear.
bool PassesAxisFilter(const ZelAxis* a) {
    return (a->flagsA & (1u << 30)) && !(a->flagsB & (1u << 8));
}

// The register name goes first, then the axis name; with neither the key is empty.
std::string AxisKey(const ZelAxis* a) {
    return a->regName && *a->regName ? a->regName : (a->name ? a->name : "");
}

} // namespace

void DataGrid::OnItemChanged(int, int) {
    // Once the last row has a first cell, a fresh empty row follows it, so there is a place for
    // the next entry.
    if (rows.empty() || !rows.back().cells[0].empty()) AddEmptyRow();
}

void DataGrid::DeleteRow(int row) {
    // The last row is the one for new entries and cannot be deleted: of three rows, 0 and 1 can
    // go.
    if (row < 0 || row + 1 >= static_cast<int>(rows.size())) return;
    rows.erase(rows.begin() + row);
}

// ---- tools ----

void CToolData::AddToolDataRow(const ZelCeTool& t) {
    // These 17 cells follow the headers set in Read, and Write reads them back by the same
    // positions.
    grid.rows.push_back({{Int(t.number), t.name ? t.name : "", t.type ? Text(178, "Turn") : Text(177, "Mill"),
                          Real(t.diameter), Real(t.radius), Real(t.length), Real(t.gaugeX), Real(t.gaugeY),
                          Int(t.lengthCorr), Real(t.corr[0]), Real(t.corr[1]), Real(t.corr[2]),
                          Int(t.radiusCorr), Real(t.offset), Real(t.dir[0]), Real(t.dir[1]), Real(t.dir[2])},
                         false});
}

void CToolData::Read(GlVar ctx) {
    grid = DataGrid();
    grid.headers = {"Tool #",
                    "Name",
                    "Type",
                    "Diameter",
                    "Radius",
                    "Length",
                    "Gauge In X",
                    "Gauge in Y",
                    "Length Corrector",
                    "X Corrector",
                    "Y Corrector",
                    "Z Corrector",
                    "Radius Corrector",
                    "Offset",
                    "X Tool Direction",
                    "Y Tool Direction",
                    "Z Tool Direction"};
    // Defaults for a new tool: a mill, both corrector numbers -1 and the direction 0, 0, 1. A row
    // counts as unused while its number is empty.
    grid.emptyRow = {
        "",         "",         Text(177, "Mill"), "0.000000", "0.000000", "0.000000", "0.000000",
        "0.000000", "-1",       "0.000000",        "0.000000", "0.000000", "-1",       "0.000000",
        "0.000000", "0.000000", "1.000000"};
    for (const ZelCeTool* t = ctx->prj ? ctx->prj->ceTools : nullptr; t; t = t->next)
        AddToolDataRow(*t);
    grid.AddEmptyRow();
}

bool CToolData::Write(GlVar ctx) {
    // A tool whose number is given keeps its row even with an empty name; a row missing any other
    // value is shown to the user rather than dropped.
    std::string incomplete;
    // Checked in full before the stored tools are cleared, so a refused save leaves them as they
    // were.
    for (const DataGrid::Row& r : grid.rows) {
        if (r.cells[0].empty()) continue;
        for (size_t c = 2; c < r.cells.size(); ++c)
            if (r.cells[c].empty()) {
                incomplete += (incomplete.empty() ? "" : ", ") + r.cells[0];
                // One empty cell is enough to name the tool, so tools 3 and 7 are listed as "3, 7"
                // however many cells they lack.
                break;
            }
    }
    if (!incomplete.empty()) {
        AppMessageBox(("Cell cannot be empty: tool " + incomplete).c_str(), nullptr, 0, 48);
        return false;
    }
    ZelAPI_POST_SetStCEtoolData(ctx, nullptr);
    for (const DataGrid::Row& r : grid.rows) {
        const auto& c = r.cells;
        if (c[0].empty()) continue;
        const double corr[3] = {Number(c[9]), Number(c[10]), Number(c[11])};
        // Compared with the same string resource that filled the cell; other text counts as a
        // mill.
        const int kind = c[2] == Text(178, "Turn") ? 1 : 0;
        ZelAPI_POST_CEtlAppend(ctx, static_cast<int>(Number(c[0])), c[1].c_str(), kind, Number(c[3]),
                               Number(c[4]), Number(c[5]), Number(c[6]), Number(c[7]),
                               static_cast<int>(Number(c[8])), corr, static_cast<int>(Number(c[12])),
                               Number(c[13]), Number(c[14]), Number(c[15]), Number(c[16]));
    }
    SetCheckBit(ctx, kCheckBit);
    return true;
}

// ---- origins ----

std::vector<std::string> OriginAxisKeys(GlVar ctx) {
    std::vector<std::string> keys;
    ZelAxis* a = ctx && ctx->mach ? ctx->mach->axes : nullptr;
    // The machine may point into the middle of the list, so go back to its head first.
    while (a && a->prev)
        a = a->prev;
    for (; a; a = a->next) {
        if (!PassesAxisFilter(a)) continue;
        const std::string key = AxisKey(a);
        bool seen = false;
        for (const std::string& k : keys)
            seen = seen || k == key;
        // Axes can share a key, for instance a common register name; the key is then listed once,
        // at its first place.
        if (!seen) keys.push_back(key);
    }
    return keys;
}

void COriginData::Read(GlVar ctx) {
    grid = DataGrid();
    grid.headers = {"Name", "Index"};
    ZelCeOrigin* held = ZelAPI_POST_GetStCEorigin(ctx);
    // Stored origins bring their own axis columns; the machine's axes are used only when there are
    // none.
    if (held) {
        for (int i = 0; i < held->count; ++i)
            grid.headers.push_back(held->axes[i] ? held->axes[i] : "");
    } else {
        for (const std::string& k : OriginAxisKeys(ctx))
            grid.headers.push_back(k);
    }
    grid.emptyRow = {"", "1"};
    for (size_t i = 2; i < grid.headers.size(); ++i)
        grid.emptyRow.push_back("0.000000");
    ZelCeOrigin* o = held;
    while (o && o->prev)
        o = o->prev;
    for (; o; o = o->next) {
        DataGrid::Row row{{o->name ? o->name : "", Int(o->index)}, false};
        for (size_t i = 2; i < grid.headers.size(); ++i) {
            const int v = static_cast<int>(i) - 2;
            // Column 2 holds value 0. An origin with fewer values than there are columns is filled
            // up with zeros.
            row.cells.push_back(v < o->count ? Real(o->values[v]) : "0.000000");
        }
        grid.rows.push_back(row);
    }
    grid.AddEmptyRow();
}

// Names and indexes stay; the numbers are zeroed.
void COriginData::OnReset() {
    for (DataGrid::Row& r : grid.rows)
        for (size_t c = 2; c < r.cells.size(); ++c)
            r.cells[c] = "0.000000";
}

void COriginData::OnDefault() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    GlVar ctx = doc ? doc->Context() : nullptr;
    grid.rows.clear();
    ZelModeGroup* g = ctx && ctx->prj ? ctx->prj->groups : nullptr;
    // Takes the first group whose name begins with SYSTEM, whatever follows those six letters.
    while (g && !(g->name && std::strncmp(g->name, "SYSTEM", 6) == 0))
        g = g->next;
    for (ZelMember* m = g ? g->first : nullptr; m; m = m->next) {
        ZelFunction* f = ZelAPI_POST_GetModeActiveFunc(ctx, m);
        // A member without a named active function gets a blank, which is not empty, so Write
        // stores that row too.
        DataGrid::Row row{{f && f->name ? f->name : " ", "1"}, true};
        for (size_t i = 2; i < grid.headers.size(); ++i)
            row.cells.push_back("0.000000");
        grid.rows.push_back(row);
    }
    // The empty row stays for new origins, with or without a SYSTEM group.
    grid.AddEmptyRow();
}

bool COriginData::Write(GlVar ctx) {
    ZelAPI_POST_SetStCEorigin(ctx, nullptr);
    std::vector<const char*> axes;
    // These pointers refer to the header strings, which must not change until the last append.
    for (size_t i = 2; i < grid.headers.size(); ++i)
        axes.push_back(grid.headers[i].c_str());
    for (const DataGrid::Row& r : grid.rows) {
        if (r.cells[0].empty()) continue;
        // A missing index counts as 1, the same as in the empty row.
        const int index = r.cells[1].empty() ? 1 : static_cast<int>(Number(r.cells[1]));
        std::vector<double> values;
        for (size_t i = 2; i < r.cells.size(); ++i)
            values.push_back(Number(r.cells[i]));
        // The count comes from the headers, so a row needs a value cell for each axis column.
        ZelAPI_POST_CEorgAppend(ctx, r.cells[0].c_str(), index, axes.data(), values.data(),
                                static_cast<int>(axes.size()));
    }
    SetCheckBit(ctx, kCheckBit);
    return true;
}

void SyncOriginDataAxes() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    GlVar ctx = doc ? doc->Context() : nullptr;
    if (!ctx || !ZelAPI_POST_GetStCEorigin(ctx)) return;
    ZelAxis* last = ctx->mach ? ctx->mach->axes : nullptr;
    while (last && last->next)
        last = last->next;
    // Missing axes are added from the last to the first. The existence test also keeps a key
    // shared by two axes from being added twice.
    for (ZelAxis* a = last; a; a = a->prev)
        if (PassesAxisFilter(a) && !ZelAPI_POST_ExistCEorgEng(ctx, AxisKey(a).c_str()))
            ZelAPI_POST_CEorgAddEng(ctx, AxisKey(a).c_str());
    // Fetched again after the additions, and the names are copied because the deletions below
    // change the axes they come from.
    ZelCeOrigin* held = ZelAPI_POST_GetStCEorigin(ctx);
    std::vector<std::string> names;
    for (int i = 0; held && i < held->count; ++i)
        names.push_back(held->axes[i] ? held->axes[i] : "");
    const std::vector<std::string> keys = OriginAxisKeys(ctx);
    for (const std::string& n : names) {
        bool kept = false;
        for (const std::string& k : keys)
            kept = kept || k == n;
        // Stored X, Y, A against a machine with X, Y, B: B was added above and A goes here.
        if (!kept) ZelAPI_POST_CEorgDltEng(ctx, n.c_str());
    }
}

} // namespace quintar::settings
