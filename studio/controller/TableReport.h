// The table report editor's model: the project's report tables, one shown at a time as columns of
// title, attached variable and format, its output type, and the header and footer sections of each
// table. Everything is stored at Confirm, each section into the table it was read from.
#pragma once

#include "controller/ReportLines.h"

#include "zelapi.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quintar::controller {

struct ReportColumn {
    std::string title, variable, format;
};

class CReportTableModel {
public:
    std::vector<std::string> names; // the tables, in chain order
    int selected = -1;              // the entry edited; -1 for a new table or none
    std::string name;               // the name field
    std::vector<ReportColumn> columns;
    int outType = 0;                // 0 text, 1 HTML, 2 XML file
    bool nameEnabled = false;

    bool Open();
    // "Table Report" and the selected name.
    std::string Caption() const;
    void Select(int index);
    void NewTable();
    void AddColumn();
    // Removes the columns (indices into `columns`).
    void DeleteColumns(const std::set<int>& which);
    // Empties the grid: the table is deleted at Confirm unless columns are added again.
    void DeleteTable() { columns.clear(); }
    // The output type of the table shown; applied at Confirm.
    void SetOutType(int type);
    // The section of the table shown (opened on first use).
    CReportLineModel& Section(int kind);

    static std::string ColumnLine(const std::string& table, const ReportColumn& column);
    static std::string OutTypeLine(const std::string& table, int type);
    static std::string FormatNumber(double format);

    // Stores the table shown, the output types chosen and the sections opened. False when the table
    // could not be stored (reported where the user can mend it).
    bool Confirm();

private:
    ZelRptTable* Record(int index) const;
    void Load();
    bool SaveTable();
    GlVar ctx_ = nullptr;
    ZelRptTable* current_ = nullptr;
    std::map<ZelRptTable*, int> pendingTypes_;
    std::map<std::pair<ZelRptTable*, int>, std::unique_ptr<CReportLineModel>> sections_;
};

} // namespace quintar::controller
