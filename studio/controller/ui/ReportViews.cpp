/*
 * Builds the two report dialogs and moves text between their controls and the report models. Both
 * use a first page with a grid and four section pages, each an edit that works on whichever
 * section model is bound to it. The list dialog creates a section model on the first visit to its
 * tab and saves just those visited, while the table dialog binds its pages to the sections of the
 * current table and must release them before that table changes. Edits reach the models through
 * Take, the grid readers and Confirm, which runs on OK.
 */
#include "controller/ui/ReportViews.h"

#include "macros/ui/MacroSheets.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>

namespace quintar::controller {
namespace {

// These serve as column labels in the list dialog and as row labels in the table dialog, so their
// order fixes the cell positions in both.
const char* const kBlockHeaders[3] = {"Column Title", "Attached Variable", "Field Format"};

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// The multi-line edit gives LF between lines; sections keep CR LF.
std::string WithCrLf(const wxString& text) {
    std::string out;
    // An existing CR is dropped and each LF brings its own, so "a\nb" and "a\r\nb" both become
    // "a\r\nb" and line ends never double. Going byte by byte is sound because UTF-8 uses neither
    // value inside a longer character.
    for (char c : Utf8(text)) {
        if (c == '\n') out += '\r';
        if (c != '\r') out += c;
    }
    return out;
}

wxString WithoutCr(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return Wx(out);
}

// Every column of the table grid gets the page's width divided by the number of columns.
void FitTableColumns(wxGrid* grid) {
    const int columns = grid->GetNumberCols();
    const int width = grid->GetParent()->GetClientSize().x;
    // Guards the division below and skips a page that has no width yet. The division rounds down:
    // 500 pixels over 3 columns gives 166 each and leaves 2 unused.
    if (columns <= 0 || width <= 0) return;
    for (int c = 0; c < columns; ++c)
        grid->SetColSize(c, width / columns);
}

// The buttons become children of the dialog, but the returned row belongs to nobody until the
// caller adds it to a sizer.
wxSizer* OkCancel(wxDialog* dialog) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(dialog, wxID_OK, "OK"), 0, wxALL, 5);
    row->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    auto* apply = new wxButton(dialog, kReportApplyId, "Apply"); // the pages keep it hidden
    apply->Hide();
    row->Add(apply, 0, wxALL, 5);
    return row;
}

} // namespace

CReportLinePage::CReportLinePage(wxWindow* parent, int kind) : wxPanel(parent), m_kind(kind) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without wrapping, a line on screen is a line of the template, and the fixed-width font keeps
    // character columns aligned.
    m_text = new wxTextCtrl(this, kReportTextId, "", wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL);
    m_text->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
    auto* variables = new wxButton(this, kReportVariablesId, "&Variables...");
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 5);
    sizer->Add(variables, 0, wxALL, 5);
    SetSizer(sizer);
    variables->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!m_model) return;
        // The model must see the text now on screen before the variables are worked out from it.
        Take();
        m_model->ShowVariables([this](ZelStrNode* attached) {
            CListVariableDlg dialog(this, attached);
            dialog.ShowModal();
            return dialog.Variables();
        });
    });
}

// A null model empties the edit and makes Take and the variables button do nothing. The page keeps
// a plain pointer, so the model must outlive the binding. Inside this class the name hides
// wxEvtHandler::Bind; event handlers here are bound on child controls.
void CReportLinePage::Bind(CReportLineModel* model) {
    m_model = model;
    m_text->ChangeValue(model ? WithoutCr(model->text) : wxString());
}

void CReportLinePage::Take() {
    if (m_model) m_model->text = WithCrLf(m_text->GetValue());
}

CReportListPropertySheet::CReportListPropertySheet(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "List Format", wxDefaultPosition, wxSize(780, 440),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

// The tab order matters: OpenPage takes page 0 as the blocks, pages 1 to 4 as the sections and
// page 5 as the page size.
bool CReportListPropertySheet::Build() {
    if (!m_model.OpenBlocks()) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pages = new wxNotebook(this, wxID_ANY);

    auto* blocks = new wxPanel(m_pages);
    auto* blockSizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(blocks, 2405);
    m_grid->CreateGrid(0, 3);
    m_grid->HideRowLabels();
    for (int c = 0; c < 3; ++c) {
        m_grid->SetColLabelValue(c, kBlockHeaders[c]);
        m_grid->SetColSize(c, 190);
    }
    blockSizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    // The three columns take a third each of the page's width less 14 pixels.
    blocks->Bind(wxEVT_SIZE, [this, blocks](wxSizeEvent& e) {
        e.Skip();
        const int width = blocks->GetClientSize().x;
        // A width of 14 or less is used whole, so a column size cannot turn negative. A page 515
        // wide leaves 501, and each column gets int(165.33) = 165.
        const int usable = width > 14 ? width - 14 : width;
        for (int c = 0; c < 3; ++c)
            m_grid->SetColSize(c, static_cast<int>(0.33 * usable));
    });
    auto* add = new wxButton(blocks, kReportAddId, "&Add");
    blockSizer->Add(add, 0, wxALL, 5);
    blocks->SetSizer(blockSizer);
    m_pages->AddPage(blocks, "Block Definition");
    for (const ListBlockRow& row : m_model.blocks) {
        m_grid->AppendRows(1);
        for (int c = 0; c < 3; ++c)
            m_grid->SetCellValue(m_grid->GetNumberRows() - 1, c, Wx(row[static_cast<size_t>(c)]));
    }
    // The new row exists in the grid alone until Confirm rebuilds the model's blocks from it.
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_grid->AppendRows(1);
        m_grid->SetCellValue(m_grid->GetNumberRows() - 1, 2, "0.0");
    });

    // OpenPage finds the kind as page number less 1, so this list has to follow the numeric order
    // of the kinds.
    for (int kind : {kReportHeader, kReportFooter, kReportPageHeader, kReportPageFooter}) {
        m_sections[kind] = new CReportLinePage(m_pages, kind);
        m_pages->AddPage(m_sections[kind], kReportSectionCaptions[kind]);
    }

    auto* size = new wxPanel(m_pages);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->Add(new wxStaticText(size, wxID_ANY, "# of lines per page"), 0, wxALIGN_CENTER_VERTICAL);
    m_lineCount = new wxTextCtrl(size, 1434, "");
    grid->Add(m_lineCount);
    grid->Add(new wxStaticText(size, wxID_ANY, "# of characters per line"), 0, wxALIGN_CENTER_VERTICAL);
    m_columnCount = new wxTextCtrl(size, 1435, "");
    grid->Add(m_columnCount);
    auto* sizeSizer = new wxBoxSizer(wxVERTICAL);
    sizeSizer->Add(grid, 0, wxALL, 10);
    size->SetSizer(sizeSizer);
    m_pages->AddPage(size, "Page Size");

    top->Add(m_pages, 1, wxEXPAND | wxALL, 5);
    top->Add(OkCancel(this), 0, wxEXPAND);
    SetSizer(top);
    m_pages->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        OpenPage(static_cast<size_t>(e.GetSelection()));
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    return true;
}

// Loads a page's data on demand; page 3, for example, is section kind 2. A section that already
// has its model is left alone, so returning to its tab does not reload it over the user's edits.
void CReportListPropertySheet::OpenPage(size_t page) {
    if (page >= 1 && page <= 4) {
        const int kind = static_cast<int>(page) - 1;
        if (!m_lines[kind]) {
            m_lines[kind] = std::make_unique<CReportLineModel>(kind, false);
            m_lines[kind]->Open();
            m_sections[kind]->Bind(m_lines[kind].get());
        }
    } else if (page == 5 && !m_model.sizeOpened) {
        // Until this has run the two fields are blank, which is why Confirm reads them under the
        // same flag.
        m_model.OpenPageSize();
        m_lineCount->ChangeValue(wxString::Format("%d", m_model.lines));
        m_columnCount->ChangeValue(wxString::Format("%d", m_model.columns));
    }
    // ChangeSelection sends no page event, where SetSelection would call back into this method.
    // After a click on a tab the page is already current and nothing happens.
    if (m_pages->GetSelection() != static_cast<int>(page)) m_pages->ChangeSelection(page);
}

void CReportListPropertySheet::Confirm() {
    // The grid is now the full truth: the old blocks are dropped and each grid row becomes one,
    // blank rows included.
    m_model.blocks.clear();
    for (int r = 0; r < m_grid->GetNumberRows(); ++r)
        m_model.blocks.push_back({Utf8(m_grid->GetCellValue(r, 0)), Utf8(m_grid->GetCellValue(r, 1)),
                                  Utf8(m_grid->GetCellValue(r, 2))});
    if (m_model.sizeOpened) {
        long lines = 0, columns = 0;
        // ToLong accepts the text only as a whole, so "66" gives 66 while "66x" or an empty field
        // gives 0.
        m_model.lines = m_lineCount->GetValue().ToLong(&lines) ? static_cast<int>(lines) : 0;
        m_model.columns = m_columnCount->GetValue().ToLong(&columns) ? static_cast<int>(columns) : 0;
    }
    m_model.Confirm();
    // A section whose tab was never opened has no model and stays as stored. Take must precede
    // Save, or the last typing would be lost.
    for (int kind = 0; kind < 4; ++kind)
        if (m_lines[kind]) {
            m_sections[kind]->Take();
            m_lines[kind]->Save();
        }
}

CReportTablePropertySheet::CReportTablePropertySheet(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Table Report", wxDefaultPosition, wxSize(720, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

bool CReportTablePropertySheet::Build() {
    if (!m_model.Open()) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pages = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(m_pages);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    m_name = new wxComboBox(page, kReportTableNameId, "", wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                            wxCB_DROPDOWN | wxCB_SORT);
    head->Add(m_name, 0, wxALL, 5);
    for (auto [id, label] : {std::pair{kReportAddId, "&Add Column"}, {kReportDeleteColumnId, "&Delete Column"}})
        head->Add(new wxButton(page, id, label), 0, wxALL, 5);
    sizer->Add(head, 0);
    auto* types = new wxBoxSizer(wxHORIZONTAL);
    // The position in this list is the model's output type: 0 text, 1 HTML, 2 XML. A choice goes
    // to the model at once, without waiting for OK.
    const std::pair<int, const char*> radios[3] = {{1706, "Text file "}, {1154, "HTML file"}, {1155, "XML file"}};
    for (int i = 0; i < 3; ++i) {
        m_types[i] = new wxRadioButton(page, radios[i].first, radios[i].second, wxDefaultPosition, wxDefaultSize,
                                       i == 0 ? wxRB_GROUP : 0);
        types->Add(m_types[i], 0, wxALL, 5);
        m_types[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_model.SetOutType(i); });
    }
    sizer->Add(types, 0);
    m_grid = new wxGrid(page, 2405);
    // The table lies on its side: rows are title, variable and format, column 0 holds the labels,
    // and model column n is grid column n + 1.
    m_grid->CreateGrid(3, 1);
    m_grid->HideRowLabels();
    m_grid->SetColLabelValue(0, " ");
    auto* labels = new wxGridCellAttr;
    labels->SetReadOnly();
    labels->SetBackgroundColour(wxColour(0xF8, 0xF8, 0xF8));
    // The grid takes over the attribute's reference, so it must not be released here.
    m_grid->SetColAttr(0, labels);
    for (int r = 0; r < 3; ++r)
        m_grid->SetCellValue(r, 0, kBlockHeaders[r]);
    page->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        FitTableColumns(m_grid);
    });
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    auto* tables = new wxBoxSizer(wxHORIZONTAL);
    tables->Add(new wxButton(page, kReportNewTableId, "&New Table"), 0, wxALL, 5);
    tables->Add(new wxButton(page, kReportDeleteTableId, "Delete Table"), 0, wxALL, 5);
    sizer->Add(tables, 0);
    page->SetSizer(sizer);
    m_pages->AddPage(page, "Table Definition");
    // The two page sections stand the other way round than in the list dialog, so OpenPage asks
    // the page for its kind instead of computing it from the tab number.
    for (int kind : {kReportHeader, kReportFooter, kReportPageFooter, kReportPageHeader}) {
        m_sections[kind] = new CReportLinePage(m_pages, kind);
        m_pages->AddPage(m_sections[kind], kReportSectionCaptions[kind]);
    }
    top->Add(m_pages, 1, wxEXPAND | wxALL, 5);
    top->Add(OkCancel(this), 0, wxEXPAND);
    SetSizer(top);

    m_name->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        // The box sorts its entries, so a position in it says nothing about the position in the
        // model's names; the text has to be looked up.
        const std::string chosen = Utf8(m_name->GetStringSelection());
        for (size_t i = 0; i < m_model.names.size(); ++i)
            if (m_model.names[i] == chosen) SelectTable(static_cast<int>(i));
    });
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        const wxString upper = m_name->GetValue().Upper();
        if (upper != m_name->GetValue()) {
            // Replacing the text moves the caret, so it is put back for typing in mid-word.
            // ChangeValue sends no text event, which keeps this handler from calling itself.
            const long at = m_name->GetInsertionPoint();
            m_name->ChangeValue(upper);
            m_name->SetInsertionPoint(at);
        }
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // FillGrid rebuilds the cells from the model, so what was typed must be in the model
        // first.
        ReadGrid();
        m_model.AddColumn();
        FillGrid();
    }, kReportAddId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ReadGrid();
        // Converts grid columns to model columns and leaves the label column out: selected columns
        // 1 and 3 become {0, 2}. With no column selected, the one under the cursor is taken.
        std::set<int> which;
        for (int c : m_grid->GetSelectedCols())
            if (c > 0) which.insert(c - 1);
        if (which.empty() && m_grid->GetGridCursorCol() > 0) which.insert(m_grid->GetGridCursorCol() - 1);
        m_model.DeleteColumns(which);
        FillGrid();
    }, kReportDeleteColumnId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewTable(); }, kReportNewTableId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.DeleteTable();
        FillGrid();
    }, kReportDeleteTableId);
    m_pages->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        OpenPage(static_cast<size_t>(e.GetSelection()));
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    FillNames();
    FillGrid();
    return true;
}

void CReportTablePropertySheet::FillNames() {
    m_name->Clear();
    for (const std::string& n : m_model.names)
        m_name->Append(Wx(n));
    m_name->ChangeValue(Wx(m_model.name));
    m_name->Enable(m_model.nameEnabled);
    SetTitle(Wx(m_model.Caption()));
}

void CReportTablePropertySheet::FillGrid() {
    if (m_grid->GetNumberCols() > 1) m_grid->DeleteCols(1, m_grid->GetNumberCols() - 1);
    const int n = static_cast<int>(m_model.columns.size());
    if (n > 0) m_grid->AppendCols(n);
    for (int c = 0; c < n; ++c) {
        const ReportColumn& column = m_model.columns[static_cast<size_t>(c)];
        m_grid->SetColLabelValue(c + 1, wxString::Format("#%d", c + 1));
        m_grid->SetCellValue(0, c + 1, Wx(column.title));
        m_grid->SetCellValue(1, c + 1, Wx(column.variable));
        m_grid->SetCellValue(2, c + 1, Wx(column.format));
    }
    FitTableColumns(m_grid);
    // An output type outside 0 to 2 is shown as text file without changing the model, since
    // SetValue sends no radio event.
    m_types[m_model.outType >= 0 && m_model.outType <= 2 ? m_model.outType : 0]->SetValue(true);
    m_grid->ForceRefresh();
}

void CReportTablePropertySheet::ReadGrid() {
    // Text in a cell editor that is still open is not in the cell yet; this stores it so the loop
    // can read it.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    for (int c = 1; c < m_grid->GetNumberCols() && static_cast<size_t>(c - 1) < m_model.columns.size(); ++c) {
        ReportColumn& column = m_model.columns[static_cast<size_t>(c - 1)];
        column.title = Utf8(m_grid->GetCellValue(0, c));
        column.variable = Utf8(m_grid->GetCellValue(1, c));
        column.format = Utf8(m_grid->GetCellValue(2, c));
    }
    m_model.name = Utf8(m_name->GetValue());
}

// Stores each edit in the section it is bound to and then unbinds the page. It has to run before
// another table becomes current, or a page could later write its text through a pointer to the
// former table's section. The pages stay empty until OpenPage binds them again.
void CReportTablePropertySheet::TakeSections() {
    for (CReportLinePage* page : m_sections) {
        page->Take();
        page->Bind(nullptr);
    }
}

void CReportTablePropertySheet::OpenPage(size_t page) {
    if (page >= 1 && page <= 4) {
        CReportLinePage* section = static_cast<CReportLinePage*>(m_pages->GetPage(page));
        // Saves the edit into the section bound so far, since Bind replaces the text. On a first
        // visit no section is bound and this does nothing.
        section->Take();
        section->Bind(&m_model.Section(section->Kind()));
    }
    if (m_pages->GetSelection() != static_cast<int>(page)) m_pages->ChangeSelection(page);
}

void CReportTablePropertySheet::SelectTable(int index) {
    TakeSections();
    m_model.Select(index);
    FillNames();
    FillGrid();
}

void CReportTablePropertySheet::NewTable() {
    TakeSections();
    m_model.NewTable();
    FillNames();
    FillGrid();
}

void CReportTablePropertySheet::Confirm() {
    ReadGrid();
    TakeSections();
    // The model writes what it holds, so the grid, the name and the section texts all have to be
    // in it by now.
    m_model.Confirm();
}

void OpenListFormat(wxWindow* parent) {
    CReportListPropertySheet sheet(parent);
    if (sheet.Build()) sheet.ShowModal();
}

void OpenTableReport(wxWindow* parent) {
    CReportTablePropertySheet sheet(parent);
    if (sheet.Build()) sheet.ShowModal();
}

} // namespace quintar::controller
