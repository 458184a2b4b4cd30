/*
 * Mirrors a RunPaneModel that the pane does not own in edits and check boxes, and starts runs by
 * passing command numbers to a hook. User changes go through ReadControls into the model; code
 * that changes the model shows it again through TransferToControls. Run keeps m_busy set for as
 * long as the hook's call lasts, and UpdateRunButtons works out from it what may be clicked. The
 * animation switch is shared with the test command pane, and each pane passes a change on to the
 * other.
 */
#include "runpanes/ui/ExecutePane.h"
#include "runpanes/ui/TestPanes.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/BrowseEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {

// Not owned. It points to the pane constructed last and is null before the first one and after
// that one is destroyed.
CDynamicPaneExecute* g_pane = nullptr;

wxString Wx(const CString& s) {
    return wxString::FromUTF8(s.GetString());
}

CString FromWx(const wxString& s) {
    // The temporary UTF-8 string lives until the returned CString is built from it; a pointer kept
    // for a later statement would dangle.
    return s.utf8_string().c_str();
}

// The input edit: a start folder before the browse, the names proposed after it, the old name
// back when the browse is cancelled.
class CMyFolderEditExec : public CBrowseEdit {
public:
    CMyFolderEditExec(wxWindow* parent, CDynamicPaneExecute* pane)
        : CBrowseEdit(parent, 1001), m_pane(pane) {}
    void OnBrowse() override {
        // m_done stays false unless OnAfterUpdate runs during the base call, which is how a
        // cancelled browse is told from a completed one.
        m_done = false;
        const CString before = GetText();
        const ZelMfg* mfg = ZelAPI_Get_Mfg();
        const char* folder =
            Studio().emulatorMode ? ZelAPI_POST_GetCoDir() : (mfg ? mfg->AptDirectory : nullptr);
        SetText(folder ? folder : "");
        CBrowseEdit::OnBrowse();
        if (!m_done) SetText(before);
    }
    void OnAfterUpdate() override {
        // SuggestOutputNames begins by reading the edits into the model, so the chosen name must
        // already be in this edit when the call comes.
        m_pane->SuggestOutputNames();
        m_done = true;
    }

private:
    CDynamicPaneExecute* m_pane;
    bool m_done = false;
};

} // namespace

CDynamicPaneExecute* ExecutePane() {
    return g_pane;
}

CDynamicPaneExecute::CDynamicPaneExecute(wxWindow* parent, ExecutePaneHooks hooks)
    : wxPanel(parent, wxID_ANY), m_hooks(std::move(hooks)) {
    g_pane = this;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto label = [&](int id, const char* text) {
        // Black text straight on the pane: the label paints no background of its own.
        auto* shown = new wxStaticText(this, id, text);
        shown->SetForegroundColour(*wxBLACK);
        sizer->Add(shown, 0, wxLEFT | wxRIGHT | wxTOP, 4);
    };
    label(1990, "Input file");
    m_input = new CMyFolderEditExec(this, this);
    sizer->Add(m_input, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    label(1906, "Output file");
    m_output = new wxTextCtrl(this, 1002);
    sizer->Add(m_output, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    m_listCheck = new wxCheckBox(this, 1438, "List file");
    sizer->Add(m_listCheck, 0, wxLEFT | wxRIGHT | wxTOP, 4);
    m_list = new wxTextCtrl(this, 1003);
    sizer->Add(m_list, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    label(1680, "Input type");
    m_types = new wxChoice(this, 1261);
    // The entries keep the order of kInputTypes, so that a list position can serve as the type
    // index in SyncInputType and ApplyInputType.
    for (const InputType& t : kInputTypes)
        m_types->Append(t.name);
    sizer->Add(m_types, 0, wxLEFT | wxRIGHT, 4);
    m_display = new wxCheckBox(this, 1221, "Display output file");
    sizer->Add(m_display, 0, wxALL, 4);
    m_animationCheck = new wxCheckBox(this, 1964, "Enable machine animation");
    sizer->Add(m_animationCheck, 0, wxLEFT | wxRIGHT, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_execute = MakeRunButton(this, 1973, "Execute");
    m_debug = MakeRunButton(this, 1974, "Debug");
    m_cancel = MakeRunButton(this, 1972, "Cancel");
    SetRunButtonImages(m_execute, m_debug, m_cancel);
    // The tooltip strings carry the same numbers as the commands the buttons send: 199, 36 and
    // 198.
    m_execute->SetToolTip(LoadStudioString(199).GetString());
    m_debug->SetToolTip(LoadStudioString(36).GetString());
    m_cancel->SetToolTip(LoadStudioString(198).GetString());
    for (wxButton* b : {m_execute, m_debug, m_cancel})
        buttons->Add(b, 0, wxALL, 4);
    sizer->Add(buttons, 0);
    SetSizer(sizer);

    // Initialisation: display on, animation off, the filter and the type from the settings.
    if (m_hooks.model) m_hooks.model->displayOutput = true;
    SetInputFileFilter();
    // Has to come before the transfer, which selects m_inputType in the list and leaves the list
    // alone while the value is negative.
    SyncInputType();
    TransferToControls();

    // The handlers are bound after the first transfer, so filling the controls above runs none of
    // them.
    m_input->GetEdit()->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_writing) return;
        ReadControls();
        UpdateRunButtons();
    });
    m_output->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_writing) return;
        ReadControls();
        UpdateRunButtons();
    });
    m_list->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_writing) ReadControls();
    });
    m_listCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ReadControls();
        m_list->Enable(m_listCheck->GetValue());
    });
    m_display->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
    m_animationCheck->Bind(wxEVT_CHECKBOX,
                           [this](wxCommandEvent&) { SetMachineAnimation(m_animationCheck->GetValue()); });
    m_types->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetInputType(); });
    m_execute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExecuteButton(); });
    m_debug->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDebugButton(); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStopButton(); });
    // wxWidgets sends this event in idle time, so the buttons follow the jog window although
    // nothing tells the pane when that window opens or closes.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { UpdateRunButtons(); });
    InstallPaneKeys(this);
    UpdateRunButtons();
}

// True means taken, not carried out: paste with the focus on a check box changes nothing and still
// returns true. Select all returns false, which RouteEditCommand hands on to its caller.
bool CDynamicPaneExecute::OnEditCommand(unsigned id) {
    if (id == ID_EDIT_REDO) return true;
    if (id != ID_EDIT_COPY && id != ID_EDIT_CUT && id != ID_EDIT_PASTE && id != ID_EDIT_UNDO) return false;
    wxWindow* focus = wxWindow::FindFocus();
    for (wxTextCtrl* edit : {m_input->GetEdit(), m_output, m_list})
        if (edit && focus == edit) EditCommandOn(edit, id);
    return true;
}

CDynamicPaneExecute::~CDynamicPaneExecute() {
    // A newer pane may have taken over the pointer, and it must stay reachable when an older one
    // is destroyed.
    if (g_pane == this) g_pane = nullptr;
}

void CDynamicPaneExecute::ReadControls() {
    // Read before the model check, so the type is kept even without a model. With nothing selected
    // it becomes -1.
    m_inputType = m_types->GetSelection();
    if (!m_hooks.model) return;
    RunPaneModel& m = *m_hooks.model;
    m.inputFile = m_input->GetText();
    m.outputFile = FromWx(m_output->GetValue());
    m.listFile = FromWx(m_list->GetValue());
    m.createList = m_listCheck->GetValue();
    m.displayOutput = m_display->GetValue();
}

void CDynamicPaneExecute::TransferToControls() {
    // Protects the model while the controls are half filled: a text event handled after the input
    // edit is set would let ReadControls copy the output edit's old name over the model's new one.
    m_writing = true;
    if (m_hooks.model) {
        const RunPaneModel& m = *m_hooks.model;
        if (m_input->GetText() != m.inputFile) m_input->SetText(m.inputFile);
        if (FromWx(m_output->GetValue()) != m.outputFile) m_output->ChangeValue(Wx(m.outputFile));
        if (FromWx(m_list->GetValue()) != m.listFile) m_list->ChangeValue(Wx(m.listFile));
        m_listCheck->SetValue(m.createList);
        m_display->SetValue(m.displayOutput);
    }
    m_list->Enable(m_listCheck->GetValue());
    m_animationCheck->SetValue(m_animation);
    if (m_inputType >= 0) m_types->SetSelection(m_inputType);
    m_writing = false;
}

// Changes m_inputType alone; the list shows it after TransferToControls. A ReadControls in between
// would overwrite it with the list's old selection.
void CDynamicPaneExecute::SyncInputType() {
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    // The namespace is needed because the plain name finds the member InputTypeIndex(), which
    // takes no arguments. Without manufacturing data, 4 and 0 stand in.
    m_inputType = quintar::InputTypeIndex(mfg ? mfg->CldataType : 4, mfg ? mfg->NciKind : 0);
}

void CDynamicPaneExecute::SetInputType() {
    ReadControls();
    if (CQuintarDoc* doc = GetActiveProjectDoc()) ApplyInputType(doc->Context(), m_inputType);
    // Comes after the type is applied, since the filter is chosen from CldataType in the same
    // document's settings.
    SetInputFileFilter();
}

void CDynamicPaneExecute::SetInputFileFilter() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    const BrowseFilter f = InputFileFilter(Studio().emulatorMode != 0, doc != nullptr,
                                           doc ? doc->Context()->settings->CldataType : 0);
    m_input->EnableFileBrowseButton(f.defaultExtension.GetString(), f.filter.GetString(),
                                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

// An empty input name leaves the other two names as they are; otherwise both are replaced,
// including names typed by hand.
void CDynamicPaneExecute::SuggestOutputNames() {
    ReadControls();
    if (!m_hooks.model || m_hooks.model->inputFile.IsEmpty()) return;
    const ProposedNames names = quintar::SuggestOutputNames(m_hooks.model->inputFile,
                                                            Studio().emulatorMode != 0, EngineNameSettings());
    m_hooks.model->outputFile = names.output;
    m_hooks.model->listFile = names.list;
    TransferToControls();
    UpdateRunButtons();
}

void CDynamicPaneExecute::UpdateRunButtons() {
    // A hook that is not set counts as a closed jog window.
    const bool jog = m_hooks.jogWindowOpen && m_hooks.jogWindowOpen();
    const bool run = RunButtonsEnabled(m_hooks.command != nullptr, jog, m_busy);
    m_execute->Enable(run);
    m_debug->Enable(run);
    m_cancel->Enable(m_busy);
    for (wxWindow* w : {static_cast<wxWindow*>(m_listCheck), static_cast<wxWindow*>(m_animationCheck),
                        static_cast<wxWindow*>(m_display)})
        w->Enable(!m_busy);
}

// The hook returns when the command is done, so m_busy turns away a second Execute or Debug that
// arrives in the meantime. The pane must outlive the call, because its members are written
// afterwards.
void CDynamicPaneExecute::Run(unsigned id) {
    if (m_busy || !m_hooks.command) return;
    ReadControls();
    m_busy = true;
    UpdateRunButtons();
    m_hooks.command(id);
    m_busy = false;
    // Reset after Execute and Debug alike, so that a debug request does not carry over into the
    // next run.
    Studio().debugRunRequested = 0;
    UpdateRunButtons();
}

void CDynamicPaneExecute::OnExecuteButton() {
    Run(199);
}

void CDynamicPaneExecute::OnDebugButton() {
    Run(36);
}

void CDynamicPaneExecute::OnStopButton() {
    // Calls the hook again while Run is still waiting inside it, so the hook must accept a nested
    // call with 198.
    if (m_busy && m_hooks.command) m_hooks.command(198);
}

void CDynamicPaneExecute::SetMachineAnimation(bool on) {
    // Must be stored before the test pane is called: that pane compares MachineAnimation() with
    // the new value and calls back here if they differ, so a late store would make the two call
    // each other without end.
    m_animation = on;
    if (m_hooks.machineAnimation) m_hooks.machineAnimation(on);
    m_animationCheck->SetValue(on);
    // The test command pane shows the same state.
    if (CDynamicPaneTestCommand* test = TestCommandPane()) test->SetMachineAnimation(on);
}

} // namespace quintar
