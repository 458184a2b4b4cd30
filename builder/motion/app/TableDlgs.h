/*
 * Declares four table windows that each hold their presenter by value and hand out a reference to
 * it, while the controls are kept as raw pointers that start null. Three are modeless builder
 * tools, made with an owner window and a callback that takes the window's own pointer.
 * CEditParametricDlg derives from CDialogBase instead and needs just a parent.
 */
#pragma once
// The table windows of the motion tools: "Home postion" (modeless, one at a time) and "Parametric
// Variable Definition" (modal), each a framework grid over its presenter's rows.

#include "CollisionPairs.h"
#include "HomePositions.h"
#include "MachFuncs.h"
#include "ParametricVariables.h"

#include "core/ToolSlots.h"

#include "ui/DialogBase.h"
#include "ui/ModelessTool.h"

#include <functional>

// Pointers and references are enough for the declarations below, so a caller that works on Grid()
// or Tree() has to include the control's own header.
class CGridCtrl;
class CTreeGridCtrl;
class CTreeGridModel;
class CTreeGridRow;
class wxTextCtrl;
class wxButton;

class CHomePostionDlg : public CModelessDialog, public dravik::IBuilderTool {
public:
    CHomePostionDlg(wxWindow* owner, std::function<void(CHomePostionDlg*)> onGone);

    dravik::HomePostion& Presenter() { return m_homes; }
    CGridCtrl* Grid() const { return m_grid; }
    void ShowState();
    void OnOK() override;
    void OnCancel() override;

    bool CloseTool() override;
    void BringToFront() override;
    // Closed is read from the window's destroyed state, so there is no second flag to keep in
    // step.
    bool IsClosed() const override { return IsWindowDestroyed(); }

protected:
    void PostNcDestroy() override;

private:
    // Lives inside the window, so a reference taken from Presenter() ends with the window.
    dravik::HomePostion m_homes;
    // Test it before calling: an empty std::function throws when called.
    std::function<void(CHomePostionDlg*)> m_onGone;
    CGridCtrl* m_grid = nullptr;
    wxButton* m_test = nullptr;
    wxButton* m_reverse = nullptr;
};

class CEditParametricDlg : public CDialogBase {
public:
    explicit CEditParametricDlg(wxWindow* parent);
    dravik::CEditParametric& Presenter() { return m_variables; }
    // Null until m_grid has been set.
    CGridCtrl* Grid() const { return m_grid; }
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;

private:
    dravik::CEditParametric m_variables;
    CGridCtrl* m_grid = nullptr;
};

class CMachFuncsDlg : public CModelessDialog, public dravik::IBuilderTool {
public:
    CMachFuncsDlg(wxWindow* owner, std::function<void(CMachFuncsDlg*)> onGone);

    dravik::MachFuncs& Presenter() { return m_functions; }
    CGridCtrl* Grid() const { return m_grid; }
    void ShowState();
    void OnOK() override;
    void OnCancel() override;

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }

protected:
    void PostNcDestroy() override;

private:
    dravik::MachFuncs m_functions;
    std::function<void(CMachFuncsDlg*)> m_onGone;
    CGridCtrl* m_grid = nullptr;
};

class CObjectsGridDlg : public CModelessDialog, public dravik::IBuilderTool {
public:
    CObjectsGridDlg(wxWindow* owner, std::function<void(CObjectsGridDlg*)> onGone);

    dravik::CObjectsGrid& Presenter() { return m_pairs; }
    CTreeGridModel& Tree();
    // The tree from the presenter's rows, and the boxes from its flags.
    void FillTree();
    void ShowChecks();
    void OnOK() override;
    void OnCancel() override;

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }

protected:
    void PostNcDestroy() override;

private:
    void OnItemChanged(CTreeGridRow* row, int col);
    dravik::CObjectsGrid m_pairs;
    std::function<void(CObjectsGridDlg*)> m_onGone;
    CTreeGridCtrl* m_tree = nullptr;
    wxTextCtrl* m_soft = nullptr;
    bool m_filling = false;
};
