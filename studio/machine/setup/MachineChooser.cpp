/*
 * Loads the chosen machine template once its file is known to open, using the replaceable loader
 * if one is set.
 */
#include "machine/setup/MachineChooser.h"

#include "core/MachineLoad.h"
#include "core/Services.h"

namespace quintar::machine {

bool CMachineLoad::OnLoadMachine(CQuintarDoc& doc) {
    if (!CheckFileCanOpen(m_choice.path.c_str())) return false;
    return load ? load(doc, m_choice.path.c_str()) : LoadMachineModelFile(doc, m_choice.path.c_str(), kMachineModelFile);
}

} // namespace quintar::machine
