// The execute pane "Postprocess": input, output and list file names, the input type, the output
// display and machine animation switches, and the Execute, Debug and Cancel buttons.
#pragma once

#include "core/Runs.h"
#include "runpanes/RunPaneLogic.h"
#include "runpanes/ui/PaneKeys.h"

#include <wx/panel.h>

#include <functional>

class CBrowseEdit;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace quintar {

struct ExecutePaneHooks {
    RunPaneModel* model = nullptr;
    std::function<bool()> jogWindowOpen;
    // Runs one of the frame's commands (199, 36, 198) and returns when it is done.
    std::function<void(unsigned id)> command;
    // The machine animation's switch for the engine's move-all and motion record callbacks.
    std::function<void(bool on)> machineAnimation;
};

class CDynamicPaneExecute : public wxPanel, public IEditCommandTarget {
public:
    CDynamicPaneExecute(wxWindow* parent, ExecutePaneHooks hooks);
    ~CDynamicPaneExecute() override;

    void SyncInputType();
    void SetInputType();
    void SetInputFileFilter();
    void SuggestOutputNames();
    void UpdateRunButtons();
    void OnExecuteButton();
    void OnDebugButton();
    void OnStopButton();
    // The model's names into the edits (after a restore or a job file).
    void TransferToControls();

    bool Busy() const { return m_busy; }
    int InputTypeIndex() const { return m_inputType; }
    bool MachineAnimation() const { return m_animation; }
    void SetMachineAnimation(bool on);
    // Copy, cut, paste and undo to the name edit with the focus (none elsewhere); redo does nothing.
    bool OnEditCommand(unsigned id) override;
    wxButton* ExecuteButton() const { return m_execute; }
    wxButton* DebugButton() const { return m_debug; }
    wxButton* CancelButton() const { return m_cancel; }
    CBrowseEdit* InputEdit() const { return m_input; }
    wxChoice* InputTypeList() const { return m_types; }

private:
    void ReadControls();
    void Run(unsigned id);

    ExecutePaneHooks m_hooks;
    CBrowseEdit* m_input = nullptr;
    wxTextCtrl* m_output = nullptr;
    wxTextCtrl* m_list = nullptr;
    wxCheckBox* m_listCheck = nullptr;
    wxChoice* m_types = nullptr;
    wxCheckBox* m_display = nullptr;
    wxCheckBox* m_animationCheck = nullptr;
    wxButton* m_execute = nullptr;
    wxButton* m_debug = nullptr;
    wxButton* m_cancel = nullptr;
    int m_inputType = -1;
    bool m_animation = false;
    bool m_busy = false;
    bool m_writing = false;
};

CDynamicPaneExecute* ExecutePane();

} // namespace quintar
