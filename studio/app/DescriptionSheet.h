// The project description sheet: Description, History, Detail, Macro and IsoCode pages over the
// active project's description record. "Done" stores the pages; Escape and the close box leave the
// record as it was.
#pragma once

#include "core/Description.h"

#include <wx/dialog.h>

#include <memory>

class wxChoice;
class wxListBox;
class wxNotebook;
class wxTextCtrl;
class wxButton;
class wxRadioButton;

class CDescripPropertySheet : public wxDialog {
public:
    CDescripPropertySheet(wxWindow* parent, GlVar ctx);
    ~CDescripPropertySheet() override;

    wxNotebook* Pages() const { return m_pages; }
    quintar::DescriptionEdit& Edit() { return *m_edit; }
    // Done: the versions are checked (the Detail page comes to the front with a message when one is
    // refused) and everything is written to the record; false when refused.
    bool Store();

private:
    void ShowHistory(int index);
    void KeepHistoryText();
    void ShowMacro(int index);
    void KeepMacroText();
    void OnNewHistory();
    void OnDeleteHistory();

    std::unique_ptr<quintar::DescriptionEdit> m_edit;
    wxNotebook* m_pages = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_iso = nullptr;
    wxTextCtrl* m_historyText = nullptr;
    wxListBox* m_historyList = nullptr;
    wxButton* m_delete = nullptr;
    wxTextCtrl* m_macroText = nullptr;
    wxChoice* m_macroList = nullptr;
    wxTextCtrl* m_controller = nullptr;
    wxTextCtrl* m_machine = nullptr;
    wxTextCtrl* m_versions[3] = {};
    wxRadioButton* m_confidence[7] = {};
    wxChoice* m_dates[3][3] = {}; // created, modified, frozen: day, month, year
    int m_history = -1;
    int m_macro = -1;
};
