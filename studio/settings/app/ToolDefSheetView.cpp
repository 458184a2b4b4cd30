/*
 * Shows the tool change page and the turret index page in one modal sheet over a shared
 * CToolDefSheetModel. ShowToolDefSheet builds the sheet on the stack, and Run opens the model,
 * adds the two pages and blocks in DoModal. Each page moves values between its form and its
 * controls through its binder, and storing goes back to the model through the callback the page
 * was given.
 */
#include "settings/app/ToolDefSheetView.h"

#include "core/Services.h"
#include "core/StudioState.h"

#include <wx/sizer.h>

namespace quintar::settings {
namespace {

// Returned by reference, so the same call serves to read the pointer and to assign it.
CToolDefPropertySheet*& Active() {
    static CToolDefPropertySheet* sheet = nullptr;
    return sheet;
}

wxString Caption(unsigned id, const char* fallback) {
    const CString text = LoadStudioString(id);
    return text.IsEmpty() ? wxString(fallback) : wxString::FromUTF8(text.GetString());
}

} // namespace

CSettingsFormPage::CSettingsFormPage(const wxString& caption, int templateId, CSize templateSize, SettingsForm form,
                                     std::function<bool()> store)
    : CPropertyPage(caption, templateSize), m_form(std::move(form)), m_binder(this, m_form, templateId),
      m_store(std::move(store)) {}

void CSettingsFormPage::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_binder.Build(top);
    SetSizer(top);
    // The page keeps its template's size: the scrolled form inside would ask for almost nothing.
    SetMinSize(GetSize());
}

BOOL CSettingsFormPage::OnInitDialog() {
    m_binder.ToControls();
    if (m_form.rulesAtOpening) m_binder.ApplyEnableRules();
    return TRUE;
}

BOOL CSettingsFormPage::OnKillActive() {
    // A bad number keeps the page, and the sheet open on it.
    return m_binder.FromControls() ? TRUE : FALSE;
}

BOOL CSettingsFormPage::OnApply() {
    // Only the page that is active when OK is pressed stores; a refused write keeps the sheet open.
    CPropertySheet* sheet = GetParentSheet();
    // A page without a parent sheet counts as the active one and stores.
    if (sheet && sheet->GetActivePage() != this) return TRUE;
    return m_store() ? TRUE : FALSE;
}

CToolDefPropertySheet::CToolDefPropertySheet(wxWindow* parent)
    : CPropertySheet(Caption(CToolDefSheetModel::kCaption, "Tool Change"), parent, 0, PropertySheetLook::OneNote,
                     125) {}

int CToolDefPropertySheet::Run() {
    // Nothing is added or shown when the model does not open; the caller sees the same 2 as for
    // Cancel.
    if (!m_model.Open()) return 2;
    AddPage(new CSettingsFormPage(Caption(34010, "Tool Change"), CToolChange::kTemplate, CSize(357, 304), MakeToolChangeForm(m_model.loadtl),
                                  [this] { return m_model.Confirm(CToolDefSheetModel::kToolChangePage); }));
    AddPage(new CSettingsFormPage(Caption(34009, "Turret Index"), CTurretIndex::kTemplate, CSize(CTurretIndex::kWidth, CTurretIndex::kHeight), MakeTurretForm(m_model.turret),
                                  [this] { return m_model.Confirm(CToolDefSheetModel::kTurretPage); }));
    HideButton(ID_APPLY_NOW);
    // The previous pointer is put back after DoModal, so a sheet opened while another is showing
    // hands the role back to the outer one, and the outermost leaves null.
    CToolDefPropertySheet* outer = Active();
    Active() = this;
    const int result = DoModal();
    Active() = outer;
    return result;
}

CToolDefPropertySheet* ActiveToolDefSheet() {
    return Active();
}

int ShowToolDefSheet(wxWindow* parent) {
    CToolDefPropertySheet sheet(parent);
    return sheet.Run();
}

} // namespace quintar::settings
