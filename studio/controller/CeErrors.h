// The controller emulator's error conditions as rows: id, texts, status and report, and the
// condition macro a row names.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

struct CeErrorRow {
    std::string id = "0", name, driven, condition, message, macro;
    std::string status, report;  // "ON" "OFF" "ONCE"; "Stop" "Warning" "Error"
};

// The flag bits of a row's status and report (exact texts; others add nothing).
unsigned CeErrorFlags(const std::string& status, const std::string& report);
// The texts of a flag word: the first status and the first report bit that are set.
std::string CeErrorStatus(unsigned flags);
std::string CeErrorReport(unsigned flags);

class CeErrorsModel {
public:
    bool Load();
    void Add() { rows.emplace_back(); }
    // Replaces the engine's list by the rows; a row whose id is no number is refused first (false
    // with the message) and nothing changes.
    bool Save(std::string* error);
    // Creates the row's condition macro from the template when no macro of that name exists;
    // false when the cell is empty or the macro exists.
    bool CreateConditionMacro(size_t row);

    std::vector<CeErrorRow> rows;
};

} // namespace quintar::controller
