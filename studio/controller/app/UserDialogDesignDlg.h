// The "User Dialog Design" window: the user dialogs of the current mode, the entity grid of the shown
// one, New, Delete, Add Entity, Import... and Test..., over the designer model.
#pragma once

#include "controller/ImportProject.h"
#include "controller/UserDialogDesign.h"

#include <wx/dialog.h>

#include <functional>

class wxChoice;
class wxGrid;

namespace quintar::controller {

class OGDesign : public wxDialog {
public:
    enum {
        ID_DIALOGS = 1504,
        ID_NEW = 1498,
        ID_DELETE = 1500,
        ID_ADD_ENTITY = 1499,
        ID_IMPORT = 1551,
        ID_TEST = 1503,
        ID_GRID = 2405
    };

    // import: the project-file import the Import... button runs; closed: what Close does after saving
    // (the frame rebuilds its user dialog buttons).
    OGDesign(wxWindow* parent, ImportHost import, std::function<void()> closed);

    UserDialogDesignModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    wxChoice* Dialogs() const { return m_dialogs; }
    // Shows another dialog of the list as its selection does; false when the grid was refused.
    bool SelectDialog(int index);

private:
    void FillList();
    void FillGrid();
    // The grid into the model; false (reported) when a row, column or size is no whole number.
    bool ReadGrid();
    void EnableCommands();
    void OnNew();
    void OnDelete();
    void OnImport();
    void OnTest();
    void OnClose();

    UserDialogDesignModel m_model;
    ImportHost m_import;
    std::function<void()> m_closed;
    wxChoice* m_dialogs = nullptr;
    wxGrid* m_grid = nullptr;
};

void ShowUserDialogDesign(wxWindow* parent, ImportHost import, std::function<void()> closed);

} // namespace quintar::controller
