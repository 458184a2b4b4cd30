// Numbers of the studio's own texts (language 0). A language catalogue replaces them for the run.
#pragma once

#include "fw/Types.h"

namespace quintar {

inline constexpr UINT IDS_PRODUCT_TITLE = 128;      // "Quintar"
inline constexpr UINT IDS_POSTPROCESSOR = 33;       // mode combo item 0
inline constexpr UINT IDS_CONTROLLER_EMULATOR = 34; // mode combo item 1
inline constexpr UINT IDS_EXECUTE_CAPTION = 31;     // "Postprocess"
inline constexpr UINT IDS_FIELD_EMPTY = 33278;
inline constexpr UINT IDS_LIMIT_MAX = 33320;
inline constexpr UINT IDS_OVERWRITE = 33541;
inline constexpr UINT IDS_MACRO_OPEN_WARNING = 33580;
inline constexpr UINT IDS_FAILED_TO_OPEN = 33591;
inline constexpr UINT IDS_OK = 34034;
inline constexpr UINT IDS_CANCEL = 34036;
inline constexpr UINT IDS_CHECKLIST_CAPTION = 34003;
inline constexpr UINT IDS_RECENT_PROJECTS = 90;
inline constexpr UINT IDS_FILE = 661;
inline constexpr UINT IDS_OPTIONS = 82;

// Registers the texts above, the pane captions, the direction and axis kind names and the
// descriptions of the engine's message numbers.
void RegisterStudioStrings();

} // namespace quintar
