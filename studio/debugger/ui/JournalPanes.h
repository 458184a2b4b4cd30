// The Journal pane "Output" (the engine's journal, collected while its box is checked) and the
// Errors pane "Error" (one row per reported error).
#pragma once

#include "controller/ui/ScrollEdit.h"
#include "runpanes/ui/PaneKeys.h"

#include <wx/panel.h>

class wxBitmapToggleButton;
class wxGrid;

namespace quintar {

class CDataTabBar4 : public wxPanel, public IEditCommandTarget {
public:
    explicit CDataTabBar4(wxWindow* parent);
    ~CDataTabBar4() override;
    // Empties the journal, switches it off and unchecks the box.
    void ResetJournal();
    void SetJournalOn(bool on);
    void RefreshJournalPane();
    // Copy while the focus is on the journal text.
    bool OnEditCommand(unsigned id) override;
    controller::CScrollEdit* Edit() const { return m_edit; }
    // The push-like journal switch: a cross while off, a check mark while on.
    wxBitmapToggleButton* JournalBox() const { return m_box; }

private:
    controller::CScrollEdit* m_edit = nullptr;
    wxBitmapToggleButton* m_box = nullptr;
};

class CDataTabBar5 : public wxPanel {
public:
    explicit CDataTabBar5(wxWindow* parent);
    ~CDataTabBar5() override;
    void AddErrorPaneRow(const char* message, const char* macro);
    void Clear();
    wxGrid* Grid() const { return m_grid; }

private:
    wxGrid* m_grid = nullptr;
};

CDataTabBar4* JournalPane();
CDataTabBar5* ErrorsPane();

} // namespace quintar
