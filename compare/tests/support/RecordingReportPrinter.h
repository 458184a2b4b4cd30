// Test double of the report printer: keeps every table, its columns, rows and print, and binds
// itself to the run state for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "compare/CompareRun.h"

namespace tamrel::testing {

// Tables are appended and not removed, so the id from CreateTable stays valid for the object's
// lifetime and a test can inspect each table after the run. AddColumn, AddLine, Print and Free
// look their table up by that id and only change its record; nothing is written to a stream.
class RecordingReportPrinter : public ReportPrinter {
public:
    struct Column {
        std::string title;
        double width = 0;
        int attribute = 0;
    };
    struct Table {
        std::string title;
        std::vector<Column> columns;
        std::vector<std::vector<std::string>> rows;
        bool printed = false;
        bool freed = false;
        std::string printTitle;
        OutputFormat format = OutputFormat::Html;
        int pageLines = 0;
    };

    // The earlier printer is put back on destruction, so nested printers must be destroyed in
    // reverse order of creation.
    RecordingReportPrinter() : m_previous(RunState().printer) { RunState().printer = this; }
    ~RecordingReportPrinter() override { RunState().printer = m_previous; }
    RecordingReportPrinter(const RecordingReportPrinter&) = delete;
    RecordingReportPrinter& operator=(const RecordingReportPrinter&) = delete;

    int CreateTable(const std::string& title) override {
        m_tables.push_back(Table{});
        m_tables.back().title = title;
        // The size after the append makes ids start at 1; At subtracts that 1 again.
        return static_cast<int>(m_tables.size());
    }
    void AddColumn(int table, const std::string&, const std::string& columnTitle, double width,
                   int attribute) override {
        At(table).columns.push_back({columnTitle, width, attribute});
    }
    void AddLine(int table, const std::string&, const std::vector<std::string>& cells) override {
        // Cells are kept as passed, markup included, and their number is not compared with the
        // columns.
        At(table).rows.push_back(cells);
    }
    void Print(int table, ZelStream*, const std::string& title, OutputFormat format, int pageLines) override {
        Table& t = At(table);
        t.printed = true;
        t.printTitle = title;
        t.format = format;
        t.pageLines = pageLines;
    }
    void Free(int table) override { At(table).freed = true; }

    const std::vector<Table>& Tables() const { return m_tables; }
    // The printed tables only.
    std::vector<Table> Printed() const {
        std::vector<Table> out;
        for (const Table& t : m_tables)
            if (t.printed) out.push_back(t);
        return out;
    }

private:
    // Id 1 is index 0. An id of 0 or one not handed out makes at() throw std::out_of_range.
    Table& At(int id) { return m_tables.at(static_cast<size_t>(id - 1)); }
    ReportPrinter* m_previous;
    std::vector<Table> m_tables;
};

} // namespace tamrel::testing
