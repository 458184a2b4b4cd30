// "Select machine type": the template machine of the new post, previewed and loaded into the
// project, its axes collected for the pages after it.
#pragma once

#include "core/NewPostWizard.h"
#include "machine/setup/MachineTemplates.h"
#include "wizard/WizardMachineState.h"

#include <functional>
#include <string>
#include <vector>

namespace quintar {
class CQuintarDoc;
}

namespace quintar::wizard {

// The tree and the table are the studio's one template table (machine/setup/MachineTemplates.h).
using machine::MachineTemplateNode;
using machine::MachineTemplateTree;
using machine::MachineFolder;
// The base of a template file ("vertical-at"); empty for a code without a template.
std::string MachineTemplateBase(int code);

class CWizardMachine {
public:
    static constexpr int kTemplate = 434;

    explicit CWizardMachine(WizardMachineState& state = MachineState()) : m_state(state) {}

    // Selects the vertical 3-axis machine.
    void Open();
    // The code of the selected node; grouping nodes change nothing.
    void Select(int code);
    // Loads the template into the project when its file opens.
    bool OnPreview(CQuintarDoc& doc);
    // Loads (unless just previewed) and collects the axes; stays on the page when the template
    // cannot be opened.
    bool OnNext(CQuintarDoc& doc, NewPostWizardState& wizard);

    bool previewed = false;
    int loads = 0; // templates loaded by this page

    // Loads a model file into the project; replaceable in tests.
    std::function<bool(CQuintarDoc&, const char*)> load;

private:
    bool Load(CQuintarDoc& doc);
    WizardMachineState& m_state;
};

} // namespace quintar::wizard
