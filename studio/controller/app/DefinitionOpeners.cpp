#include "controller/app/DefinitionOpeners.h"

#include "controller/app/AptDefinitionSheet.h"
#include "controller/app/AptStatementsDlg.h"
#include "controller/app/FunctionGroupsDlg.h"
#include "core/Navigator.h"

namespace quintar::controller {

void RegisterDefinitionOpeners(DialogOpeners& openers, wxWindow* parent) {
    openers.Set(34078, [parent] { ShowAptDefinitionCommands(parent); });
    openers.Set(32890, [parent] { ShowAptDefinition(parent); });
    openers.Set(32809, [parent] { ShowFunctionGroups(parent); });
}

} // namespace quintar::controller
