/*
 * Builds the windows of the Component Assembly and Measure tools and connects them to the
 * pick-step pages that do the work. One panel class serves the pages of both: it makes its
 * controls from a table of rows, boxes and buttons, sends user input to the page through calls and
 * callbacks, and is also the view through which the page sets LEDs, labels, status text and
 * messages. ControlsFromMembers and MembersFromControls carry values between page and controls.
 * Each window makes its panels, hands them to the pages as views, opens the tool and then fills
 * the panels, in that order.
 */
#include "assembly/ui/AssemblyDialogs.h"

#include <cstdlib>
#include <deque>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/TabHosts.h"
#include "fw/Reporter.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

using namespace dravik;

namespace {

// The position in the list is the mode number: the selection goes unchanged to SetMode and Modes
// is shown back as a selection, so the order must agree with the point mode constants. "Edit" has
// to stay last, since rows without typed values take just the first five.
const char* const kPointModes[6] = {"Pick",       "2pt Center",         "3pt Center",
                                    "4pt Center", "Lines Intersection", "Edit"};
// Here too the position is the mode number passed to SetMode.
const char* const kFaceModes[4] = {"Pick", "Three Points", "Vector Edit", "Vector Two Points"};
// Positions are the values of SetPlaneMode and PlaneMode, a numbering separate from the face modes
// above.
const char* const kPlaneModes[3] = {"Pick", "Three Points", "Vector Two Points"};

// Up to 15 significant digits without trailing zeros: 0.1 is shown as 0.1 and not with the binary
// remainder that 17 digits would bring out.
wxString Number(double v) {
    return wxString::Format("%.15g", v);
}

// An unlit LED keeps a dark shade of its colour, so a row still shows whether it is red or green.
// Whatever is not green is drawn red.
wxColour LedColourOf(LedColour colour, bool lit) {
    if (colour == LedColour::Green) return lit ? wxColour(0, 210, 0) : wxColour(0, 80, 0);
    return lit ? wxColour(255, 0, 0) : wxColour(90, 0, 0);
}

// Null when there is no application object or its top window is not a frame; the caller has to
// test for it.
wxFrame* StatusFrame() {
    return wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
}

// The assembly host's header over the notebook: a page chosen by the tool shows at once.
class NotebookHeader : public CTabHeader {
public:
    explicit NotebookHeader(wxNotebook* book) : m_book(book) {}
    int GetCurFocus() const override { return m_book->GetSelection(); }
    // ChangeSelection sends no page-changed event, so a page chosen by the tool does not come back
    // to it as if the user had clicked the tab.
    void SetCurFocus(int index) override {
        if (m_book->GetSelection() != index) m_book->ChangeSelection(static_cast<size_t>(index));
    }
    // The notebook draws and lays out its own tabs, so both rectangles are empty.
    TabRect ItemRect(int) const override { return {}; }
    TabRect ClientRect() const override { return {}; }

private:
    wxNotebook* m_book;
};

// Puts the dialog 20 pixels in from the owner's left edge, at a height taken from the owner's
// height less 1.25 times the dialog's. An owner at x = 100 with height 1000 and a dialog 400 high
// give (120, 500). Negative results become 0, and without an owner the dialog stays where it is.
// The dialog must have its final size by then.
void Place(wxWindow* dialog, wxWindow* owner) {
    if (!owner) return;
    const wxRect frame = owner->GetRect();
    const int x = std::max(0, frame.x + 20);
    const int y = std::max(0, static_cast<int>(frame.height - 1.25 * dialog->GetClientSize().y));
    dialog->Move(x, y);
}

// Plain nodes are kept out of Measure's object lists.
bool Listed(const C3dObject* o) {
    return !o->IsKindOfName("C3dObjectNode");
}

} // namespace

// ---- typed values ---------------------------------------------------------------------------------------

CAssemblyEdit::CAssemblyEdit(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, "Assembly Edit", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    // The fields start at "0", so pressing OK untouched gives the point (0, 0, 0).
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    const char* names[3] = {"X", "Y", "Z"};
    const int ids[3] = {1217, 1218, 2417};
    for (int i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, names[i]), 0, wxALIGN_CENTER_VERTICAL);
        m_boxes[i] = new wxTextCtrl(this, ids[i], "0");
        grid->Add(m_boxes[i], 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
}

// The dialog runs this on OK, and a false result keeps it open with the focus in the field that
// failed. An empty field fails too. Values are stored one at a time, so x may already be set when
// y is refused; that does no harm because the next OK reads all three again. The decimal sign is a
// point in every locale.
bool CAssemblyEdit::TransferDataFromWindow() {
    double* values[3] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (!m_boxes[i]->GetValue().ToCDouble(&v)) {
            wxMessageBox("Please enter a number.", "Assembly Edit", wxOK | wxICON_EXCLAMATION, this);
            m_boxes[i]->SetFocus();
            return false;
        }
        *values[i] = v;
    }
    return true;
}

// ---- page panel ---------------------------------------------------------------------------------------

CPickPagePanel::CPickPagePanel(wxWindow* parent, CPickStepMachine* page, std::vector<Row> rows,
                               std::vector<Box> boxes, std::vector<std::pair<int, const char*>> buttons)
    : wxPanel(parent), m_page(page), m_rows(std::move(rows)), m_boxes(std::move(boxes)) {
    // Six columns: LED, label, choice and three coordinate fields. Every row must add exactly six
    // cells, otherwise the rows after it shift sideways.
    auto* grid = new wxFlexGridSizer(m_rows.empty() ? 1 : 6, 4, 6);
    m_rowObjects.resize(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        auto* led = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(12, 12));
        led->SetBackgroundColour(LedColourOf(LedColour::Red, false));
        m_leds.push_back(led);
        // Without automatic resizing the label keeps its width when SetLabelBold changes its font,
        // so the columns don't move as the current step changes.
        auto* label =
            new wxStaticText(this, wxID_ANY, row.label, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
        // Room for the bold text of the current step.
        wxFont bold = label->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        {
            wxClientDC dc(label);
            dc.SetFont(bold);
            label->SetMinSize(dc.GetTextExtent(row.label) + wxSize(6, 0));
        }
        m_labels.push_back(label);
        // Mode and axis rows get their fixed entries here. Object rows stay empty until
        // ControlsFromMembers, as their list depends on the model.
        auto* choice = new wxChoice(this, row.control);
        if (row.kind == RowKind::PointMode)
            for (int i = 0; i < (row.noEdit ? 5 : 6); ++i)
                choice->Append(kPointModes[i]);
        if (row.kind == RowKind::Axis)
            for (const char* axis : {"X_AXIS", "Y_AXIS", "Z_AXIS"})
                choice->Append(axis);
        // Finds which step row of the page this panel row shows. The value -100 means the row's
        // own index, zero or more names the step row, and another negative value means the row has
        // no step and its LED is hidden. On the part tool page the axis row has -1 and the rows
        // after it name 1, 2 and 3, so step rows 1, 2 and 3 lead to panel rows 2, 3 and 4.
        const int stepRow = row.led == -100 ? static_cast<int>(r) : row.led;
        if (stepRow >= 0) {
            // Gaps are filled with -1, which SetLed and SetLabelBold pass over.
            if (static_cast<int>(m_rowOfStepRow.size()) <= stepRow)
                m_rowOfStepRow.resize(static_cast<size_t>(stepRow) + 1, -1);
            m_rowOfStepRow[static_cast<size_t>(stepRow)] = static_cast<int>(r);
        } else {
            led->Hide();
        }
        if (row.kind == RowKind::FaceMode)
            for (const char* m : kFaceModes)
                choice->Append(m);
        if (row.kind == RowKind::PlaneMode)
            for (const char* m : kPlaneModes)
                choice->Append(m);
        // The row is captured by index and looked up when the event comes, because the loop's own
        // reference is gone by then.
        choice->Bind(wxEVT_CHOICE, [this, r](wxCommandEvent& e) {
            // Drops events that arrive while ControlsFromMembers is writing, so that showing a
            // value is not taken for a choice by the user.
            if (m_filling) return;
            const Row& row = m_rows[r];
            const int sel = e.GetSelection();
            if (row.kind == RowKind::Object) {
                const auto& objects = m_rowObjects[r];
                // Entry 0 is "Pick" and stands for no object, so selecting it chooses nothing.
                if (sel > 0 && sel < static_cast<int>(objects.size()))
                    m_page->ChooseObject(objects[static_cast<size_t>(sel)]);
                // Shows what the page really holds now. If no object was taken, the choice goes
                // back to the earlier one.
                ControlsFromMembers();
            } else if (row.kind == RowKind::PlaneMode) {
                // The cast holds because plane mode rows are made just for the plane page, whose
                // machine is a CCalculatorTab4.
                static_cast<CCalculatorTab4*>(m_page)->SetPlaneMode(sel);
            } else if (row.kind == RowKind::Axis) {
                if (AxisValue) *AxisValue = sel;
            } else {
                // For point and face mode rows, side is the page's mode slot and not the child or
                // parent side. The call may open the typed value dialog before it returns.
                m_page->SetMode(row.side, sel);
            }
        });
        m_choices.push_back(choice);
        grid->Add(led, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(choice, 0, wxEXPAND);
        // Rows without coordinates add three spacers in place of the fields to keep their six
        // cells.
        std::array<wxTextCtrl*, 3> xyz{nullptr, nullptr, nullptr};
        for (int i = 0; i < 3; ++i) {
            if (row.xyz) {
                xyz[static_cast<size_t>(i)] =
                    new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(80, -1));
                grid->Add(xyz[static_cast<size_t>(i)], 0);
            } else {
                grid->AddSpacer(1);
            }
        }
        m_xyz.push_back(xyz);
    }
    auto* right = new wxFlexGridSizer(2, 4, 6);
    for (const Box& box : m_boxes) {
        right->Add(new wxStaticText(this, wxID_ANY, box.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* ctrl = new wxTextCtrl(this, box.control, "", wxDefaultPosition, wxSize(90, -1),
                                    box.result ? wxTE_READONLY : 0);
        // Result boxes are filled from the page and never read back.
        if (box.result) ctrl->Disable();
        // The event is skipped so that the control finishes its own focus handling. The callback
        // is put off until the focus change is over, since it may recompute the assembly and the
        // page may then show a message or rewrite the boxes.
        ctrl->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            if (!m_filling && OnBoxLeft) CallAfter([this] { OnBoxLeft(); });
        });
        m_boxCtrls.push_back(ctrl);
        right->Add(ctrl, 0);
    }
    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, text] : buttons) {
        // Reverse comes in with the buttons but becomes a check box in the right column, so it
        // leaves the loop before a button is made.
        if (id == kCtlReverse) {
            m_reverse = new wxCheckBox(this, id, text);
            m_reverse->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
                // The flag has to be stored first: the callbacks set by the assembly window read
                // it from the page and pass it on.
                if (ReverseFlag) *ReverseFlag = e.IsChecked() ? 1 : 0;
                if (OnReverse) OnReverse();
            });
            right->Add(m_reverse, 0);
            continue;
        }
        auto* button = new wxButton(this, id, text);
        // OnButton is looked up at each click because the window assigns it after this constructor
        // has returned.
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            if (OnButton) OnButton(id);
        });
        buttonColumn->Add(button, 0, wxBOTTOM | wxEXPAND, 4);
    }
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttonColumn, 0, wxALL, 6);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 6);
    sizer->Add(right, 0, wxALL, 6);
    SetSizerAndFit(sizer);
}

// Step rows are translated to panel rows first. Numbers outside the map, and those mapped to -1,
// are ignored, so a page may report a row that has no LED here.
void CPickPagePanel::SetLed(int stepRow, LedColour colour, bool lit) {
    if (stepRow < 0 || stepRow >= static_cast<int>(m_rowOfStepRow.size())) return;
    const int row = m_rowOfStepRow[static_cast<size_t>(stepRow)];
    if (row < 0) return;
    m_leds[static_cast<size_t>(row)]->SetBackgroundColour(LedColourOf(colour, lit));
    m_leds[static_cast<size_t>(row)]->Refresh();
}

// Uses the same translation as SetLed. The label was given room for bold text when it was made.
void CPickPagePanel::SetLabelBold(int stepRow, bool bold) {
    if (stepRow < 0 || stepRow >= static_cast<int>(m_rowOfStepRow.size())) return;
    const int row = m_rowOfStepRow[static_cast<size_t>(stepRow)];
    if (row < 0) return;
    wxFont font = m_labels[static_cast<size_t>(row)]->GetFont();
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_labels[static_cast<size_t>(row)]->SetFont(font);
    m_labels[static_cast<size_t>(row)]->Refresh();
}

// An id that this panel does not have is ignored.
void CPickPagePanel::EnableControl(int control, bool enable) {
    if (wxWindow* w = FindWindow(control)) w->Enable(enable);
}

// The prompt goes to the status bar of the main window, not to the tool's own window; without a
// main frame it is dropped.
void CPickPagePanel::SetStatusText(const CString& text) {
    if (wxFrame* frame = StatusFrame()) frame->SetStatusText(wxString::FromUTF8(text.GetString()));
}

void CPickPagePanel::ShowMessage(const CString& text) {
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

// Any answer other than Yes counts as No.
bool CPickPagePanel::AskYesNo(const CString& text) {
    return AfxMessageBox(text.GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Blocks until the dialog is closed. On Cancel or Escape it returns false and leaves xyz
// untouched, which lets the page stay at its step.
bool CPickPagePanel::EditTypedValue(double xyz[3]) {
    CAssemblyEdit dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    xyz[0] = dialog.x;
    xyz[1] = dialog.y;
    xyz[2] = dialog.z;
    return true;
}

// Writes the page's state into the controls. The guard flag is up for the whole function, so there
// must be no early return between setting and clearing it.
void CPickPagePanel::ControlsFromMembers() {
    m_filling = true;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        wxChoice* choice = m_choices[r];
        if (row.kind == RowKind::Object) {
            // The null at index 0 matches the "Pick" entry, so a position in the choice is also
            // the index into this list.
            std::vector<C3dObject*> objects{nullptr};
            // Only objects still in the model: one deleted while the tool is open is not offered.
            C3dWorld* world = CPickStepMachine::ActiveWorld();
            if (ObjectList)
                for (C3dObject* o : ObjectList(row.side))
                    if (o && world && world->FindObject(o)) objects.push_back(o);
            // The entries are rebuilt only when the list of objects differs from the one shown, by
            // pointer and order.
            if (objects != m_rowObjects[r]) {
                m_rowObjects[r] = objects;
                choice->Clear();
                choice->Append("Pick");
                for (size_t i = 1; i < objects.size(); ++i)
                    choice->Append(wxString::FromUTF8(objects[i]->Name.GetString()));
            }
            // Stays at "Pick" when the page has no object for this side or its object is not in
            // the list.
            int sel = 0;
            for (size_t i = 1; i < objects.size(); ++i)
                if (objects[i] == m_page->Objects[row.side]) sel = static_cast<int>(i);
            choice->SetSelection(sel);
        } else if (row.kind == RowKind::PlaneMode) {
            choice->SetSelection(static_cast<CCalculatorTab4*>(m_page)->PlaneMode());
        } else if (row.kind == RowKind::Axis) {
            if (AxisValue) choice->SetSelection(*AxisValue);
        } else if (row.side >= 0 && row.side < static_cast<int>(m_page->Modes.size())) {
            choice->SetSelection(m_page->Modes[static_cast<size_t>(row.side)]);
        }
        if (row.xyz && RowPoints) {
            // Row r of the panel must be step r of the page for this lookup. The step's side is
            // the index of the measured point: on a measure page, rows 0 and 1 are the object and
            // point of point 0, rows 2 and 3 those of point 1.
            const int point = m_page->Steps()[r].side;
            for (int i = 0; i < 3; ++i)
                m_xyz[r][static_cast<size_t>(i)]->ChangeValue(Number(RowPoints[point][i]));
        }
    }
    // A box is tied to a text, to a number or to neither. ChangeValue sends no text event, so
    // writing here starts nothing.
    for (size_t b = 0; b < m_boxes.size(); ++b) {
        if (m_boxes[b].text) m_boxCtrls[b]->ChangeValue(wxString::FromUTF8(m_boxes[b].text->GetString()));
        if (m_boxes[b].value) m_boxCtrls[b]->ChangeValue(Number(*m_boxes[b].value));
    }
    if (m_reverse && ReverseFlag) m_reverse->SetValue(*ReverseFlag != 0);
    m_filling = false;
}

// Takes typed values back into the page. Choices are not read, as their handlers have already
// passed them on. A number field that does not parse leaves its member as it was.
void CPickPagePanel::MembersFromControls() {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].xyz || !RowPoints) continue;
        const int point = m_page->Steps()[r].side;
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            if (m_xyz[r][static_cast<size_t>(i)]->GetValue().ToCDouble(&v)) RowPoints[point][i] = v;
        }
    }
    for (size_t b = 0; b < m_boxes.size(); ++b) {
        // Texts are copied just as typed, with no check that they are numbers; the page has to
        // deal with that.
        if (m_boxes[b].text) *m_boxes[b].text = m_boxCtrls[b]->GetValue().utf8_str().data();
        if (m_boxes[b].value && !m_boxes[b].result) {
            double v = 0;
            if (m_boxCtrls[b]->GetValue().ToCDouble(&v)) *m_boxes[b].value = v;
        }
    }
    if (m_reverse && ReverseFlag) *ReverseFlag = m_reverse->GetValue() ? 1 : 0;
}

// ---- Component Assembly ------------------------------------------------------------------------------

CAssemblyModeless::CAssemblyModeless(wxWindow* owner, std::function<void(CAssemblyModeless*)> onGone)
    : m_onGone(std::move(onGone)) {
    // Makes one panel for each page of the tool, in page order. The panels and their callbacks
    // hold plain pointers to pages inside m_tool, which therefore must exist as long as a panel
    // can be used.
    CreateModeless(owner, "Component Assembly");
    m_tabs = new wxNotebook(this, 2358);
    using Row = CPickPagePanel::Row;
    using Kind = CPickPagePanel::RowKind;
    auto* facePoint = static_cast<CAssemblyTab1*>(m_tool.Page(kPageFacePoint));
    auto* parentPage = static_cast<CAssemblyTab5*>(m_tool.Page(kPageParent));
    const std::vector<std::pair<int, const char*>> buttons = {
        {kCtlNew, "New"}, {kCtlBack, "Back"}, {kCtlReset, "Reset"}, {kCtlCompute, "Compute"}};
    for (int i = 0; i < m_tool.Host.PageCount; ++i) {
        CPickPagePanel* panel = nullptr;
        if (i == kPageFacePoint) {
            std::vector<std::pair<int, const char*>> withReverse = buttons;
            withReverse.push_back({kCtlReverse, "Reverse"});
            panel = new CPickPagePanel(
                m_tabs, facePoint,
                {Row{"1. Child object : select OBJECT", Kind::Object, 0, kCtlChildObject},
                 Row{"2. Child object : select FACE", Kind::FaceMode, CAssemblyTab1::kChildFaceMode,
                     kCtlChildFaceMode},
                 Row{"3. Child object : select POINT", Kind::PointMode, CAssemblyTab1::kChildPointMode,
                     kCtlChildPointMode},
                 Row{"4. Parent object : select OBJECT", Kind::Object, 1, kCtlParentObject},
                 Row{"5. Parent object : select FACE", Kind::FaceMode, CAssemblyTab1::kParentFaceMode,
                     kCtlParentFaceMode},
                 Row{"6. Parent object : select POINT", Kind::PointMode, CAssemblyTab1::kParentPointMode,
                     kCtlParentPointMode}},
                {{"X", kCtlOffsetX, &facePoint->OffsetX},
                 {"Y", kCtlOffsetY, &facePoint->OffsetY},
                 {"Z", kCtlOffsetZ, &facePoint->OffsetZ},
                 {"Angle", kCtlOffsetAngle, &facePoint->OffsetAngle}},
                withReverse);
            panel->ReverseFlag = &facePoint->ReverseChecked;
            panel->OnReverse = [facePoint] { facePoint->OnReverse(facePoint->ReverseChecked); };
            // Step 7 is the state after the assembly has been computed. Before that, leaving an
            // offset box has nothing to move.
            panel->OnBoxLeft = [facePoint] {
                if (facePoint->Step == 7) facePoint->OnOffsetKillFocus();
            };
            panel->OnButton = [facePoint](int id) {
                if (id == kCtlNew) facePoint->OnNew();
                if (id == kCtlBack) facePoint->OnBack();
                if (id == kCtlReset) facePoint->OnReset();
                if (id == kCtlCompute) facePoint->OnOK();
            };
            // Side 0 is the child and side 1 the parent, the numbers given in the object rows
            // above.
            panel->ObjectList = [facePoint](int side) {
                return side == 0 ? facePoint->ChildCombo : facePoint->ParentCombo;
            };
        } else if (i == kPageParent) {
            panel = new CPickPagePanel(m_tabs, parentPage,
                                       {Row{"1. Select Child Object", Kind::Object, 0, kCtlAssignChild},
                                        Row{"2. Select Parent Object", Kind::Object, 1, kCtlAssignParent}},
                                       {}, buttons);
            panel->OnButton = [parentPage](int id) {
                if (id == kCtlNew) parentPage->OnNew();
                if (id == kCtlBack) parentPage->OnBack();
                if (id == kCtlReset) parentPage->OnReset();
                if (id == kCtlCompute) parentPage->OnOK();
            };
            panel->ObjectList = [parentPage](int side) {
                return side == 0 ? parentPage->ChildCombo : parentPage->ParentCombo;
            };
        } else if (i == kPageThreePoints || i == kPageTwoPoints) {
            // The three-point and two-point pages share this branch and differ in the number of
            // points, control ids, labels and extra controls.
            auto* points = static_cast<CAssemblyPointsPage*>(m_tool.Page(i));
            const bool three = i == kPageThreePoints;
            std::vector<Row> rows;
            rows.push_back(Row{"1. Child object : Select Object", Kind::Object, 0, three ? 2495 : 2560});
            const char* childTexts[3] = {"2. Child object : 1st Point", "3. Child object : 2nd Point",
                                         "4. Child object : 3rd Point"};
            const char* parentTexts3[3] = {"6. Parent object : 1st Point", "7. Parent object : 2nd Point",
                                           "8. Parent object : 3rd Point"};
            const char* parentTexts2[2] = {"5. Parent object : 1st Point", "6. Parent object : 2nd Point"};
            const int childIds[3] = {2489, 2490, 2491}, parentIds[3] = {2492, 2493, 2494};
            // The mode slots run through the child's points first and then the parent's. With n =
            // 3 the parent's first point has slot 3, with n = 2 it has slot 2.
            const int n = points->PointCount();
            for (int k = 0; k < n; ++k)
                rows.push_back(Row{childTexts[k], Kind::PointMode, k, childIds[k]});
            rows.push_back(
                Row{three ? "5. Parent object : Select Object" : "4. Parent object : Select Object",
                    Kind::Object, 1, three ? 2496 : 2561});
            for (int k = 0; k < n; ++k)
                rows.push_back(
                    Row{three ? parentTexts3[k] : parentTexts2[k], Kind::PointMode, n + k, parentIds[k]});
            std::vector<CPickPagePanel::Box> boxes = {{"X", kCtlOffsetX, &points->OffsetX},
                                                      {"Y", kCtlOffsetY, &points->OffsetY},
                                                      {"Z", kCtlOffsetZ, &points->OffsetZ}};
            std::vector<std::pair<int, const char*>> withReverse = buttons;
            // Two point pairs leave a turn about the line through them open, so this page alone of
            // the two offers an angle and Reverse. Three points that are not on one line already
            // fix the position.
            if (!three) {
                boxes.push_back({"Angle", kCtlOffsetAngle, &points->OffsetAngle});
                withReverse.push_back({kCtlReverse, "Reverse"});
            }
            panel = new CPickPagePanel(m_tabs, points, rows, boxes, withReverse);
            panel->ReverseFlag = &points->ReverseChecked;
            panel->OnReverse = [points] { points->OnReverse(points->ReverseChecked); };
            panel->OnBoxLeft = [points] {
                // Offsets are applied on leaving a box only after an assembly in this session, and
                // while Compute is enabled.
                if (points->ComputeEnabled() && points->AssembledThisSession) points->OnOffsetKillFocus();
            };
            panel->OnButton = [points](int id) {
                if (id == kCtlNew) points->OnNew();
                if (id == kCtlBack) points->OnBack();
                if (id == kCtlReset) points->OnReset();
                if (id == kCtlCompute) points->OnOK();
            };
            panel->ObjectList = [points](int side) {
                return side == 0 ? points->ChildCombo : points->ParentCombo;
            };
        } else if (i == kPagePartTool) {
            auto* mount = static_cast<CAssemblyTab4*>(m_tool.Page(i));
            std::vector<std::pair<int, const char*>> withReverse = buttons;
            withReverse.push_back({kCtlReverse, "Reverse"});
            panel = new CPickPagePanel(
                m_tabs, mount,
                {Row{"1.Child Object: Choose (PART or TOOL)", Kind::Object, 0, kCtlPartChild},
                 Row{"2.Child Object : Select AXIS", Kind::Axis, 0, kCtlPartAxis, false, false, -1},
                 Row{"3.Parent Object : Select OBJECT", Kind::Object, 1, kCtlPartParent, false, false, 1},
                 Row{"4.Parent Object : Select FACE", Kind::FaceMode, CAssemblyTab4::kParentFaceMode,
                     kCtlParentFaceMode, false, false, 2},
                 Row{"5.Parent Object : Select POINT", Kind::PointMode, CAssemblyTab4::kParentPointMode,
                     kCtlParentPointMode, false, false, 3}},
                {{"X", kCtlOffsetX, &mount->OffsetX},
                 {"Y", kCtlOffsetY, &mount->OffsetY},
                 {"Z", kCtlOffsetZ, &mount->OffsetZ},
                 {"Angle", kCtlOffsetAngle, &mount->OffsetAngle}},
                withReverse);
            // The axis choice writes its index, 0 to 2 for X to Z, straight into the page and is
            // no step of its own.
            panel->AxisValue = &mount->ChildAxis;
            panel->ReverseFlag = &mount->ReverseChecked;
            panel->OnReverse = [mount] { mount->OnReverse(mount->ReverseChecked); };
            panel->OnBoxLeft = [mount] {
                // This page has four step rows against six on the face-point page, so the
                // assembled state is step 5 here and not 7.
                if (mount->Step == 5) mount->OnOffsetKillFocus();
            };
            panel->OnButton = [mount](int id) {
                if (id == kCtlNew) mount->OnNew();
                if (id == kCtlBack) mount->OnBack();
                if (id == kCtlReset) mount->OnReset();
                if (id == kCtlCompute) mount->OnOK();
            };
            panel->ObjectList = [mount](int side) {
                return side == 0 ? mount->ChildCombo : mount->ParentCombo;
            };
        } else {
            // The remaining page spans a wire between two picked points. Its point rows leave out
            // "Edit", and its boxes are all results tied to numbers.
            auto* span = static_cast<CAssemblyTab6*>(m_tool.Page(i));
            panel = new CPickPagePanel(
                m_tabs, span,
                {Row{"1. Pick Wire", Kind::Object, 0, kCtlWireList},
                 Row{"2. Pick first object", Kind::Object, 1, kCtlWireFirst},
                 Row{"3. Pick first point", Kind::PointMode, 0, kCtlWireFirstMode, false, true},
                 Row{"4. Pick second object", Kind::Object, 2, kCtlWireSecond},
                 Row{"5. Pick second point", Kind::PointMode, 1, kCtlWireSecondMode, false, true}},
                {{"First X", 2450, nullptr, &span->FirstPoint[0], true},
                 {"First Y", 2441, nullptr, &span->FirstPoint[1], true},
                 {"First Z", 2452, nullptr, &span->FirstPoint[2], true},
                 {"Second X", 2454, nullptr, &span->SecondPoint[0], true},
                 {"Second Y", 2455, nullptr, &span->SecondPoint[1], true},
                 {"Second Z", 2456, nullptr, &span->SecondPoint[2], true},
                 {"Length", 2754, nullptr, &span->WireLength, true}},
                buttons);
            panel->OnButton = [span](int id) {
                if (id == kCtlBack) span->OnBack();
                if (id == kCtlReset) span->OnReset();
                if (id == kCtlCompute) span->OnOK();
            };
            panel->ObjectList = [span](int side) {
                std::vector<C3dObject*> list;
                // Both sides of the comparison are truth values: for side 0 only wires pass, for
                // sides 1 and 2 only objects that are not wires. A wire can't be offered as an end
                // for another wire.
                for (C3dObject* o : span->ChildCombo)
                    if (o && (side == 0) == (o->IsKindOfName("C3dObjectWire") != 0)) list.push_back(o);
                return list;
            };
        }
        m_panels.push_back(panel);
        wxString tab(kAssemblyTabLabels[i]);
        // A single ampersand in a tab label would be taken as a keyboard shortcut mark, so it is
        // doubled to be shown.
        tab.Replace("&", "&&");
        m_tabs->AddPage(panel, tab, i == 0);
    }
    // Every page needs its view before Open, because opening a page sets its LEDs and prompt
    // through that view.
    m_tool.SetView(m_panels[0]);
    for (int i = 0; i < m_tool.Host.PageCount; ++i)
        m_tool.Page(i)->SetView(m_panels[static_cast<size_t>(i)]);
    m_header = std::make_unique<NotebookHeader>(m_tabs);
    m_tool.Host.SetHeader(m_header.get());
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        const int page = e.GetSelection();
        // Bound after the pages were added, so building the notebook does not switch the tool. A
        // page that is already current is passed over and keeps its picks.
        if (page != m_tool.Host.CurrentPage) m_tool.OnTabSelChange(page);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxALL | wxEXPAND, 5);
    SetSizerAndFit(sizer);
    // Follows the fit, since the position is worked out from the dialog's final size.
    Place(this, owner);
    m_tool.Open();
    // Runs after Open, when the tool has gathered the objects that the lists offer.
    for (CPickPagePanel* panel : m_panels)
        panel->ControlsFromMembers();
    Show();
}

// Returns false when the tool refuses to close, as when the user answers No to leaving a chosen
// child unassembled; the window then stays. A window that is already destroyed counts as closed.
bool CAssemblyModeless::CloseTool() {
    if (IsWindowDestroyed()) return true;
    if (!m_tool.Close()) return false;
    DestroyWindow();
    return true;
}

// Passes false to Close and ignores its result: the window goes in any case, because its model is
// going too.
void CAssemblyModeless::CloseWithModel() {
    if (IsWindowDestroyed()) return;
    m_tool.Close(false);
    DestroyWindow();
}

void CAssemblyModeless::OnClose() {
    // If the tool refuses, the result is dropped and the window simply stays open.
    CloseTool();
}

void CAssemblyModeless::BringToFront() {
    Raise();
}

void CAssemblyModeless::PostNcDestroy() {
    // The header points to the notebook, which is gone with the window, so the host must let go of
    // it before anything else runs. The callback comes last and nothing touches this object after
    // it.
    m_tool.Host.SetHeader(nullptr);
    if (m_onGone) m_onGone(this);
}

// ---- Measure ------------------------------------------------------------------------------------------

CCalculatorModeless::CCalculatorModeless(wxWindow* owner, std::function<void(CCalculatorModeless*)> onGone)
    : m_onGone(std::move(onGone)) {
    // Like the assembly window, but without a tab header, since this tool does not choose pages
    // itself.
    CreateModeless(owner, "Measure");
    m_tabs = new wxNotebook(this, 2358);
    using Row = CPickPagePanel::Row;
    using Kind = CPickPagePanel::RowKind;
    const std::vector<std::pair<int, const char*>> buttons = {
        {2507, "Back"}, {2506, "Reset"}, {2502, "Compute"}};
    const char* objectLabels[4] = {"Pick first object", "Pick second object", "Pick third object",
                                   "Pick fourth object"};
    const char* pointLabels[4] = {"Pick first point", "Pick second point", "Pick third point",
                                  "Pick fourth point"};
    // Rows keep plain pointers to these texts. Adding to the end of a deque leaves its elements
    // where they are, while a growing vector would move them and break the pointers. The texts end
    // with this constructor, so a row's label must not be read after its panel is made.
    std::deque<std::string> texts; // the row labels while the panels are made
    for (int i = 0; i < 4; ++i) {
        CMeasurePage* page = m_tool.Page(i);
        std::vector<Row> rows;
        std::vector<CPickPagePanel::Box> boxes;
        if (i < 3) {
            // Pages 0, 1 and 2 measure a distance, a circle and a sphere from 2, 3 and 4 points.
            // Each point has an object row and a point row, and its control ids lie 10 apart: the
            // third point, r = 2, has 2582 and 2524.
            const int n = i + 2;
            for (int r = 0; r < n; ++r) {
                texts.push_back(std::to_string(2 * r + 1) + ". " + objectLabels[r]);
                rows.push_back(Row{texts.back().c_str(), Kind::Object, r, 2562 + 10 * r});
                texts.push_back(std::to_string(2 * r + 2) + ". " + pointLabels[r]);
                rows.push_back(Row{texts.back().c_str(), Kind::PointMode, r, 2504 + 10 * r, true, true});
            }
        } else {
            // The plane page has one object and one plane row without coordinate fields.
            rows = {Row{"1. Pick Object", Kind::Object, 0, 2539},
                    Row{"2. Pick Plane", Kind::PlaneMode, 0, 2511}};
        }
        if (i == 0) {
            auto* d = static_cast<CCalculatorTab1*>(page);
            boxes = {{"Distance", 2503, nullptr, &d->Result.distance, true},
                     {"X Distance", 2594, nullptr, &d->Result.dx, true},
                     {"Y Distance", 2595, nullptr, &d->Result.dy, true},
                     {"Z Distance", 2596, nullptr, &d->Result.dz, true}};
        } else if (i == 1 || i == 2) {
            // The circle and sphere pages have the same result boxes, tied to the centre and
            // radius of their own page.
            double* centre = i == 1 ? static_cast<CCalculatorTab2*>(page)->Centre
                                    : static_cast<CCalculatorTab3*>(page)->Centre;
            double* radius = i == 1 ? &static_cast<CCalculatorTab2*>(page)->Radius
                                    : &static_cast<CCalculatorTab3*>(page)->Radius;
            boxes = {{"Center X", 2451, nullptr, &centre[0], true},
                     {"Center Y", 2442, nullptr, &centre[1], true},
                     {"Center Z", 2453, nullptr, &centre[2], true},
                     {"Radius", 2510, nullptr, radius, true}};
        } else {
            auto* plane = static_cast<CCalculatorTab4*>(page);
            boxes = {{"I", 2512, nullptr, &plane->I, true},
                     {"J", 2513, nullptr, &plane->J, true},
                     {"K", 2514, nullptr, &plane->K, true}};
        }
        auto* panel = new CPickPagePanel(m_tabs, page, rows, boxes, buttons);
        // Switches on the coordinate fields, which are filled and read only when this pointer is
        // set.
        panel->RowPoints = page->RowPoints;
        // Every row offers the same objects, so the side is not used and one object may serve for
        // several points.
        panel->ObjectList = [this](int) {
            std::vector<C3dObject*> listed;
            for (C3dObject* o : m_tool.Dimming.Objects())
                if (Listed(o)) listed.push_back(o);
            return listed;
        };
        panel->OnButton = [page](int id) {
            if (id == 2507) page->OnBack();
            if (id == 2506) page->OnReset();
            if (id == 2502) page->OnCompute();
        };
        m_panels.push_back(panel);
        m_tabs->AddPage(panel, kCalculatorTabLabels[i], i == 0);
        page->SetView(panel);
    }
    m_tool.SetView(m_panels[0]);
    for (int i = 0; i < 4; ++i)
        m_tool.Page(i)->SetView(m_panels[static_cast<size_t>(i)]);
    // Each page change goes on to the tool, which takes the marks of the page being left out of
    // the view. Binding after the pages were added keeps their creation from counting as a change.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                 [this](wxBookCtrlEvent& e) { m_tool.OnTabSelChange(e.GetSelection()); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxALL | wxEXPAND, 5);
    SetSizerAndFit(sizer);
    Place(this, owner);
    m_tool.Open();
    for (CPickPagePanel* panel : m_panels)
        panel->ControlsFromMembers();
    Show();
}

// Unlike the assembly window this one can't be refused: measuring leaves nothing unfinished in the
// model, so the result is always true.
bool CCalculatorModeless::CloseTool() {
    if (IsWindowDestroyed()) return true;
    m_tool.Close();
    DestroyWindow();
    return true;
}

void CCalculatorModeless::OnClose() {
    CloseTool();
}

void CCalculatorModeless::BringToFront() {
    Raise();
}

void CCalculatorModeless::PostNcDestroy() {
    if (m_onGone) m_onGone(this);
}
