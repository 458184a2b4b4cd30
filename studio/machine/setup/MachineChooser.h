// "Select Machine": the template tree; "Load Machine" loads the chosen template into the project.
#pragma once

#include "machine/setup/MachineTemplates.h"

#include <functional>

namespace quintar {
class CQuintarDoc;
}

namespace quintar::machine {

class CMachineLoad {
public:
    static constexpr int kTemplate = 328;
    static constexpr int kCommand = 32948;

    explicit CMachineLoad(MachineChoice& choice = CurrentMachineChoice()) : m_choice(choice) {}

    // The item's code: a leaf chooses its template, a grouping node changes nothing.
    void OnSelChanged(int code) { ChooseMachineTemplate(code, m_choice); }
    // Loads the chosen file when it opens (else "Field cannot be empty." or "Failed to open file" was
    // shown and nothing is loaded). True when a machine was loaded.
    bool OnLoadMachine(CQuintarDoc& doc);

    const MachineChoice& Choice() const { return m_choice; }

    // The frame's machine loading; replaceable in tests.
    std::function<bool(CQuintarDoc&, const char* path)> load;

private:
    MachineChoice& m_choice;
};

} // namespace quintar::machine
