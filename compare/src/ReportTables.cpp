/*
 * Builds the report's difference tables and holds the comparison helpers that go with them. A row
 * is first put together as one string by the Append functions, where a comma ends a cell;
 * AddDiffRow splits it and AddDiffCells hands the cells to the printer of the current run. Print
 * then puts out the table and records that the run found a difference. Without a printer the
 * tables still count columns and note rows, so callers need no special case. Cells go by position,
 * so columns and cells have to be added in the same order.
 */
#include "compare/ReportTables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tamrel {

// ---- tables

ReportTable::ReportTable(std::string title) : m_title(std::move(title)) {
    if (ReportPrinter* p = RunState().printer) m_id = p->CreateTable(m_title);
}

ReportTable::~ReportTable() {
    // The printer is looked up again here, so it has to be the one that made the table and still
    // be set in the run state.
    if (ReportPrinter* p = RunState().printer; p && m_id) p->Free(m_id);
}

void ReportTable::AddColumn(const std::string& columnTitle, double width) {
    if (ReportPrinter* p = RunState().printer; p && m_id)
        p->AddColumn(m_id, m_title, columnTitle, width, kColumnAttribute);
    // Counted without a printer too, since AddDiffCells cuts rows to this number.
    ++m_columns;
}

void ReportTable::Print(ZelStream* report, int lineCounter) {
    CompareRunState& s = RunState();
    if (s.printer && m_id) s.printer->Print(m_id, report, m_title, s.format, s.LineCounter(lineCounter) + 5);
    // Set even if nothing could be printed: reaching this point means a difference was found.
    s.noDifferences = false;
}

bool ReportTable::PrintIfRows(ZelStream* report, int lineCounter) {
    if (!m_rowsWritten) return false;
    Print(report, lineCounter);
    return true;
}

namespace {

// Row texts: "," ends a cell, ";" stands for a comma, kLiteral before a character keeps it as it is.
constexpr char kLiteral = '\x1b';

// Only text is raised to upper case, so word has to be given in capitals. at may equal the text's
// length but not exceed it, or the subtraction would wrap.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(text[at + k])) != word[k]) return false;
    return true;
}

} // namespace

std::string PlainCellText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        // Looks at the character that opens the markup only. "<b>" passes unchanged, while in
        // "<font" just the "<" gets wrapped and the rest follows as plain text.
        const bool formsMarkup = (text[k] == '<' && StartsWithNoCase(text, k + 1, "FONT")) ||
                                 (text[k] == '&' && StartsWithNoCase(text, k + 1, "NBSP;"));
        if (!formsMarkup) {
            out += text[k];
            continue;
        }
        // An unchanged highlighted character, as the highlighting writes one: the printer shows it
        // as the character, and no markup can start before it or run across it.
        out += "<FONT COLOR=#000000>";
        out += text[k];
        out += "<FONT/>";
    }
    return out;
}

// Undoes the row coding: "a,b;c," gives the cells "a" and "b,c". Text after the last comma counts
// as a cell as well, but an empty rest does not.
std::vector<std::string> SplitRowCells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cur;
    for (size_t k = 0; k < row.size(); ++k) {
        const char c = row[k];
        if (c == kLiteral) {
            // The marked character is taken as it is, even a comma or semicolon. A mark at the
            // very end has nothing to keep and is dropped.
            if (++k < row.size()) cur += row[k];
        } else if (c == ',') {
            cells.push_back(PlainCellText(cur));
            cur.clear();
        } else {
            cur += c == ';' ? ',' : c;
        }
    }
    if (!cur.empty()) cells.push_back(PlainCellText(cur));
    return cells;
}

void AddDiffRow(ReportTable& table, const std::string& row, const std::string& tableTitle, int cellCount,
                int lineCounter) {
    std::vector<std::string> cells = SplitRowCells(row);
    // Short rows are filled up with empty cells and longer ones cut; a negative count gives none.
    cells.resize(static_cast<size_t>(std::max(cellCount, 0)));
    AddDiffCells(table, std::move(cells), tableTitle, lineCounter);
}

void AddDiffCells(ReportTable& table, std::vector<std::string> cells, const std::string& tableTitle,
                  int lineCounter) {
    if (cells.size() > static_cast<size_t>(table.ColumnCount()))
        cells.resize(static_cast<size_t>(table.ColumnCount()));
    CompareRunState& s = RunState();
    if (s.printer && table.Id()) s.printer->AddLine(table.Id(), tableTitle, cells);
    // Each row counts as two lines. A number outside 1 to 5 leaves the counters alone.
    if (lineCounter >= 1 && lineCounter <= 5) s.LineCounter(lineCounter) += 2;
    table.SetRowsWritten();
}

// ---- cells

namespace {

// Codes a text so that SplitRowCells gives it back: a comma becomes a semicolon, and a real
// semicolon or mark gets a mark in front. Without this a comma in a name would push the following
// cells one column on.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ',') {
            out += ';';
            continue;
        }
        if (c == ';' || c == kLiteral) out += kLiteral;
        out += c;
    }
    return out;
}

} // namespace

std::string RealText(double value) {
    // The longest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the buffer is large enough. to_chars also writes a point whatever the
    // locale.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return "0.000000";
    return std::string(buf, r.ptr);
}

// A null text gets the cell for "empty", while "" gives a cell with nothing in it.
void AppendTextCell(const char* text, std::string& row) {
    if (!text) {
        row += kCellEmpty;
        return;
    }
    row += Escaped(text);
    row += ',';
}

void AppendTextCell(const std::string& text, std::string& row) {
    AppendTextCell(text.c_str(), row);
}

void AppendIntCell(int value, std::string& row, bool joined) {
    row += std::to_string(value);
    // A joined value stays in the same cell: the semicolon is shown as a comma, so 1 joined to 2
    // reads "1,2".
    row += joined ? ';' : ',';
}

void AppendRealCell(double value, std::string& row, bool joined) {
    row += RealText(value);
    row += joined ? ';' : ',';
}

void AppendNameListCell(const std::vector<std::string>& names, std::string& row) {
    for (size_t k = 0; k < names.size(); ++k) {
        if (k) row += ';';
        row += Escaped(names[k]);
    }
    // The end of the cell is written for an empty list too, so the row keeps its columns.
    row += ',';
}

void AppendNameListCell(const ZelStrNode* anyNode, std::string& row) {
    std::vector<std::string> names;
    const ZelStrNode* n = anyNode;
    while (n && n->prev)
        n = n->prev;
    for (; n; n = n->next)
        names.emplace_back(n->text ? n->text : "");
    AppendNameListCell(names, row);
}

// Takes the index ClassifyDirection returns: 0 to 5 are the axes, plus before minus, and 6 or 7
// mean an oblique direction, shown as its three components in one cell. Without a vector those two
// count as empty.
void AppendDirectionCell(int directionIndex, const double vector[3], std::string& row) {
    static const char* const kWords[6] = {"(+)horizontal,", "(-)horizontal,", "(+)into,",
                                          "(-)into,",       "(+)vertical,",   "(-)vertical,"};
    if (directionIndex >= 0 && directionIndex <= 5) {
        row += kWords[directionIndex];
    } else if ((directionIndex == 6 || directionIndex == 7) && vector) {
        AppendRealCell(vector[0], row, true);
        AppendRealCell(vector[1], row, true);
        AppendRealCell(vector[2], row, false);
    } else {
        row += kCellEmpty;
    }
}

void AppendInitialValueCell(const ZelValue* initial, std::string& row) {
    // No cell is added for a null value or an unlisted kind; a caller that needs the column filled
    // has to add one itself.
    if (!initial) return;
    switch (initial->kind) {
    case ZV_REAL:
        AppendRealCell(initial->u.d, row);
        break;
    case ZV_INT:
        AppendIntCell(initial->u.i, row);
        break;
    case ZV_TEXT:
        AppendTextCell(initial->u.s ? initial->u.s : "", row);
        break;
    default:
        break;
    }
}

void AppendExistenceCells(bool inLib1, bool inLib2, std::string& row) {
    row += inLib1 ? kCellYes : kCellNo;
    row += inLib2 ? kCellYes : kCellNo;
}

// ---- columns

void AddArgumentColumns(ReportTable& table, int n) {
    for (int k = 1; k <= n; ++k)
        table.AddColumn("Argument No." + std::to_string(k), 20);
}

void AddValueColumns(ReportTable& table, int n) {
    for (int k = 1; k <= n; ++k)
        table.AddColumn("Value " + std::to_string(k), 5);
}

// The record borrows the origin's arrays and is valid only while the origin is. Without axes the
// count is 0, and a negative count is taken as 0, so loops over the names simply do not run.
NameValueRecord NameValueRecord::Of(const ZelCeOrigin* origin) {
    NameValueRecord r;
    if (!origin) return r;
    r.name = origin->name;
    r.index = origin->index;
    r.count = origin->axes ? std::max(origin->count, 0) : 0;
    r.names = origin->axes;
    r.values = origin->values;
    return r;
}

// Adds one column per distinct name, in order of first appearance: X, Y and Y, Z give X, Y, Z.
// count is raised by the number of new columns, not set, so the caller has to give it a start
// value.
std::vector<std::string>
BuildNameUnionColumns(ReportTable& table, const std::vector<const NameValueRecord*>& records, int& count) {
    std::vector<std::string> names;
    for (const NameValueRecord* r : records) {
        if (!r || !r->names) continue;
        for (int k = 0; k < r->count; ++k) {
            std::string name = r->names[k] ? r->names[k] : "";
            if (std::find(names.begin(), names.end(), name) != names.end()) continue;
            table.AddColumn(name, 12);
            names.push_back(std::move(name));
            ++count;
        }
    }
    return names;
}

std::vector<std::string> BuildNameUnionColumns(ReportTable& table, const NameValueRecord* record1,
                                               const NameValueRecord* record2, int& count) {
    return BuildNameUnionColumns(table, std::vector<const NameValueRecord*>{record1, record2}, count);
}

// Gives the record's own position of the i-th union name, or -1 if the record lacks it or i is out
// of range.
int FindNameIndex(const std::vector<std::string>& names, const NameValueRecord& record, size_t i) {
    if (i >= names.size() || !record.names) return -1;
    for (int k = 0; k < record.count; ++k)
        if (record.names[k] && names[i] == record.names[k]) return k;
    return -1;
}

// Writes one row per library. fieldFlags[0] stands for the index and fieldFlags[i + 1] for union
// name i; a flag that is off or beyond the end shows the field as the same.
void WriteNamedValueRows(const NameValueRecord& record1, const NameValueRecord& record2,
                         const std::vector<bool>& fieldFlags, const std::vector<std::string>& unionNames,
                         ReportTable& table) {
    auto flag = [&](size_t k) { return k < fieldFlags.size() && fieldFlags[k]; };
    for (int side = 0; side < 2; ++side) {
        const NameValueRecord& r = side == 0 ? record1 : record2;
        std::string row;
        AppendTextCell(record1.name, row);
        row += side == 0 ? kCellLib1 : kCellLib2;
        if (flag(0))
            AppendIntCell(r.index, row);
        else
            row += kCellSame;
        for (size_t i = 0; i < unionNames.size(); ++i) {
            if (!flag(i + 1)) {
                row += kCellSame;
                continue;
            }
            // Values are found by name on both sides: the union's order is not each record's.
            int at = FindNameIndex(unionNames, r, i);
            if (at >= 0 && r.values)
                AppendRealCell(r.values[at], row);
            else
                row += kCellNonExistent;
        }
        // The three extra cells are name, library and index; the table needs those columns before
        // the union's.
        AddDiffRow(table, row, table.Title(), static_cast<int>(unionNames.size()) + 3, 1);
    }
}

// ---- helpers

int ClassifyDirection(double x, double y, double z, int sign) {
    // Works on a copy, so clearing the tiny components does not touch the caller's values.
    // Rounding noise under 1e-6 would otherwise make an axis direction look oblique.
    double v[3] = {x, y, z};
    int nonZero = 0;
    for (double& c : v) {
        if (std::fabs(c) < 1e-6) c = 0;
        if (c != 0) ++nonZero;
    }
    if (nonZero >= 2) return sign >= 1 ? 6 : 7;
    for (int k = 0; k < 3; ++k) {
        // (0, 0, -1) with sign 1 gives 5, and with sign -1 it gives 4.
        double p = v[k] * sign;
        if (p > 0) return 2 * k;
        if (p < 0) return 2 * k + 1;
    }
    return 0;
}

namespace {

// Counts record1's name in both lists, each from its head, so any record of a list can be passed.
// One hit per list is the record itself; a second one means pairing by name would be ambiguous.
// Null names count as "".
template <class Rec> bool NameUniqueIn(const Rec* record1, const Rec* record2) {
    if (!record1 || !record2) return false;
    const char* name = record1->name ? record1->name : "";
    auto count = [&](const Rec* any) {
        while (any->prev)
            any = any->prev;
        int n = 0;
        for (; any; any = any->next)
            if (std::strcmp(any->name ? any->name : "", name) == 0) ++n;
        return n;
    };
    return count(record1) <= 1 && count(record2) <= 1;
}

} // namespace

bool IsNameUnique(const ZelVarDef* record1, const ZelVarDef* record2) {
    return NameUniqueIn(record1, record2);
}
bool IsNameUnique(const ZelCeOrigin* record1, const ZelCeOrigin* record2) {
    return NameUniqueIn(record1, record2);
}

// The tolerance is absolute, not relative to the size of the values, and a difference of exactly
// that amount still counts as equal.
bool RealsDiffer(double a, double b) {
    return std::fabs(a - b) > kValueTolerance;
}

bool TextsEqual(const char* text1, const char* text2) {
    // Two nulls are equal, but null and "" are not.
    if (!text1 || !text2) return text1 == text2;
    return std::strcmp(text1, text2) == 0;
}

bool ValuesDiffer(const ZelValue* value1, const ZelValue* value2) {
    if (!value1 && !value2) return false;
    if (!value1 || !value2) return true;
    // The kind is compared before the value, so the integer 1 and the real 1.0 differ. This also
    // makes sure that only the union member in use is read.
    if (value1->kind != value2->kind) return true;
    switch (value1->kind) {
    case ZV_REAL:
        return RealsDiffer(value1->u.d, value2->u.d);
    case ZV_INT:
        return value1->u.i != value2->u.i;
    case ZV_TEXT:
        return !TextsEqual(value1->u.s, value2->u.s);
    default:
        return false;
    }
}

int CompareDates(const ZelDate& date1, const ZelDate& date2) {
    // Packs the date into one number with the year on top, so one comparison orders it. Month 12
    // adds 786432, far below the 4294967296 of one year. This needs a 64-bit long and month and
    // day values that fit 16 bits.
    auto key = [](const ZelDate& d) { return (long(d.year) << 32) | (long(d.month) << 16) | long(d.day); };
    long a = key(date1), b = key(date2);
    return a == b ? 0 : (a < b ? -1 : 1);
}

// Returns how many argument columns the table needs, 0 when the lists count as equal. A missing
// list leaves the size of the other; differ set asks for the longer size without looking at the
// contents.
int CountArgumentColumns(const std::vector<std::string>* arguments1,
                         const std::vector<std::string>* arguments2, bool differ) {
    if (!arguments1 && !arguments2) return 0;
    if (!arguments1) return static_cast<int>(arguments2->size());
    if (!arguments2) return static_cast<int>(arguments1->size());
    size_t longer = std::max(arguments1->size(), arguments2->size());
    if (differ) return static_cast<int>(longer);
    if (arguments1->empty() || arguments2->empty()) return static_cast<int>(longer);
    for (size_t k = 0; k < longer; ++k) {
        // The shorter list goes on with its last argument: "a, b" equals "a, b, b" and gives 0,
        // while "a" against "a, b" gives 2. Both lists are non-empty here, so size() - 1 cannot
        // wrap.
        const std::string& a = (*arguments1)[std::min(k, arguments1->size() - 1)];
        const std::string& b = (*arguments2)[std::min(k, arguments2->size() - 1)];
        if (a != b) return static_cast<int>(longer);
    }
    return 0;
}

} // namespace tamrel
