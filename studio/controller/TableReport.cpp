/*
 * Edits the project's report tables through a grid of columns, and stores them by passing
 * statement lines to the engine. Select and Load copy one record into the fields; changes stay in
 * the model until Confirm. Confirm first saves the table shown, then the output types chosen for
 * other tables, then the opened sections. Types and sections are kept under the record's pointer,
 * so they survive a switch to another table. Since SaveTable can free or create a record, Confirm
 * looks each pointer up in the chain before following it.
 */
#include "controller/TableReport.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace quintar::controller {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

bool Blank(const std::string& text) {
    return ZelAPI_POST_EmptyBuf(text.c_str()) != 0;
}

constexpr const char* kNewVariable = "Add variable name";

} // namespace

std::string CReportTableModel::FormatNumber(double format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", format);
    return buf;
}

std::string CReportTableModel::ColumnLine(const std::string& table, const ReportColumn& column) {
    // Title T1, column "Tool", variable tool_num and format 4.0 give
    // OPTION=TABLE,TITLE=T1,"Tool"=TOOL_NUM,FORMAT=4.0. The column title keeps its case; the table
    // and variable names are put in capitals.
    return "OPTION=TABLE,TITLE=" + Upper(table) + ",\"" + column.title + "\"=" + Upper(column.variable) +
           ",FORMAT=" + column.format;
}

std::string CReportTableModel::OutTypeLine(const std::string& table, int type) {
    return "OPTION=TABLE,TITLE=" + Upper(table) + ",OUTTYPE=" + std::to_string(type);
}

bool CReportTableModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    names.clear();
    for (ZelRptTable* t = ctx_->prj->reports.first; t; t = t->next)
        names.push_back(t->name ? t->name : "");
    nameEnabled = !names.empty();
    Select(names.empty() ? -1 : 0);
    return true;
}

// Counts along the chain, in the order in which Open filled `names`, so an index into `names`
// finds its record. A negative index or one past the end gives null.
ZelRptTable* CReportTableModel::Record(int index) const {
    if (!ctx_ || index < 0) return nullptr;
    ZelRptTable* t = ctx_->prj->reports.first;
    for (int i = 0; t && i < index; ++i)
        t = t->next;
    return t;
}

std::string CReportTableModel::Caption() const {
    const std::string shown = selected >= 0 && static_cast<size_t>(selected) < names.size() ? names[selected] : "New";
    return "Table Report " + shown;
}

void CReportTableModel::Load() {
    current_ = Record(selected);
    columns.clear();
    outType = 0;
    if (!current_) return;
    const auto pending = pendingTypes_.find(current_);
    // A type chosen earlier but not yet stored takes precedence over the one in the record.
    outType = pending != pendingTypes_.end() ? pending->second : current_->outType;
    for (const ZelRptColumn* c = current_->first; c; c = c->next) {
        ReportColumn column;
        // The title is stored in pieces and shown as one text, so the pieces "Tool" and "No"
        // become "Tool|No".
        for (const ZelStrNode* piece = c->title; piece; piece = piece->next)
            column.title += (piece == c->title ? "" : "|") + std::string(piece->text ? piece->text : "");
        column.variable = c->variable ? c->variable : "";
        column.format = FormatNumber(c->format);
        columns.push_back(std::move(column));
    }
}

void CReportTableModel::Select(int index) {
    // An index out of range becomes -1, which leaves the name and the grid empty. Load reads the
    // record again, so column edits not yet stored are replaced.
    selected = index >= 0 && static_cast<size_t>(index) < names.size() ? index : -1;
    name = selected >= 0 ? names[static_cast<size_t>(selected)] : "";
    Load();
}

void CReportTableModel::NewTable() {
    // Must come first, because it clears the fields filled below. It also sets `current_` to null,
    // which tells SaveTable to create a record.
    Select(-1);
    name = "NewTable";
    nameEnabled = true;
    for (int i = 1; i <= 3; ++i)
        columns.push_back({"NewCol" + std::to_string(i), kNewVariable, "4.0"});
}

void CReportTableModel::AddColumn() {
    columns.push_back({"NewCol" + std::to_string(columns.size() + 1), kNewVariable, "4.0"});
}

void CReportTableModel::DeleteColumns(const std::set<int>& which) {
    // Goes from the highest index down, since an erase shifts the columns behind it. For {0, 2},
    // column 2 goes first and 0 still means the same column.
    for (auto it = which.rbegin(); it != which.rend(); ++it)
        if (*it >= 0 && static_cast<size_t>(*it) < columns.size()) columns.erase(columns.begin() + *it);
}

void CReportTableModel::SetOutType(int type) {
    outType = type;
    // A new table has no record to serve as key; its type stays in `outType`, and SaveTable writes
    // it from there.
    if (current_) pendingTypes_[current_] = type;
}

CReportLineModel& CReportTableModel::Section(int kind) {
    // For a new table the key holds a null pointer, which Confirm later replaces with the record
    // created. A section is opened once, so its edits are still there on later calls.
    std::unique_ptr<CReportLineModel>& section = sections_[{current_, kind}];
    if (!section) {
        section = std::make_unique<CReportLineModel>(kind, true, current_);
        section->Open();
    }
    return *section;
}

bool CReportTableModel::SaveTable() {
    if (columns.empty()) {
        // An empty grid means deletion; a table that was never created needs none.
        if (selected < 0) return true;
        ZelAPI_POST_FrTable(ctx_, current_);
        current_ = nullptr;
        names.erase(names.begin() + selected);
        // The entry that moves up takes the place, or the new last one does. Deleting index 2 of
        // three gives min(2, 1) = 1, and deleting the only one gives -1.
        const int next = std::min(selected, static_cast<int>(names.size()) - 1);
        if (names.empty()) nameEnabled = false;
        Select(next);
        return true;
    }
    const std::string table = Upper(Trim(name));
    if (table.empty()) return true;
    // One column with title, variable and format is enough to go on. Without one nothing is
    // stored, yet the result is true and no message appears.
    const bool complete = std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) {
        return !Blank(c.title) && !Blank(c.variable) && !Blank(c.format);
    });
    if (!complete) return true;
    for (const ReportColumn& c : columns)
        if (c.title.find("\"=") != std::string::npos) {
            const std::string text = "A column title cannot hold a double quote followed by \"=\": " + c.title;
            AppMessageBox(text.c_str(), nullptr, 0, 0x30);
            return false;
        }
    // Compares in capitals, because names are stored that way, and skips the table's own record so
    // that it can keep its name. These checks come before any change to the record.
    for (ZelRptTable* t = ctx_->prj->reports.first; t; t = t->next)
        if (t != current_ && t->name && Upper(t->name) == table) {
            const std::string text = "A report table named " + table + " exists already.";
            AppMessageBox(text.c_str(), nullptr, 0, 0x30);
            return false;
        }
    if (!current_) {
        current_ = ZelAPI_POST_CrTable(ctx_, table.c_str());
        if (!current_) return false;
        names.push_back(table);
        selected = static_cast<int>(names.size()) - 1;
    } else {
        ZelAPI_POST_Free(reinterpret_cast<void**>(&current_->name));
        // One byte more than the text, for the closing zero that the copy below includes.
        current_->name = ZelAPI_POST_GetCharMalloc(static_cast<int>(table.size()) + 1);
        std::memcpy(current_->name, table.c_str(), table.size() + 1);
        names[static_cast<size_t>(selected)] = table;
    }
    name = table;
    for (ZelRptColumn* c = current_->first; c;) {
        // The successor is read before the column is freed.
        ZelRptColumn* next = c->next;
        if (c->title) ZelAPI_POST_FrTblNam(c);
        ZelAPI_POST_FrTblItm(c);
        void* p = c;
        ZelAPI_POST_Free(&p);
        c = next;
    }
    // The old columns are gone, so the chain must be empty before the lines below are passed on.
    // Those lines name the table only by TITLE, which is why the record's name is set earlier.
    current_->first = current_->last = nullptr;
    ctx_->prj->reports.lineCursor = -1;
    for (const ReportColumn& c : columns)
        ZelAPI_POST_LsTable(ctx_, ColumnLine(table, c).c_str());
    ZelAPI_POST_LsTable(ctx_, OutTypeLine(table, outType).c_str());
    // The type has just been written; left in the map, it would be sent a second time by Confirm.
    pendingTypes_.erase(current_);
    return true;
}

bool CReportTableModel::Confirm() {
    if (!ctx_) return false;
    // Kept from before the save, because SaveTable may change `current_`. Null here means that a
    // new table was being edited.
    ZelRptTable* shown = current_;
    const bool stored = SaveTable();
    auto exists = [this](ZelRptTable* t) {
        for (ZelRptTable* r = ctx_->prj->reports.first; r; r = r->next)
            if (r == t) return true;
        return false;
    };
    // The pointer is only compared until `exists` has found it in the chain, as the table may have
    // been deleted meanwhile.
    for (const auto& [table, type] : pendingTypes_)
        if (exists(table) && table->name) ZelAPI_POST_LsTable(ctx_, OutTypeLine(table->name, type).c_str());
    pendingTypes_.clear();
    for (auto& [key, section] : sections_) {
        // The sections of a new table go into the table made of it.
        ZelRptTable* table = key.first ? key.first : (!shown && stored ? current_ : nullptr);
        // Skips sections of a deleted table, and those of a new table that was not created.
        if (!table || !exists(table)) continue;
        section->SetTable(table);
        section->Save();
    }
    Studio().projectModified = 1;
    return stored;
}

} // namespace quintar::controller
