// One section of report text (header, footer, page header or page footer) of the list report or of a
// report table: template lines, each with the variables its fields show, checked and stored back.
#pragma once

#include "zelapi.h"

#include <functional>
#include <string>

namespace quintar::controller {

enum ReportSection { kReportHeader = 0, kReportFooter = 1, kReportPageHeader = 2, kReportPageFooter = 3 };
inline constexpr const char* kReportSectionCaptions[4] = {"Program Header", "Program Footer", "Page Header",
                                                         "Page Footer"};

// The stored form of a template line and its attached variables: "template"[,A,B].
std::string ReportStoredLine(const std::string& templateText, const char* variables);

class CReportLineModel {
public:
    // The Variables dialog over the context's template list: takes the attached list, answers the list
    // it holds when it closes.
    using VariablesDialog = std::function<ZelStrNode*(ZelStrNode* attached)>;

    // A list report section (table null, list page), or a section of a report table.
    CReportLineModel(int kind, bool tablePage, ZelRptTable* table = nullptr);
    ~CReportLineModel();
    CReportLineModel(const CReportLineModel&) = delete;
    CReportLineModel& operator=(const CReportLineModel&) = delete;

    std::string text; // lines joined by CR LF, each line ended by one
    int kind() const { return kind_; }
    bool opened() const { return opened_; }
    ZelRptTable* table() const { return table_; }
    void SetTable(ZelRptTable* table) { table_ = table; }
    ZelStrNode* attached() const { return attached_; }

    // Reads the section from the engine; false without a project.
    bool Open();
    // The first line (from 1) whose field count differs from its variable count, 0 when all agree.
    int Validate();
    void ShowVariables(const VariablesDialog& dialog);
    // Stores the section; a bad line is reported ("Invalid format for line :") and nothing stored.
    bool Save();

private:
    void ParseTemplateText();
    void Load(int errorLine);
    ZelStrNode*& TableLines() const;
    GlVar ctx_ = nullptr;
    int kind_;
    bool tablePage_;
    ZelRptTable* table_;
    ZelStrNode* attached_ = nullptr;
    bool opened_ = false;
};

} // namespace quintar::controller
