/*
 * Compares the list format of two projects and their table reports, writing the differences to the
 * report stream. CompareListFormat handles block definitions, program and page headers and
 * footers, and the page size. CompareReports pairs reports by name and sends their column
 * definitions, headers and footers through the same helpers. Blocks, columns and text lines are
 * matched by position, so one inserted entry shifts the comparison of those after it. The kind
 * numbers select titles, cell contents and field comparisons, and must stay in step between these
 * functions.
 */
#include <cstring>

#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

namespace {

// The first index is the kind, the second picks the difference title (0) or the existence title
// (1). Kinds 0 to 3 are full titles; kinds 4 to 7 are endings that follow a report name. Kind 4
// with report R1 gives: Report "R1" Table: Report Header Tab Differences.
const char* const kHeaderFooterTitles[8][2] = {
    {"List Format Table: Program Header Tab Differences", "Program Header Tab Existence Differences"},
    {"List Format Table: Program Footer Tab Differences", "Program Footer Tab Existence Differences"},
    {"List Format Table: Page Header Tab Differences", "Page Header Tab Existence Differences"},
    {"List Format Table: Page Footer Tab Differences", "Page Footer Tab Existence Differences"},
    {"\" Table: Report Header Tab Differences", "\": Report Header Tab Existence Differences"},
    {"\" Table: Report Footer Tab Differences", "\": Report Footer Tab Existence Differences"},
    {"\" Table: Page Header Tab Differences", "\": Page Header Tab Existence Differences"},
    {"\" Table: Page Footer Tab Differences", "\": Page Footer Tab Existence Differences"},
};

// Counts from the given node to the end without rewinding, so callers must pass the first entry.
template <class E> int CountEntries(const E* first) {
    int n = 0;
    for (const E* e = first; e; e = e->next)
        ++n;
    return n;
}

// Makes the cell for one line of a list block. Kinds 20 and 21 give title and variable, another
// kind gives the format as whole digits and decimals. One more position is taken off the width
// besides the decimals: width 8 with 3 decimals gives 8 - 3 - 1 = 4, so the cell is 4.3.
std::string BlockCell(const ZelListBlock* b, int kind) {
    std::string cell;
    if (kind == 20)
        AppendTextCell(b->title, cell);
    else if (kind == 21)
        AppendTextCell(b->variable, cell);
    else
        cell = std::to_string(b->width - b->decimals - 1) + "." + std::to_string(b->decimals) + ",";
    return cell;
}

// Counterpart for report columns, chosen by overload so that WriteBlockDefinitionRow can serve
// both entry types.
std::string BlockCell(const ZelRptColumn* c, int kind) {
    std::string cell;
    if (kind == 24)
        AppendTextCell(ReportColumnTitle(c), cell);
    else if (kind == 25)
        AppendTextCell(c->variable, cell);
    else
        AppendRealCell(c->format, cell);
    return cell;
}

template <class E>
void WriteBlockDefinitionRow(const E* line1, const E* line2, const FieldFlags& flags, int kind, int columns,
                             ReportTable& table) {
    static const char* const kLineTypes[] = {"Column Title", "Attached Variable", "Field Format"};
    // Brings both kind ranges down to an index from 0 to 2 in kLineTypes; kinds 21 and 25 both
    // give 1, Attached Variable.
    const int base = kind >= 24 ? 24 : 20;
    std::string row;
    AppendTextCell(kLineTypes[kind - base], row);
    // A position takes two columns, one for each library, and its flag sits at the even index.
    // With 4 columns the loop visits positions 1 and 2 and reads flags 0 and 2.
    for (int position = 1; 2 * (position - 1) < columns; ++position) {
        const size_t flag = static_cast<size_t>(2 * (position - 1));
        if (flag < flags.size() && flags[flag]) {
            row += line1 ? BlockCell(line1, kind) : std::string(kCellNonExistent);
            row += line2 ? BlockCell(line2, kind) : std::string(kCellNonExistent);
        } else {
            // Two cells are added here too, otherwise the later positions would slide under the
            // wrong headings.
            row += kCellSame;
            row += kCellSame;
        }
        // Both sides advance even where nothing differs. A list that has ended stays null, which
        // gives the non-existent cell at later flagged positions.
        line1 = line1 ? line1->next : nullptr;
        line2 = line2 ? line2->next : nullptr;
    }
    // The extra column is the Line Type cell at the start of the row.
    AddDiffRow(table, row, table.Title(), columns + 1, 1);
}

// Block definitions of the list format (kinds 20 to 22) or a report's table definition (24 to 26);
// a definition on one side only is shown against "Non Existant".
template <class E>
void CompareDefinitionLines(const E* first1, const E* first2, const std::string& title, int firstKind,
                            ZelStream* report) {
    if (!first1 && !first2) return;
    ReportTable table(title);
    table.AddColumn("Line Type", 18);
    // The longer list sets the width. Lists of 2 and 3 entries give 3 positions, 6 flags and, with
    // the line type, 7 columns.
    const int most = std::max(CountEntries(first1), CountEntries(first2));
    for (int i = 1; i <= most; ++i) {
        table.AddColumn("#" + std::to_string(i) + " in lib1", 20);
        table.AddColumn("#" + std::to_string(i) + " in lib2", 20);
    }
    const int columns = 2 * most;
    // Runs once each for title, variable and format, so a table gets at most three rows.
    for (int kind = firstKind; kind < firstKind + 3; ++kind) {
        FieldFlags flags(static_cast<size_t>(columns), false);
        CompareRecordFields(first1, first2, flags, kind, columns, 0, false, false);
        if (AnyFlag(flags, 0, columns - 1))
            WriteBlockDefinitionRow(first1, first2, flags, kind, columns, table);
    }
    table.PrintIfRows(report, 1);
}

// Types other than 0 and 1 all read as XML, so two such types count as the same output in
// CompareReportLists.
const char* OutputTypeWord(int type) {
    return type == 0 ? "TEXT" : type == 1 ? "HTML" : "XML";
}

} // namespace

// Counts the comma-separated entries after the first quoted text of a line; a null line or one
// without a closing quote gives 0. The first step only covers the stretch from the closing quote
// to the first comma, hence the minus one at the end. For "ab",x,y the steps start after the quote
// and after each of the two commas, so 3 - 1 = 2 variables.
int CountVariablesInLine(const char* line) {
    if (!line) return 0;
    const char* open = std::strchr(line, '"');
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    if (!close || close == line) return 0;
    const size_t length = std::strlen(line);
    size_t last = static_cast<size_t>(close - line);
    int steps = 0;
    for (;;) {
        const size_t from = last + 1;
        // Ends the scan when nothing follows the quote or comma, so a trailing comma adds no
        // variable.
        if (from >= length) break;
        ++steps;
        const char* comma = std::strchr(line + from, ',');
        if (!comma) break;
        last = static_cast<size_t>(comma - line);
    }
    return steps > 0 ? steps - 1 : 0;
}

void CompareBlockDefinitions(ZelListBlock* lib1, ZelListBlock* lib2, ZelStream* report) {
    ResetCounters({1});
    CompareDefinitionLines(ListHead(lib1), ListHead(lib2),
                           "List Format Table: Block Definition Tab Differences", 20, report);
}

// Compares two lists of text lines by line number. Kinds 0 to 3 belong to the list format and
// ignore reportName, kinds 4 to 7 belong to a named report.
void CompareHeaderFooterLines(ZelStrNode* lib1, ZelStrNode* lib2, int kind, ZelStream* report,
                              const std::string& reportName) {
    ResetCounters({1, 2});
    if (!lib1 && !lib2) return;
    // Guards the index into kHeaderFooterTitles.
    if (kind < 0 || kind > 7) return;
    const bool isReport = kind >= 4;
    const std::string differenceTitle =
        isReport ? "Report \"" + reportName + kHeaderFooterTitles[kind][0] : kHeaderFooterTitles[kind][0];
    const std::string existenceTitle =
        isReport ? "\"" + reportName + kHeaderFooterTitles[kind][1] : kHeaderFooterTitles[kind][1];
    ZelStrNode* first1 = ListHead(lib1);
    ZelStrNode* first2 = ListHead(lib2);
    ReportTable differences(differenceTitle);
    AddColumns(differences, {{"Line No.", 3}, {"lib1/lib2", 4}, {"Text", 80}});
    int variables = 0;
    // The line with the most variables in either library sets the number of variable columns, as a
    // table has one set of columns for all its rows.
    for (ZelStrNode* first : {first1, first2})
        for (ZelStrNode* l = first; l; l = l->next)
            variables = std::max(variables, CountVariablesInLine(l->text));
    for (int i = 1; i <= variables; ++i)
        differences.AddColumn("Variable-" + std::to_string(i), 20);
    ReportTable existence(existenceTitle);
    AddColumns(existence, {{"Line No.", 20}, {"Exists in lib1", 20}, {"Exists in lib2", 20}});
    ZelStrNode* l1 = first1;
    ZelStrNode* l2 = first2;
    int k = 1;
    for (; l1 && l2; l1 = l1->next, l2 = l2->next, ++k) {
        // Flag 0 comes on top of one flag for each variable, so the valid indexes run from 0 to
        // variables.
        FieldFlags flags(static_cast<size_t>(variables) + 1, false);
        CompareRecordFields(l1, l2, flags, 23, variables, 0, false, false);
        if (AnyFlag(flags, 0, variables))
            WriteRecordRows(l1, l2, flags, 23, differences, false, variables, {}, k, 0);
    }
    for (int j = k; l1; l1 = l1->next, ++j)
        AddExistenceRow(existence, IntCell(j), true, 3, 2);
    for (int j = k; l2; l2 = l2->next, ++j)
        AddExistenceRow(existence, IntCell(j), false, 3, 2);
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

void CompareListPageSize(int lines1, int characters1, int lines2, int characters2, ZelStream* report) {
    ResetCounters({1});
    ReportTable table("List Page Size Tab Differences");
    AddColumns(table, {{"lib1/lib2", 4}, {"# Of Lines Per Page", 3}, {"# Of Characters Per Line", 3}});
    if (lines1 == lines2 && characters1 == characters2) return;
    const int lines[2] = {lines1, lines2}, characters[2] = {characters1, characters2};
    for (int k = 0; k < 2; ++k) {
        std::string row = k == 0 ? kCellLib1 : kCellLib2;
        // A value equal in both libraries is replaced by the same-marker in both rows. For 60 by
        // 80 against 66 by 80, only the line counts 60 and 66 are shown.
        row += lines1 == lines2 ? std::string(kCellSame) : IntCell(lines[k]);
        row += characters1 == characters2 ? std::string(kCellSame) : IntCell(characters[k]);
        AddDiffRow(table, row, table.Title(), 3, 1);
    }
    // Both rows have been added by now, so the table is printed without asking whether it has any.
    table.Print(report, 1);
}

void CompareListFormats(const ZelProject* p1, const ZelProject* p2, ZelStream* report) {
    // Stands in for a missing project, so the members below can be read without null checks. The
    // page size of the other project is then compared with the one in this empty project.
    static const ZelProject kNone{};
    const ZelProject& a = p1 ? *p1 : kNone;
    const ZelProject& b = p2 ? *p2 : kNone;
    CompareBlockDefinitions(a.listBlocks, b.listBlocks, report);
    CompareHeaderFooterLines(a.ptHead, b.ptHead, 0, report, {});
    CompareHeaderFooterLines(a.ptFoot, b.ptFoot, 1, report, {});
    CompareHeaderFooterLines(a.ptpHead, b.ptpHead, 2, report, {});
    CompareHeaderFooterLines(a.ptpFoot, b.ptpFoot, 3, report, {});
    CompareListPageSize(a.prPage, a.prCols, b.prPage, b.prCols, report);
}

void CompareListFormat(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareListFormats(s.lib1 ? s.lib1->prj : nullptr, s.lib2 ? s.lib2->prj : nullptr, args.report);
}

void CompareReportLists(ZelRptTable* lib1, ZelRptTable* lib2, ZelStream* report) {
    // Number 3 belongs to the existence table, which stays open during the whole walk. The helpers
    // called for each pair reset 1 and 2 for their own tables and must leave 3 alone.
    ResetCounters({1, 2, 3});
    ZelRptTable* first1 = ListHead(lib1);
    ZelRptTable* first2 = ListHead(lib2);
    if (!first1 && !first2) return;
    ReportTable existence("Table Report Existence And OutputFile Differences");
    AddColumns(existence,
               {{"Table Name", 25}, {"Exists In Lib1", 3}, {"Exists In Lib2", 3}, {"Output File Type", 20}});
    auto exists = [&](const ZelRptTable* r, bool onlyLib1) {
        std::string row = TextCell(r->name);
        AppendExistenceCells(onlyLib1, !onlyLib1, row);
        row += std::string(OutputTypeWord(r->outType)) + ",";
        AddDiffRow(existence, row, existence.Title(), 4, 3);
    };
    PairedRecordWalk(
        first1, first2, [](const ZelRptTable* r) { return std::string(r->name ? r->name : ""); },
        [&](ZelRptTable* r1, ZelRptTable* r2) {
            const std::string name = r1->name ? r1->name : "";
            // The column lists are passed as they are and not rewound, so first has to be the
            // first column. The header and footer lists below are rewound by the function they go
            // to.
            CompareDefinitionLines<ZelRptColumn>(
                r1->first, r2->first, "Report \"" + name + "\" Table: Table Definition Tab Differences", 24,
                report);
            CompareHeaderFooterLines(r1->header, r2->header, 4, report, name);
            CompareHeaderFooterLines(r1->footer, r2->footer, 5, report, name);
            CompareHeaderFooterLines(r1->pageHeader, r2->pageHeader, 6, report, name);
            CompareHeaderFooterLines(r1->pageFooter, r2->pageFooter, 7, report, name);
            // Compares the words and not the type numbers, so a row appears only when the shown
            // text would differ.
            if (std::strcmp(OutputTypeWord(r1->outType), OutputTypeWord(r2->outType)) != 0) {
                std::string row = TextCell(r1->name);
                // The report exists in both libraries, so its two existence cells carry the
                // same-marker and only the output type cell shows a difference.
                row += kCellSame;
                row += kCellSame;
                AppendTextCell(std::string("lib1:") + OutputTypeWord(r1->outType) +
                                   " lib2:" + OutputTypeWord(r2->outType),
                               row);
                AddDiffRow(existence, row, existence.Title(), 4, 3);
            }
        },
        exists);
    existence.PrintIfRows(report, 3);
}

void CompareReports(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareReportLists(s.lib1 && s.lib1->prj ? s.lib1->prj->reports.first : nullptr,
                       s.lib2 && s.lib2->prj ? s.lib2->prj->reports.first : nullptr, args.report);
}

namespace {
// Registers the two entry points for separate steps, so list formats and reports can run
// independently of each other.
const CategoryRegistrar kList(CategoryStep::ListFormat, CompareListFormat);
const CategoryRegistrar kReports(CategoryStep::Reports, CompareReports);
} // namespace

} // namespace tamrel
