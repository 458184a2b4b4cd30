// "Variables": which variable fills each field of a report's template lines. One row per template
// line with as many variable columns as the longest line has fields; OK turns each row into one
// comma-separated line of upper-case names.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

class CListVariable {
public:
    // In from the caller and out to it (the caller owns it again after the dialog).
    ZelStrNode* variables = nullptr;

    struct Row {
        std::string text;
        int fields = 0;
        std::vector<std::string> cells; // one per variable column; beyond `fields` a blank, read-only
    };
    std::vector<Row> rows;
    int columns = 0; // variable columns

    // Fills the rows from the context's template list and the variable list.
    void OnInitDialog(GlVar context);
    std::vector<CString> ColumnTitles() const;
    bool IsVariableCell(int line, int column) const; // column 1-based
    bool AllVariablesFilled() const;
    // False (the dialog stays open) while a variable cell is blank; else the new list replaces the old.
    bool OnOK();
};

} // namespace quintar
