// The register list of a function code: the registers whose words go with the code in an NC block.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

// One entry of a register list as the rules below see it.
struct RegisterListEntry {
    std::string name; // blank: taken out
    bool axis = false;
};

// What the rules need of the engine, so that they can run on plain lists.
struct RegisterListRules {
    bool previousGiven = false;
    std::string previousGroup;  // mode group name of the previous function
    std::string previousMember; // its mode member's name
    // The previous function's own list after any take-over (when it is not the function itself).
    std::vector<RegisterListEntry> previousList;
    bool previousIsFunction = false;
    // Axis lookup: 0 not an axis, 1 linear (or curve), 2 rotary.
    int (*axisKind)(void* data, const std::string& name) = nullptr;
    void* axisData = nullptr;
};

// The names and the "1"/"0" axis flags, comma-joined in the same order.
struct RegisterLists {
    std::string names;
    std::string flags;
};

// Takes the names out of the list (first non-blank exact match each), then adds the names as the
// rules allow; the result as the two comma lists.
RegisterLists BuildRegisterLists(std::vector<RegisterListEntry> list, const RegisterListRules& rules,
                                 const std::vector<std::string>& add, const std::vector<std::string>& takeOut);

// Rebuilds the register list of the function on the active project: the function takes over the
// previous function's list (when that is another function), loses the names to take out and gains the
// names to add. 0 when no function is given, else 1.
int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
                          const std::vector<std::string>& takeOut);
int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, int nAdd, const char* const* add, int nOut,
                          const char* const* out);

// Makes the settings dialogs use SetMemberRegisterList.
void ConnectMemberRegisterList();

} // namespace quintar::controller
