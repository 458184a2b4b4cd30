/*
 * Builds the window of the copy tool and keeps its controls in step with two page models, one for
 * copies around a centre and one for copies in rows and columns. A button click runs in three
 * steps: the typed values are read into the model, the model acts, and the controls are rewritten
 * from the model. The models reach back through the two view structs, which forward to the Update
 * and Read methods here. While controls are being rewritten, m_updating blocks list handlers and
 * reads, so half-written boxes never flow back into a model. OpenCopyTarget() names the model that
 * takes the picks; it follows the page on show and is given up on closing.
 */
#include "editing/ui/CopyObjDlg.h"
#include "editing/ui/ToolButtonImages.h"

#include "assembly/ui/AssemblyDialogs.h"
#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "ui/Indicators.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

using namespace dravik;

namespace {

// The weak reference turns null by itself when the window object is deleted, so a closed dialog
// leaves no dangling pointer here.
wxWeakRef<CCopyObjDlg>& OpenDialog() {
    static wxWeakRef<CCopyObjDlg> open;
    return open;
}

// Leading digits count and the rest is dropped: "12.5mm" gives 12.5, while an empty box or plain
// words give 0.
double Number(wxTextCtrl* box) { return std::atof(box->GetValue().utf8_str().data()); }

// Rebuilds the list only if its texts differ from the entries, so a refresh with the same entries
// leaves the control alone. The selection is applied in both cases, but an index outside the list,
// such as -1, is not passed on.
void Fill(wxChoice* choice, const std::vector<CopyListEntry>& list, int selection) {
    std::vector<wxString> texts;
    for (const CopyListEntry& e : list)
        texts.push_back(wxString::FromUTF8(e.text.GetString()));
    // The count is compared first, so the loop below never asks the control for an item it doesn't
    // have.
    bool same = choice->GetCount() == texts.size();
    for (size_t i = 0; same && i < texts.size(); ++i)
        same = choice->GetString(static_cast<unsigned>(i)) == texts[i];
    if (!same) {
        choice->Clear();
        for (const wxString& t : texts)
            choice->Append(t);
    }
    if (selection >= 0 && selection < static_cast<int>(choice->GetCount())) choice->SetSelection(selection);
}

// A page of the host: the notebook shows and places it.
struct NotebookCopyPage : CCopyTabPage {
    void ShowPage(bool) override {}
    void MovePage(const TabRect&, bool) override {}
};

// Lets the tab host drive the notebook as if it were its own tab header. The pointer is borrowed:
// the notebook belongs to the dialog's window tree.
class NotebookHeader : public CTabHeader {
public:
    explicit NotebookHeader(wxNotebook* book) : m_book(book) {}
    int GetCurFocus() const override { return m_book->GetSelection(); }
    void SetCurFocus(int index) override {
        // Selecting a page in the notebook raises its page-changed event, so a request for the
        // page already shown is dropped rather than started again.
        if (m_book->GetSelection() != index) m_book->SetSelection(static_cast<size_t>(index));
    }
    // Empty rectangles are enough, because the pages given to the host ignore MovePage and the
    // notebook does the layout.
    TabRect ItemRect(int) const override { return {}; }
    TabRect ClientRect() const override { return {}; }

private:
    wxNotebook* m_book;
};

} // namespace

// The second test matters because the window can already be destroyed while its C++ object still
// exists and the weak reference is still set.
CCopyObjDlg* CCopyObjDlg::Open() {
    CCopyObjDlg* dlg = OpenDialog().get();
    return dlg && !dlg->IsWindowDestroyed() ? dlg : nullptr;
}

// The order matters. Panels are filled before they become notebook pages, the host gets its header
// and world before it creates pages, and the views are attached before the models start. The first
// full update comes after both models are initialised, and the window is shown last, with its
// controls already filled.
CCopyObjDlg::CCopyObjDlg(wxWindow* owner) {
    CreateModeless(owner, "Copy Object");
    OpenDialog() = this;
    // The views need their back pointer before SetView hands them to the models, since each of
    // their methods goes through dlg.
    m_circleView.dlg = this;
    m_matrixView.dlg = this;
    m_tabs = new wxNotebook(this, 2650);
    m_circlePanel = new wxPanel(m_tabs, 450);
    m_matrixPanel = new wxPanel(m_tabs, 452);
    BuildCircle();
    BuildMatrix();
    m_tabs->AddPage(m_circlePanel, kCopyTabLabels[0], true);
    m_tabs->AddPage(m_matrixPanel, kCopyTabLabels[1]);
    m_host = std::make_unique<CTabCobyObjCtrl>(std::make_unique<NotebookCopyPage>(), std::make_unique<NotebookCopyPage>());
    m_header = std::make_unique<NotebookHeader>(m_tabs);
    m_host->SetHeader(m_header.get());
    // Bound after AddPage, so an event raised while the pages are added can't reach the handler
    // before m_host exists.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) {
        // Pages may still change while the window is being torn down; by then the picks have been
        // given up and must not be taken again.
        if (m_closing) return;
        // The host must handle the change first, because the next line reads the page from its
        // copy mode: 2 means the matrix page (1), any other value the circle page (0).
        m_host->OnSelChange();
        OnPageChanged(m_host->CopyPage(0).CopyMode == 2 ? 1 : 0);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    if (owner) {
        const wxRect frame = owner->GetScreenRect();
        Move(std::max(0, frame.x + 20), std::max(0, static_cast<int>(frame.height - 1.25 * GetClientSize().y)));
    }
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    m_host->SetWorld(world);
    m_host->CreatePages();
    // The objects are collected before they are dimmed to 0.3, and OnClose uses the same
    // collection to undo it.
    m_state.dimming.CollectDimmableObjects(world);
    SetToolTransparency(&m_state.dimming, 0.3, 1);
    m_circle.SetView(&m_circleView);
    m_matrix.SetView(&m_matrixView);
    m_circle.OnInitDialog();
    m_matrix.OnInitDialog();
    // The circle page was added as the selected one, so its model takes the first picks. No page
    // change has run yet to set this.
    OpenCopyTarget() = &m_circle;
    UpdateCircle();
    UpdateMatrix();
    Show();
}

// Lays out the circle page as a three-column grid of LED, label and list. Each control the model
// may enable or disable goes into m_circleControls under its id, which is how UpdateCircle finds
// it later.
void CCopyObjDlg::BuildCircle() {
    wxPanel* p = m_circlePanel;
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    const struct {
        int led, label, list;
        const char* text;
    } rows[4] = {{2672, 2687, kCopyObjectList, "Select Object"},
                 {2673, 2686, kCopyCentreObjectList, "Select Object"},
                 {2674, 2679, kCopyCentreMode, "Select center"},
                 {2675, 2680, kCopyAxisMode, "Select Face"}};
    // The row index is also the LED number asked of the model. Rows 0 and 1 are object lists that
    // stay empty until UpdateCircle fills them; rows 2 and 3 have fixed modes whose position in
    // the list is the mode number, so their order must match the model.
    for (int i = 0; i < 4; ++i) {
        m_circleLeds[i] = new CLed(p, rows[i].led);
        auto* choice = new wxChoice(p, rows[i].list, wxDefaultPosition, wxSize(170, -1));
        if (i == 2)
            for (const char* t : {"Pick", "2 Points", "3 Points", "4 Points", "Edit"})
                choice->Append(t);
        if (i == 3)
            for (const char* t : {"Pick", "3 Points", "Edit"})
                choice->Append(t);
        choice->SetSelection(0);
        const int id = rows[i].list;
        choice->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) {
            // Ignores changes that come from UpdateCircle rewriting the lists rather than from the
            // user.
            if (m_updating) return;
            if (id == kCopyObjectList) m_circle.OnObjectSelected(e.GetInt());
            if (id == kCopyCentreObjectList) m_circle.OnCentreObjectSelected(e.GetInt());
            if (id == kCopyCentreMode) m_circle.OnCentreModeChanged(e.GetInt());
            if (id == kCopyAxisMode) m_circle.OnAxisModeChanged(e.GetInt());
        });
        m_circleControls[id] = choice;
        grid->Add(m_circleLeds[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(p, rows[i].label, rows[i].text), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(choice);
    }
    // Fills the LED cell, so the label and the box land in the second and third columns.
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(p, wxID_ANY, "Number of copies"), 0, wxALIGN_CENTER_VERTICAL);
    m_count = new wxTextCtrl(p, kCopyCount, "1", wxDefaultPosition, wxSize(80, -1));
    grid->Add(m_count);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* text;
        void (CCopyCircle::*action)();
        unsigned image;
    } actions[] = {{kCopyCompute, "Compute", &CCopyCircle::OnCompute, kComputeImage},
                   {kCopyBack, "Back", &CCopyCircle::OnBack, kBackImage},
                   {kCopyReset, "Reset", &CCopyCircle::OnReset, kResetImage},
                   {kCopyNew, "New", &CCopyCircle::OnNew, kNewImage}};
    for (const auto& a : actions) {
        auto* button = new wxButton(p, a.id, a.text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetToolButtonImage(button, a.image);
        // The handler runs long after this function has returned and the local table is gone, so
        // it captures its own copy of the member pointer.
        auto action = a.action;
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            // The typed count must reach the model before the action runs, or Compute would work
            // with the previous number.
            ReadCircle();
            (m_circle.*action)();
            UpdateCircle();
        });
        m_circleControls[a.id] = button;
        buttons->Add(button, 0, wxRIGHT, 6);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxALL, 8);
    sizer->Add(grid, 0, wxALL, 8);
    p->SetSizer(sizer);
}

// Builds the matrix page from one lambda called twice, for the row group and the column group, so
// both have the same layout and differ only in ids and target members. Controls are registered in
// m_matrixControls for enabling, in m_matrixShown for hiding, and LEDs also in m_matrixLeds.
void CCopyObjDlg::BuildMatrix() {
    wxPanel* p = m_matrixPanel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* text;
        void (CCopyMatrix::*action)();
        unsigned image;
    } actions[] = {{kMatCompute, "Compute", &CCopyMatrix::OnCompute, kComputeImage},
                   {kMatReset, "Reset", &CCopyMatrix::OnReset, kResetImage},
                   {kMatNew, "New", &CCopyMatrix::OnNew, kNewImage}};
    for (const auto& a : actions) {
        auto* button = new wxButton(p, a.id, a.text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetToolButtonImage(button, a.image);
        auto action = a.action;
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            ReadMatrix();
            (m_matrix.*action)();
            UpdateMatrix();
        });
        m_matrixControls[a.id] = button;
        buttons->Add(button, 0, wxRIGHT, 6);
    }
    sizer->Add(buttons, 0, wxALL, 8);
    // An LED goes into two maps because UpdateMatrix sets its colour from one and its visibility
    // from the other.
    auto led = [&](wxWindow* parent, int id) {
        auto* l = new CLed(parent, id);
        m_matrixLeds[id] = l;
        m_matrixShown[id] = l;
        return l;
    };
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(led(p, kMatObjectLed), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(new wxStaticText(p, 2736, "Select Object"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    auto* objects = new wxChoice(p, kMatObjectList, wxDefaultPosition, wxSize(170, -1));
    objects->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // Unlike the lists inside the groups, this one passes the choice straight to the model,
        // without reading or rewriting the boxes here.
        if (!m_updating) m_matrix.OnObjectSelected(e.GetInt());
    });
    m_matrixControls[kMatObjectList] = objects;
    top->Add(objects);
    sizer->Add(top, 0, wxALL, 8);
    const char* const distanceModes[2] = {"Pick", "Edit"};
    const char* const directionModes[7] = {"Pick", "X", "Y", "Z", "Three Points", "Vector Two Points", "Vector Edit"};
    auto group = [&](bool column) {
        // Index into the two-row id tables and the model's per-line arrays: 0 for the row, 1 for
        // the column.
        const int line = column ? 1 : 0;
        auto* box = new wxStaticBoxSizer(wxVERTICAL, p, column ? "Column" : "Row");
        // LEDs, label, control.
        auto* grid = new wxFlexGridSizer(3, 4, 6);
        wxWindow* parent = box->GetStaticBox();
        // Puts several LEDs into one grid cell, so that hiding some of them doesn't shift the
        // columns of the grid.
        auto leds = [&](std::initializer_list<int> ids) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            for (int id : ids)
                row->Add(led(parent, id), 0, wxRIGHT, 2);
            grid->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        };
        auto label = [&](int id, const char* text) {
            auto* l = new wxStaticText(parent, id, text);
            // Captions without an id are always visible; only labels with an id can be hidden by
            // the model.
            if (id != wxID_ANY) m_matrixShown[id] = l;
            grid->Add(l, 0, wxALIGN_CENTER_VERTICAL);
        };
        // Creates a captioned box and stores it in the dialog member passed by reference, so the
        // Update and Read methods can use it directly.
        auto text = [&](int id, const char* caption, wxTextCtrl*& out, const char* value) {
            grid->AddSpacer(1);
            label(wxID_ANY, caption);
            out = new wxTextCtrl(parent, id, value, wxDefaultPosition, wxSize(70, -1));
            grid->Add(out);
            m_matrixControls[id] = out;
        };
        // Mode lists take their natural width; object lists get 170 pixels, since they are empty
        // at this point and their names come later. A selection of -1 leaves nothing selected.
        auto choice = [&](int id, const char* const* items, int n, int selection) {
            auto* c = new wxChoice(parent, id, wxDefaultPosition, wxSize(id == kMatRowDistanceMode ||
                id == kMatColumnDistanceMode || id == kMatRowDirectionMode || id == kMatColumnDirectionMode ? -1 : 170, -1));
            for (int i = 0; i < n; ++i)
                c->Append(items[i]);
            if (selection >= 0) c->SetSelection(selection);
            grid->Add(c);
            m_matrixControls[id] = c;
            return c;
        };
        auto objectList = [&](int id, bool distance) {
            wxChoice* c = choice(id, nullptr, 0, -1);
            m_matrixShown[id] = c;
            // The values are captured by copy, because the lambda's parameters and the group's
            // locals are gone when the event arrives.
            c->Bind(wxEVT_CHOICE, [this, column, distance](wxCommandEvent& e) {
                if (m_updating) return;
                // Saves what has been typed before UpdateMatrix rewrites every box. If the user
                // types a distance of 25 and then picks from this list without the read, the box
                // would fall back to the model's old value.
                ReadMatrix();
                if (distance)
                    m_matrix.OnDistanceObjectSelected(column, e.GetInt());
                else
                    m_matrix.OnDirectionObjectSelected(column, e.GetInt());
                UpdateMatrix();
            });
        };
        auto mode = [&](int id, const char* const* items, int n, int selection) {
            wxChoice* c = choice(id, items, n, selection);
            // One handler serves all four mode lists; the id tells a distance mode from a
            // direction mode, and column tells the line.
            c->Bind(wxEVT_CHOICE, [this, id, column](wxCommandEvent& e) {
                if (m_updating) return;
                ReadMatrix();
                if (id == kMatRowDistanceMode || id == kMatColumnDistanceMode)
                    m_matrix.OnDistanceModeChanged(column, e.GetInt());
                else
                    m_matrix.OnDirectionModeChanged(column, e.GetInt());
                UpdateMatrix();
            });
        };
        text(column ? kMatColumnCount : kMatRowCount, "Number of copies", column ? m_columnCount : m_rowCount, "0");
        grid->AddSpacer(1);
        label(column ? 2747 : 2746, "Select Distance");
        // Starts on "Edit", as the direction list below starts on "Vector Edit" (index 6). These
        // are placeholders until the first UpdateMatrix shows the model's own modes.
        mode(column ? kMatColumnDistanceMode : kMatRowDistanceMode, distanceModes, 2, 1);
        leds({kMatLineLeds[line][0], kMatLineLeds[line][1], kMatLineLeds[line][2]});
        label(kMatDistanceObjectLabel[line], "Select Object");
        objectList(column ? kMatColumnDistanceObjectList : kMatRowDistanceObjectList, true);
        text(column ? kMatColumnDistance : kMatRowDistance, "Distance", column ? m_columnDistance : m_rowDistance, "0");
        leds({kMatLineLeds[line][3]});
        label(column ? 2743 : 2739, "Select Vector");
        mode(column ? kMatColumnDirectionMode : kMatRowDirectionMode, directionModes, 7, 6);
        leds({kMatLineLeds[line][4], kMatPointLeds[line][0], kMatPointLeds[line][1], kMatPointLeds[line][2]});
        label(kMatDirectionObjectLabel[line], "Select Object");
        objectList(column ? kMatColumnDirectionObjectList : kMatRowDirectionObjectList, false);
        box->Add(grid, 0, wxALL, 4);
        auto* xyz = new wxBoxSizer(wxHORIZONTAL);
        // Box ids in X, Y, Z order, first for the row and then for the column. UpdateMatrix names
        // the column's three ids again, so the two places must agree.
        const int ids[2][3] = {{2707, 2712, 2708}, {2719, 2720, 2721}};
        for (int i = 0; i < 3; ++i) {
            wxTextCtrl*& out = column ? m_columnDirection[i] : m_rowDirection[i];
            out = new wxTextCtrl(parent, ids[column][i], i == 0 ? "1" : "0", wxDefaultPosition, wxSize(60, -1));
            m_matrixControls[ids[column][i]] = out;
            xyz->Add(out, 0, wxRIGHT, 4);
        }
        box->Add(xyz, 0, wxALL, 4);
        return box;
    };
    sizer->Add(group(false), 0, wxALL | wxEXPAND, 8);
    m_status = new wxStaticText(p, 2749, "", wxDefaultPosition, wxSize(260, -1));
    sizer->Add(m_status, 0, wxLEFT | wxRIGHT, 8);
    m_addColumn = new wxCheckBox(p, kMatAddColumn, "Add column");
    m_addColumn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Same order as the buttons: typed values are read first, so ticking the box doesn't lose
        // them in the update.
        ReadMatrix();
        m_matrix.OnAddColumn(e.IsChecked());
        UpdateMatrix();
    });
    m_matrixControls[kMatAddColumn] = m_addColumn;
    sizer->Add(m_addColumn, 0, wxALL, 8);
    sizer->Add(group(true), 0, wxALL | wxEXPAND, 8);
    p->SetSizer(sizer);
}

// Writes the whole circle page from its model. The casts rely on BuildCircle having registered a
// wxChoice under each of these ids; an unknown id would give a null pointer from the map.
void CCopyObjDlg::UpdateCircle() {
    if (IsWindowDestroyed()) return;
    m_updating = true;
    for (int i = 0; i < 4; ++i) {
        const int s = m_circle.LedState(i);
        // LED states map as 0 to off, 2 to green and lit, and any other value to red and lit.
        m_circleLeds[i]->SetLed(s == 2 ? CLed::Green : CLed::Red, s == 0 ? CLed::Off : CLed::On);
    }
    Fill(static_cast<wxChoice*>(m_circleControls[kCopyObjectList]), m_circle.List, m_circle.ObjectIndex);
    Fill(static_cast<wxChoice*>(m_circleControls[kCopyCentreObjectList]), m_circle.List, m_circle.CentreObjectIndex);
    static_cast<wxChoice*>(m_circleControls[kCopyCentreMode])->SetSelection(m_circle.CentreMode);
    static_cast<wxChoice*>(m_circleControls[kCopyAxisMode])->SetSelection(m_circle.AxisMode);
    // ChangeValue, unlike SetValue, sends no text event.
    m_count->ChangeValue(wxString::Format("%d", m_circle.Count));
    for (auto& [id, window] : m_circleControls)
        window->Enable(m_circle.ControlEnabled(id));
    m_updating = false;
}

// Does nothing during an update, when the box may still hold the old count and would overwrite the
// model's new one. Text without a leading number reads as 0.
void CCopyObjDlg::ReadCircle() {
    if (m_updating || IsWindowDestroyed()) return;
    m_circle.Count = std::atoi(m_count->GetValue().utf8_str().data());
}

// Writes the whole matrix page from its model, then lays the window out again if any item appeared
// or vanished. The lists are filled with m_updating set, so their handlers stay silent.
void CCopyObjDlg::UpdateMatrix() {
    if (IsWindowDestroyed()) return;
    m_updating = true;
    Fill(static_cast<wxChoice*>(m_matrixControls[kMatObjectList]), m_matrix.List, m_matrix.ObjectIndex);
    const int objectLists[2][2] = {{kMatRowDistanceObjectList, kMatRowDirectionObjectList},
                                   {kMatColumnDistanceObjectList, kMatColumnDirectionObjectList}};
    for (int line = 0; line < 2; ++line) {
        Fill(static_cast<wxChoice*>(m_matrixControls[objectLists[line][0]]), m_matrix.List,
             m_matrix.DistanceObjectIndex[line]);
        Fill(static_cast<wxChoice*>(m_matrixControls[objectLists[line][1]]), m_matrix.List,
             m_matrix.DirectionObjectIndex[line]);
    }
    for (auto& [id, led] : m_matrixLeds) {
        const int s = m_matrix.LedState(id);
        led->SetLed(s == 2 ? CLed::Green : CLed::Red, s == 0 ? CLed::Off : CLed::On);
    }
    // Only a real change of visibility asks for a new layout, which spares the window a resize on
    // every ordinary update.
    bool relayout = false;
    for (auto& [id, window] : m_matrixShown) {
        const bool shown = m_matrix.ControlShown(id);
        if (window->IsShown() != shown) {
            window->Show(shown);
            relayout = true;
        }
    }
    m_rowCount->ChangeValue(wxString::Format("%d", m_matrix.RowCount));
    m_columnCount->ChangeValue(wxString::Format("%d", m_matrix.ColumnCount));
    // Ten significant digits are shown, and ReadMatrix takes the value back from this text. A
    // third therefore becomes 0.3333333333 in the model after one round trip.
    m_rowDistance->ChangeValue(wxString::Format("%.10g", m_matrix.RowDistance));
    m_columnDistance->ChangeValue(wxString::Format("%.10g", m_matrix.ColumnDistance));
    for (int i = 0; i < 3; ++i) {
        m_rowDirection[i]->ChangeValue(wxString::Format("%.10g", m_matrix.RowDirection[i]));
        m_columnDirection[i]->ChangeValue(wxString::Format("%.10g", m_matrix.ColumnDirection[i]));
    }
    static_cast<wxChoice*>(m_matrixControls[kMatRowDistanceMode])->SetSelection(m_matrix.RowDistanceMode);
    static_cast<wxChoice*>(m_matrixControls[kMatColumnDistanceMode])->SetSelection(m_matrix.ColumnDistanceMode);
    static_cast<wxChoice*>(m_matrixControls[kMatRowDirectionMode])->SetSelection(m_matrix.RowDirectionMode);
    static_cast<wxChoice*>(m_matrixControls[kMatColumnDirectionMode])->SetSelection(m_matrix.ColumnDirectionMode);
    m_addColumn->SetValue(m_matrix.AddColumn);
    m_status->SetLabel(wxString::FromUTF8(m_matrix.Status.GetString()));
    for (auto& [id, window] : m_matrixControls) {
        // The column's three direction boxes are enabled together with the column's direction mode
        // list; every other control is asked for under its own id.
        const bool column = id == 2719 || id == 2720 || id == 2721;
        window->Enable(column ? m_matrix.ControlEnabled(kMatColumnDirectionMode) : m_matrix.ControlEnabled(id));
    }
    // Cached best sizes are dropped from the inside out, panel and then notebook, before the
    // dialog's sizer works out the new window size. With a stale size in between, newly shown
    // items could be cut off.
    if (relayout) {
        m_matrixPanel->Layout();
        m_matrixPanel->InvalidateBestSize();
        m_tabs->InvalidateBestSize();
        if (GetSizer()) GetSizer()->SetSizeHints(this);
    }
    m_updating = false;
}

// Takes all typed values at once; the lists are not read here, as their handlers report changes to
// the model directly.
void CCopyObjDlg::ReadMatrix() {
    if (m_updating || IsWindowDestroyed()) return;
    m_matrix.RowCount = std::atoi(m_rowCount->GetValue().utf8_str().data());
    m_matrix.ColumnCount = std::atoi(m_columnCount->GetValue().utf8_str().data());
    m_matrix.RowDistance = Number(m_rowDistance);
    m_matrix.ColumnDistance = Number(m_columnDistance);
    for (int i = 0; i < 3; ++i) {
        m_matrix.RowDirection[i] = Number(m_rowDirection[i]);
        m_matrix.ColumnDirection[i] = Number(m_columnDirection[i]);
    }
}

// Shows the text in the owner's status bar and does nothing if the parent isn't a frame. Only the
// circle view forwards here; the matrix page shows its status in its own label.
void CCopyObjDlg::SetStatus(const CString& text) {
    if (auto* frame = dynamic_cast<wxFrame*>(GetParent())) frame->SetStatusText(wxString::FromUTF8(text.GetString()));
}

// Asks for a point in a modal dialog. On cancel it returns false and leaves xyz untouched.
bool CCopyObjDlg::EditTyped(double xyz[3]) {
    CAssemblyEdit dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    xyz[0] = dialog.x;
    xyz[1] = dialog.y;
    xyz[2] = dialog.z;
    return true;
}

// The notebook reports this change like a click on the tab, so the host, the highlights and the
// pick target follow by the same path.
void CCopyObjDlg::SelectPage(int page) {
    m_tabs->SetSelection(static_cast<size_t>(page));
}

// Drops a half-finished pick of the page being left and hands the picks to the model of the new
// one. Without an active world only the dimming and the target are renewed.
void CCopyObjDlg::OnPageChanged(int page) {
    C3dWorld* world = nullptr;
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (world) {
        if (C3dObject* picked = world->m_AssemChild) {
            // The highlighted face is reset while its index is still known, and only if it isn't
            // negative, since the cast would turn -1 into a huge face number.
            if (picked->HighlightedFace >= 0) picked->ResetFaceHighlight(static_cast<unsigned>(picked->HighlightedFace));
            picked->HighlightedFace = -1;
            picked->ResetPointHighlight();
        }
        world->m_AssemChild = nullptr;
        world->m_PickHint = 0;
    }
    SetToolTransparency(&m_state.dimming, 0.3, 0);
    // The cast gives both branches a common type; the two model pointers are unrelated classes to
    // the conditional operator.
    OpenCopyTarget() = page == 1 ? static_cast<PickTargetProtocol*>(&m_matrix) : &m_circle;
}

// Undoes what the tool did to the scene, frees the pick target and destroys the window. The flag
// is set first, so a second call, or a page change during closing, does nothing.
void CCopyObjDlg::OnClose() {
    if (m_closing) return;
    m_closing = true;
    // Every object gets back its own alpha; the copies stay in the model.
    SetToolTransparency(&m_state.dimming, 1.0, 0);
    C3dWorld* world = nullptr;
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (world) {
        world->ClearAssemblySelection();
        world->m_PickHint = 0;
        world->m_PickToolOpen = 0;
    }
    if (doc) {
        doc->CopyPicking = 0;
        doc->RedrawViews();
    }
    // Cleared only if it still points to one of this dialog's models, so a target set by someone
    // else survives.
    if (OpenCopyTarget() == &m_circle || OpenCopyTarget() == &m_matrix) OpenCopyTarget() = nullptr;
    if (auto* f = dynamic_cast<wxFrame*>(GetParent())) f->SetStatusText("Ready");
    // Comes last, because everything above still uses the dialog's members and its parent.
    DestroyWindow();
}

bool CCopyObjDlg::CloseTool() {
    OnClose();
    return true;
}

void CCopyObjDlg::BringToFront() {
    Show();
    Raise();
}

// Cuts the links between the members before they are deleted. m_header and the views are declared
// after the host and the models, so they are destroyed first and would leave stale pointers
// behind. The target is checked again for a window destroyed without passing through OnClose.
void CCopyObjDlg::PostNcDestroy() {
    if (m_host) m_host->SetHeader(nullptr);
    m_circle.SetView(nullptr);
    m_matrix.SetView(nullptr);
    if (OpenCopyTarget() == &m_circle || OpenCopyTarget() == &m_matrix) OpenCopyTarget() = nullptr;
}
