// The examine sheet's logic: its pages (one exam word each, some with a name look-up), the rows a
// fill gives, and the function, register and machine-axis detail groups read from the engine's
// records. The rows only show data; nothing is written back.
#pragma once

#include "zelapi.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quintar {

inline constexpr unsigned IDS_DEBUGGER_VARIABLES = 43;

struct ExamineRow {
    std::string name;
    std::string value;
    std::string description;
    bool operator==(const ExamineRow&) const = default;
};

// "name\nvalue\ndescription": split at the first and second line feed, missing parts empty.
ExamineRow SplitExamineEntry(const std::string& entry);

enum class ExamineLookup { None, Function, Register, Axis, Global, System, Tape };

struct ExaminePageSpec {
    int dialog;
    const char* caption; // tab caption
    unsigned groupId;    // string id of the group row's name
    const char* examWord;
    const char* commandName; // the name command's link; null: the page has no commands
    const char* prompt;      // the name entry's prompt
    ExamineLookup lookup;
    bool emulatorOnly;
};

// The nine pages of every mode, then the four of controller-emulator mode.
const std::vector<ExaminePageSpec>& ExaminePageTable();
std::vector<const ExaminePageSpec*> ExaminePages(bool emulatorMode);

// Runs one exam command as the pages do: skip-error and the examine flag on around it, the list
// taken and disposed of, the settings put back.
std::vector<ExamineRow> ExamineFill(const std::string& command);

// One row per field of the record; nothing for a name the engine does not know.
std::vector<ExamineRow> FunctionDetails(GlVar context, const char* name);
std::vector<ExamineRow> RegisterDetails(GlVar context, const char* name);
std::vector<ExamineRow> AxisDetails(GlVar context, const char* name);

// One page's rows over the active project.
class ExaminePageModel {
public:
    explicit ExaminePageModel(const ExaminePageSpec& spec) : m_spec(&spec) {}

    const ExaminePageSpec& Spec() const { return *m_spec; }
    std::string GroupName() const;
    // The grid commands: the name command and "Update"; none for pages without a look-up.
    std::vector<std::string> GridCommands() const;
    bool HasLookup() const { return m_spec->lookup != ExamineLookup::None; }

    // Update and the first fill: the rows of the page's exam word.
    void Refresh();
    // The rows of one item: its details, or "exam FAMILY.name" (a "*" ending lists by prefix).
    void LookUp(const std::string& name);
    // A grid command: index 0 of a page with a look-up asks for a name (`askName` answers false when
    // the entry was cancelled, and then nothing changes); any other index refreshes.
    void OnGridCommand(int index, const std::function<bool(std::string&)>& askName);

    const std::vector<ExamineRow>& Rows() const { return m_rows; }

private:
    const ExaminePageSpec* m_spec;
    std::vector<ExamineRow> m_rows;
};

void RegisterExamineStrings();

} // namespace quintar

namespace quintar {

// The item whose vertical span (top and bottom included, as offsets from `windowTop`) holds `y`;
// the first such item wins; -1 for none.
int ListItemIndexAt(const std::vector<std::pair<int, int>>& itemSpans, int windowTop, int y);

} // namespace quintar
