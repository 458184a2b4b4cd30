/*
 * Builds the wheel, point mode and grid controls of a motion page and keeps them in step with it.
 * User events go straight to m_page, and UpdateControls copies the page's state back into the
 * controls. The control pointers sit in a heap-allocated Controls that is null until Build runs,
 * which is why the refresh paths test it. The page holds a pointer back to this view from
 * construction to destruction. ChoosePointFile uses none of the controls and just asks for a path.
 */
#include "TrackPageView.h"

#include "fw/FileRequest.h"
#include "ui/GridCtrl.h"
#include "ui/Indicators.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

// Pointers for lookup only: wxWidgets parents delete their child windows, so deleting this struct
// frees no control. The edits are flattened as wheel * 3 + axis, so the second box of the second
// wheel is 1 * 3 + 1 = 4.
struct CTrackPageView::Controls {
    wxChoice* modes[2] = {};
    wxChoice* objects[2] = {};
    CLed* leds[2][4] = {};
    wxTextCtrl* edits[6] = {};
    wxChoice* pointMode = nullptr;
    wxButton* import = nullptr;
    CGridCtrl* grid = nullptr;
};

// The page is held by reference and used again in the destructor, so it must outlive the view.
CTrackPageView::CTrackPageView(CMotionPointVec& page) : m_page(page) {
    page.SetView(this);
}

CTrackPageView::~CTrackPageView() {
    // Detaches first, so the page is not left pointing at a destroyed view.
    m_page.SetView(nullptr);
    delete m_controls;
}

// The returned panel belongs to parent, and the controls to the panel or its static boxes, so the
// caller deletes none of them.
wxWindow* CTrackPageView::Build(wxWindow* parent) {
    delete m_controls;
    m_controls = new Controls;
    Controls& c = *m_controls;
    auto* panel = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int modeIds[2] = {kWheel1ModeList, kWheel2ModeList};
    const int listIds[2] = {kWheel1ObjectList, kWheel2ObjectList};
    const int* ledIds[2] = {kWheel1Leds, kWheel2Leds};
    const int* editIds[2] = {kWheel1Edits, kWheel2Edits};
    // The wheel index is 0 or 1 here, but the page's handlers are given w + 1, that is 1 or 2.
    for (int w = 0; w < 2; ++w) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, w == 0 ? "Wheel 1 Center" : "Wheel 2 Center");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        c.modes[w] = new wxChoice(box->GetStaticBox(), modeIds[w]);
        for (const char* text : kCentreModeTexts)
            c.modes[w]->Append(text);
        c.modes[w]->Bind(wxEVT_CHOICE,
                         [this, w](wxCommandEvent& e) { m_page.OnWheelModeChange(w + 1, e.GetInt()); });
        row->Add(c.modes[w], 1, wxALL, 2);
        c.objects[w] = new wxChoice(box->GetStaticBox(), listIds[w]);
        row->Add(c.objects[w], 1, wxALL, 2);
        for (int k = 0; k < 4; ++k) {
            c.leds[w][k] = new CLed(box->GetStaticBox(), ledIds[w][k]);
            row->Add(c.leds[w][k], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        }
        box->Add(row, 0, wxEXPAND);
        auto* xyz = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < 3; ++i) {
            wxTextCtrl* edit =
                new wxTextCtrl(box->GetStaticBox(), editIds[w][i], "", wxDefaultPosition, wxSize(90, -1));
            // wxEVT_TEXT arrives on each change of the text, not just when the field is left, so
            // the page also sees half-typed numbers.
            edit->Bind(wxEVT_TEXT, [this, w, i, edit](wxCommandEvent&) {
                m_page.OnWheelTextChange(w + 1, i, edit->GetValue().utf8_str().data());
            });
            c.edits[w * 3 + i] = edit;
            xyz->Add(edit, 1, wxALL, 2);
        }
        box->Add(xyz, 0, wxEXPAND);
        sizer->Add(box, 0, wxEXPAND | wxALL, 2);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    c.pointMode = new wxChoice(panel, kPointModeList);
    for (const char* text : kTrackPointModeTexts)
        c.pointMode->Append(text);
    c.pointMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { m_page.OnPointModeChange(e.GetInt()); });
    row->Add(c.pointMode, 1, wxALL, 2);
    c.import = new wxButton(panel, kImportButton, "...", wxDefaultPosition, wxSize(48, -1));
    c.import->SetToolTip("File Import");
    c.import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_page.OnImportPoints();
        if (m_controls) m_controls->grid->UpdateFromModel();
    });
    row->Add(c.import, 0, wxALL, 2);
    sizer->Add(row, 0, wxEXPAND);
    auto model = std::make_unique<CMyGridPointVec>();
    // The raw pointer has to be handed over before the move below, after which model is null. The
    // page's pointer does not own the model.
    m_page.UseGrid(model.get());
    c.grid = new CGridCtrl(panel, kPointGridId, std::move(model), wxDefaultPosition, wxSize(-1, 160));
    c.grid->Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [this](CGridNotifyEvent& e) {
        m_page.OnGridItemChanged(e.GetRow(), e.GetCol());
        if (m_controls) m_controls->grid->UpdateFromModel();
    });
    c.grid->Bind(wxEVT_CUSTOMGRID_NOTIFY, [this](CGridNotifyEvent& e) {
        // Other notification codes are ignored.
        if (e.GetCode() == ID_DELETE_ROWS) m_page.OnGridRowsDeleted();
    });
    sizer->Add(c.grid, 1, wxEXPAND | wxALL, 2);
    panel->SetSizer(sizer);
    // Comes last because it uses every pointer in Controls without testing them one by one.
    UpdateControls();
    return panel;
}

// Does nothing before Build, so the page may call it at any time after construction.
void CTrackPageView::UpdateControls() {
    if (!m_controls) return;
    Controls& c = *m_controls;
    const int modes[2] = {m_page.Wheel1Mode, m_page.Wheel2Mode};
    const int listIds[2] = {kWheel1ObjectList, kWheel2ObjectList};
    const int modeIds[2] = {kWheel1ModeList, kWheel2ModeList};
    const int* ledIds[2] = {kWheel1Leds, kWheel2Leds};
    const int* editIds[2] = {kWheel1Edits, kWheel2Edits};
    const std::vector<RowOption>* lists[2] = {&m_page.ObjectList1, &m_page.ObjectList2};
    for (int w = 0; w < 2; ++w) {
        // SetSelection sends no choice event, so a refresh does not come back as a mode change.
        c.modes[w]->SetSelection(modes[w]);
        c.modes[w]->Enable(m_page.Control(modeIds[w]).enabled);
        // Clear drops the selection as well, so the index is set after the list is filled again.
        c.objects[w]->Clear();
        for (const RowOption& option : *lists[w])
            c.objects[w]->Append(option.text.GetString());
        c.objects[w]->SetSelection(w == 0 ? m_page.Wheel1ObjectIndex : m_page.Wheel2ObjectIndex);
        // Object lists and LEDs are shown or hidden, while the mode lists and edits stay visible
        // and are enabled or disabled.
        c.objects[w]->Show(m_page.Control(listIds[w]).shown);
        for (int k = 0; k < 4; ++k) {
            const PageControl& led = m_page.Control(ledIds[w][k]);
            c.leds[w][k]->Show(led.shown);
            c.leds[w][k]->SetLed(led.green ? CLed::Green : CLed::Red, led.on ? CLed::On : CLed::Off);
        }
        for (int i = 0; i < 3; ++i) {
            // ChangeValue, unlike SetValue, sends no wxEVT_TEXT; otherwise each refresh would call
            // OnWheelTextChange.
            c.edits[w * 3 + i]->ChangeValue(m_page.WheelTexts[w * 3 + i].GetString());
            c.edits[w * 3 + i]->Enable(m_page.Control(editIds[w][i]).enabled);
        }
    }
    c.pointMode->SetSelection(m_page.PointMode);
    c.pointMode->Enable(m_page.Control(kPointModeList).enabled);
    // Either condition is enough: a loaded track keeps the button usable even when its page
    // control is disabled.
    c.import->Enable(m_page.Control(kImportButton).enabled || m_page.TrackLoaded);
    c.grid->UpdateFromModel();
    // Showing or hiding a control does not move its neighbours until the sizers are laid out
    // again.
    if (wxWindow* panel = c.grid->GetParent()) panel->Layout();
}

// Leaves path untouched when it returns false, on a cancelled dialog or an empty name list.
bool CTrackPageView::ChoosePointFile(CString& path) {
    fw::FileRequest request;
    request.open = true;
    request.title = kPointFileTitle;
    request.defaultExt = "Track";
    request.filters = fw::ParseFilterText("Point files (*.txt)|*.txt|All Files (*.*)|*.*||", '|');
    if (!fw::AskFile(request) || request.names.empty()) return false;
    // Takes the first name only. Folder "data" and name "a.txt" give "data/a.txt"; with no folder
    // the name is used as it stands.
    path = request.folder.IsEmpty() ? request.names[0] : request.folder + "/" + request.names[0];
    return true;
}
