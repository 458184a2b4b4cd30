#include "controller/ui/FormatOpeners.h"

#include "controller/ui/SequenceOutputView.h"

namespace quintar::controller {

void RegisterFormatOpeners(DialogOpeners& openers, wxWindow* parent) {
    openers.Set(34296, [parent] { OpenOutputSequences(parent); });
}

} // namespace quintar::controller
