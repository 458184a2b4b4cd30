/*
 * Fills the opener table with one callback per command key, each calling the Show function of a
 * definition window. The callbacks keep the raw parent pointer, so that window must outlive any
 * call made through the table.
 */
#include "controller/app/DefinitionOpeners.h"

#include "controller/app/AptDefinitionSheet.h"
#include "controller/app/AptStatementsDlg.h"
#include "controller/app/FunctionGroupsDlg.h"
#include "controller/app/GrammarSheet.h"
#include "controller/app/MachineAxisDlg.h"
#include "core/Navigator.h"

namespace quintar::controller {

void RegisterDefinitionOpeners(DialogOpeners& openers, wxWindow* parent) {
    openers.Set(34078, [parent] { ShowAptDefinitionCommands(parent); });
    openers.Set(32890, [parent] { ShowAptDefinition(parent); });
    openers.Set(32809, [parent] { ShowFunctionGroups(parent); });
    openers.Set(32869, [parent] { ShowGrammarDefinition(parent); });
    openers.Set(kMachineAxisOpener, [parent] { ShowCurrentAxisDetails(parent); });
}

} // namespace quintar::controller
