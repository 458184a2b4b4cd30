// The "Apt Definition Commands" sheet (major and minor word replacements, statement conversions,
// string words) and its "Variable Definition" dialog, over the CL-data input definition model.
#pragma once

#include "controller/AptDefinition.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxListbook;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

namespace quintar::controller {

class CEntryGrid;

// The argument expressions of one conversion for one marker, edited in place in the list.
class CAptDefCldataIndex : public wxDialog {
public:
    enum { ID_LIST = 1419, ID_OK = 1856, ID_CANCEL = 1554, ID_EDIT = 1857 };

    CAptDefCldataIndex(wxWindow* parent, char marker, const std::vector<std::string>& values);

    wxListCtrl* List() const { return m_list; }
    // Opens the in-place editor over the value of an item; false for no such item.
    bool BeginEdit(long item);
    wxTextCtrl* Editor() const { return m_edit; }
    // The editor's text into its cell.
    void EndEdit();
    std::vector<std::string> Values() const;

private:
    void FitColumns();

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_edit = nullptr;
    long m_editing = -1;
};

class CAptDefPropertySheet : public wxDialog {
public:
    enum { ID_VARIABLE = 1511, ID_MINOR = 1863 };
    enum Page { kMajor, kMinor, kCommands, kString, kPages };

    explicit CAptDefPropertySheet(wxWindow* parent);

    AptDefinitionModel& Model() { return m_model; }
    CEntryGrid* Grid(Page page) const { return m_grids[page]; }
    void SelectPage(Page page);
    // "&Variable" ('#') or "&Minor" ('@') on the Commands page's current row.
    void EditFormVariables(char marker);
    // Takes the grids and writes the definition; false (reported, the sheet stays open) when refused.
    bool Store();

private:
    wxWindow* WordPage(Page page);
    wxWindow* CommandPage();
    void Fill();
    void ReadGrids();

    AptDefinitionModel m_model;
    wxListbook* m_book = nullptr;
    CEntryGrid* m_grids[kPages] = {};
};

// The sheet shown modally for the active project.
void ShowAptDefinitionCommands(wxWindow* parent);

} // namespace quintar::controller
