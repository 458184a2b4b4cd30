/*
 * Builds dialogs from template measurements, keeps their controls anchored while resizing, and
 * runs the exchange of data. CreateFromTemplate must come before the placing calls, since it sets
 * the base size and the font that converts dialog units. On showing, OnInitDialog loads the
 * controls; OK saves them and closes only if the save succeeds. Modal and modeless dialogs end
 * through the same EndDialog.
 */
#include "ui/DialogBase.h"

#include "fw/Reporter.h"
#include "ui/Placeholder.h"

CDialogBase::CDialogBase() : m_controls(this) {
    Bind(wxEVT_INIT_DIALOG, &CDialogBase::OnInit, this);
    Bind(wxEVT_BUTTON, &CDialogBase::OnButton, this);
    Bind(wxEVT_SIZE, &CDialogBase::OnSized, this);
    Bind(wxEVT_CHAR_HOOK, &CDialogBase::OnCharHook, this);
}

bool CDialogBase::CreateFromTemplate(wxWindow* parent, const wxString& caption, CSize templateSize,
                                     long style) {
    if (!wxDialog::Create(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style)) return false;
    // Dialog units depend on the font: one is a quarter of the average character width across and
    // an eighth of its height down. With 8 by 16 pixel characters, 100 by 40 units become 200 by
    // 80 pixels.
    const wxSize client = ConvertDialogToPixels(wxSize(templateSize.cx, templateSize.cy));
    SetClientSize(client);
    m_layout.SetBaseSize(CSize(client.x, client.y));
    return true;
}

CRect CDialogBase::DialogToPixels(const CRect& dluRect) const {
    const wxPoint topLeft = ConvertDialogToPixels(wxPoint(dluRect.left, dluRect.top));
    const wxSize size = ConvertDialogToPixels(wxSize(dluRect.Width(), dluRect.Height()));
    return CRect(CPoint(topLeft.x, topLeft.y), CSize(size.x, size.y));
}

void CDialogBase::PlaceWindow(wxWindow* control, const CRect& dluRect, const CAnchor& anchor) {
    const CRect px = DialogToPixels(dluRect);
    control->SetSize(px.left, px.top, px.Width(), px.Height());
    // The layout remembers the id and not the window, and OnSized looks it up again, so ids must
    // be unique within the dialog.
    m_layout.Add(control->GetId(), px, anchor);
}

bool CDialogBase::PlaceAtPlaceholder(int placeholderId, wxWindow* child, const CAnchor& anchor) {
    if (!ReplacePlaceholder(this, placeholderId, child)) return false;
    // The rectangle is read after the swap, because the child has its place only then. If the swap
    // fails, nothing is added to the layout.
    const wxRect r = child->GetRect();
    m_layout.Add(child->GetId(), CRect(r.x, r.y, r.x + r.width, r.y + r.height), anchor);
    return true;
}

void CDialogBase::OnSized(wxSizeEvent& event) {
    // Skip lets the normal wx size handling go on as well.
    event.Skip();
    const wxSize client = GetClientSize();
    for (int i = 0; i < m_layout.GetCount(); ++i) {
        // Each rectangle is computed from the original one, so rounding does not add up over many
        // resizes. An id without a window is passed over.
        if (wxWindow* w = FindWindow(m_layout.GetId(i))) {
            const CRect r = m_layout.Apply(i, CSize(client.x, client.y));
            w->SetSize(r.left, r.top, r.Width(), r.Height());
        }
    }
}

// Translates the wx codes for OK and Cancel to IDOK and IDCANCEL; EndDialog does the reverse.
// Other results pass both ways unchanged.
int DialogAnswer(int wxReturnCode) {
    if (wxReturnCode == wxID_OK) return IDOK;
    if (wxReturnCode == wxID_CANCEL) return IDCANCEL;
    return wxReturnCode;
}

int CDialogBase::DoModal() {
    return DialogAnswer(ShowModal());
}

void CDialogBase::EndDialog(int result) {
    const int code = result == IDOK ? wxID_OK : result == IDCANCEL ? wxID_CANCEL : result;
    // EndModal may be called only while the dialog runs modally. Otherwise the code is stored and
    // the window hidden, not destroyed.
    if (IsModal())
        EndModal(code);
    else {
        SetReturnCode(code);
        Hide();
    }
}

BOOL CDialogBase::UpdateData(BOOL bSaveAndValidate) {
    // The leading :: reaches the free function, which the member of the same name hides.
    return ::UpdateData(
               m_controls, [this](CDataExchange* pDX) { DoDataExchange(pDX); }, bSaveAndValidate != FALSE)
               ? TRUE
               : FALSE;
}

BOOL CDialogBase::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialogBase::OnInit(wxInitDialogEvent&) {
    // wx sends the event on every show; the dialog initialises once per showing.
    OnInitDialog();
}

void CDialogBase::OnOK() {
    // After a failed check the dialog stays open, with the message already shown by the exchange.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialogBase::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialogBase::OnButton(wxCommandEvent& event) {
    // OK and Cancel are not skipped, so the default wxDialog handling cannot close the dialog past
    // OnOK and OnCancel. Other buttons are skipped to reach further handlers.
    if (event.GetId() == wxID_OK)
        OnOK();
    else if (event.GetId() == wxID_CANCEL)
        OnCancel();
    else
        event.Skip();
}

void CDialogBase::OnCharHook(wxKeyEvent& event) {
    // Escape goes through OnCancel so that a dialog can refuse it.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        OnCancel();
        return;
    }
    event.Skip();
}
