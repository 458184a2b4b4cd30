#pragma once
// The table windows of the motion tools: "Home postion" (modeless, one at a time) and "Parametric
// Variable Definition" (modal), each a framework grid over its presenter's rows.

#include "HomePositions.h"
#include "MachFuncs.h"
#include "ParametricVariables.h"

#include "core/ToolSlots.h"

#include "ui/DialogBase.h"
#include "ui/ModelessTool.h"

#include <functional>

class CGridCtrl;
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
    bool IsClosed() const override { return IsWindowDestroyed(); }

protected:
    void PostNcDestroy() override;

private:
    dravik::HomePostion m_homes;
    std::function<void(CHomePostionDlg*)> m_onGone;
    CGridCtrl* m_grid = nullptr;
    wxButton* m_test = nullptr;
    wxButton* m_reverse = nullptr;
};

class CEditParametricDlg : public CDialogBase {
public:
    explicit CEditParametricDlg(wxWindow* parent);
    dravik::CEditParametric& Presenter() { return m_variables; }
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
