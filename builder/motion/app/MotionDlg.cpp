/*
 * Builds the machine motion window and keeps its controls in step with the CMotionModeless
 * presenter. An edit goes from a control's event to a call on the presenter or on a page, and
 * results come back through the view methods, which repaint from the state held there. The
 * property list is refilled by a queued call, so a row is not destroyed inside its own event. A
 * tab change passes only while m_pageFromCode is raised. On teardown the pointers from the
 * presenter back to the window and its tab header are cleared before those objects go.
 */
#include "MotionDlg.h"
#include "TrackPageView.h"

#include "fw/NumText.h"
#include "ui/Indicators.h"
#include "ui/PropertyList.h"
#include "ui/TabHost.h"
#include "ui/WindowControls.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

namespace {

// Both helpers name UTF-8 explicitly, because a plain conversion from char* would go through the
// current locale.
wxString Wx(const CString& text) {
    return wxString::FromUTF8(text.GetString());
}
CString Cs(const wxString& text) {
    return CString(text.utf8_str().data());
}

} // namespace

// The tab control as the page host sees it; a change made by the host passes the guard.
struct CMotionModelessDlg::TabHeader : CTabHeader {
    explicit TabHeader(CMotionModelessDlg& dlg) : dlg(dlg) {}
    int GetCurFocus() const override { return dlg.m_tabs->GetCurSel(); }
    // This works because the guard is asked inside SetCurSel; asked any later, it would find the
    // flag lowered again and refuse the change.
    void SetCurFocus(int index) override {
        dlg.m_pageFromCode = true;
        dlg.m_tabs->SetCurSel(index);
        dlg.m_pageFromCode = false;
    }
    TabRect ItemRect(int) const override { return {}; }
    TabRect ClientRect() const override { return {}; }
    CMotionModelessDlg& dlg;
};

// The controls of one direction page (and the centre half of the rotary page).
struct CMotionModelessDlg::PageView : IMotionPageView {
    // The page holds a plain pointer to this view from here until the destructor clears it, so the
    // page has to outlive the view. It does: the pages are reached through m_presenter, which the
    // window declares before m_pageViews and therefore destroys after it.
    PageView(CMotionDirectionPage& page, bool rotary) : page(page), rotary(rotary) { page.SetView(this); }
    ~PageView() override { page.SetView(nullptr); }

    // Runs when the tab host asks for the page. The panel is the wx parent of the controls and
    // deletes them; the pointers kept in this struct only reach them.
    wxWindow* Build(wxWindow* parent) {
        auto* panel = new wxPanel(parent);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        mode = new wxChoice(panel, wxID_ANY);
        // The position in the list is the mode number: it goes to OnDirectionModeChange as it is
        // and comes back from DirectionMode, so the order of the texts must match the mode values.
        for (const char* text : kDirectionModeTexts)
            mode->Append(text);
        row->Add(mode, 1, wxALL, 3);
        // The id has two uses: it is the window id and also the key under which page.Control gives
        // the shown and enabled state.
        objects = new wxChoice(panel, kDirectionObjectList);
        objects->Bind(wxEVT_CHOICE,
                      [this](wxCommandEvent&) { page.OnDirectionObjectListChange(objects->GetSelection()); });
        row->Add(objects, 1, wxALL, 3);
        for (int k = 0; k < 3; ++k) {
            leds[k] = new CLed(panel, kDirectionLeds[k]);
            row->Add(leds[k], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        }
        sizer->Add(row, 0, wxEXPAND);
        auto* vector = new wxBoxSizer(wxHORIZONTAL);
        const char* const labels[3] = {"Vec I", "Vec J", "Vec K"};
        for (int i = 0; i < 3; ++i) {
            vector->Add(new wxStaticText(panel, wxID_ANY, labels[i]), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            edits[i] =
                new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(80, -1), wxTE_PROCESS_ENTER);
            vector->Add(edits[i], 1, wxALL, 3);
            // Skip lets the native edit finish its own focus handling. The text is stored in the
            // page before OnVectorKillFocus, which takes no argument and so can only find it
            // there.
            edits[i]->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent& e) {
                e.Skip();
                page.DirectionTexts[i] = Cs(edits[i]->GetValue());
                page.OnVectorKillFocus();
            });
        }
        sizer->Add(vector, 0, wxEXPAND);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxStaticText(panel, wxID_ANY, "Select Attribute"), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 3);
        // Only the letters differ between the two pages; the handler gets the index, so "Y" and
        // "B" both send 1.
        const char* const letters[3] = {rotary ? "A" : "X", rotary ? "B" : "Y", rotary ? "C" : "Z"};
        for (int i = 0; i < 3; ++i) {
            axis[i] = new wxButton(panel, wxID_ANY, letters[i], wxDefaultPosition, wxSize(40, -1));
            axis[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { page.OnAxisButton(i); });
            buttons->Add(axis[i], 0, wxALL, 3);
        }
        sizer->Add(buttons, 0);
        mode->Bind(wxEVT_CHOICE,
                   [this](wxCommandEvent&) { page.OnDirectionModeChange(mode->GetSelection()); });
        if (rotary) {
            // The cast is valid only because the window passes rotary as true for page 1 alone.
            // The lambdas below capture r by reference, which binds them to the page object itself
            // and not to this local name, so they stay usable after Build returns.
            auto& r = static_cast<CMotionRotary&>(page);
            sizer->Add(new wxStaticText(panel, wxID_ANY, "Center of Rotation"), 0, wxALL, 3);
            centreMode = new wxChoice(panel, wxID_ANY);
            for (const char* text : kCentreModeTexts)
                centreMode->Append(text);
            centreMode->Bind(wxEVT_CHOICE, [this, &r](wxCommandEvent&) {
                r.OnCentreModeChange(centreMode->GetSelection());
            });
            auto* centreRow = new wxBoxSizer(wxHORIZONTAL);
            centreRow->Add(centreMode, 1, wxALL, 3);
            centreObjects = new wxChoice(panel, kCentreObjectList);
            centreObjects->Bind(wxEVT_CHOICE, [this, &r](wxCommandEvent&) {
                r.OnCentreObjectListChange(centreObjects->GetSelection());
            });
            centreRow->Add(centreObjects, 1, wxALL, 3);
            for (int k = 0; k < 4; ++k) {
                centreLeds[k] = new CLed(panel, kCentreLeds[k]);
                centreRow->Add(centreLeds[k], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
            }
            sizer->Add(centreRow, 0, wxEXPAND);
            auto* centre = new wxBoxSizer(wxHORIZONTAL);
            const char* const names[3] = {"X", "Y", "Z"};
            for (int i = 0; i < 3; ++i) {
                centre->Add(new wxStaticText(panel, wxID_ANY, names[i]), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                            3);
                centreEdits[i] = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(80, -1));
                centre->Add(centreEdits[i], 1, wxALL, 3);
                // Unlike the direction vector, the centre reports which coordinate was left, so
                // the index goes along with the call.
                centreEdits[i]->Bind(wxEVT_KILL_FOCUS, [this, &r, i](wxFocusEvent& e) {
                    e.Skip();
                    r.CentreTexts[i] = Cs(centreEdits[i]->GetValue());
                    r.OnCentreKillFocus(i);
                });
            }
            sizer->Add(centre, 0, wxEXPAND);
            auto* spin = new wxBoxSizer(wxHORIZONTAL);
            spin->Add(new wxStaticText(panel, wxID_ANY, "Spindle Id"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            spindle = new wxTextCtrl(panel, wxID_ANY, "0", wxDefaultPosition, wxSize(60, -1));
            // The text goes to the page unparsed; UpdateControls later writes the number in
            // SpindleId back, so the box ends up showing what the page holds.
            spindle->Bind(wxEVT_KILL_FOCUS, [this, &r](wxFocusEvent& e) {
                e.Skip();
                r.OnSpindleIdKillFocus(Cs(spindle->GetValue()));
            });
            spin->Add(spindle, 0, wxALL, 3);
            shortWay = new wxCheckBox(panel, wxID_ANY, "Short Way");
            shortWay->Bind(wxEVT_CHECKBOX,
                           [this, &r](wxCommandEvent&) { r.OnShortWayClicked(shortWay->GetValue()); });
            spin->Add(shortWay, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            sizer->Add(spin, 0);
        }
        panel->SetSizer(sizer);
        this->panel = panel;
        // Must be set before the call below, since UpdateControls returns at once while it is
        // false.
        built = true;
        UpdateControls();
        return panel;
    }

    // A list of the page's objects, shown while a pick needs it.
    void ShowList(wxChoice* list, int id, int selection) {
        if (list->GetCount() != page.ObjectList.size()) {
            list->Clear();
            for (const RowOption& entry : page.ObjectList)
                list->Append(Wx(entry.text));
        }
        // An index of -1 or past the end leaves the list's selection alone. SetSelection raises no
        // choice event, so showing the page's state does not call back into the page.
        if (selection >= 0 && selection < static_cast<int>(list->GetCount())) list->SetSelection(selection);
        list->Show(page.Control(id).shown);
        list->Enable(page.Control(id).enabled);
    }
    // Colour and light are separate: green false with on true gives a lit red lamp, green true
    // with on false an unlit green one.
    void ShowLed(CLed* led, int id) {
        const PageControl& c = page.Control(id);
        led->SetLed(c.green ? CLed::Green : CLed::Red, c.on ? CLed::On : CLed::Off);
        led->Show(c.shown);
    }

    void UpdateControls() override {
        // The page knows this view from the constructor on, possibly well before its tab is built,
        // and until then the control pointers are null.
        if (!built) return;
        ShowList(objects, kDirectionObjectList, page.DirectionListSelection);
        for (int k = 0; k < 3; ++k)
            ShowLed(leds[k], kDirectionLeds[k]);
        mode->SetSelection(page.DirectionMode);
        mode->Enable(page.Control(kDirectionModeList).enabled);
        for (int i = 0; i < 3; ++i) {
            // A box that has the focus keeps its text, so an update cannot replace what the user
            // is typing; it catches up at a later update.
            if (!edits[i]->HasFocus()) edits[i]->ChangeValue(Wx(page.DirectionTexts[i]));
            edits[i]->Enable(page.Control(kDirectionEdits[i]).enabled);
            // The axis buttons follow the page-wide flag, while the edits and lists each have a
            // state of their own.
            axis[i]->Enable(page.ControlsEnabled);
        }
        if (!rotary) {
            // Lists and lamps may just have been shown or hidden. A sizer gives hidden windows no
            // room, so the row must be laid out again.
            panel->Layout();
            return;
        }
        auto& r = static_cast<CMotionRotary&>(page);
        ShowList(centreObjects, kCentreObjectList, r.CentreListSelection);
        for (int k = 0; k < 4; ++k)
            ShowLed(centreLeds[k], kCentreLeds[k]);
        centreMode->SetSelection(r.CentreMode);
        centreMode->Enable(page.Control(kCentreModeList).enabled);
        for (int i = 0; i < 3; ++i) {
            if (!centreEdits[i]->HasFocus()) centreEdits[i]->ChangeValue(Wx(r.CentreTexts[i]));
            centreEdits[i]->Enable(page.Control(kCentreEdits[i]).enabled);
        }
        // The rotary half is reached only past the early return above; on the linear page spindle
        // and shortWay stay null.
        spindle->ChangeValue(wxString::Format("%d", r.SpindleId));
        shortWay->SetValue(r.ShortWay != 0);
        panel->Layout();
    }

    CMotionDirectionPage& page;
    bool rotary;
    // False until Build has made the controls.
    bool built = false;
    wxPanel* panel = nullptr;
    wxChoice* mode = nullptr;
    wxChoice* objects = nullptr;
    CLed* leds[3] = {};
    wxChoice* centreObjects = nullptr;
    CLed* centreLeds[4] = {};
    wxTextCtrl* edits[3] = {};
    wxButton* axis[3] = {};
    wxChoice* centreMode = nullptr;
    wxTextCtrl* centreEdits[3] = {};
    wxTextCtrl* spindle = nullptr;
    wxCheckBox* shortWay = nullptr;
};

// The presenter receives this window as its view before any control exists. That is why its
// OnInitDialog is called near the end of the body and not earlier.
CMotionModelessDlg::CMotionModelessDlg(wxWindow* frame, std::function<void(CMotionModelessDlg*)> onGone)
    : m_presenter(this), m_onGone(std::move(onGone)) {
    CreateModeless(frame, "Machine Motion", wxSize(900, 470), wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_rows = new CPropertyList(this, 2408);
    m_rows->SetMinSize(wxSize(330, 380));
    top->Add(m_rows, 0, wxEXPAND | wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_caption = new wxStaticText(this, 2809, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    right->Add(new wxStaticLine(this, 2810), 0, wxEXPAND | wxALL, 2);
    right->Add(m_caption, 0, wxEXPAND | wxALL, 2);
    right->Add(new wxStaticLine(this, 2811), 0, wxEXPAND | wxALL, 2);
    m_tabs = new CTabHost(this, 2358);
    for (int i = 0; i < 2; ++i) {
        // Pages 0 and 1 must be direction pages, and page 1 the rotary one, because PageView casts
        // on the strength of that flag. The views are stored in page order, as the tab callbacks
        // below pick them by index.
        auto& page = static_cast<CMotionDirectionPage&>(m_presenter.TabHost->Page(i));
        m_pageViews.push_back(std::make_unique<PageView>(page, i == 1));
    }
    m_tabs->AddTab("Linear", [this](wxWindow* parent) { return m_pageViews[0]->Build(parent); });
    m_tabs->AddTab("Rotary", [this](wxWindow* parent) { return m_pageViews[1]->Build(parent); });
    // The third tab appears only if page 2 really is a CMotionPointVec; otherwise m_trackView
    // stays null and TrackView returns null.
    if (auto* track = dynamic_cast<CMotionPointVec*>(&m_presenter.TabHost->Page(2))) {
        m_trackView = std::make_unique<CTrackPageView>(*track);
        m_tabs->AddTab("Track Curve", [this](wxWindow* parent) { return m_trackView->Build(parent); });
    }
    // The page follows the engine: clicks on the tabs change nothing.
    m_tabs->SetChangeGuard([this](int, int) { return m_pageFromCode; });
    // Handed over once the tabs exist, because the header's methods go straight to m_tabs.
    m_header = std::make_unique<TabHeader>(*this);
    m_presenter.TabHost->SetHeader(m_header.get());
    right->Add(m_tabs, 1, wxEXPAND | wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* art;
        const char* tip;
    } specs[] = {{kResetButton, wxART_UNDO, "Reset"},
                 {kDeleteButton, wxART_DELETE, "Delete"},
                 {kResetEnginesButton, wxART_GO_HOME, "Reset Engines"},
                 {kComputeButton, wxART_TICK_MARK, "Compute"}};
    for (const auto& s : specs) {
        auto* button =
            new wxBitmapButton(this, s.id, wxArtProvider::GetBitmap(s.art, wxART_BUTTON, wxSize(16, 16)));
        button->SetToolTip(s.tip);
        button->SetName(s.tip);
        // Kept by command id, so that EnableButton can find the button from the id the presenter
        // passes.
        m_buttons[s.id] = button;
        buttons->Add(button, 0, wxALL, 2);
    }
    m_buttons[kResetButton]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_presenter.OnReset(); });
    m_buttons[kDeleteButton]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_presenter.OnDeleteEngine(); });
    m_buttons[kResetEnginesButton]->Bind(wxEVT_BUTTON,
                                         [this](wxCommandEvent&) { m_presenter.OnResetEngines(); });
    m_buttons[kComputeButton]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A cell still open for editing has not raised its change event yet. Committing it sends
        // the value through OnRowChanged, so the presenter has it before it computes.
        m_rows->CommitEdit();
        m_presenter.CommitEngine();
    });
    right->Add(buttons, 0);
    auto* motion = new wxBoxSizer(wxHORIZONTAL);
    m_slider = new wxSlider(this, 1207, 0, 0, 100);
    m_slider->Bind(wxEVT_SLIDER,
                   [this](wxCommandEvent&) { m_presenter.OnSliderMoved(m_slider->GetValue()); });
    m_value = new wxTextCtrl(this, 2464, "0.000000", wxDefaultPosition, wxSize(100, -1));
    // No value is passed along; the presenter can fetch the text through ReadValue.
    m_value->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        m_presenter.OnValueKillFocus();
    });
    motion->Add(m_slider, 1, wxALL, 2);
    motion->Add(m_value, 0, wxALL, 2);
    right->Add(motion, 0, wxEXPAND);
    top->Add(right, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);

    // Bound on the inner grid, which raises the event; OnRowChanged finds the engine row again
    // from the client data set in FillRows.
    m_rows->GetGrid()->Bind(wxEVT_PG_CHANGED, &CMotionModelessDlg::OnRowChanged, this);
    // Called only now because view methods such as SetSliderPosition and ShowValue use their
    // controls without a null check.
    m_presenter.OnInitDialog();
    // Filled directly, not through ShowRows: no row event is running, and the list should be
    // complete when the window appears.
    FillRows();
    // Below the frame's left edge, near its bottom.
    if (frame) {
        const wxRect f = frame->GetScreenRect();
        // With a frame at (100, 50) that is 800 high and a window 470 high, this gives x = 120 and
        // y = 50 + 800 - 470 - 40 = 340. With a frame only 300 high y would be -160, and max lifts
        // it to 0 so the title bar is not above the screen's origin.
        Move(std::max(0, f.x + 20), std::max(0, f.y + f.height - GetSize().y - 40));
    }
    Show();
}

// m_header is destroyed before m_presenter, so the tab host must let go of it here. The page views
// detach themselves in their own destructors.
CMotionModelessDlg::~CMotionModelessDlg() {
    m_presenter.SetView(nullptr);
    m_presenter.TabHost->SetHeader(nullptr);
}

// Closing is left to the presenter, which ends the window through DestroyWindow. The result is
// therefore read from the window afterwards: false means it is still open.
bool CMotionModelessDlg::CloseTool() {
    OnClose();
    return IsWindowDestroyed();
}

void CMotionModelessDlg::BringToFront() {
    Show();
    Raise();
}

void CMotionModelessDlg::OnClose() {
    // Brings a value still being typed into the presenter before the presenter closes.
    m_rows->CommitEdit();
    m_presenter.OnClose();
}

void CMotionModelessDlg::PostNcDestroy() {
    m_presenter.SetView(nullptr);
    if (m_onGone) {
        // The callback is moved to a local and the member cleared before the call, so it fires
        // once at most. The local also keeps the function alive should the receiver delete this
        // window, and no member is touched afterwards.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}

// Several calls before the next event round lead to one refill: the first raises m_rowsPending and
// the rest return. The window can be destroyed while the call waits, hence the second check inside
// it.
void CMotionModelessDlg::ShowRows() {
    // Rebuilt after the handler that changed them, never under a row's own event.
    if (m_rowsPending || IsWindowDestroyed()) return;
    m_rowsPending = true;
    CallAfter([this] {
        m_rowsPending = false;
        if (!IsWindowDestroyed()) FillRows();
    });
}

void CMotionModelessDlg::FillRows() {
    wxPropertyGrid* grid = m_rows->GetGrid();
    grid->Freeze();
    grid->Clear();
    wxPGProperty* group = nullptr;
    for (int i = 0; i < RowCount; ++i) {
        const EngineRow& row = m_presenter.Rows[i];
        // A row with a group name starts a new group, and the rows after it with an empty name
        // join that group. Rows before the first name are added with a null group.
        if (!row.group.IsEmpty()) group = m_rows->AddGroup(Wx(row.group));
        wxPGProperty* p = nullptr;
        switch (row.kind) {
        case RowKind::List: {
            std::vector<wxString> labels;
            std::vector<int> data;
            // With nothing chosen, a first entry with data -1 shows the row's own text. Options A
            // and B with selected -1 give the data -1, 0, 1 and the placeholder chosen; with
            // selected 1 the data are 0, 1 and B is chosen. A row without options gets the
            // placeholder alone.
            if (row.selected < 0 || row.options.empty()) {
                labels.push_back(Wx(row.value));
                data.push_back(-1);
            }
            for (size_t k = 0; k < row.options.size(); ++k) {
                labels.push_back(Wx(row.options[k].text));
                data.push_back(static_cast<int>(k));
            }
            p = m_rows->AddOptions(group, Wx(row.label), labels, data,
                                   row.options.empty() ? -1 : row.selected, Wx(row.description));
            break;
        }
        case RowKind::Check:
            p = m_rows->AddCheck(group, Wx(row.label), fw::AtoI(row.value) != 0, Wx(row.description));
            break;
        case RowKind::Number:
            p = m_rows->AddDouble(group, Wx(row.label), fw::AtoF(row.value), Wx(row.description));
            break;
        case RowKind::Range:
            // The grid itself holds these values to the range 1 to 999.
            p = m_rows->AddIntRange(group, Wx(row.label), fw::AtoI(row.value), CIntRangeRule{1, 999},
                                    Wx(row.description));
            break;
        case RowKind::Text:
            p = m_rows->AddText(group, Wx(row.label), Wx(row.value), Wx(row.description));
            break;
        }
        if (!p) continue;
        // The row number is stored one higher, so that row 0 differs from a property with no
        // client data. OnRowChanged subtracts one again: row 0 is stored as 1 and read as 0, while
        // an untagged property such as a group reads as -1 and is ignored.
        p->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
        p->Enable(row.enabled);
    }
    grid->Thaw();
}

// Turns the grid's value into the text or option index the presenter expects, chosen by the row's
// kind. The presenter's answer decides whether the grid may keep the value.
void CMotionModelessDlg::OnRowChanged(wxPropertyGridEvent& event) {
    wxPGProperty* p = event.GetProperty();
    if (!p) return;
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(p->GetClientData())) - 1;
    if (row < 0 || row >= RowCount) return;
    const EngineRow& spec = m_presenter.Rows[row];
    bool taken = true;
    if (spec.kind == RowKind::List) {
        // This is the data value given in FillRows, not the place in the drop-down. The
        // placeholder's -1 counts as refused and does not reach the presenter.
        const long option = p->GetValue().GetLong();
        taken = option >= 0 && m_presenter.OnOptionChosen(row, static_cast<int>(option));
    } else if (spec.kind == RowKind::Check) {
        taken = m_presenter.OnPropertyChanged(row, p->GetValue().GetBool() ? "1" : "0");
    } else if (spec.kind == RowKind::Number) {
        CString text;
        // Numbers are passed with five decimals: 12.3456789 arrives as "12.34568".
        text.Format("%.5f", p->GetValue().GetDouble());
        taken = m_presenter.OnPropertyChanged(row, text);
    } else if (spec.kind == RowKind::Range) {
        CString text;
        text.Format("%ld", p->GetValue().GetLong());
        taken = m_presenter.OnPropertyChanged(row, text);
    } else {
        taken = m_presenter.OnPropertyChanged(row, Cs(p->GetValueAsString()));
    }
    // After a refusal the grid still shows the rejected entry, so the rows are refilled from the
    // presenter. That refill is queued, as this code runs inside the row's own event.
    if (!taken) ShowRows();
}

// An id without a button here is ignored.
void CMotionModelessDlg::EnableButton(int id, bool on) {
    if (auto it = m_buttons.find(id); it != m_buttons.end()) it->second->Enable(on);
}

void CMotionModelessDlg::SetSliderPosition(int position) {
    // Positions outside the slider's range stop at its ends: 120 becomes 100 and -5 becomes 0.
    m_slider->SetValue(std::max(0, std::min(100, position)));
}

void CMotionModelessDlg::ShowValue(double value) {
    // Six decimals, in the form of the box's starting text: 2.5 shows as "2.500000". ChangeValue
    // raises no text event.
    m_value->ChangeValue(wxString::Format("%f", value));
}

bool CMotionModelessDlg::ReadValue(double& value) {
    return fw::ParseDouble(Cs(m_value->GetValue()), value);
}

void CMotionModelessDlg::SetCaption(const CString& caption) {
    // The presenter holds this view before the constructor has made the label, so the pointer can
    // still be null.
    if (m_caption) m_caption->SetLabel(Wx(caption));
}
