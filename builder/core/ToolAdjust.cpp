#include "core/ToolAdjust.h"

namespace dravik {

IMPLEMENT_DYNAMIC(ToolAdjust, CObject)

} // namespace dravik
