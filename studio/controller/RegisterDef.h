// The register editor's model: two grids (basic and advanced columns) over the project's registers,
// sharing their rows; row 0 is the default row, kept for the run of the program.
#pragma once

#include "zelapi.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quintar::controller {

inline constexpr int kBasicColumns = 12;
inline constexpr int kAdvancedColumns = 13;
inline constexpr unsigned kRegisterCheckBit = 0x100;

using BasicRow = std::array<std::string, kBasicColumns>;       // name first, cells as shown
using AdvancedRow = std::array<std::string, kAdvancedColumns>; // name first, cells as shown

// One register's cells of both grids after the name.
struct RegisterValues {
    std::array<std::string, kBasicColumns - 1> basic;
    std::array<std::string, kAdvancedColumns - 1> advanced;
};

// What survives from one opening to the next until the program ends.
struct RegisterDefMemory {
    bool initialised = false;
    RegisterValues defaults;
    RegisterValues current;
};
RegisterDefMemory& RegisterDefState();

// Rewrites the G and M function codes to the digit formats of the "G" and "M" registers after OK;
// the settings' reformatting unless replaced.
void SetReformatGMFunctionCodesHandler(std::function<void(GlVar)> handler);

class CRegisterDefModel {
public:
    enum Page { Basic = 0, Advanced = 1 };
    std::vector<BasicRow> basic;
    std::vector<AdvancedRow> advanced;

    // Loads both grids from the active project; false without one.
    bool Open();
    // Appends the comma-separated names (not yet in the page's grid) to both grids with the current
    // values; the selected row (or -1) is read into the current values first.
    void AddCopy(Page page, int selectedRow, const std::string& names);
    // Removes the row from both grids.
    void DeleteRow(int row);
    // The output line of the sample value with the row's format.
    std::string Preview(int row, double sample);
    // Stores the grids into the engine: deletes, creates and updates registers, reformats the G and
    // M codes, sets the check bit and the modified flag.
    void Confirm();

    // Choices of the list cells of a row.
    static std::vector<std::string> LeadChoices(const BasicRow& row);
    static std::vector<std::string> TrailChoices(const BasicRow& row);
    std::vector<std::string> TableChoices() const;

    // The cells of a register, and the cells converted back into a register (for tests and views).
    static RegisterValues ReadRegister(const ZelRegister* reg);
    RegisterValues Values(int row) const;

private:
    GlVar ctx_ = nullptr;
};

} // namespace quintar::controller
