// The controller's variable definitions as rows and the definition records they give.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

struct VariableRow {
    std::string name, from = "0", to = "0", initial = "0.000000", notExist = "0.000000", condition = "0.000000", macro;
    bool list = false, local = false, create = false, hasNotExist = false, hasCondition = false, vacancy = false,
         string = false, share = false;
};

// "NAME=...,LIST=1,FROM=...,TO=...,LOCAL=1,INITIAL=...,EXIST=...,CONDITION=...,VACANCY=1,MACRO=...,
// STRING=1,SHARE=1", each field only under its condition.
std::string VariableRecord(const VariableRow& row);
// The first problem of a row: a number cell that holds no number, a comma in a name or macro.
std::string VariableRowProblem(const VariableRow& row);

class GrammarVariablesModel {
public:
    bool Load();
    void Add() { rows.emplace_back(); }
    // Replaces every definition by the rows. Rows are checked first (nothing changes on a refused
    // one); a record the engine refuses is named in error and the other rows stay saved.
    bool Save(std::string* error);

    std::vector<VariableRow> rows;
};

} // namespace quintar::controller
