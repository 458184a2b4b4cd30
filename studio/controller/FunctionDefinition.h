// The controller's function codes of the active project as rows: mode member, modal, registers,
// component, technology and block flags, with built-in defaults for new G and M codes.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

enum FunctionTechnology { kTechAll = 0, kTechMill = 1, kTechTurn = 2 };

struct FunctionRow {
    std::string name;
    std::string member;  // GROUP.MEMBER, or empty
    bool modal = true;
    std::string use = " ", axes = " ";
    std::string component;
    int technology = kTechAll;
    bool alone = true, endBlock = true, bySelf = true;
    std::string engineMember, engineComponent;  // what the record held when the rows were read
};

// The default values of a G or M code (by its number) over the starting values; a mode member only
// when no row holds it yet. Codes that are not G/M codes or have a fraction keep the values.
void ApplyCodeDefaults(const std::string& code, FunctionRow& values, const std::vector<FunctionRow>& rows);
// One digit per item of the comma list ("1" when axis, else "0"), quoted parts skipped.
std::string BuildAxisFlags(const std::string& list, int axis);
// A maximum per block typed into its edit: digits only.
bool ParseMaximum(const std::string& text, int* value);

// The "Function Definition" dialog without its window. Nothing reaches the engine before Apply.
class FunctionDefinitionModel {
public:
    bool Load();

    // The values of the Default row, kept for the program run.
    static FunctionRow& DefaultRow();

    // GROUP.MEMBER of every member of the engine's groups and the machine's component names, each
    // list beginning with an empty entry.
    std::vector<std::string> MemberChoices() const;
    std::vector<std::string> ComponentChoices() const;

    // "Add | Copy": codes typed comma-separated (first 99 characters), starting from the selected
    // row's values (-1: none). Answers the messages of codes that already exist.
    std::vector<std::string> AddCopy(const std::string& typed, int selected);

    // A new code typed into a row: refused (false, message) when empty or already held.
    bool SetCode(size_t row, const std::string& code, std::string* message);
    // The row that holds the member on the same component, other than the given row; -1 for none.
    int FindMemberOwner(size_t row) const;
    // The reassign question for a row whose member or component changed ("" when there is none).
    std::string ReassignQuestion(size_t row, bool componentChanged) const;
    // The answer: Yes empties the other row's member; No restores the row's own member or component.
    void AnswerReassign(size_t row, bool componentChanged, bool yes);

    bool BlockColumns() const { return maxG > 0 || maxM > 0; }
    std::string Validate() const;
    // Writes every row into the function records and the maxima into the start-up macro.
    bool Apply(std::string* error);

    FunctionRow defaults;  // the Default row as edited; kept for the run by Apply
    std::vector<FunctionRow> rows;
    int maxG = 0, maxM = 0;
};

} // namespace quintar::controller
