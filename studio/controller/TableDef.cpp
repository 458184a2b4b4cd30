/*
 * Shows one controller table of the project as a grid of text and turns the grid back into table
 * entries. Fill lists the tables and picks one, Load builds its grid, and Edit and the column
 * methods change only the text. Store writes that text into the table behind `current_`, so it
 * runs before the grid moves to another table, before tables are added or deleted, and on closing.
 */
#include "controller/TableDef.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "macros/GetData.h"

#include <cmath>
#include <cstdio>

namespace quintar::controller {
namespace {

std::string Number(double v) {
    char buf[64];
    // Whole numbers lose their decimals: 3.0 gives "3" and 2.5 gives "2.500000". The limit of 2e9
    // keeps the cast within the range of int.
    if (v == std::floor(v) && std::fabs(v) < 2e9)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

ZelCtlTable* First(GlVar ctx) {
    ZelCtlTable* t = ctx && ctx->prj ? ctx->prj->tables : nullptr;
    // The project's pointer may stand anywhere in the chain, so this walks back to the head.
    while (t && t->prev)
        t = t->prev;
    return t;
}

} // namespace

bool CTableDefModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    Fill();
    return true;
}

void CTableDefModel::Fill() {
    names.clear();
    current_ = nullptr;
    for (ZelCtlTable* t = First(ctx_); t; t = t->next) {
        // Inserting at the front reverses the chain, and `current_` ends on the last table, so
        // names[0] belongs to the table shown.
        names.insert(names.begin(), t->name ? t->name : "");
        current_ = t;
    }
    headers.clear();
    rows.clear();
    Load();
}

std::vector<std::string> CTableDefModel::EmptyRow() const {
    // The row follows the number of headers, so they must be set first. Its empty index marks it
    // as not yet an entry.
    std::vector<std::string> row(headers.size(), "0.000000");
    if (!row.empty()) row[0] = "";
    return row;
}

void CTableDefModel::Load() {
    if (!current_) return;
    headers = {"Index"};
    for (int c = 1; c <= current_->columns; ++c)
        headers.push_back("Value" + std::to_string(c));
    rows.clear();
    for (ZelCtlTableEntry* e = current_->first; e; e = e->next) {
        if (!e->values) continue;
        std::vector<std::string> row{std::to_string(static_cast<int>(e->index))};
        for (int c = 0; c < current_->columns; ++c)
            row.push_back(Number(e->values[c]));
        rows.push_back(row);
        if (e == current_->last) break;
    }
    rows.push_back(EmptyRow());
}

void CTableDefModel::Edit(size_t row, size_t column, const std::string& text) {
    if (row >= rows.size() || column >= rows[row].size()) return;
    rows[row][column] = text;
    // The spare row is tested after the edit. Once its index is filled, another spare row is
    // added, so there is always a place to type.
    if (!rows.back().empty() && !rows.back()[0].empty()) rows.push_back(EmptyRow());
}

void CTableDefModel::Store() {
    if (!current_) return;
    bool first = true;
    const int columns = static_cast<int>(headers.size()) - 1;
    for (const std::vector<std::string>& row : rows) {
        if (row.empty() || row[0].empty()) continue;
        if (first) {
            // Old entries are dropped at the first row with an index, and with the old column
            // count, before the new count is set. A grid without any index leaves the table as it
            // was.
            if (current_->first) ZelAPI_POST_ConDispTabl(current_, current_->columns);
            current_->columns = columns;
            first = false;
        }
        std::vector<double> values(static_cast<size_t>(std::max(columns, 0)), 0.0);
        // Cell 0 is the index, so cell c goes to values[c - 1]. An empty cell counts as 0.
        for (size_t c = 1; c < row.size() && c <= values.size(); ++c)
            values[c - 1] = row[c].empty() ? 0 : ZelAPI_POST_GetRel(row[c].c_str());
        const int index = static_cast<int>(ZelAPI_POST_GetRel(row[0].c_str()));
        ZelAPI_POST_ConAddTable(current_, index, values.data(), columns);
    }
}

void CTableDefModel::Switch(const std::string& name) {
    Store();
    ZelCtlTable* found = nullptr;
    ZelCtlTable* last = First(ctx_);
    while (last && last->next)
        last = last->next;
    // Searches from the tail, in the order of the list, so of two tables with the same name the
    // later in the chain is taken.
    for (ZelCtlTable* t = last; t && !found; t = t->prev)
        if (t->name && name == t->name) found = t;
    current_ = found ? found : First(ctx_);
    Load();
    Studio().projectModified = 1;
}

void CTableDefModel::New(const std::string& text) {
    Store(); // typed entries are not lost to the refill
    CGetData& get = CGetData::Instance();
    get.kind = kGetAddTables;
    get.OnInitDialog();
    get.value = text.c_str();
    // Fill rebuilds the list and selects the last table again; when the request is not carried
    // out, the grid stays as it is.
    if (get.OnOkButton(ctx_)) Fill();
}

void CTableDefModel::Delete(const std::string& text) {
    Store();
    CGetData& get = CGetData::Instance();
    get.kind = kGetDeleteTables;
    get.OnInitDialog();
    get.value = text.c_str();
    if (get.OnOkButton(ctx_)) Fill();
}

void CTableDefModel::AddColumn() {
    if (headers.empty()) return;
    // The index header makes the size equal to the next number: "Index", "Value1", "Value2" is
    // three, giving "Value3".
    headers.push_back("Value" + std::to_string(headers.size()));
    for (std::vector<std::string>& row : rows)
        while (row.size() < headers.size())
            row.push_back("0.000000");
}

void CTableDefModel::DeleteColumn() {
    // Keeps the index and at least one value column.
    if (headers.size() < 3) return;
    headers.pop_back();
    for (std::vector<std::string>& row : rows)
        if (row.size() > headers.size()) row.resize(headers.size());
}

void CTableDefModel::Close() {
    Store();
    Studio().projectModified = 1;
}

} // namespace quintar::controller
