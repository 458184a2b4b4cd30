#pragma once
// A panel laid out from a template in dialog units whose controls follow its size by anchors: the
// body of property pages and of docking dialog bars.

#include "ui/DialogLayout.h"

#include <wx/panel.h>

class CAnchoredPanel : public wxPanel {
public:
    CAnchoredPanel() = default;
    CAnchoredPanel(wxWindow* parent, wxWindowID id, CSize templateSize = CSize(0, 0)) {
        Create(parent, id, templateSize);
    }
    bool Create(wxWindow* parent, wxWindowID id, CSize templateSize = CSize(0, 0));

    // Places a control made with this panel as parent at a rectangle in dialog units.
    template <class T> T* Place(T* control, const CRect& dluRect, const CAnchor& anchor = CAnchor::None()) {
        PlaceWindow(control, dluRect, anchor);
        return control;
    }

private:
    void PlaceWindow(wxWindow* control, const CRect& dluRect, const CAnchor& anchor);
    void OnSized(wxSizeEvent& event);

    CAnchorLayout m_layout;
};
