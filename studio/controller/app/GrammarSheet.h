// The "Grammar Definition" sheet: the Syntax, Register, Function, Variable and CE Errors pages,
// each a grid over its rows of the grammar models; OK saves every page.
#pragma once

#include "controller/CeErrors.h"
#include "controller/Grammar.h"
#include "controller/GrammarVariables.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxGrid;
class wxNotebook;
class wxPanel;
class wxRadioButton;

namespace quintar::controller {

class CGrammarDef : public wxDialog {
public:
    enum Page { kSyntax, kRegister, kFunction, kVariable, kErrors, kPages };
    enum {
        ID_ADD = 1326,
        ID_DEFAULT = 1328,
        ID_MACRO = 1327,
        ID_SAVE = 3,
        ID_VAR_DEF = 1956,
        ID_MATH = 1802,
        ID_LEFT_TO_RIGHT = 1803
    };

    explicit CGrammarDef(wxWindow* parent);

    wxGrid* Grid(Page page) const { return m_pages[page].grid; }
    wxPanel* PagePanel(Page page) const { return m_pages[page].panel; }
    void SelectPage(Page page);
    int PageCount() const;
    // A page's Save button: its grid into the engine; false (reported) when refused.
    bool SavePage(Page page);
    // Saves every page; false (reported, on the refusing page) when one refuses.
    bool Store();

    GrammarModel& Grammar() { return m_grammar; }
    GrammarVariablesModel& Variables() { return m_variables; }
    CeErrorsModel& Errors() { return m_errors; }

private:
    struct PageData {
        wxPanel* panel = nullptr;
        wxGrid* grid = nullptr;
        int macroColumn = 0;
        std::function<void()> fill, read;
    };

    void BuildSyntax();
    void BuildRegister();
    void BuildFunction();
    void BuildVariable();
    void BuildErrors();
    // A page with its grid and buttons; columns: title, kind ('t' text, 'c' check, 'l' list), list.
    struct Column {
        const char* title;
        char kind;
        std::vector<std::string> choices;
    };
    PageData& MakePage(Page page, const char* title, const std::vector<Column>& columns, double factor,
                       const std::vector<std::pair<int, const char*>>& buttons, bool deletable);
    void OpenMacro(Page page);

    GrammarModel m_grammar;
    GrammarVariablesModel m_variables;
    CeErrorsModel m_errors;
    wxNotebook* m_book = nullptr;
    PageData m_pages[kPages];
    std::vector<std::vector<Column>> m_columns{kPages};
    wxRadioButton *m_math = nullptr, *m_leftToRight = nullptr;
};

void ShowGrammarDefinition(wxWindow* parent);

} // namespace quintar::controller
