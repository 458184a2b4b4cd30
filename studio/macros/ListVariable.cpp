/*
 * Lays the variable names out as a grid beside the template lines and packs the edited grid back
 * into a list. OnInitDialog must run first, since it sets rows and columns, which the other
 * methods share. Names are dealt to the fields in reading order, whatever list line they came
 * from. OnOK runs AllVariablesFilled before it touches anything, so a refused OK leaves the old
 * list in place.
 */
#include "macros/ListVariable.h"

#include "core/Services.h"

#include <algorithm>
#include <cctype>

namespace quintar {

void CListVariable::OnInitDialog(GlVar context) {
    rows.clear();
    columns = 0;
    std::vector<std::string> names;
    for (ZelStrNode* n = variables; n; n = n->next) {
        const std::string line = n->text ? n->text : "";
        size_t start = 0;
        while (start <= line.size()) {
            const size_t comma = line.find(',', start);
            const std::string piece =
                line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // An empty piece ends its list line, so "A,,B" gives only A and a trailing comma adds
            // nothing.
            if (piece.empty()) break;
            names.push_back(piece);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    ZelStrNode* templates = context ? ZelAPI_POST_GetemPlat1(context) : nullptr;
    while (templates && templates->prev)
        templates = templates->prev;
    for (ZelStrNode* t = templates; t; t = t->next) {
        Row row;
        row.text = t->text ? t->text : "";
        row.fields = ZelAPI_POST_FldCount(t->text ? t->text : "");
        columns = std::max(columns, row.fields);
        rows.push_back(row);
    }
    // next runs on across rows: names A, B, C with rows of 1 and 2 fields give A to the first row
    // and B, C to the second. Fields left without a name get a blank.
    size_t next = 0;
    for (Row& row : rows) {
        row.cells.assign(static_cast<size_t>(columns), " ");
        for (int c = 0; c < row.fields; ++c)
            row.cells[static_cast<size_t>(c)] = next < names.size() ? names[next++] : " ";
    }
}

std::vector<CString> CListVariable::ColumnTitles() const {
    std::vector<CString> titles = {LoadStudioString(33989)};
    CString variable = LoadStudioString(33308);
    variable.Trim();
    // As many titles as the lines need fields.
    for (int n = 1; n <= columns; ++n)
        titles.push_back(variable + "-" + std::to_string(n).c_str());
    return titles;
}

// Loops count n up from 1 until this fails, which keeps the cell index n - 1 inside the row: with
// 2 fields, columns 1 and 2 pass and 3 does not.
bool CListVariable::IsVariableCell(int line, int column) const {
    if (line < 0 || column <= 0 || line >= static_cast<int>(rows.size())) return false;
    return column <= rows[static_cast<size_t>(line)].fields;
}

bool CListVariable::AllVariablesFilled() const {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int n = 1; IsVariableCell(i, n); ++n)
            if (ZelAPI_POST_EmptyBuf(rows[static_cast<size_t>(i)].cells[static_cast<size_t>(n - 1)].c_str()))
                return false;
    return true;
}

bool CListVariable::OnOK() {
    if (!AllVariablesFilled()) return false;
    ZelStrNode* list = nullptr;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        std::string joined;
        for (int n = 1; IsVariableCell(i, n); ++n) {
            std::string cell = rows[static_cast<size_t>(i)].cells[static_cast<size_t>(n - 1)];
            if (ZelAPI_POST_EmptyBuf(cell.c_str())) continue;
            // substr throws when no non-space character is found, so the blank test above has to
            // come first.
            cell = cell.substr(cell.find_first_not_of(' '));
            cell = cell.substr(0, cell.find_last_not_of(' ') + 1);
            for (char& c : cell)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!joined.empty()) joined += ",";
            joined += cell;
        }
        list = ZelAPI_POST_AddToList(list, joined.c_str());
    }
    if (variables) ZelAPI_POST_DspModl(variables);
    while (list && list->prev)
        list = list->prev;
    variables = list;
    return true;
}

} // namespace quintar
