#pragma once
// Dialog base of the programs: a template in dialog units with controls placed by id,
// anchored resizing, data exchange with the members of the dialog class, modal or modeless.

#include "fw/Geometry.h"
#include "ui/DataExchange.h"
#include "ui/DialogLayout.h"
#include "ui/WindowControls.h"

#include <wx/dialog.h>

class CDialogBase : public wxDialog {
public:
    CDialogBase();

    // Creates the window with a client area of `templateSize` dialog units.
    bool CreateFromTemplate(wxWindow* parent, const wxString& caption, CSize templateSize,
                            long style = wxDEFAULT_DIALOG_STYLE);

    // Places a control created with this dialog as parent at a rectangle in dialog units;
    // the anchor says how it follows a resize.
    template <class T> T* Place(T* control, const CRect& dluRect, const CAnchor& anchor = CAnchor::None()) {
        PlaceWindow(control, dluRect, anchor);
        return control;
    }
    CRect DialogToPixels(const CRect& dluRect) const;
    // Puts `child` where the hidden placeholder control `placeholderId` is, following `anchor`.
    bool PlaceAtPlaceholder(int placeholderId, wxWindow* child, const CAnchor& anchor = CAnchor::None());

    // Shows the dialog modally; answers IDOK (1) or IDCANCEL (2), or the code given to EndDialog.
    int DoModal();
    void EndDialog(int result);

    // Data exchange of all fields; false (dialog stays) at the first bad field.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    wxWindow* GetDlgItem(int id) const { return FindWindow(id); }
    IDataExchangeControls& Controls() { return m_controls; }

protected:
    // Before the dialog shows: the default fills the controls from the members.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // OK: exchange into the members, end with IDOK only when every field is valid.
    virtual void OnOK();
    virtual void OnCancel();

private:
    void PlaceWindow(wxWindow* control, const CRect& dluRect, const CAnchor& anchor);
    void OnInit(wxInitDialogEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnSized(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CWindowControls m_controls;
    CAnchorLayout m_layout;
};

// Window answers of the framework: IDOK/IDCANCEL for wx's OK/Cancel ids, other codes as given.
int DialogAnswer(int wxReturnCode);
