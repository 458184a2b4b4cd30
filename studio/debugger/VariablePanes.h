// The rows of the Autos, Watch and Call Stack panes and the text of an engine value; the grids
// show these rows and pass their edits here.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

inline constexpr unsigned IDS_UNDEFINED_VALUE = 33979; // "*** Undefined ***"

// 1 and the value's text in `text`, or 0 with `text` unchanged. Without a value the variable
// `expression` of the current frame is shown; with one, `text` may name a variable that refers to
// another value, which is shown instead.
int FormatValueText(const char* expression, const ZelValue* value, CString& text);

// Upper case outside quoted literals: names and words, never the text typed between quotes.
std::string UpperOutsideQuotes(const std::string& text);

struct VariableRow {
    std::string name;
    std::string value;
    bool nameEditable = true;
};

class AutosModel {
public:
    // At a break: the locals of the top call frame. Answers the index of the last row updated or
    // added (to scroll into view), or -1.
    int Refresh(GlVar context);
    void Clear() {
        rows.clear();
        m_frame = nullptr;
    }
    // A typed value of a row: assigned when it evaluates to anything but a record pointer.
    bool EditValue(GlVar context, size_t row, const std::string& typed);

    std::vector<VariableRow> rows;

private:
    const void* m_frame = nullptr;
};

class WatchModel {
public:
    WatchModel() { rows.push_back({}); }
    void Refresh(GlVar context);
    // The name of a row edited; the last (entry) row gets a new entry row below it.
    void EditName(GlVar context, size_t row, const std::string& name);
    bool EditValue(GlVar context, size_t row, const std::string& typed);
    void AddToWatch(GlVar context, const std::string& name) { EditName(context, rows.size() - 1, name); }
    // The names for a job file, and the rows from one.
    std::vector<std::string> CollectNames() const;
    void Fill(const std::vector<std::string>& names);

    std::vector<VariableRow> rows; // the last row is the entry row
};

struct CallStackRow {
    std::string macro;
    std::string statement;
};
// The work macro at its current line, then the document's call stack from the newest frame.
std::vector<CallStackRow> BuildCallStackRows(GlVar context);

void RegisterVariablePaneStrings();

} // namespace quintar
