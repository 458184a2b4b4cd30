#include "controller/ui/FormatOpeners.h"

#include "controller/ui/ReportViews.h"
#include "controller/ui/SequenceOutputView.h"

namespace quintar::controller {

void RegisterFormatOpeners(DialogOpeners& openers, wxWindow* parent) {
    openers.Set(34296, [parent] { OpenOutputSequences(parent); });
    openers.Set(32836, [parent] { OpenListFormat(parent); });
    openers.Set(32837, [parent] { OpenTableReport(parent); });
}

} // namespace quintar::controller
