/*
 * Converts dialog-unit positions to pixels once, stores them with their anchors, and on each
 * resize moves the child windows to the rectangles the layout computes for the new client size.
 * Create comes first, as it sets the base size and binds the size handler.
 */
#include "ui/AnchoredPanel.h"

bool CAnchoredPanel::Create(wxWindow* parent, wxWindowID id, CSize templateSize) {
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER))
        return false;
    if (templateSize.cx > 0 && templateSize.cy > 0) {
        const wxSize size = ConvertDialogToPixels(wxSize(templateSize.cx, templateSize.cy));
        SetMinSize(size);
        SetSize(size);
        m_layout.SetBaseSize(CSize(size.x, size.y));
    }
    Bind(wxEVT_SIZE, &CAnchoredPanel::OnSized, this);
    return true;
}

void CAnchoredPanel::PlaceWindow(wxWindow* control, const CRect& dluRect, const CAnchor& anchor) {
    const wxPoint topLeft = ConvertDialogToPixels(wxPoint(dluRect.left, dluRect.top));
    const wxSize size = ConvertDialogToPixels(wxSize(dluRect.Width(), dluRect.Height()));
    control->SetSize(topLeft.x, topLeft.y, size.x, size.y);
    // The layout keeps the id, not the pointer, so OnSized simply skips a control that no longer
    // exists.
    m_layout.Add(control->GetId(), CRect(CPoint(topLeft.x, topLeft.y), CSize(size.x, size.y)), anchor);
}

void CAnchoredPanel::OnSized(wxSizeEvent& event) {
    // Lets the panel's default size handling run too.
    event.Skip();
    const wxSize client = GetClientSize();
    for (int i = 0; i < m_layout.GetCount(); ++i)
        if (wxWindow* w = FindWindow(m_layout.GetId(i))) {
            const CRect r = m_layout.Apply(i, CSize(client.x, client.y));
            w->SetSize(r.left, r.top, r.Width(), r.Height());
        }
}
