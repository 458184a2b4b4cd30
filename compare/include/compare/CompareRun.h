// The state of one compare run: the options the dialog hands over, the report format, the
// no-differences flag, the five page-length line counters, the difference colour, the three engine
// contexts and the table printer the report tables go through.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelapi.h"

namespace tamrel {

enum class OutputFormat : int { Html = 0, Text = 1 };

// One flag per option of the options dialog that the driver and the category compares read.
// "Ignore Spaces", "Ignore Comments" and "Show all Lines" travel as arguments instead.
struct CompareOptions {
    bool syntax = true;
    bool macroDescription = true;
    bool postDescription = true;
    bool history = true;
    bool registers = true;
    bool function = true;
    bool mode = true;
    bool tables = true;
    bool tapeFormat = true;
    bool aptDef = true;
    bool grammar = true;
    bool toolData = true;
    bool originData = true;
    bool component = true;
    bool motion = true;
    bool reference = true;
    bool userDialogPost = true; // "User Dialog" of the Post Processor group: post dialogs
    bool userDialogEmu = true;  // "User Dialog" of the Controller Emulation group: emulator dialogs
    bool list = true;
    bool reports = true;
    bool createMacroText = true;
    bool postprocessor = true;
    bool controllerEmulator = true;

    // Clears the options that do not apply to the chosen project kinds.
    void ClearInapplicable();
};

// The engine's table printer as the compares use it. The run's printer is the engine one on the
// report context; tests bind a recording one.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // A new empty table; the id is passed to the other calls.
    virtual int CreateTable(const std::string& title) = 0;
    virtual void AddColumn(int table, const std::string& tableTitle, const std::string& columnTitle,
                           double width, int attribute) = 0;
    // One line from cells bound to the first cells.size() columns (the others stay absent).
    virtual void AddLine(int table, const std::string& tableTitle, const std::vector<std::string>& cells) = 0;
    // Fixes the column widths, sets the page length and prints the table into the report.
    virtual void Print(int table, ZelStream* report, const std::string& title, OutputFormat format,
                       int pageLines) = 0;
    virtual void Free(int table) = 0;
};

// The printer over ZelAPI_POST_CrTable ... ZelAPI_POST_FrTable on one context.
class EngineReportPrinter : public ReportPrinter {
public:
    explicit EngineReportPrinter(GlVar reportContext) : m_ctx(reportContext) {}
    int CreateTable(const std::string& title) override;
    void AddColumn(int table, const std::string& tableTitle, const std::string& columnTitle, double width,
                   int attribute) override;
    void AddLine(int table, const std::string& tableTitle, const std::vector<std::string>& cells) override;
    void Print(int table, ZelStream* report, const std::string& title, OutputFormat format,
               int pageLines) override;
    void Free(int table) override;

private:
    struct Slot {
        ZelRptTable* table = nullptr;
        std::vector<ZelRptColumn*> columns;
    };
    Slot* Find(int table);
    GlVar m_ctx;
    std::vector<Slot> m_tables; // index = id - 1
};

struct CompareRunState {
    CompareOptions options;
    OutputFormat format = OutputFormat::Html;
    bool noDifferences = true;
    std::array<int, 5> lineCounters{}; // counters 1 to 5
    int colorIndex = 0;                // 1 to 20 after a palette colour was chosen
    std::optional<uint32_t> diffColor; // the chosen colour as 0xRRGGBB; wins over the index
    GlVar report = nullptr;
    GlVar lib1 = nullptr;
    GlVar lib2 = nullptr;
    ReportPrinter* printer = nullptr; // null: none bound (tables are then not made)

    // Counter n (1 to 5); any other n gives a scratch counter that nothing reads.
    int& LineCounter(int n);
};

// The program-wide run state.
CompareRunState& RunState();

// The difference colour as "#RRGGBB": the chosen colour, else the palette entry of the colour
// index, else "#000000".
std::string DiffColourText();
// The palette entry (1 to 20) of an RGB colour, or 0.
int PaletteIndexOf(uint32_t rgb);

// Creates the report, lib1 and lib2 contexts in this order, binds them and an engine printer on the
// report context to the run state, and deletes them in the same order when it ends.
class CompareContexts {
public:
    CompareContexts();
    ~CompareContexts();
    CompareContexts(const CompareContexts&) = delete;
    CompareContexts& operator=(const CompareContexts&) = delete;
    bool Valid() const { return m_report && m_lib1 && m_lib2; }

private:
    GlVar m_report, m_lib1, m_lib2;
    EngineReportPrinter m_printer;
    ReportPrinter* m_previousPrinter;
};

} // namespace tamrel
