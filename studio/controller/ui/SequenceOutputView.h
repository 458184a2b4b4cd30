// The output sequences editor's windows: the sequence list and its grid of words and option buttons,
// and the words of one line.
#pragma once

#include "controller/SequenceOutput.h"
#include "core/Navigator.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <vector>

class wxBitmapButton;
class wxChoice;
class wxGrid;

namespace quintar::controller {

inline constexpr int kSequenceGridId = 2405;
inline constexpr int kSequenceListId = 2042;
inline constexpr int kSeqnoAllId = 1129, kForceAllId = 1128, kConditionAllId = 1127;
inline constexpr int kMoveUpId = 2043, kMoveDownId = 2044, kAdvancedId = 2045;
inline constexpr int kSequenceApplyId = 2041;

// The 35 option images, 20 x 20.
const std::vector<wxBitmap>& SequenceImages();

class CSequenceOutput : public wxDialog {
public:
    explicit CSequenceOutput(wxWindow* parent);
    bool Build();
    CSequenceOutputModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    wxChoice* List() const { return m_list; }
    // The grid's buttons and edits, as a click or an edit sends them.
    void CellButton(int row, int button);
    void OutputLineChanged(int row, const wxString& text);
    void SelectSequence(int entry);
    void ToggleAdvanced();
    bool AdvancedShown() const { return m_advanced == 0; }

private:
    void FillSequenceList();
    void FillSequenceGrid();
    void ShowLineTokens(int row);
    void DeleteSelectedRows();
    void Move(bool up);
    std::set<int> SelectedRows() const;
    CSequenceOutputModel m_model;
    wxGrid* m_grid = nullptr;
    wxChoice* m_list = nullptr;
    wxBitmapButton* m_all[3] = {};
    int m_advanced = 0;
};

class CSequenceLeafOutput : public wxDialog {
public:
    CSequenceLeafOutput(wxWindow* parent, ZelSequence* seq, ZelSeqLine* line);
    wxGrid* Grid() const { return m_grid; }
    void CellButton(int row);
    void TokenChanged(int row, int column, const wxString& text);

private:
    void FillTokenGrid();
    CSequenceTokensModel m_model;
    wxGrid* m_grid = nullptr;
};

// Command 34296: the editor on the active project (modal).
void OpenOutputSequences(wxWindow* parent);

} // namespace quintar::controller
