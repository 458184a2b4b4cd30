/*
 * Holds the settings of a comparison and runs it. A table of option boxes supplies ids and start
 * values, while the ticks live in a map keyed by id, beside plain strings for the two libs, the
 * report and the macro folder. The browse methods ask for those paths. To run, the ticks are first
 * copied into the shared run state, because code such as the text tables reads its options from
 * there, and then the comparison starts with the paths and remaining switches as arguments.
 */
#include "compare/TamrelOptions.h"

#include <algorithm>
#include <cstdio>

#include "compare/CompareDriver.h"
#include "fw/BusyCursor.h"
#include "fw/FileRequest.h"
#include "fw/Process.h"
#include "fw/Reporter.h"

namespace tamrel {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The last value of an entry is its start state, which SetStartValues copies.
const std::vector<OptionBox>& OptionBoxes() {
    static const std::vector<OptionBox> boxes = {
        {IDC_POSTPROCESSOR, "Output Options", "Postprocessor", true},
        {IDC_CONTROLLER_EMULATOR, "Output Options", "Controller Emulator", true},
        {IDC_SYNTAX, "Macro Options", "Syntax", true},
        {IDC_MACRO_DESCRIPTION, "Macro Options", "Description", true},
        {IDC_IGNORE_SPACES, "Macro Options", "Ignore Spaces", true},
        {IDC_IGNORE_COMMENTS, "Macro Options", "Ignore Comments", true},
        {IDC_SHOW_ALL_LINES, "Macro Options", "Show all Lines", false},
        {IDC_POST_DESCRIPTION, "General", "Description", true},
        {IDC_HISTORY, "General", "History", true},
        {IDC_REPORTS, "General", "Reports", true},
        {IDC_REGISTER, "Controller", "Register", true},
        {IDC_FUNCTION, "Controller", "Function", true},
        {IDC_MODE, "Controller", "Mode", true},
        {IDC_TABLES, "Controller", "Tables", true},
        {IDC_TAPE_FORMAT, "Controller", "Tape Format", true},
        {IDC_COMPONENT, "Machine", "Component", true},
        {IDC_MOTION, "Machine", "Motion", true},
        {IDC_REFERENCE, "Machine", "Reference", true},
        {IDC_USER_DIALOG_PP, "Post Processor", "User Dialog", true},
        {IDC_LIST, "Post Processor", "List", true},
        {IDC_APT_DEF, "Controller Emulation", "Apt Def", true},
        {IDC_GRAMMAR, "Controller Emulation", "Grammar", true},
        {IDC_TOOL_DATA, "Controller Emulation", "Tool Data", true},
        {IDC_ORIGIN_DATA, "Controller Emulation", "Origin Data", true},
        {IDC_USER_DIALOG_CE, "Controller Emulation", "User Dialog", true},
        {IDC_CREATE_MACRO_TEXT, "", "Create Macro Text", true},
        {IDC_OPEN_RESULT, "Output Format", "Open results file after comparison", true},
    };
    return boxes;
}

// Looks the id up with find, so an id without an entry reads as off and is not added to the map.
bool TamrelOptions::Checked(int id) const {
    auto it = m_checks.find(id);
    return it != m_checks.end() && it->second != 0;
}

void TamrelOptions::SetChecked(int id, bool on) {
    m_checks[id] = on ? 1 : 0;
}

void TamrelOptions::SetStartValues() {
    for (const OptionBox& b : OptionBoxes())
        SetChecked(b.id, b.start);
    lib1.clear();
    lib2.clear();
    report.clear();
    macroFolder.clear();
    outputFormat = 0;
}

// The macro folder follows Create Macro Text; the other cases follow the two output ticks. With
// Postprocessor off and Controller Emulator on, List is disabled while Grammar and Syntax are
// enabled. No tick is changed, so a disabled box keeps its value.
bool TamrelOptions::IsEnabled(int id) const {
    const bool pp = Checked(IDC_POSTPROCESSOR), ce = Checked(IDC_CONTROLLER_EMULATOR);
    switch (id) {
    case IDC_MACRO_FOLDER:
        return Checked(IDC_CREATE_MACRO_TEXT);
    case IDC_USER_DIALOG_PP:
    case IDC_LIST:
        return pp;
    case IDC_APT_DEF:
    case IDC_GRAMMAR:
    case IDC_TOOL_DATA:
    case IDC_ORIGIN_DATA:
    case IDC_USER_DIALOG_CE:
        return ce;
    case IDC_SYNTAX:
    case IDC_MACRO_DESCRIPTION:
    case IDC_IGNORE_SPACES:
    case IDC_IGNORE_COMMENTS:
    case IDC_SHOW_ALL_LINES:
    case IDC_REGISTER:
    case IDC_FUNCTION:
    case IDC_MODE:
    case IDC_TABLES:
    case IDC_TAPE_FORMAT:
    case IDC_COMPONENT:
    case IDC_MOTION:
    case IDC_REFERENCE:
        return pp || ce;
    default:
        return true;
    }
}

namespace {

// Both callers pass the same string as current and chosen. The request holds a pointer into
// current, so chosen is assigned only after the dialog has returned. A cancelled dialog leaves
// chosen as it was.
bool AskOpen(const char* title, std::vector<fw::FileFilter> filters, const char* defaultExt, DWORD flags,
             const std::string& current, std::string& chosen) {
    fw::FileRequest r;
    r.open = true;
    r.flags = flags;
    r.title = title;
    r.filters = std::move(filters);
    r.defaultExt = defaultExt;
    r.initialName = current.c_str();
    if (!fw::AskFile(r)) return false;
    chosen = r.GetPathName().GetString();
    return !chosen.empty();
}

} // namespace

bool TamrelOptions::BrowseLib(int which) {
    std::string& path = which == 1 ? lib1 : lib2;
    return AskOpen(which == 1 ? "Lib1 Comparison File" : "Lib2 Comparison File",
                   {{"Project file (*.lib,*.prj,*.ce)", "*.lib;*.prj;*.ce;"}, {"All Files (*.*)", "*.*"}},
                   "lib", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, path, path);
}

// An outputFormat of 1 offers text files, any other value HTML. OFN_FILEMUSTEXIST is left out,
// unlike in BrowseLib, because the report need not exist yet.
bool TamrelOptions::BrowseResult() {
    std::vector<fw::FileFilter> filters;
    if (outputFormat == 1)
        filters.push_back({"TEXT File (*.txt)", "*.txt;"});
    else
        filters.push_back({"HTML File (*.html)", "*.html;"});
    filters.push_back({"All Files (*.*)", "*.*"});
    return AskOpen("Output Difference File", std::move(filters), "diff", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                   report, report);
}

// Unlike the file dialogs, cancelling here clears the earlier choice, and an empty folder means
// that no macro text files are written.
bool TamrelOptions::BrowseMacroFolder() {
    fw::FolderRequest r;
    r.title = "Select Output Folder";
    r.initialFolder = macroFolder.c_str();
    bool ok = fw::AskFolder(r);
    macroFolder = ok ? r.folder.GetString() : "";
    return ok && !macroFolder.empty();
}

// Red comes from bits 16 to 23, green from bits 8 to 15 and blue from the lowest byte: 0xFF8000
// gives the text "255,128,0".
void TamrelOptions::ChooseDiffColor(uint32_t rgb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF),
                  int(rgb & 0xFF));
    colourText = buf;
    CompareRunState& s = RunState();
    // The report uses the colour shown, also one outside the palette.
    s.diffColor = rgb & 0xFFFFFF;
    // A result of 0 leaves colorIndex at its earlier value, although diffColor has already
    // changed.
    if (int index = PaletteIndexOf(rgb)) s.colorIndex = index;
}

// Copies ticks as they stand, also those of boxes that IsEnabled reports as disabled. Ignore
// Spaces, Ignore Comments and Show all Lines are not copied; Compare passes them as arguments.
CompareOptions TamrelOptions::ToCompareOptions() const {
    CompareOptions o;
    o.syntax = Checked(IDC_SYNTAX);
    o.macroDescription = Checked(IDC_MACRO_DESCRIPTION);
    o.postDescription = Checked(IDC_POST_DESCRIPTION);
    o.history = Checked(IDC_HISTORY);
    o.registers = Checked(IDC_REGISTER);
    o.function = Checked(IDC_FUNCTION);
    o.mode = Checked(IDC_MODE);
    o.tables = Checked(IDC_TABLES);
    o.tapeFormat = Checked(IDC_TAPE_FORMAT);
    o.aptDef = Checked(IDC_APT_DEF);
    o.grammar = Checked(IDC_GRAMMAR);
    o.toolData = Checked(IDC_TOOL_DATA);
    o.originData = Checked(IDC_ORIGIN_DATA);
    o.component = Checked(IDC_COMPONENT);
    o.motion = Checked(IDC_MOTION);
    o.reference = Checked(IDC_REFERENCE);
    o.userDialogPost = Checked(IDC_USER_DIALOG_PP);
    o.userDialogEmu = Checked(IDC_USER_DIALOG_CE);
    o.list = Checked(IDC_LIST);
    o.reports = Checked(IDC_REPORTS);
    o.createMacroText = Checked(IDC_CREATE_MACRO_TEXT);
    o.postprocessor = Checked(IDC_POSTPROCESSOR);
    o.controllerEmulator = Checked(IDC_CONTROLLER_EMULATOR);
    // Runs last, so that it works on the complete set, including both output ticks.
    o.ClearInapplicable();
    return o;
}

std::vector<std::string> TamrelOptions::OpenReportCommand() const {
    if (outputFormat == 1) return fw::EditorCommand("notepad", report.c_str());
    // xdg-open would take a name with a leading "-" as an option, so "-a.html" becomes
    // "./-a.html".
    std::string path = !report.empty() && report[0] == '-' ? "./" + report : report;
    return {"xdg-open", path};
}

bool TamrelOptions::Compare() {
    CompareRunState& s = RunState();
    bool done;
    {
        // The guard ends the busy state on every way out of the block, an exception included. The
        // block closes before the message box, so the busy state does not last while the box waits
        // for the user.
        struct Busy {
            Busy() { fw::BeginBusy(); }
            ~Busy() { fw::EndBusy(); }
        } busy;
        s.options = ToCompareOptions();
        // Set anew for each run, so that the result of an earlier run does not carry over.
        s.noDifferences = true;
        CompareContexts contexts;
        done = contexts.Valid() &&
               CompareProjects(lib1, lib2, Checked(IDC_IGNORE_SPACES), Checked(IDC_IGNORE_COMMENTS), report,
                               Checked(IDC_SHOW_ALL_LINES),
                               outputFormat == 1 ? OutputFormat::Text : OutputFormat::Html, macroFolder);
    }
    if (!done) return false;
    AppMessageBox("Completed", nullptr, MB_OK, MB_ICONINFORMATION);
    if (Checked(IDC_OPEN_RESULT)) {
        std::vector<std::string> argv = OpenReportCommand();
        // A startProgram that has been set replaces the real launch and receives the same argument
        // list.
        if (startProgram)
            startProgram(argv);
        else
            fw::StartProgram(argv);
    }
    return true;
}

} // namespace tamrel
