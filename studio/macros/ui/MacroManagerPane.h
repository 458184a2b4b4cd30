// The "Macro Manager" pane: a toolbar over the list of the current mode's macros, with their syntax
// icons and editor marks; opening, creating, saving, deleting and re-typing macros. The studio has
// one pane, reachable through MacroManagerPane().
#pragma once

#include "macros/MacroManager.h"

#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

class wxListCtrl;
class wxToolBar;

namespace quintar {

inline constexpr int ID_MACRO_NEW = 1012;
inline constexpr int ID_MACRO_EDIT = 1011;
inline constexpr int ID_MACRO_MGR_SAVE = 32939;
inline constexpr int ID_MACRO_SAVE_ALL = 32924;
inline constexpr int ID_MACRO_DELETE = 1013;
inline constexpr int ID_MACRO_EXPORT = 1670;
inline constexpr int ID_MACRO_IMPORT = 1335;
inline constexpr int ID_MACRO_EXPORT_SYNTAX = 34310;
inline constexpr int ID_MACRO_IMPORT_SYNTAX = 34312;
inline constexpr int ID_MACRO_PROPERTIES = 1970;
inline constexpr int ID_MACRO_SEARCH = 1472;
inline constexpr int ID_MACRO_MSP = 1972;

class CDynamicPaneMacroMgr : public wxPanel {
public:
    explicit CDynamicPaneMacroMgr(wxWindow* parent);
    ~CDynamicPaneMacroMgr() override;

    MacroManagerModel& Model() { return m_model; }
    wxListCtrl* Grid() const { return m_grid; }
    wxToolBar* ToolBar() const { return m_toolbar; }

    // Rows from the model (after Fill or UpdateMarks).
    void ShowRows();
    // The model's selection from the grid.
    void ReadSelection();
    void SelectRow(int row, bool only = true);
    int SelectedRow() const;

    void RefreshMacroList();
    void OpenSelectedMacro();
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    void TypeAhead(char letter);

    // The file commands once their file is chosen; false when nothing was written or read (the
    // reason was shown).
    bool ExportMacrosTo(const std::string& path);
    bool ExportSyntaxTo(const std::string& path);
    bool ImportSyntaxFrom(const std::string& path);

    // The window that shows the macros the engine read from another project and takes the chosen
    // ones; Import stays disabled until the program sets it.
    using ImportReview = std::function<void(GlVar ctx, const std::string& file)>;
    void SetImportReview(ImportReview review);
    // Macros from another project, library or macro file, then the list refreshed; false when
    // nothing was imported.
    bool ImportMacros();

private:
    void NewMacro();
    std::string ChooseFile(bool save);
    std::vector<ZelMacro*> SelectedMacros();
    bool WriteAndShow(const std::string& path, const std::string& text);
    void UpdateToolbar();

    wxToolBar* m_toolbar = nullptr;
    wxListCtrl* m_grid = nullptr;
    MacroManagerModel m_model;
    ImportReview m_importReview;
};

CDynamicPaneMacroMgr* MacroManagerPane();

void FillMacroManagerGrid(CDynamicPaneMacroMgr* pane);
int UpdateMacroManagerMarks(CDynamicPaneMacroMgr* pane);
void OpenMacroFromManager(CDynamicPaneMacroMgr* pane);
// Every open macro editor of the project closed (with the save question of a modified one).
void CloseMacroEditors();
// Every open, modified editor of the current mode offered for saving.
void SaveModifiedMacroEditors();

} // namespace quintar
