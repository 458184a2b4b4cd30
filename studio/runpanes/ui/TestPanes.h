// The test command pane "Test" (typed CL statements, their input type, Execute, Debug, Cancel,
// the sample sets of its context menu) and the test output pane "Output".
#pragma once

#include "controller/ui/ScrollEdit.h"
#include "runpanes/ui/ExecutePane.h"

class wxStaticText;

namespace quintar {

class CDynamicPaneTestCommand : public wxPanel, public IEditCommandTarget {
public:
    CDynamicPaneTestCommand(wxWindow* parent, ExecutePaneHooks hooks);
    ~CDynamicPaneTestCommand() override;
    CString GetTestCommandText() const;
    void SetCommandText(const CString& text);
    void RunSampleCommand(int id);
    void UpdateRunButtons();
    // Mode switch: the input type list shown only in post-processor mode, the text emptied.
    void ResetForMode();
    void SetMachineAnimation(bool on);
    void OnExecuteButton();
    void OnDebugButton();
    void OnStopButton();
    // The model's command text into the edit.
    void TransferToControls();
    // Copy, cut, paste and undo to the command edit wherever the focus is; select all and redo do
    // nothing.
    bool OnEditCommand(unsigned id) override;
    controller::CScrollEdit* Edit() const { return m_edit; }
    wxButton* ExecuteButton() const { return m_execute; }
    wxChoice* InputTypeList() const { return m_types; }
    bool Busy() const { return m_busy; }

private:
    void Run(unsigned id);
    ExecutePaneHooks m_hooks;
    controller::CScrollEdit* m_edit = nullptr;
    wxStaticText* m_typeLabel = nullptr;
    wxChoice* m_types = nullptr;
    wxCheckBox* m_animation = nullptr;
    wxButton* m_execute = nullptr;
    wxButton* m_debug = nullptr;
    wxButton* m_cancel = nullptr;
    bool m_busy = false;
    bool m_writing = false;
};

class CDynamicPaneTestOutput : public wxPanel, public IEditCommandTarget {
public:
    explicit CDynamicPaneTestOutput(wxWindow* parent, RunPaneModel* model);
    ~CDynamicPaneTestOutput() override;
    void ClearOutput();
    void SetTestOutputText(const CString& text);
    // Copy, cut, paste and undo to the output edit; redo does nothing.
    bool OnEditCommand(unsigned id) override;
    controller::CScrollEdit* Edit() const { return m_edit; }

private:
    RunPaneModel* m_model;
    controller::CScrollEdit* m_edit = nullptr;
};

CDynamicPaneTestCommand* TestCommandPane();
CDynamicPaneTestOutput* TestOutputPane();

} // namespace quintar
