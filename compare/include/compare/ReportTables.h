// Difference report tables: making, filling and printing a table through the run's printer, row
// texts of comma-terminated cells (";" stands for a comma inside a cell), the standard cells, the
// column builders and the small helpers that several category compares share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/CompareRun.h"
#include "zelrec.h"

namespace tamrel {

// Standard cells.
inline constexpr const char* kCellLib1 = "lib1,";
inline constexpr const char* kCellLib2 = "lib2,";
inline constexpr const char* kCellSame = "-,";
inline constexpr const char* kCellEmpty = "empty,";
inline constexpr const char* kCellNonExistent = "Non Existant,";
inline constexpr const char* kCellYes = "yes,";
inline constexpr const char* kCellNo = "no,";

// Column attribute every compare sets.
inline constexpr int kColumnAttribute = 3;

// One report table of the run, made on construction and freed on destruction.
class ReportTable {
public:
    explicit ReportTable(std::string title);
    ~ReportTable();
    ReportTable(const ReportTable&) = delete;
    ReportTable& operator=(const ReportTable&) = delete;

    const std::string& Title() const { return m_title; }
    // Appends a column with its display width (0: the printer's default, the title's width) and
    // attribute 3.
    void AddColumn(const std::string& columnTitle, double width = 0);
    int ColumnCount() const { return m_columns; }

    bool RowsWritten() const { return m_rowsWritten; }
    void SetRowsWritten() { m_rowsWritten = true; }

    // Prints the table with a page length of the line counter plus 5 and clears the run's
    // no-differences flag.
    void Print(ZelStream* report, int lineCounter);
    // Prints only when a row was written; true when it printed.
    bool PrintIfRows(ZelStream* report, int lineCounter);

    int Id() const { return m_id; }

private:
    std::string m_title;
    int m_id = 0;
    int m_columns = 0;
    bool m_rowsWritten = false;
};

// Adds one row: the row text is cut into cells at every ",", and every ";" becomes ","; the first
// cellCount cells (at most the table's column count) are bound to the columns in order, missing
// cells are empty. Raises line counter 1..5 by 2 and sets the table's rows-written flag.
void AddDiffRow(ReportTable& table, const std::string& row, const std::string& tableTitle, int cellCount,
                int lineCounter);
// Adds one row of cells as they are (no comma or semicolon rule); otherwise as AddDiffRow. Cells that
// carry highlight markup ("&nbsp;" holds a ";") go this way:
//   std::vector<std::string> cells = SplitRowCells(rowOfPlainCells); cells.push_back(marked); ...
void AddDiffCells(ReportTable& table, std::vector<std::string> cells, const std::string& tableTitle,
                  int lineCounter);
// The cells of a row text as AddDiffRow binds them, each made a plain cell (PlainCellText).
std::vector<std::string> SplitRowCells(const std::string& row);
// A project text as a cell the printer shows exactly as typed in TEXT and HTML: a "<" that would
// open or close highlight markup and the "&" of "&nbsp;" go in as unchanged highlighted characters.
// Every plain cell takes this form; cells given to AddDiffCells as they are must be made with it.
std::string PlainCellText(std::string_view text);

// Cells. Texts have "," escaped as ";" so that they stay one cell, and keep their own ";".
void AppendTextCell(const char* text, std::string& row); // null: "empty,"; "": ","
void AppendTextCell(const std::string& text, std::string& row);
void AppendIntCell(int value, std::string& row, bool joined = false);     // "%d" then ";" or ","
void AppendRealCell(double value, std::string& row, bool joined = false); // "%f" then ";" or ","
void AppendNameListCell(const std::vector<std::string>& names, std::string& row);
void AppendNameListCell(const ZelStrNode* anyNode, std::string& row); // an engine text list
// Index 0..5: the axis words; 6, 7: the vector as one cell "x,y,z"; other: "empty,".
void AppendDirectionCell(int directionIndex, const double vector[3], std::string& row);
// Kind 1 "%f,", 2 "%d,", 3 the text and ","; absent or another kind: nothing.
void AppendInitialValueCell(const ZelValue* initial, std::string& row);
// The two existence cells: "yes,"/"no," for lib1, then for lib2.
void AppendExistenceCells(bool inLib1, bool inLib2, std::string& row);

// A double in "%f" form (six decimals, C locale).
std::string RealText(double value);

// Columns.
void AddArgumentColumns(ReportTable& table, int n); // "Argument No.1" ..., width 20
void AddValueColumns(ReportTable& table, int n);    // "Value 1" ..., width 5

// The shape the name-union helpers read (an emulator origin has it).
struct NameValueRecord {
    const char* name = nullptr;
    int index = 0;
    int count = 0;
    char** names = nullptr;
    double* values = nullptr;

    static NameValueRecord Of(const ZelCeOrigin* origin);
};

// Adds one column (width 12) per value name of the union of the records, in order of first
// appearance (exact compare); null records count as records without names. Raises count by the
// number of columns added and gives the union.
std::vector<std::string>
BuildNameUnionColumns(ReportTable& table, const std::vector<const NameValueRecord*>& records, int& count);
std::vector<std::string> BuildNameUnionColumns(ReportTable& table, const NameValueRecord* record1,
                                               const NameValueRecord* record2, int& count);
// The "lib1," and "lib2," rows of a pair over the union columns: flag 0 the index, flag i + 1 the
// union column i ("Non Existant," where the record has no such name). Line counter 1.
void WriteNamedValueRows(const NameValueRecord& record1, const NameValueRecord& record2,
                         const std::vector<bool>& fieldFlags, const std::vector<std::string>& unionNames,
                         ReportTable& table);
// Position of names[i] among the record's value names, or -1.
int FindNameIndex(const std::vector<std::string>& names, const NameValueRecord& record, size_t i);

// Direction index of a vector: 0 "(+)horizontal" ... 5 "(-)vertical", 6 or 7 for two or more
// non-zero components (6 when sign >= 1).
int ClassifyDirection(double x, double y, double z, int sign);

// The name of record 1 occurs at most once in its own list and at most once in record 2's list.
bool IsNameUnique(const ZelVarDef* record1, const ZelVarDef* record2);
bool IsNameUnique(const ZelCeOrigin* record1, const ZelCeOrigin* record2);

// Typed values of kind 1 (double, 1e-8), 2 (integer) or 3 (text): both absent: false; one absent or
// different kinds: true; another kind: false.
bool ValuesDiffer(const ZelValue* value1, const ZelValue* value2);
// Exact equality; null equals only null.
bool TextsEqual(const char* text1, const char* text2);
// 0 equal, -1 date 1 earlier, 1 later.
int CompareDates(const ZelDate& date1, const ZelDate& date2);
// Argument columns a statement pair needs (null: the statement has no argument list).
int CountArgumentColumns(const std::vector<std::string>* arguments1,
                         const std::vector<std::string>* arguments2, bool differ);

// Doubles count as different when they differ by more than this.
inline constexpr double kValueTolerance = 1e-8;
bool RealsDiffer(double a, double b);

// The paired walk of two record lists by key: each lib1 record is paired with the first lib2 record
// of an equal key (comparePair(r1, r2)) or listed as missing in lib2 (existence(r1, true)); then
// every lib2 record whose key lib1 lacks is listed (existence(r2, false)). Nothing happens when both
// lists are empty.
template <class Rec, class KeyFn, class PairFn, class ExistFn>
void PairedRecordWalk(Rec* first1, Rec* first2, KeyFn key, PairFn comparePair, ExistFn existence) {
    auto findIn = [&](Rec* first, const auto& k) -> Rec* {
        for (Rec* r = first; r; r = r->next)
            if (key(r) == k) return r;
        return nullptr;
    };
    for (Rec* r1 = first1; r1; r1 = r1->next) {
        if (Rec* r2 = findIn(first2, key(r1)))
            comparePair(r1, r2);
        else
            existence(r1, true);
    }
    for (Rec* r2 = first2; r2; r2 = r2->next)
        if (!findIn(first1, key(r2))) existence(r2, false);
}

} // namespace tamrel
