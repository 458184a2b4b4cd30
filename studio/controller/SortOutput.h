// The block word order editor's model: functions and registers not yet in the SORT statement of
// "INIT_CFG/*", and the statement's items.
#pragma once

#include "zelapi.h"

#include <set>
#include <string>
#include <vector>

namespace quintar::controller {

inline constexpr unsigned kSortCheckBit = 0x1000;
inline constexpr int kSortStatementKind = 17;

struct SortItem {
    std::string text;
    ZelRegister* reg = nullptr;  // a register of the project
    ZelFunction* func = nullptr; // a function code of the project
};

class CSortOutModel {
public:
    std::vector<SortItem> functions; // kept sorted by text
    std::vector<SortItem> registers; // kept sorted by text
    std::vector<SortItem> order;
    std::set<size_t> orderSelection;

    bool Open();
    // The statement's items of a line "SORT(a,b,...)".
    void LoadSortItems(const std::string& line);
    void Add(const std::set<size_t>& registerSelection, const std::set<size_t>& functionSelection);
    void Remove();
    void MoveUp();
    void MoveDown();
    void Reverse();
    void AddString(const std::string& text);
    void RegisterDoubleClick(size_t index);
    void FunctionDoubleClick(size_t index);
    void OrderDoubleClick(size_t index);
    // "   SORT(a,b)", or empty without items.
    std::string Statement() const;
    // Writes the statement into the start-up macro's block and sets the check bit.
    void Confirm();

private:
    GlVar ctx_ = nullptr;
    void Back(const SortItem& item, bool ownName);
};

} // namespace quintar::controller
