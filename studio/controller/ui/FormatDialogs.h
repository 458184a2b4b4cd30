// The windows of the tape format, table, subprogram and block word order editors over their models.
#pragma once

#include "controller/SortOutput.h"
#include "controller/Subprogram.h"
#include "controller/TableDef.h"
#include "controller/TapeFormat.h"

#include <wx/dialog.h>

#include <map>

// Forward declarations are enough here because the classes hold only pointers to these controls.
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

namespace quintar::controller {

// Edits stay in the controls until Confirm, so Cancel leaves the model untouched.
class CTapeFormDlg : public wxDialog {
public:
    explicit CTapeFormDlg(wxWindow* parent);
    bool Build();
    // Returns null for an unknown id, and for every id before Build.
    wxTextCtrl* Field(int id) const;
    // OK: false (the dialog stays open) when a field fails its check.
    bool Confirm();

private:
    CTapeFormModel m_model;
    std::map<int, wxTextCtrl*> m_fields;
    wxCheckBox* m_spaces = nullptr;
};

class CTableDefDlg : public wxDialog {
public:
    explicit CTableDefDlg(wxWindow* parent);
    bool Build();
    CTableDefModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    wxChoice* Tables() const { return m_tables; }
    // Takes a position in the table list, not a table id.
    void Switch(int entry);
    void Close();

private:
    void Fill();
    CTableDefModel m_model;
    wxGrid* m_grid = nullptr;
    wxChoice* m_tables = nullptr;
    // True while Fill writes to the grid; the cell changed handler then ignores events.
    bool m_filling = false;
};

// The controls write into m_model as the user edits, and Confirm only asks the model to accept the
// result.
class CSubprogramDlg : public wxDialog {
public:
    explicit CSubprogramDlg(wxWindow* parent);
    bool Build();
    CSubprogramModel& Model() { return m_model; }
    void SetStyle(int style);
    bool Confirm();

private:
    void Update();
    CSubprogramModel m_model;
    // Indexed by style number, 0 to 2.
    wxRadioButton* m_styles[3] = {};
    // Controls and labels by window id, for Update to enable, show or hide; the dialog owns them
    // as child windows.
    std::map<int, wxWindow*> m_controls;
};

class CSortOutDlg : public wxDialog {
public:
    explicit CSortOutDlg(wxWindow* parent);
    bool Build();
    CSortOutModel& Model() { return m_model; }
    wxListBox* List(int id) const;
    // Call after changing the model from outside, for example through Model, so the lists match
    // it.
    void Refill();
    void Confirm();

private:
    CSortOutModel m_model;
    wxListBox* m_functions = nullptr;
    wxListBox* m_registers = nullptr;
    wxListBox* m_order = nullptr;
    wxTextCtrl* m_text = nullptr;
};

void OpenTapeFormat(wxWindow* parent);
void OpenTableDefinition(wxWindow* parent);
void OpenSubprogramSetup(wxWindow* parent);
void OpenSortOutput(wxWindow* parent);

} // namespace quintar::controller
