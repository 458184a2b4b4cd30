#pragma once
// An edit box with a browse button for a file or a folder. The browse asks through the
// framework's file requests, writes the choice into the box and calls the hooks.

#include "fw/FileRequest.h"
#include "fw/String.h"

#include <wx/panel.h>

class wxTextCtrl;
class wxButton;

class CBrowseEdit : public wxPanel {
public:
    CBrowseEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // File browse: default extension without the dot, filter in the framework's "Text|*.a||" form.
    void EnableFileBrowseButton(LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFilter = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    // Folder browse: a chosen folder is written ending in a separator.
    void EnableFolderBrowseButton();
    void EnableBrowseButton(bool enable = true);

    CString GetText() const;
    void SetText(const CString& text);
    wxTextCtrl* GetEdit() const { return m_edit; }
    wxButton* GetBrowseButton() const { return m_button; }

    // The browse button. The default runs the browse; a program may prepare the box first
    // and call the base.
    virtual void OnBrowse();
    // After a browse has written its choice into the box.
    virtual void OnAfterUpdate() {}

private:
    enum class Mode { None, File, Folder };

    wxTextCtrl* m_edit;
    wxButton* m_button;
    Mode m_mode = Mode::None;
    CString m_defExt;
    CString m_filter;
    DWORD m_flags = 0;
};

// The folder with a separator at its end ('/' unless it already ends in '/' or '\').
CString WithTrailingSeparator(const CString& folder);
