/*
 * Connects command numbers to the functions that open the format windows and reports. Registering
 * opens nothing; each lambda keeps the parent pointer and uses it when called, so the parent
 * window must outlive the registered openers.
 */
#include "controller/ui/FormatOpeners.h"

#include "controller/ui/FormatDialogs.h"
#include "controller/ui/ReportViews.h"
#include "controller/ui/SequenceOutputView.h"

namespace quintar::controller {

void RegisterFormatOpeners(DialogOpeners& openers, wxWindow* parent) {
    openers.Set(34296, [parent] { OpenOutputSequences(parent); });
    openers.Set(32836, [parent] { OpenListFormat(parent); });
    openers.Set(32837, [parent] { OpenTableReport(parent); });
    openers.Set(32791, [parent] { OpenTapeFormat(parent); });
    openers.Set(32790, [parent] { OpenTableDefinition(parent); });
    openers.Set(32812, [parent] { OpenSubprogramSetup(parent); });
    openers.Set(32815, [parent] { OpenSortOutput(parent); });
}

} // namespace quintar::controller
