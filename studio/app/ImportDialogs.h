// The windows that take macros ("Import Macro", dialog 214) and user dialogs ("Import User Dialog",
// dialog 325) from another project into the open one, after the engine has read the file.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxTextCtrl;

// The import entries must be in the engine (ZelAPI_POST_Import with the entries' arguments); OK
// brings the chosen ones in, OK and Cancel release the entries.
class CImportMacroDlg : public wxDialog {
public:
    CImportMacroDlg(wxWindow* parent, GlVar ctx, const char* file);
    ~CImportMacroDlg() override;

    wxListBox* List() const { return m_list; }
    // The current item's text and description in place of the list; Back returns to it.
    void View();
    void Back();
    void Finish(bool ok);

private:
    GlVar m_ctx;
    CString m_file;
    bool m_entriesReleased = false;
    wxListBox* m_list = nullptr;
    wxCheckBox* m_verify = nullptr;
    wxButton* m_back = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxWindow* m_listButtons[3] = {};
};

// The engine's user dialog list holds the file's dialogs; `own` is the project's list the opener
// took out of the engine. OK moves the chosen dialogs to the end of the own list (Own()).
class CImportUserDlg : public wxDialog {
public:
    // showDialog tries one dialog out (the engine's current dialog, in test mode); none: View only
    // makes it current.
    CImportUserDlg(wxWindow* parent, GlVar ctx, const char* file, ZelUserDialog* own,
                   std::function<void()> showDialog = {});

    wxListBox* List() const { return m_list; }
    ZelUserDialog* Own() const { return m_own; }
    void View();
    void Finish(bool ok);

private:
    GlVar m_ctx;
    ZelUserDialog* m_own;
    std::function<void()> m_showDialog;
    wxListBox* m_list = nullptr;
    wxCheckBox* m_verify = nullptr;
};
