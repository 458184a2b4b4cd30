// The lines of the input listing ("APT/CL View") and the output listing ("ISO (Code) View"):
// what a debug run reads, its current line and input breakpoints, and what it wrote.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

class CQuintarDoc;

class InputListing {
public:
    void Reset() { lines.clear(); }
    // The run's input: the test-line list, or the input file (the NC file in emulator mode).
    void Load(GlVar context, bool fromList, bool emulator);
    void ShowCurrent(GlVar context, bool emulator);
    // Icon of a row: 0 current, 1 current and already read, 2 breakpoint, 4 current with a
    // breakpoint, -1 none.
    int Icon(const CQuintarDoc& doc, int row, bool currentRead) const;
    // The line a toggle on `row` acts on: past blank lines and "$" continuations; -1 for none.
    int ToggleTarget(int row) const;
    // Toggles the input breakpoint of that line; false when nothing changed.
    bool ToggleBreakpoint(CQuintarDoc& doc, int row) const;
    // Removes every input breakpoint of the document; false when it had none.
    static bool ClearBreakpoints(CQuintarDoc& doc);

    std::vector<std::string> lines;
    int current = -1;
};

class OutputListing {
public:
    void Reset() { lines.clear(); }
    // Incremental mode appends the pending tape line; otherwise the lines are rebuilt from the
    // run's output records.
    void Refresh(GlVar context);

    std::vector<std::string> lines;
};

// The captions by mode: the input listing's and the output listing's.
const char* InputListingCaption(bool emulator);
const char* OutputListingCaption(bool emulator);

} // namespace quintar
