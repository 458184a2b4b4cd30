#include "ui/PropertySheet.h"

#include "ui/TabWnd.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/treebook.h>

// Pages ---------------------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(const wxString& caption, CSize templateSize)
    : m_caption(caption), m_templateSize(templateSize) {}

void CPropertyPage::Attach(CPropertySheet* sheet, wxWindow* book) {
    m_sheet = sheet;
    Create(book, wxID_ANY, m_templateSize);
    CreateControls();
}

void CPropertyPage::SetModified(BOOL modified) {
    if (m_sheet) m_sheet->SetModified(this, modified != FALSE);
}

BOOL CPropertyPage::UpdateData(BOOL saveAndValidate) {
    return ::UpdateData(
               m_controls, [this](CDataExchange* pDX) { DoDataExchange(pDX); }, saveAndValidate != FALSE)
               ? TRUE
               : FALSE;
}

// Sheet ---------------------------------------------------------------------------------------------

CPropertySheet::CPropertySheet(const wxString& caption, wxWindow* parent, UINT selectPage,
                               PropertySheetLook look, int navigationWidth)
    : m_look(look), m_selectPage(selectPage) {
    switch (look) {
    case PropertySheetLook::List:
        SetSheetStyle(wxPROPSHEET_LISTBOOK);
        break;
    case PropertySheetLook::Tree:
        SetSheetStyle(wxPROPSHEET_TREEBOOK);
        break;
    case PropertySheetLook::Tabs:
    case PropertySheetLook::OneNote:
        SetSheetStyle(wxPROPSHEET_NOTEBOOK);
        break;
    }
    Create(parent, wxID_ANY, caption.Left(255), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (auto* list = dynamic_cast<wxListbook*>(GetBookCtrl()); list && navigationWidth > 0)
        list->GetListView()->SetMinSize(wxSize(FromDIP(navigationWidth), -1));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    m_ok = new wxButton(this, wxID_OK, "OK");
    m_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    m_apply = new wxButton(this, ID_APPLY_NOW, "&Apply");
    m_apply->Disable();
    for (wxButton* b : {m_ok, m_cancel, m_apply})
        buttons->Add(b, 0, wxLEFT, FromDIP(6));
    GetInnerSizer()->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(6));

    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressApply(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { PressCancel(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            PressCancel();
        else
            e.Skip();
    });
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
    // Listbook, treebook and notebook send their own event types.
    GetBookCtrl()->Bind(wxEVT_LISTBOOK_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
}

wxBookCtrlBase* CPropertySheet::CreateBookCtrl() {
    if (m_look != PropertySheetLook::OneNote) return wxPropertySheetDialog::CreateBookCtrl();
    auto* tabs =
        new CTabWnd(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP | wxCLIP_CHILDREN);
    tabs->SetActiveTabBoldFont(true);
    tabs->HideScrollButtons(true);
    return tabs;
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page, int image) {
    page->Attach(this, GetBookCtrl());
    m_pages.push_back(page);
    m_model.AddPage(page);
    // The AUI notebook selects its first page itself; the model activates pages when the sheet shows.
    m_syncing = true;
    GetBookCtrl()->AddPage(page, page->GetCaption(), false, image);
    m_syncing = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)]
                                                                  : nullptr;
}

void CPropertySheet::SetPageImages(wxImageList* images) {
    GetBookCtrl()->AssignImageList(images);
}

void CPropertySheet::SetPageHeader(int height, HeaderPainter painter) {
    m_headerPainter = std::move(painter);
    if (height <= 0) {
        if (m_header) m_header->Destroy();
        m_header = nullptr;
        Layout();
        return;
    }
    if (!m_header) {
        m_header = new wxWindow(this, wxID_ANY);
        m_header->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_header->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(m_header);
            const wxRect rect(m_header->GetClientSize());
            dc.SetBackground(wxBrush(GetBackgroundColour()));
            dc.Clear();
            if (m_headerPainter) {
                m_headerPainter(dc, rect, GetActivePage());
                return;
            }
            const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
            const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
            wxRect band = rect;
            band.Deflate(FromDIP(2));
            dc.GradientFillLinear(band, dark, light, wxEAST);
            dc.SetPen(wxPen(dark));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRoundedRectangle(band, FromDIP(4));
            if (CPropertyPage* page = GetActivePage()) {
                dc.SetFont(GetFont().Bold().Scaled(1.2f));
                dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
                dc.DrawLabel(page->GetCaption(), band.Deflate(FromDIP(8), 0),
                             wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            }
        });
        GetInnerSizer()->Insert(0, m_header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    }
    m_header->SetMinSize(wxSize(-1, FromDIP(height)));
    Layout();
    m_header->Refresh();
}

void CPropertySheet::SyncBook() {
    const int active = m_model.GetActiveIndex();
    if (active >= 0 && GetBookCtrl()->GetSelection() != active) {
        m_syncing = true;
        GetBookCtrl()->ChangeSelection(static_cast<size_t>(active));
        m_syncing = false;
        if (m_header) m_header->Refresh();
    }
}

bool CPropertySheet::SetActivePage(int index) {
    if (!m_model.SetActivePage(index)) return false;
    SyncBook();
    return true;
}

void CPropertySheet::OnPageChanging(wxBookCtrlEvent& event) {
    // The AUI notebook's tab row sends the same event type to ask the notebook for the change.
    if (m_syncing || event.GetEventObject() != GetBookCtrl()) {
        event.Skip();
        return;
    }
    if (!m_model.SetActivePage(event.GetSelection()))
        event.Veto();
    else if (m_header)
        m_header->Refresh();
}

void CPropertySheet::ShowFirstPage() {
    if (m_model.GetActiveIndex() >= 0 || m_pages.empty()) return;
    const int first = static_cast<int>(m_selectPage) < GetPageCount() ? static_cast<int>(m_selectPage) : 0;
    if (!m_model.SetActivePage(first)) m_model.SetActivePage(0);
    SyncBook();
}

void CPropertySheet::SetModified(CPropertyPage* page, bool modified) {
    m_model.SetModified(page, modified);
    UpdateApply();
}

void CPropertySheet::UpdateApply() {
    if (m_apply) m_apply->Enable(m_model.IsApplyEnabled());
}

wxButton* CPropertySheet::GetButton(int id) const {
    switch (id) {
    case 1:
    case wxID_OK:
        return m_ok;
    case 2:
    case wxID_CANCEL:
        return m_cancel;
    case ID_APPLY_NOW:
        return m_apply;
    default:
        return nullptr;
    }
}

void CPropertySheet::HideButton(int id) {
    if (wxButton* b = GetButton(id)) {
        b->Hide();
        Layout();
    }
}

void CPropertySheet::SetButtonText(int id, const wxString& text) {
    if (wxButton* b = GetButton(id)) {
        b->SetLabel(text);
        Layout();
    }
}

int CPropertySheet::DoModal() {
    LayoutDialog();
    ShowFirstPage();
    return ShowModal() == wxID_OK ? 1 : 2;
}

bool CPropertySheet::CreateModeless(std::function<void()> onClosed) {
    m_modeless = true;
    m_onClosed = std::move(onClosed);
    LayoutDialog();
    ShowFirstPage();
    return Show();
}

void CPropertySheet::Close(int result) {
    if (m_closing) return;
    if (!m_modeless) {
        EndModal(result);
        return;
    }
    m_closing = true;
    Hide();
    Destroy();
    if (m_onClosed) m_onClosed();
}

bool CPropertySheet::PressApply() {
    const bool ok = m_model.Apply();
    SyncBook();
    UpdateApply();
    return ok;
}

bool CPropertySheet::PressOK() {
    if (!m_model.OnOK()) {
        SyncBook();
        UpdateApply();
        return false;
    }
    Close(wxID_OK);
    return true;
}

void CPropertySheet::PressCancel() {
    m_model.OnCancel();
    Close(wxID_CANCEL);
}

// Wizard-step buttons -------------------------------------------------------------------------------

wxSizer* CWizardStepButtons::Create(wxWindow* parent, bool wizardRunning,
                                    std::function<void(WizardStepResult)> onStep) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* label;
    } buttons[] = {{IDC_WIZARD_BACK, "Back"}, {IDC_WIZARD_NEXT, "Next"}, {IDC_WIZARD_CLOSE, "Close"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new wxButton(parent, buttons[i].id, buttons[i].label);
        b->Show(wizardRunning);
        b->Bind(wxEVT_BUTTON, [this, onStep](wxCommandEvent& e) {
            m_result = WizardStepForButton(e.GetId());
            if (onStep) onStep(m_result);
        });
        m_buttons[i] = b;
        sizer->Add(b, 0, wxLEFT, parent->FromDIP(6));
    }
    return sizer;
}

wxButton* CWizardStepButtons::GetButton(int id) const {
    for (wxButton* b : m_buttons)
        if (b && b->GetId() == id) return b;
    return nullptr;
}
