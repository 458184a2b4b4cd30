// The APT statements a function code converts into: statement, condition and the expression of
// each "#" argument, as items that reach the engine on Apply.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

// The "#" placeholders of a statement: each after the first "/" or a comma (blanks between are
// ignored), closed by a comma or the end, outside double quotes.
int CountStatementArguments(const std::string& text);
// The statement with each placeholder replaced by 0x01, its expression, 0x01.
std::string StatementData(const std::string& text, const std::vector<std::string>& expressions);
// The expressions enclosed by pairs of 0x01 in statement data, at most count (-1: all).
std::vector<std::string> DataArguments(const std::string& data, int count = -1);
// The function codes of the active project for the code list: sorted; "@" names give their base
// name unless that code exists; names beginning with "@" are left out.
std::vector<std::string> AptFunctionCodes();

struct AptStatementItem {
    std::string statement, condition;
    std::vector<std::string> arguments;
};

class AptStatementsModel {
public:
    // Loads the statements of a function code; false when the project has no such code.
    bool Choose(const std::string& code);
    // Appends an upper-cased statement with default arguments "1.0", "2.0" ...; it becomes current.
    bool Add(const std::string& statement, const std::string& condition);
    // Replaces the current item; its arguments are kept up to the new statement's count.
    bool Modify(const std::string& statement, const std::string& condition);
    void Delete();
    void Up();
    void Down();
    bool CanUp() const { return current > 0; }
    bool CanDown() const { return current >= 0 && current + 1 < static_cast<int>(items.size()); }
    // Proposes the statements the engine builds from the code's modes and uses; nothing is stored.
    bool ModeUse();
    // Writes the items as the code's statements; false without a code record.
    bool Apply();
    // Apply and mark the APT definition area in the check list.
    bool Ok();

    std::string code;
    std::vector<AptStatementItem> items;
    int current = -1;
};

} // namespace quintar::controller
