// "Create Project Doc File" (dialog 462): the documentation file, the APT syntax file, the project's
// CL input type and the documentation level; Go applies them.
#pragma once

#include "core/ProjectDoc.h"

#include <wx/dialog.h>

class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CProjectDoc : public wxDialog {
public:
    CProjectDoc(wxWindow* parent, GlVar ctx);
    // Go: false (the dialog stays) when the documentation file could not be written.
    bool Go();
    quintar::ProjectDocValues Values() const;

private:
    void OnBrowseSyntaxFile();

    GlVar m_ctx;
    wxTextCtrl* m_syntax = nullptr;
    wxTextCtrl* m_doc = nullptr;
    wxChoice* m_input = nullptr;
    wxRadioButton* m_levels[3] = {};
};
