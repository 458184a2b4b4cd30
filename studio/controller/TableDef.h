// The controller table editor's model: the project's tables by name and one table's entries as grid
// rows (index, then one value a column), with the empty entry row last.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

class CTableDefModel {
public:
    std::vector<std::string> names;              // the list's order: last table first
    std::vector<std::string> headers;            // "Index", "Value1", ...
    std::vector<std::vector<std::string>> rows;  // the last one is the empty entry row

    bool Open();
    ZelCtlTable* Current() const { return current_; }
    // A typed cell; a typed index in the last row brings a new empty row.
    void Edit(size_t row, size_t column, const std::string& text);
    // Rows without index are grey.
    bool Grey(size_t row) const { return row < rows.size() && rows[row][0].empty(); }
    void Switch(const std::string& name);
    // Creates or deletes tables named by the text (several names allowed); the grid is stored first.
    void New(const std::string& text);
    void Delete(const std::string& text);
    void AddColumn();
    void DeleteColumn();
    // Stores the grid and sets the modified flag.
    void Close();
    // Stores the grid into the current table (rows with an index only).
    void Store();

private:
    GlVar ctx_ = nullptr;
    ZelCtlTable* current_ = nullptr;
    void Fill();
    void Load();
    std::vector<std::string> EmptyRow() const;
};

} // namespace quintar::controller
