/*
 * Turns a template code into a file path in the shared wizard state, then loads that file into the
 * project. A successful preview counts as the load for Next; a later selection clears it. Next
 * reads the loaded machine's axes, so loading has to come first.
 */
#include "wizard/MachineTypePage.h"

#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"

namespace quintar::wizard {

// The extension is cut by length without a look at its text, so the table's file names must end in
// ".zelmdl": "vertical-at.zelmdl" (18 characters) keeps its first 11.
std::string MachineTemplateBase(int code) {
    const machine::MachineTemplate* t = machine::FindMachineTemplate(code);
    if (!t) return {};
    std::string base = t->file;
    return base.substr(0, base.size() - std::string(".zelmdl").size());
}

void CWizardMachine::Open() {
    Select(6);
    previewed = false;
}

void CWizardMachine::Select(int code) {
    if (code > 0) {
        machine::ChooseMachineTemplate(code); // the kind and description the chooser shows too
        m_state.machineClass = code;
        const std::string base = MachineTemplateBase(code);
        m_state.templatePath = base.empty() ? std::string() : MachineFolder() + base + ".zelmdl";
    }
    // Grouping nodes reach this too, so Next loads again after one.
    previewed = false;
}

bool CWizardMachine::Load(CQuintarDoc& doc) {
    const bool ok = load ? load(doc, m_state.templatePath.c_str())
                         : LoadMachineModelFile(doc, m_state.templatePath.c_str(), kMachineModelFile);
    if (ok) ++loads;
    return ok;
}

bool CWizardMachine::OnPreview(CQuintarDoc& doc) {
    if (!CheckFileCanOpen(m_state.templatePath.c_str())) return false;
    if (!Load(doc)) return false;
    previewed = true;
    PumpPendingMessages();
    return true;
}

bool CWizardMachine::OnNext(CQuintarDoc& doc, NewPostWizardState& wizard) {
    if (!CheckFileCanOpen(m_state.templatePath.c_str())) return false; // the message was shown
    if (!previewed && !Load(doc)) return false;
    m_state.wizardModelPath = m_state.templatePath;
    CollectMachineAxes(doc.Context(), m_state);
    SortRotaryAxes(m_state);
    wizard.result = kWizardNext;
    return true;
}

} // namespace quintar::wizard
