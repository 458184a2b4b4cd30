// The options dialog's state and work without its window: the two project paths, the report path,
// the macro text folder, the check boxes, the output format and the difference colour; the enabling
// rules, the browse requests and one press of "Compare".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compare/CompareRun.h"

namespace tamrel {

// Control ids of the options dialog.
enum : int {
    IDC_LIB1 = 1000,
    IDC_LIB2 = 1001,
    IDC_IGNORE_SPACES = 1002,
    IDC_IGNORE_COMMENTS = 1003,
    IDC_RESULT = 1005,
    IDC_SHOW_ALL_LINES = 1006,
    IDC_MACRO_FOLDER = 1007,
    IDC_HTML = 1010,
    IDC_BROWSE_LIB1 = 1011,
    IDC_TEXT = 1012,
    IDC_REGISTER = 1013,
    IDC_FUNCTION = 1014,
    IDC_MODE = 1015,
    IDC_TABLES = 1016,
    IDC_TAPE_FORMAT = 1017,
    IDC_SYNTAX = 1018,
    IDC_MACRO_DESCRIPTION = 1019,
    IDC_BROWSE_LIB2 = 1020,
    IDC_COMPONENT = 1021,
    IDC_MOTION = 1022,
    IDC_REFERENCE = 1023,
    IDC_USER_DIALOG_PP = 1024,
    IDC_LIST = 1025,
    IDC_REPORTS = 1026,
    IDC_APT_DEF = 1027,
    IDC_GRAMMAR = 1028,
    IDC_TOOL_DATA = 1029,
    IDC_ORIGIN_DATA = 1030,
    IDC_POST_DESCRIPTION = 1031,
    IDC_HISTORY = 1032,
    IDC_BROWSE_RESULT = 1035,
    IDC_POSTPROCESSOR = 1036,
    IDC_CONTROLLER_EMULATOR = 1037,
    IDC_BROWSE_MACRO_FOLDER = 1038,
    IDC_CREATE_MACRO_TEXT = 1039,
    IDC_USER_DIALOG_CE = 1040,
    IDC_COLOR_TEXT = 1042,
    IDC_OPEN_RESULT = 1044,
    IDC_DIFF_COLOR = 1045,
};

// One check box of the dialog.
struct OptionBox {
    int id;
    const char* group;
    const char* label;
    bool start;
};
// The 27 check boxes in the order of the dialog.
const std::vector<OptionBox>& OptionBoxes();

class TamrelOptions {
public:
    TamrelOptions() { SetStartValues(); }

    std::string lib1, lib2, report, macroFolder;
    std::string colourText; // "%d,%d,%d" of the chosen colour
    int outputFormat = 0;   // 0 HTML, 1 TEXT

    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    // The value the data exchange works on (0 or 1).
    int& CheckValue(int id) { return m_checks[id]; }

    // Start values: every box as the table says, the paths empty, HTML.
    void SetStartValues();
    // Enabling rules of the boxes and of the macro text folder.
    bool IsEnabled(int id) const;

    // Browse requests; each gives false when nothing was chosen (the macro folder is emptied then).
    bool BrowseLib(int which); // 1 or 2
    bool BrowseResult();
    bool BrowseMacroFolder();

    // A colour chosen on the colour button: the colour text, the run's colour and its palette index.
    void ChooseDiffColor(uint32_t rgb);

    // The compare options the check boxes give, those of project kinds not chosen cleared.
    CompareOptions ToCompareOptions() const;

    // One press of "Compare": options into the run state, fresh contexts, the driver; on success
    // "Completed" and, when asked, the report opened. Gives the driver's answer.
    bool Compare();

    // How a report is opened: the argument vector of the editor (TEXT) or of the desktop's opener
    // (HTML). The report path is always one argument of its own.
    std::vector<std::string> OpenReportCommand() const;
    // Starts a program; replaced by tests.
    std::function<bool(const std::vector<std::string>&)> startProgram;

private:
    std::map<int, int> m_checks;
};

} // namespace tamrel
