/*
 * Builds a modeless tool window and keeps it in step with m_tool, which holds the chain state and
 * does the work. A user action goes from a control's handler into m_tool, and UpdateControls then
 * copies the tool's state back into the window. ReadControls carries typed values the other way,
 * and runs before a button's action so the tool sees them. m_updating marks the time when the
 * window is being written, so handlers don't take those writes for user input. Closing runs from
 * OnClose through DestroyWindow to PostNcDestroy, where the owner is told.
 */
#include "editing/ui/ChainDlg.h"
#include "editing/ui/ToolButtonImages.h"

#include "assembly/ui/AssemblyDialogs.h"
#include "ui/Indicators.h"
#include "ui/MessagePump.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

using namespace dravik;

namespace {

// A position in this array is the mode number itself: OnModeChanged receives the raw selection and
// UpdateControls passes the tool's mode straight to SetSelection. Reordering entries would change
// what each mode means.
const char* const kPointModes[6] = {"Pick", "2pt Center", "3pt Center", "4pt Center", "Lines Intersection", "Edit"};
const char* const kFaceModes[4] = {"Pick", "Three Points", "Vector Edit", "Vector Two Points"};
// Maps a row to its step; step 10 gets no row. Entries pair by index with kLabelIds, so row 10 is
// step 11 with label id 2622. Keep both arrays and the row loop in the constructor at the same
// length.
const int kRowSteps[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
const int kLabelIds[15] = {2611, 2612, 2613, 2614, 2615, 2616, 2617, 2618, 2619, 2620, 2622, 2623, 2625, 2627, 2628};

const char* RowLabel(int step) {
    switch (step) {
    case 11: return "Tool's Parent Object:";
    case 14: return "Children, Able To Add";
    case 15: return "Children, Able To Delete";
    default: return ChainStepAt(step).heading;
    }
}

// True for steps whose dropdown picks an object from a list filled later by FillChoice. The other
// steps get a fixed set of modes, so this decides which m_tool handler a row reports to.
bool IsListStep(int step) {
    return step == 0 || step == 3 || step == 6 || step == 8 || step == 11 || step == 14 || step == 15;
}
bool IsFaceModeStep(int step) { return step == 7 || step == 13; }

CString Text(wxTextCtrl* box) { return CString(box->GetValue().utf8_str().data()); }
// Text that doesn't start with a number gives 0, and trailing text is dropped, so "2.5in" reads as
// 2.5.
double Number(wxTextCtrl* box) { return std::atof(box->GetValue().utf8_str().data()); }
// Keeps ten significant digits, so a value shown and read back through Number can come back
// slightly rounded: 1/3 returns as 0.3333333333.
wxString Shown(double v) { return wxString::Format("%.10g", v); }

} // namespace

// The window is created first because each control needs it as parent. The view is attached and
// the tool initialised near the end, once the member pointers and m_controls are filled, since
// UpdateControls uses them without null checks.
CChainDlg::CChainDlg(wxWindow* owner, std::function<void(CChainDlg*)> onGone) : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Chain Objects Assembly");
    auto* steps = new wxFlexGridSizer(3, 3, 6);
    for (int r = 0; r < 15; ++r) {
        const int step = kRowSteps[r];
        const ChainStep& s = ChainStepAt(step);
        auto* led = new CLed(this, s.led);
        m_leds[step] = led;
        auto* choice = new wxChoice(this, s.control, wxDefaultPosition, wxSize(170, -1));
        // Copied to a local so the handlers below can capture it by value; they run long after
        // this loop has ended.
        const int id = s.control;
        if (IsListStep(step)) {
            choice->Append("Pick");
            choice->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) {
                if (!m_updating) m_tool.OnObjectChosen(id, e.GetInt());
            });
        } else {
            if (IsFaceModeStep(step))
                for (const char* t : kFaceModes)
                    choice->Append(t);
            else
                for (const char* t : kPointModes)
                    choice->Append(t);
            choice->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) {
                if (!m_updating) m_tool.OnModeChanged(id, e.GetInt());
            });
        }
        choice->SetSelection(0);
        m_controls[id] = choice;
        steps->Add(led, 0, wxALIGN_CENTER_VERTICAL);
        steps->Add(new wxStaticText(this, kLabelIds[r], RowLabel(step)), 0, wxALIGN_CENTER_VERTICAL);
        steps->Add(choice, 0);
    }

    auto* details = new wxFlexGridSizer(2, 4, 6);
    // Adds a labelled box, stores it in the given member and registers it in m_controls, which is
    // what lets UpdateControls enable or disable it.
    auto box = [&](int id, const char* label, wxTextCtrl*& out) {
        details->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        out = new wxTextCtrl(this, id, "0", wxDefaultPosition, wxSize(110, -1), wxTE_PROCESS_ENTER);
        details->Add(out);
        m_controls[id] = out;
    };
    box(kChainFirstRadius, "First Radius Length", m_firstRadius);
    box(kChainRadius, "Radius Length", m_radius);
    box(kChainName, "Chain Name", m_name);
    box(kChainLinkCount, "Chain Child Count", m_linkCount);
    // The helper starts each box at "0", which makes no sense for a name. ChangeValue sets text
    // without sending a text event.
    m_name->ChangeValue("");
    for (wxTextCtrl* radius : {m_firstRadius, m_radius}) {
        const bool first = radius == m_firstRadius;
        // Shared by focus loss and Enter, so a radius reaches the tool either way. Skip lets the
        // control's own focus handling go on. The guard matters because disabling or destroying a
        // focused box can itself cause a focus loss.
        auto typed = [this, radius, first](wxEvent& e) {
            e.Skip();
            if (m_updating || IsWindowDestroyed()) return;
            m_tool.OnRadiusTyped(first, Number(radius));
        };
        radius->Bind(wxEVT_KILL_FOCUS, typed);
        radius->Bind(wxEVT_TEXT_ENTER, typed);
    }
    details->Add(new wxStaticText(this, wxID_ANY, "Tool's Axis along Parent's face"), 0, wxALIGN_CENTER_VERTICAL);
    m_toolAxis = new wxChoice(this, kChainToolAxis);
    for (const char* t : {"X-Axis", "Y-Axis", "Z-Axis"})
        m_toolAxis->Append(t);
    details->Add(m_toolAxis);
    m_controls[kChainToolAxis] = m_toolAxis;
    details->Add(new wxStaticText(this, wxID_ANY, "Load Chain"), 0, wxALIGN_CENTER_VERTICAL);
    m_chains = new wxChoice(this, kChainLoadList, wxDefaultPosition, wxSize(150, -1));
    m_chains->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (!m_updating) m_tool.OnLoadChain(e.GetInt());
    });
    details->Add(m_chains);
    m_controls[kChainLoadList] = m_chains;
    auto check = [&](int id, const char* label) {
        auto* c = new wxCheckBox(this, id, label);
        details->Add(c);
        m_controls[id] = c;
        return c;
    };
    m_inFirstWheel = check(kChainInFirstWheel, "Chain In First Wheel");
    m_inWheel = check(kChainInWheel, "Chain In Wheel");
    m_ccw = check(kChainCcw, "Counter-ClockWise");
    m_reverse = check(kChainToolReverse, "Tool Reverse");
    m_addTool = check(kChainAddTool, "Add Tool");
    // The five check boxes take one cell each in a two-column grid, so this fills the sixth cell
    // and completes the row.
    details->AddSpacer(1);
    m_ccw->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Stores the new check state in the tool before OnCounterClockwise runs.
        ReadControls();
        m_tool.OnCounterClockwise();
        UpdateControls();
    });
    m_reverse->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // ReadControls doesn't copy this box or Add Tool, so the tool isn't handed the check
        // state. The refresh afterwards makes the box show whatever ToolReverse holds after the
        // call.
        m_tool.OnToolReverse();
        UpdateControls();
    });
    m_addTool->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_tool.OnAddTool();
        UpdateControls();
    });

    // id is the window's own id, while control is the key in m_controls and the one passed to
    // ControlEnabled. They differ for Compute alone.
    const struct {
        int id;
        int control;
        const char* text;
        void (CChainModeless::*action)();
    } actions[] = {{kChainNew, kChainNew, "New", &CChainModeless::OnNew},
                   {kChainBack, kChainBack, "Back", &CChainModeless::OnBack},
                   {kChainReset, kChainReset, "Reset", &CChainModeless::OnReset},
                   {kChainComputeButton, kChainCompute, "Compute", &CChainModeless::OnCompute},
                   {kChainTest, kChainTest, "Test", &CChainModeless::OnTest},
                   {kChainNextCenter, kChainNextCenter, "Next Center", &CChainModeless::OnNextCenter},
                   {kChainAddChild, kChainAddChild, "Add Child", &CChainModeless::OnAddChild},
                   {kChainDeleteChild, kChainDeleteChild, "Delete Child", &CChainModeless::OnDeleteChild}};
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* childButtons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& a : actions) {
        // Zero means no picture: the button keeps its text and default size.
        const unsigned image = a.control == kChainNew     ? kNewImage
                               : a.control == kChainBack  ? kBackImage
                               : a.control == kChainReset ? kResetImage
                               : a.control == kChainCompute ? kComputeImage
                                                            : 0;
        auto* button = new wxButton(this, a.id, a.text, wxDefaultPosition, wxDefaultSize, image ? wxBU_EXACTFIT : 0);
        if (image)
            SetToolButtonImage(button, image);
        else if (a.control != kChainNextCenter && a.control != kChainAddChild && a.control != kChainDeleteChild)
            button->SetToolTip(a.text);
        auto action = a.action;
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            ReadControls();
            (m_tool.*action)();
            // The action may have led to the window being destroyed, in which case the controls
            // must not be touched.
            if (!IsWindowDestroyed()) UpdateControls();
        });
        m_controls[a.control] = button;
        (a.control == kChainNextCenter || a.control == kChainAddChild || a.control == kChainDeleteChild ? childButtons
                                                                                                     : buttons)
            ->Add(button, 0, wxRIGHT, 6);
    }
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(details, 0);
    right->Add(childButtons, 0, wxTOP, 8);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(steps, 0, wxALL, 8);
    body->Add(right, 0, wxALL, 8);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxALL, 8);
    sizer->Add(body, 0);
    SetSizerAndFit(sizer);
    // Left edge of the frame + 20, low in it.
    if (owner) {
        // With a frame at x 100 and 900 high, and a client area 400 high, the window moves to 120,
        // 400. A negative result is raised to 0.
        const wxRect frame = owner->GetScreenRect();
        const int x = std::max(0, frame.x + 20);
        const int y = std::max(0, static_cast<int>(frame.height - 1.25 * GetClientSize().y));
        Move(x, y);
    }
    m_tool.SetView(this);
    m_tool.OnInitDialog();
    UpdateControls();
    Show();
}

void CChainDlg::FillChoice(int id, const std::vector<ChainListEntry>& entries, int selection) {
    auto* choice = dynamic_cast<wxChoice*>(m_controls[id]);
    if (!choice) return;
    std::vector<CString> texts;
    for (const ChainListEntry& e : entries)
        texts.push_back(e.text);
    // Rebuilds the dropdown when its texts differ from those last shown. An empty list on the
    // first call matches the empty cache, so the initial "Pick" entry stays.
    if (m_shownLists[id] != texts) {
        choice->Clear();
        for (const CString& t : texts)
            choice->Append(wxString::FromUTF8(t.GetString()));
        m_shownLists[id] = texts;
    }
    // An index outside the list is ignored: the present selection stays, or none if the list was
    // just rebuilt.
    if (selection >= 0 && selection < static_cast<int>(choice->GetCount())) choice->SetSelection(selection);
}

void CChainDlg::UpdateControls() {
    if (IsWindowDestroyed()) return;
    m_updating = true;
    for (auto& [step, led] : m_leds) {
        // Done shows lit green, ToCome shows unlit red, and any other state shows lit red.
        const ChainLed state = m_tool.LedOf(step);
        led->SetLed(state == ChainLed::Done ? CLed::Green : CLed::Red,
                    state == ChainLed::ToCome ? CLed::Off : CLed::On);
    }
    FillChoice(kChainFirstCenterList, m_tool.CenterList, m_tool.FirstCenterObjectIndex);
    FillChoice(kChainCenterList, m_tool.CenterList, m_tool.CenterObjectIndex);
    FillChoice(kChainParentList, m_tool.ParentList, m_tool.ParentObjectIndex);
    FillChoice(kChainChildList, m_tool.ChildList, m_tool.ChildObjectIndex);
    FillChoice(kChainToolParentList, m_tool.ToolParentList, m_tool.ToolParentObjectIndex);
    FillChoice(kChainAddChildList, m_tool.AddList, m_tool.AddChildIndex);
    FillChoice(kChainDeleteChildList, m_tool.DeleteList, m_tool.DeleteChildIndex);
    const std::pair<int, int> modes[] = {{kChainFirstCenterMode, m_tool.FirstCenterPointMode},
                                         {kChainFirstRadiusMode, m_tool.FirstRadiusPointMode},
                                         {kChainCenterMode, m_tool.CenterPointMode},
                                         {kChainRadiusMode, m_tool.RadiusPointMode},
                                         {kChainParentFaceMode, m_tool.ParentFaceMode},
                                         {kChainConnectionMode, m_tool.ConnectionPointMode},
                                         {kChainToolPointMode, m_tool.ToolPointMode},
                                         {kChainToolFaceMode, m_tool.ToolFaceMode}};
    for (const auto& [id, mode] : modes)
        if (auto* choice = dynamic_cast<wxChoice*>(m_controls[id])) choice->SetSelection(mode);
    // Rebuilt on each refresh in ChainList's own order, so LoadChainIndex counts positions in that
    // order.
    m_chains->Clear();
    for (const auto& [name, chain] : m_tool.ChainList)
        m_chains->Append(wxString::FromUTF8(name.GetString()));
    if (m_tool.LoadChainIndex >= 0 && m_tool.LoadChainIndex < static_cast<int>(m_chains->GetCount()))
        m_chains->SetSelection(m_tool.LoadChainIndex);
    // The boxes show the two ends of the list: {5, 8, 3} gives 5 and 3. With a single entry both
    // show the same value.
    if (!m_tool.Radii.empty()) {
        m_firstRadius->ChangeValue(Shown(m_tool.Radii.front()));
        m_radius->ChangeValue(Shown(m_tool.Radii.back()));
    }
    m_name->ChangeValue(wxString::FromUTF8(m_tool.ChainName.GetString()));
    m_linkCount->ChangeValue(wxString::Format("%d", m_tool.LinkCount));
    m_toolAxis->SetSelection(std::clamp(m_tool.ToolAxis, 0, 2));
    if (!m_tool.ChainInWheel.empty()) {
        m_inFirstWheel->SetValue(m_tool.ChainInWheel.front() != 0);
        m_inWheel->SetValue(m_tool.ChainInWheel.back() != 0);
    }
    m_ccw->SetValue(m_tool.CounterClockwise != 0);
    m_reverse->SetValue(m_tool.ToolReverse != 0);
    m_addTool->SetValue(m_tool.AddTool != 0);
    // Covers buttons as well as input controls, since all are registered by control id. It runs
    // with m_updating still set because disabling a control can move the focus and fire its
    // handlers.
    for (auto& [id, window] : m_controls)
        window->Enable(m_tool.ControlEnabled(id));
    m_updating = false;
}

void CChainDlg::ReadControls() {
    // Reading during a refresh would push half-updated boxes back into the tool.
    if (IsWindowDestroyed() || m_updating) return;
    if (!m_tool.Radii.empty()) {
        m_tool.Radii.front() = Number(m_firstRadius);
        // With one radius, front and back are the same element. If 5 is shown in both boxes and
        // the first is changed to 7, writing the second would put 5 back. The wheel flags below
        // follow the same rule.
        if (m_tool.Radii.size() > 1) m_tool.Radii.back() = Number(m_radius);
    }
    m_tool.ChainName = Text(m_name);
    m_tool.LinkCount = std::atoi(m_linkCount->GetValue().utf8_str().data());
    // GetSelection returns -1 when nothing is selected, which becomes axis 0.
    m_tool.ToolAxis = std::max(0, m_toolAxis->GetSelection());
    if (!m_tool.ChainInWheel.empty()) {
        m_tool.ChainInWheel.front() = m_inFirstWheel->GetValue() ? 1 : 0;
        if (m_tool.ChainInWheel.size() > 1) m_tool.ChainInWheel.back() = m_inWheel->GetValue() ? 1 : 0;
    }
    m_tool.CounterClockwise = m_ccw->GetValue() ? 1 : 0;
}

void CChainDlg::SetStatusText(const CString& text) {
    // The message is dropped when the parent isn't a frame.
    if (auto* frame = dynamic_cast<wxFrame*>(GetParent())) frame->SetStatusText(wxString::FromUTF8(text.GetString()));
}

// Blocks until the modal dialog ends. On cancel it returns false and leaves xyz unchanged.
bool CChainDlg::EditTypedValue(double xyz[3]) {
    CAssemblyEdit dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    xyz[0] = dialog.x;
    xyz[1] = dialog.y;
    xyz[2] = dialog.z;
    return true;
}

void CChainDlg::ShowTestPosition() {
    // Pumps messages while the tool's call is still in progress, so handlers may run before that
    // call returns.
    CMessagePump::PumpMessages();
}

void CChainDlg::OnClose() {
    // Set before the tool is told, so a nested close returns at once. The tool closes while the
    // window still exists, and destruction comes last.
    if (m_closing) return;
    m_closing = true;
    m_tool.OnClose();
    DestroyWindow();
}

bool CChainDlg::CloseTool() {
    OnClose();
    return true;
}

void CChainDlg::BringToFront() {
    Show();
    Raise();
}

void CChainDlg::PostNcDestroy() {
    // Detaches the view first so the tool no longer holds a pointer to this dialog when the owner
    // is called.
    m_tool.SetView(nullptr);
    if (m_onGone) {
        // Moved to a local so the callback runs at most once and stays valid even if the owner
        // deletes this dialog inside it. Nothing after the call may touch a member.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
