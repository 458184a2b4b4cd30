// The wx windows of the machine setup: the grid dialogs (components, motion, reference), "Select
// Machine", the multi-axis and strategy forms, and the arc fit and line fit pages of the motion sheet.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxGrid;
class wxTextCtrl;
class wxTreeCtrl;

namespace quintar {
class DialogOpeners;
}

namespace quintar::machine {

// What a grid dialog shows of its model and how the user's edits reach it.
struct GridAdapter {
    std::vector<std::string> headers;
    std::vector<double> widths; // fractions of the client width
    std::function<int()> rows;
    std::function<std::string(int row, int column)> cell;
    std::function<bool(int row, int column, const std::string& text)> edited;
    std::function<std::vector<std::string>(int row, int column)> choices; // empty: typed text
    std::function<bool(int row, int column)> readOnly;
    std::function<void(const std::string& names)> add; // the "Add" edit and button when set
    int addButtonId = 1404;
    std::function<void(int row)> deleteRow;
    std::function<void(int row)> more;       // a "More..." column when set
    std::string* priority = nullptr;         // the priority edit when set
    std::function<void()> reset;             // the "Reset" button when set
    std::function<bool()> ok;
    std::function<void()> cancel;
};

class CMachineGridView : public wxDialog {
public:
    CMachineGridView(wxWindow* parent, const std::string& caption, GridAdapter adapter);

    // As the user types into a cell and leaves it.
    void EditCell(int row, int column, const std::string& text);
    void TypeAddText(const std::string& text);
    void PressAdd();
    // The row's "More..." cell clicked.
    void PressMore(int row);
    void PressOK();
    void PressCancel();
    wxGrid* Grid() const { return m_grid; }
    void Refill();

private:
    GridAdapter m_adapter;
    wxGrid* m_grid = nullptr;
    wxTextCtrl* m_addText = nullptr;
    wxTextCtrl* m_priority = nullptr;
    int m_moreColumn = -1;
};

class CMachineLoadView : public wxDialog {
public:
    CMachineLoadView(wxWindow* parent, std::function<bool(const char* path)> load);
    wxTreeCtrl* Tree() const { return m_tree; }
    // Selects the tree item of a code (as a click does).
    bool SelectCode(int code);
    void PressLoad();

private:
    wxTreeCtrl* m_tree = nullptr;
    std::function<bool(const char*)> m_load;
};

// The dialog of this family being shown, for tests; null when none.
wxDialog* ActiveMachineDialog();

int ShowMachineComponents(wxWindow* parent);
int ShowMachineMotion(wxWindow* parent);
int ShowMachineReference(wxWindow* parent);
int ShowSelectMachine(wxWindow* parent, std::function<bool(const char* path)> load);
int ShowMultiAxis(wxWindow* parent);
int ShowStrategy(wxWindow* parent);

// The commands 32797, 32796, 32948, 32918 and 34239 in the frame's table; the fit pages join the
// motion sheet.
void RegisterMachineSetupOpeners(DialogOpeners& openers, wxWindow* parent,
                                 std::function<bool(const char* path)> loadModel);

} // namespace quintar::machine
