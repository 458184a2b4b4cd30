#pragma once
// "Misc. Machine Functions" without its window: the model's machine functions in a grid (Function,
// Object, Mode/Group, Member, Technology, Macro, Sort), rows added and deleted, a row's object set by
// a click in the view, the table written back on OK, and the row's macro tested while the machine
// moves, "Reset" putting it back.

#include "ui/GridModel.h"

#include "fw/String.h"

#include <functional>
#include <memory>
#include <vector>

class C3dObject;
class C3dWorld;

namespace dravik {

// The text of one of the builder's string-table entries; empty when there is none.
CString LoadResourceString(UINT id);

// Button ids of the dialog.
inline constexpr int kMachFuncAdd = 3, kMachFuncDelete = 2559, kMachFuncEditMacro = 2651,
                     kMachFuncTest = 2507, kMachFuncReset = 2506, kMachFuncOk = 1, kMachFuncCancel = 2;
enum MachFuncColumn { ColFunction, ColObject, ColMode, ColMember, ColTechnology, ColMacro, ColSort };

// The grid that marks edited rows.
class CMyGridCtrl : public CGridModel {
public:
    static constexpr COLORREF kEdited = RGB(128, 128, 255);
    CMyGridCtrl();
    void OnItemChanged(int row, int col);
};

// The macro call of a row, as a name and its arguments: false for a call that is not a plain name with
// an optional "/" and an argument list of plain values.
bool SplitMacroCall(const CString& call, CString& name, CString& arguments);

class MachFuncs {
public:
    MachFuncs() = default;
    ~MachFuncs();
    MachFuncs(const MachFuncs&) = delete;
    MachFuncs& operator=(const MachFuncs&) = delete;
    void OnInitDialog();
    void BuildObjectList();
    void FillGrid();
    void OnAdd();
    void OnDelete();
    void OnObjectPicked(C3dObject* object);
    void OnObjectAdded(C3dObject* object);
    void OnObjectDeleted(C3dObject* object);
    // Writes the grid into the world's table.
    void CommitTable();
    void OnOkClicked();
    void OnCancelClicked();
    // False when nothing ran (no model, no row, another run, a call that is not a plain macro call).
    bool RunMachineFunctionTest();
    bool ResetMachineFunctionTest();
    // The text the macro dialog opens with for the current row; false without one.
    bool EditMacroText(CString& preset) const;
    void OnEditMacro();
    C3dObject* FindListedObject(const CString& name) const;

    std::vector<C3dObject*> Objects;
    // The rows; a window hands over the model of its grid before OnInitDialog.
    CMyGridCtrl& Grid() { return *m_grid; }
    const CMyGridCtrl& Grid() const { return *m_grid; }
    void UseGrid(CMyGridCtrl* grid) { m_grid = grid ? grid : m_ownGrid.get(); }
    int Initialised = 0;
    bool Tested = false;
    bool Closed = false;
    // Opens the macro dialog for one macro with the preset text (the window side).
    std::function<void(const CString& preset)> OpenMacroDialog;
    // The dialog closed (OK or Cancel): the frame forgets it.
    std::function<void()> onClosed;

private:
    C3dWorld* World() const;
    std::vector<CString> ObjectOptions() const;
    void SetToolFlag(int on);
    void Close();
    std::unique_ptr<CMyGridCtrl> m_ownGrid = std::make_unique<CMyGridCtrl>();
    CMyGridCtrl* m_grid = m_ownGrid.get();
};

// The open machine functions dialog, which takes the view's object picks; null while none is open.
extern MachFuncs* CurrentMachFuncs;

} // namespace dravik
