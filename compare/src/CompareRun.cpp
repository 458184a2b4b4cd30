/*
 * Keeps the one run state that the compares share, with the engine contexts and the table printer
 * behind it. A CompareContexts object puts its three contexts and its printer into the state and
 * takes them out again when destroyed, so it must live as long as the compare that uses them.
 * Tables are addressed by the number CreateTable gives, and columns have to be added before lines,
 * since a line fills only the columns known by then.
 */
#include "compare/CompareRun.h"

#include <cstdio>

namespace tamrel {

// The case of no project kind is tested first, because the later branches would also match it and
// clear far less. Options not named here, such as reports, keep their values.
void CompareOptions::ClearInapplicable() {
    if (!postprocessor && !controllerEmulator) {
        syntax = macroDescription = registers = function = mode = tables = tapeFormat = false;
        component = motion = reference = userDialogPost = userDialogEmu = list = false;
        originData = toolData = grammar = aptDef = false;
    } else if (!postprocessor) {
        userDialogPost = list = false;
    } else if (!controllerEmulator) {
        userDialogEmu = originData = toolData = grammar = aptDef = false;
    }
}

// Counters 1 to 5 map to elements 0 to 4. Any other number gets a shared scratch value, set to 0
// on each call, so callers can always write through the reference and such writes are lost.
int& CompareRunState::LineCounter(int n) {
    static int scratch = 0;
    if (n >= 1 && n <= 5) return lineCounters[static_cast<size_t>(n - 1)];
    scratch = 0;
    return scratch;
}

CompareRunState& RunState() {
    static CompareRunState state;
    return state;
}

namespace {

constexpr uint32_t kPalette[20] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xC0C0C0, 0x808080,
    0x800000, 0x008000, 0x800080, 0x008080, 0x000080, 0x808000, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4,
};

std::string ColourText(uint32_t rgb) {
    char buf[16];
    // The mask keeps the text at six digits: 0x0000FF gives "#0000FF".
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
}

} // namespace

// An exact colour wins over the palette index, and black is the fallback. Without an exact colour,
// index 3 reads kPalette[2] and gives "#FF0000".
std::string DiffColourText() {
    const CompareRunState& s = RunState();
    if (s.diffColor) return ColourText(*s.diffColor);
    if (s.colorIndex >= 1 && s.colorIndex <= 20) return ColourText(kPalette[s.colorIndex - 1]);
    return "#000000";
}

// The index counts from 1, so 0xFFFF00 gives 6; 0 means that the colour is not in the palette.
int PaletteIndexOf(uint32_t rgb) {
    for (int i = 0; i < 20; ++i)
        if (kPalette[i] == (rgb & 0xFFFFFF)) return i + 1;
    return 0;
}

// ---- engine printer

EngineReportPrinter::Slot* EngineReportPrinter::Find(int table) {
    // Table numbers are slot positions plus one, so the 0 of a failed CreateTable is never found.
    // A freed slot stays in the list with a null table, which keeps the numbers of later tables
    // valid.
    if (table < 1 || static_cast<size_t>(table) > m_tables.size()) return nullptr;
    Slot* s = &m_tables[static_cast<size_t>(table - 1)];
    return s->table ? s : nullptr;
}

int EngineReportPrinter::CreateTable(const std::string& title) {
    ZelRptTable* t = ZelAPI_POST_CrTable(m_ctx, title.c_str());
    if (!t) return 0;
    m_tables.push_back(Slot{t, {}});
    return static_cast<int>(m_tables.size());
}

void EngineReportPrinter::AddColumn(int table, const std::string& tableTitle, const std::string& columnTitle,
                                    double width, int attribute) {
    Slot* s = Find(table);
    if (!s) return;
    ZelRptColumn* c = ZelAPI_POST_AddTableColumn(m_ctx, s->table, tableTitle.c_str(), columnTitle.c_str());
    if (!c) return;
    c->width = width;
    c->attribute = attribute;
    s->columns.push_back(c);
}

void EngineReportPrinter::AddLine(int table, const std::string& tableTitle,
                                  const std::vector<std::string>& cells) {
    Slot* s = Find(table);
    if (!s) return;
    // Columns only borrow the character pointers of the cells; columns beyond the given cells get
    // null, and surplus cells are ignored.
    for (size_t k = 0; k < s->columns.size(); ++k)
        s->columns[k]->cell = k < cells.size() ? cells[k].c_str() : nullptr;
    std::string line = "TABLE(" + tableTitle + ")";
    ZelAPI_POST_AddTableLine(m_ctx, s->table, line.c_str());
    // The borrowed pointers are dropped here, since the strings belong to the caller and may be
    // gone before the next line is added.
    for (ZelRptColumn* c : s->columns)
        c->cell = nullptr;
}

void EngineReportPrinter::Print(int table, ZelStream* report, const std::string& title, OutputFormat format,
                                int pageLines) {
    Slot* s = Find(table);
    if (!s || !report) return;
    ZelAPI_POST_SetTableLen(m_ctx, s->table);
    ZelAPI_POST_SetPrPage(m_ctx, pageLines);
    ZelAPI_POST_PrintTable(m_ctx, s->table, report, title.c_str(), static_cast<int>(format));
}

void EngineReportPrinter::Free(int table) {
    Slot* s = Find(table);
    if (!s) return;
    ZelAPI_POST_FrTable(m_ctx, s->table);
    // The null marks the slot as freed, so a second Free or a late AddLine with this number does
    // nothing.
    s->table = nullptr;
    s->columns.clear();
}

// ---- contexts

CompareContexts::CompareContexts()
    : m_report(ZelAPI_CreatGlobalVar()), m_lib1(ZelAPI_CreatGlobalVar()), m_lib2(ZelAPI_CreatGlobalVar()),
      m_printer(m_report), m_previousPrinter(RunState().printer) {
    // The initialisers have all run before this body, so m_previousPrinter already holds the
    // earlier printer when s.printer is replaced.
    CompareRunState& s = RunState();
    s.report = m_report;
    s.lib1 = m_lib1;
    s.lib2 = m_lib2;
    s.printer = &m_printer;
}

// The state lets go of the contexts before they are deleted, so it never points at a deleted one.
// The earlier printer is put back, whereas the context pointers become null.
CompareContexts::~CompareContexts() {
    CompareRunState& s = RunState();
    s.printer = m_previousPrinter;
    s.report = s.lib1 = s.lib2 = nullptr;
    if (m_report) ZelAPI_DeleteGlobalVar(m_report);
    if (m_lib1) ZelAPI_DeleteGlobalVar(m_lib1);
    if (m_lib2) ZelAPI_DeleteGlobalVar(m_lib2);
}

} // namespace tamrel
