/*
 * Runs typed statements instead of a file and shows the text that comes back. The command pane
 * stores its edit's text in the model's testText, calls the hook with a command number, and then
 * passes the model's testOutput to the output pane through g_output. On update events each pane
 * also refills its edit from the model if the two differ, but not while that edit has the focus,
 * so typing is not overwritten. Line ends are LF in the edits and CR LF in the text read back from
 * the command edit.
 */
#include "runpanes/ui/TestPanes.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/Commands.h"
#include "ui/ImageButtons.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {

CDynamicPaneTestCommand* g_command = nullptr;
// May be null while the command pane is in use; Run then leaves the result in the model.
CDynamicPaneTestOutput* g_output = nullptr;

wxFont CourierFont() {
    // Starting from the system's GUI font keeps the user's text size; the face and weight are all
    // that change.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFaceName("Courier New");
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    return font;
}

// Typed letters in upper case.
void UpperCaseTyping(wxTextCtrl* edit) {
    edit->Bind(wxEVT_CHAR, [edit](wxKeyEvent& e) {
        const int key = e.GetUnicodeKey();
        // Covers a to z without Ctrl or Alt, for example 'c' (99) becomes 99 - 97 + 65 = 67, 'C'.
        // Accented letters pass unchanged, and so does pasted text, which raises no such event for
        // its letters.
        if (key >= 'a' && key <= 'z' && !e.ControlDown() && !e.AltDown()) {
            edit->WriteText(wxString(static_cast<wxChar>(key - 'a' + 'A')));
            // Leaving without Skip keeps the lower case letter from being inserted as well.
            return;
        }
        e.Skip();
    });
}

} // namespace

CDynamicPaneTestCommand* TestCommandPane() {
    return g_command;
}

CDynamicPaneTestOutput* TestOutputPane() {
    return g_output;
}

CDynamicPaneTestCommand::CDynamicPaneTestCommand(wxWindow* parent, ExecutePaneHooks hooks)
    : wxPanel(parent), m_hooks(std::move(hooks)) {
    g_command = this;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_edit = new controller::CScrollEdit(this, 1328, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_edit->SetFont(CourierFont());
    UpperCaseTyping(m_edit);
    sizer->Add(m_edit, 1, wxEXPAND | wxALL, 4);
    m_typeLabel = new wxStaticText(this, 1990, "Input type");
    sizer->Add(m_typeLabel, 0, wxLEFT | wxRIGHT, 4);
    m_types = new wxChoice(this, 1261);
    for (const InputType& t : kInputTypes)
        m_types->Append(t.name);
    sizer->Add(m_types, 0, wxLEFT | wxRIGHT, 4);
    m_animation = new wxCheckBox(this, 1964, "Enable machine animation");
    sizer->Add(m_animation, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_execute = MakeRunButton(this, 1973, "Execute");
    m_debug = MakeRunButton(this, 1974, "Debug");
    m_cancel = MakeRunButton(this, 1972, "Cancel");
    SetRunButtonImages(m_execute, m_debug, m_cancel);
    m_execute->SetToolTip(LoadStudioString(199).GetString());
    m_debug->SetToolTip(LoadStudioString(36).GetString());
    m_cancel->SetToolTip(LoadStudioString(198).GetString());
    for (wxButton* b : {m_execute, m_debug, m_cancel})
        buttons->Add(b, 0, wxALL, 4);
    sizer->Add(buttons, 0);
    SetSizer(sizer);
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    m_types->SetSelection(InputTypeIndex(mfg ? mfg->CldataType : 4, mfg ? mfg->NciKind : 0));
    m_typeLabel->Show(!Studio().emulatorMode);
    m_types->Show(!Studio().emulatorMode);
    TransferToControls();

    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip(); // the edit decides its bars as well
        if (m_writing) return;
        if (m_hooks.model) m_hooks.model->testText = GetTestCommandText();
        UpdateRunButtons();
    });
    m_edit->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        m_edit->UpdateScrollBars();
    });
    m_types->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The choice goes straight to the active project's context; with no project open, it
        // changes the list alone.
        if (CQuintarDoc* doc = GetActiveProjectDoc()) ApplyInputType(doc->Context(), m_types->GetSelection());
    });
    m_animation->Bind(wxEVT_CHECKBOX,
                      [this](wxCommandEvent&) { SetMachineAnimation(m_animation->GetValue()); });
    m_execute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExecuteButton(); });
    m_debug->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDebugButton(); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStopButton(); });
    m_edit->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(wxID_CUT, "Cut\tCtrl+X");
        menu.Append(wxID_COPY, "Copy\tCtrl+C");
        menu.Append(wxID_PASTE, "Paste\tCtrl+V");
        if (!Studio().emulatorMode) {
            menu.AppendSeparator();
            menu.Append(ID_SAMPLE_3AXIS, "Default 3-axis");
            menu.Append(ID_SAMPLE_5AXIS, "Default 5-axis");
            menu.Append(ID_SAMPLE_DRILL, "Drill Cycles");
            menu.AppendSeparator();
            menu.Append(ID_CLEAR_COMMANDS, "Clear");
        }
        menu.Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            switch (e.GetId()) {
            case wxID_CUT:
                m_edit->Cut();
                break;
            case wxID_COPY:
                m_edit->Copy();
                break;
            case wxID_PASTE:
                m_edit->Paste();
                break;
            default:
                // The samples and Clear all arrive here, and the whole command text is replaced by
                // what SampleCommandText gives for the id.
                RunSampleCommand(e.GetId());
                break;
            }
        });
        // Returns after the menu has closed and its command has been handled, which is why the
        // menu can live on the stack.
        PopupMenu(&menu);
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
        // The comparison is exact and the edit's side has CR LF line ends, so testText has to use
        // them too: "A\n" in the model would differ from "A\r\n" at each update.
        if (!m_edit->HasFocus() && m_hooks.model && GetTestCommandText() != m_hooks.model->testText)
            TransferToControls();
        UpdateRunButtons();
    });
    InstallPaneKeys(this);
    UpdateRunButtons();
}

bool CDynamicPaneTestCommand::OnEditCommand(unsigned id) {
    // Select all is claimed here, while the execute and output panes return false for it.
    return EditCommandOn(m_edit, id) || id == ID_EDIT_SELECT_ALL || id == ID_EDIT_REDO;
}

CDynamicPaneTestCommand::~CDynamicPaneTestCommand() {
    if (g_command == this) g_command = nullptr;
}

CString CDynamicPaneTestCommand::GetTestCommandText() const {
    wxString text = m_edit->GetValue();
    // Reducing to LF first keeps existing pairs whole: "A\r\nB\nC" becomes "A\nB\nC" and then
    // "A\r\nB\r\nC". The second replacement alone would turn "\r\n" into "\r\r\n".
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    return text.utf8_string().c_str();
}

void CDynamicPaneTestCommand::SetCommandText(const CString& text) {
    // The model comes first because TransferToControls fills the edit from it.
    if (m_hooks.model) m_hooks.model->testText = text;
    TransferToControls();
    // Needed here because the transfer raises no text event that would update the buttons.
    UpdateRunButtons();
}

void CDynamicPaneTestCommand::TransferToControls() {
    m_writing = true;
    wxString text = wxString::FromUTF8(m_hooks.model ? m_hooks.model->testText.GetString() : "");
    text.Replace("\r\n", "\n");
    m_edit->ChangeValue(text);
    // ChangeValue sends no text event, so the scroll bars have to be updated by hand.
    m_edit->UpdateScrollBars();
    m_writing = false;
}

void CDynamicPaneTestCommand::RunSampleCommand(int id) {
    SetCommandText(SampleCommandText(id));
}

void CDynamicPaneTestCommand::UpdateRunButtons() {
    const bool jog = m_hooks.jogWindowOpen && m_hooks.jogWindowOpen();
    // The text takes part in the decision, so this has to run after each change of the edit.
    const bool run = TestRunButtonsEnabled(m_hooks.command != nullptr, jog, m_busy, GetTestCommandText());
    m_execute->Enable(run);
    m_debug->Enable(run);
    m_cancel->Enable(m_busy);
    m_animation->Enable(!m_busy);
}

void CDynamicPaneTestCommand::ResetForMode() {
    const bool emulator = Studio().emulatorMode != 0;
    m_typeLabel->Show(!emulator);
    m_types->Show(!emulator);
    // Show alone does not move the other controls; the sizer closes or opens the gap on this call.
    Layout();
    SetCommandText("");
}

void CDynamicPaneTestCommand::SetMachineAnimation(bool on) {
    // m_animation is the check box in this class, whereas the execute pane has a bool of that
    // name.
    m_animation->SetValue(on);
    if (m_hooks.machineAnimation) m_hooks.machineAnimation(on);
    // The comparison ends the mutual calls. Switched on here while the execute pane is off, that
    // pane stores true and calls back; the second pass finds true equal to true and stops. The
    // machineAnimation hooks therefore run several times with one value and must tolerate that.
    if (CDynamicPaneExecute* execute = ExecutePane(); execute && execute->MachineAnimation() != on)
        execute->SetMachineAnimation(on);
}

void CDynamicPaneTestCommand::Run(unsigned id) {
    if (m_busy || !m_hooks.command) return;
    // The hook receives just the command number, so the statements have to be in the model before
    // the call.
    if (m_hooks.model) m_hooks.model->testText = GetTestCommandText();
    m_busy = true;
    UpdateRunButtons();
    m_hooks.command(id);
    m_busy = false;
    Studio().debugRunRequested = 0;
    // Shows the result at once, even if the output edit has the focus and its update handler would
    // hold back.
    if (g_output && m_hooks.model) g_output->SetTestOutputText(m_hooks.model->testOutput);
    UpdateRunButtons();
}

void CDynamicPaneTestCommand::OnExecuteButton() {
    Run(199);
}

void CDynamicPaneTestCommand::OnDebugButton() {
    Run(36);
}

void CDynamicPaneTestCommand::OnStopButton() {
    if (m_busy && m_hooks.command) m_hooks.command(198);
}

CDynamicPaneTestOutput::CDynamicPaneTestOutput(wxWindow* parent, RunPaneModel* model)
    : wxPanel(parent), m_model(model) {
    g_output = this;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_edit = new controller::CScrollEdit(this, 1328);
    m_edit->SetFont(CourierFont());
    m_edit->SetForegroundColour(*wxBLACK);
    m_edit->SetBackgroundColour(*wxWHITE);
    UpperCaseTyping(m_edit);
    sizer->Add(m_edit, 1, wxEXPAND | wxALL, 4);
    auto* clear = MakeRunButton(this, 1962, "Clear");
    // Image 517 must be registered before the next line uses it, since no other pane need have
    // been built yet.
    EnsureRunPaneImages();
    SetButtonImage(clear, 517, wxSize(16, 16));
    clear->SetToolTip("Clear");
    sizer->Add(clear, 0, wxALL, 2);
    // The template's second button is not used by this pane.
    auto* unused = new wxButton(this, 1963, wxEmptyString);
    unused->Hide();
    sizer->Add(unused, 0, wxALL, 2);
    SetSizer(sizer);
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClearOutput(); });
    m_edit->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(WxCommandId(ID_EDIT_CUT), "Cut\tCtrl+X");
        menu.Append(WxCommandId(ID_EDIT_COPY), "Copy\tCtrl+C");
        menu.Append(WxCommandId(ID_EDIT_PASTE), "Paste\tCtrl+V");
        // The menu carries wxWidgets ids, while OnEditCommand expects the studio's own, hence the
        // translation back.
        menu.Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnEditCommand(CommandIdFromWx(e.GetId())); });
        PopupMenu(&menu);
    });
    InstallPaneKeys(this);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
        // Text typed into this edit never reaches the model, so it lasts until the focus leaves
        // and the next update puts testOutput back.
        if (m_model && !m_edit->HasFocus()) {
            wxString text = wxString::FromUTF8(m_model->testOutput.GetString());
            text.Replace("\r\n", "\n");
            if (text != m_edit->GetValue()) {
                m_edit->ChangeValue(text);
                m_edit->UpdateScrollBars();
            }
        }
    });
}

CDynamicPaneTestOutput::~CDynamicPaneTestOutput() {
    if (g_output == this) g_output = nullptr;
}

bool CDynamicPaneTestOutput::OnEditCommand(unsigned id) {
    return EditCommandOn(m_edit, id) || id == ID_EDIT_REDO;
}

void CDynamicPaneTestOutput::ClearOutput() {
    // Emptying the edit alone would not last, because the next update event would refill it from
    // the model.
    if (m_model) m_model->testOutput.Empty();
    m_edit->Clear();
}

void CDynamicPaneTestOutput::SetTestOutputText(const CString& text) {
    // When both panes share a model, Run passes this very string, and the assignment to itself
    // leaves it unchanged.
    if (m_model) m_model->testOutput = text;
    wxString shown = wxString::FromUTF8(text.GetString());
    shown.Replace("\r\n", "\n");
    m_edit->ChangeValue(shown);
    m_edit->UpdateScrollBars();
}

} // namespace quintar
