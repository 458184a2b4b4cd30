/*
 * Shows the preferences as notebook pages built from the field lists of m_model, which holds the
 * values being edited. Controls and swatches are found by page index and control id. A page is
 * filled from the model the first time it is shown; after that, edits flow back into the model as
 * they are made. OnApply reads the numbers once more and then hands the model to Vexel along with
 * the active document's views.
 */
#include "PreferencesDlg.h"

#include "ColorDialogs.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "fw/Reporter.h"
#include "ui/WindowControls.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

using namespace dravik;

// The active model view's document, redrawn after an Apply.
class ActiveViews : public PreferencesViews {
public:
    explicit ActiveViews(CMyglDoc* doc) : m_doc(doc) {}
    void RedrawAllViews() override { m_doc->RedrawViews(); }
    void RebuildAllObjects() override {
        if (C3dWorld* world = m_doc->GetWorld()) world->RebuildAllObjects();
    }

private:
    CMyglDoc* m_doc;
};

// %g drops trailing zeros: 2.50 is shown as 2.5 and 10.0 as 10.
wxString NumberText(float value) { return wxString::Format("%g", static_cast<double>(value)); }

} // namespace

CPreferencesPropSheet::CPreferencesPropSheet(const CString& caption, wxWindow* parent, int selectPage, bool gridOnly)
    : wxDialog(parent, wxID_ANY, ToWxString(caption)), m_model(gridOnly) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = new wxNotebook(this, wxID_ANY);
    for (int i = 0; i < m_model.PageCount(); ++i)
        m_book->AddPage(BuildPage(i), m_model.Page(i).Caption);
    top->Add(m_book, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (auto [id, text] : {std::pair{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}, {wxID_APPLY, "Apply"},
                            {wxID_HELP, "Help"}})
        buttons->Add(new wxButton(this, id, text), 0, wxLEFT, 6);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // OK closes the sheet only after a successful apply. The event is not skipped, so the dialog's
    // default OK handling does not close it anyway. Cancel has no handler here and uses that
    // default.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (OnApply()) EndModal(wxID_OK); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, wxID_APPLY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, wxID_HELP);
    // A page whose numbers do not parse cannot be left. The old selection is -1 when no page was
    // selected, and then there is nothing to read.
    m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        const int from = event.GetOldSelection();
        if (from >= 0 && !ReadPage(from)) event.Veto();
    });
    m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        const int to = event.GetSelection();
        // Asked before Activate, while a first visit can still be told from a later one. Later
        // visits skip FillPage and so keep what the user typed.
        const bool first = !m_model.Page(to).Opened();
        m_model.Activate(to, Vexel);
        if (first) FillPage(to);
    });
    // An index out of range falls back to the first page: 5 on a sheet of three pages opens page
    // 0.
    const int page = selectPage >= 0 && selectPage < m_model.PageCount() ? selectPage : 0;
    // ChangeSelection sends no page events, so the handlers above do not run for the starting page
    // and it is activated and filled by hand.
    m_model.Activate(page, Vexel);
    FillPage(page);
    m_book->ChangeSelection(page);
}

// The grid has three columns, and each kind of field must add exactly three cells, spacers
// included. With one cell too few, the next field would slide up into the same row.
wxPanel* CPreferencesPropSheet::BuildPage(int index) {
    auto* panel = new wxPanel(m_book);
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    for (const PrefField& f : m_model.Page(index).Fields()) {
        const auto key = std::make_pair(index, f.control);
        if (f.kind == PrefKind::Check) {
            auto* box = new wxCheckBox(panel, f.control, f.label);
            // The field is captured by value, since the handler runs long after this loop has
            // ended.
            box->Bind(wxEVT_CHECKBOX, [this, index, f, box](wxCommandEvent&) {
                m_model.Page(index).SetCheck(f.control, box->GetValue() ? 1 : 0);
                // Automatic grid size: the three size boxes are for a grid of fixed size.
                if (f.control == 2336)
                    for (int id : {2331, 2332, 2335})
                        if (wxWindow* w = Control(index, id)) w->Enable(!box->GetValue());
            });
            grid->Add(box);
            grid->AddSpacer(0);
            grid->AddSpacer(0);
            m_controls[key] = box;
        } else if (f.kind == PrefKind::Number) {
            grid->Add(new wxStaticText(panel, wxID_ANY, f.label), 0, wxALIGN_CENTER_VERTICAL);
            auto* text = new wxTextCtrl(panel, f.control, wxEmptyString);
            // Typing stores the numbers as soon as they parse. The result is dropped because text
            // such as "-" is just unfinished, and m_filling keeps the sheet's own filling from
            // being read back.
            text->Bind(wxEVT_TEXT, [this, index, f](wxCommandEvent&) {
                if (!m_filling) ReadPage(index), void();
            });
            grid->Add(text);
            grid->AddSpacer(0);
            m_controls[key] = text;
        } else {
            auto* button = new wxButton(panel, f.control, f.label);
            button->Bind(wxEVT_BUTTON, [this, index, f](wxCommandEvent&) { OnColorButton(index, f.control); });
            auto* swatch = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(40, 20), wxBORDER_SIMPLE);
            grid->Add(button, 0, wxEXPAND);
            grid->Add(swatch, 0, wxALIGN_CENTER_VERTICAL);
            grid->AddSpacer(0);
            m_controls[key] = button;
            m_swatches[key] = swatch;
        }
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxALL, 12);
    panel->SetSizer(outer);
    return panel;
}

wxWindow* CPreferencesPropSheet::Control(int page, int control) const {
    const auto it = m_controls.find({page, control});
    return it == m_controls.end() ? nullptr : it->second;
}

// The page must have been activated first, as the values are used without a null test. ChangeValue
// sets the text without sending a text event, which SetValue would do.
void CPreferencesPropSheet::FillPage(int index) {
    m_filling = true;
    CPreferencesPage& page = m_model.Page(index);
    for (const PrefField& f : page.Fields()) {
        const PrefValue* v = page.Value(f.control);
        if (f.kind == PrefKind::Check)
            static_cast<wxCheckBox*>(Control(index, f.control))->SetValue(v->check != 0);
        else if (f.kind == PrefKind::Number)
            static_cast<wxTextCtrl*>(Control(index, f.control))->ChangeValue(NumberText(v->number));
        else
            PaintSwatch(index, f.control);
    }
    m_filling = false;
}

// Copies the number boxes into the model in field order and stops at the first one that is not a
// number; boxes before it are already stored. Check boxes and colours are not read here, because
// their handlers store them directly.
bool CPreferencesPropSheet::ReadPage(int index) {
    CPreferencesPage& page = m_model.Page(index);
    // A page never opened still has empty boxes, which would not parse, so it counts as valid and
    // keeps its values.
    if (!page.Opened()) return true;
    for (const PrefField& f : page.Fields()) {
        if (f.kind != PrefKind::Number) continue;
        const wxString text = static_cast<wxTextCtrl*>(Control(index, f.control))->GetValue();
        double value = 0;
        // ToCDouble expects a decimal point whatever the user's locale and needs the whole text to
        // be a number: "2.5" passes, "2,5" and "10mm" do not.
        if (!text.ToCDouble(&value)) {
            if (!m_filling && !IsBeingDeleted()) {
                // Typing is not yet a number: the check follows on leaving or applying.
            }
            return false;
        }
        // Compared as float, the type of the stored value. A typed 0.1 differs from a stored 0.1f
        // as a double but matches after the cast, so an unchanged box does not call SetNumber.
        if (page.Value(f.control)->number != static_cast<float>(value))
            page.SetNumber(f.control, static_cast<float>(value));
    }
    return true;
}

void CPreferencesPropSheet::PaintSwatch(int page, int control) {
    const auto it = m_swatches.find({page, control});
    if (it == m_swatches.end()) return;
    unsigned char rgb[3];
    SwatchBytes(m_model.Page(page).Value(control)->color, rgb);
    it->second->SetBackgroundColour(wxColour(rgb[0], rgb[1], rgb[2]));
    it->second->Refresh();
}

void CPreferencesPropSheet::SetPageColor(int page, int control, const C3dColor& color) {
    m_model.Page(page).SetColor(control, color);
    PaintSwatch(page, control);
}

// Works without an open model too; the colour dialog then gets no colour list. The chosen colour
// goes into the page and its swatch, and reaches Vexel with the next apply.
void CPreferencesPropSheet::OnColorButton(int page, int control) {
    C3dWorld* world = nullptr;
    if (CMyglView* view = GetActiveModelView())
        if (CMyglDoc* doc = view->GetModelDocument()) world = doc->GetWorld();
    CEditColorDlg dlg(world ? &world->m_ColorList : nullptr, &m_model.Page(page).Value(control)->color, this);
    if (dlg.DoModal() == 1) SetPageColor(page, control, dlg.GetColor());
}

// Returns false, after a message, when the shown page holds a bad number or the model refuses the
// values. The OK handler relies on this to keep the sheet open.
bool CPreferencesPropSheet::OnApply() {
    const int shown = m_book->GetSelection();
    if (shown >= 0 && !ReadPage(shown)) {
        AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The result is not needed here, since the page-changing handler does not let the user leave a
    // page with a bad number.
    for (int i = 0; i < m_model.PageCount(); ++i)
        if (i != shown) ReadPage(i);
    CMyglView* view = GetActiveModelView();
    CMyglDoc* doc = view ? view->GetModelDocument() : nullptr;
    // May wrap a null document, which its methods would dereference. That is why Apply gets the
    // object only when doc is set.
    ActiveViews views(doc);
    CString message;
    if (!m_model.Apply(Vexel, doc ? &views : nullptr, &message)) {
        AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CPreferencesPropSheet::OnHelp() {
    if (auto* app = dynamic_cast<CMyglApp*>(wxTheApp)) app->WinHelp(static_cast<DWORD_PTR>(m_model.HelpTopic()), 1);
}

// Opens the sheet in its grid-only form on page 0 and blocks until it is closed.
void RunGridPreferences(wxWindow* parent) {
    CPreferencesPropSheet sheet("Grid Settings", parent, 0, true);
    sheet.DoModal();
}
