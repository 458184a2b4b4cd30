/*
 * Small helpers shared by the record comparisons: they reset line counters, set up columns and
 * build the cell text of rows.
 */
#include "record_compares.h"

namespace tamrel {

void ResetCounters(std::initializer_list<int> counters) {
    for (int c : counters)
        RunState().LineCounter(c) = 7;
}

void AddColumns(ReportTable& table, std::initializer_list<std::pair<const char*, double>> columns) {
    for (const auto& [title, width] : columns)
        table.AddColumn(title, width);
}

// cellCount covers the key cells plus the two existence cells: 3 for a tool number, 4 for an
// origin's name and index.
void AddExistenceRow(ReportTable& table, const std::string& keyCells, bool onlyLib1, int cellCount,
                     int counter) {
    std::string row = keyCells;
    AppendExistenceCells(onlyLib1, !onlyLib1, row);
    AddDiffRow(table, row, table.Title(), cellCount, counter);
}

std::string TextCell(const char* text) {
    std::string cell;
    AppendTextCell(text, cell);
    return cell;
}

std::string IntCell(int value) {
    std::string cell;
    AppendIntCell(value, cell);
    return cell;
}

} // namespace tamrel
