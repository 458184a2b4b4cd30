// The report editors' windows: "List Format" (block definition, the four header and footer sections,
// page size) and "Table Report" (the table definition and each table's four sections).
#pragma once

#include "controller/ListReport.h"
#include "controller/TableReport.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

class wxComboBox;
class wxGrid;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;

namespace quintar::controller {

inline constexpr int kReportApplyId = 12321; // the sheets' Apply, never shown
inline constexpr int kReportVariablesId = 1433;
inline constexpr int kReportTextId = 1328;
inline constexpr int kReportAddId = 1426, kReportDeleteColumnId = 1427, kReportNewTableId = 1298,
                     kReportDeleteTableId = 1299, kReportTableNameId = 1183;

// A header or footer section: "&Variables..." and the text of its template lines.
class CReportLinePage : public wxPanel {
public:
    CReportLinePage(wxWindow* parent, int kind);
    int Kind() const { return m_kind; }
    // Shows the section (the page keeps no state of its own beyond the edit).
    void Bind(CReportLineModel* model);
    // The edit's text into the section.
    void Take();
    wxTextCtrl* Text() const { return m_text; }

private:
    int m_kind;
    CReportLineModel* m_model = nullptr;
    wxTextCtrl* m_text = nullptr;
};

class CReportListPropertySheet : public wxDialog {
public:
    explicit CReportListPropertySheet(wxWindow* parent);
    bool Build();
    wxNotebook* Pages() const { return m_pages; }
    wxGrid* Blocks() const { return m_grid; }
    CReportLinePage* Section(int kind) const { return m_sections[kind]; }
    // Opens the page as a tab change does.
    void OpenPage(size_t page);
    void Confirm();

private:
    CReportListModel m_model;
    std::unique_ptr<CReportLineModel> m_lines[4];
    CReportLinePage* m_sections[4] = {};
    wxNotebook* m_pages = nullptr;
    wxGrid* m_grid = nullptr;
    wxTextCtrl* m_lineCount = nullptr;
    wxTextCtrl* m_columnCount = nullptr;
};

class CReportTablePropertySheet : public wxDialog {
public:
    explicit CReportTablePropertySheet(wxWindow* parent);
    bool Build();
    CReportTableModel& Model() { return m_model; }
    wxNotebook* Pages() const { return m_pages; }
    wxGrid* Grid() const { return m_grid; }
    wxComboBox* Name() const { return m_name; }
    CReportLinePage* Section(int kind) const { return m_sections[kind]; }
    void OpenPage(size_t page);
    void SelectTable(int index);
    void NewTable();
    void Confirm();

private:
    void FillGrid();
    void ReadGrid();
    void FillNames();
    void TakeSections();
    CReportTableModel m_model;
    CReportLinePage* m_sections[4] = {};
    wxNotebook* m_pages = nullptr;
    wxGrid* m_grid = nullptr;
    wxComboBox* m_name = nullptr;
    wxRadioButton* m_types[3] = {};
};

void OpenListFormat(wxWindow* parent);
void OpenTableReport(wxWindow* parent);

} // namespace quintar::controller
