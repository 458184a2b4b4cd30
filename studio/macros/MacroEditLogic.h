// What the macro edit control decides without a window: the colour of a word by its line (comment
// lines green, engine variable names red), the keyword help tips, the value tips of a debug run by
// the value's kind, and the colouring settings every macro editor loads.
#pragma once

#include "fw/Geometry.h"
#include "fw/String.h"

#include "zelapi.h"

#include <map>
#include <optional>
#include <string>

namespace quintar {

inline constexpr COLORREF kCommentColour = RGB(0, 192, 0);
inline constexpr COLORREF kVariableColour = RGB(192, 0, 0);
// Longest value text a tip shows; a longer one is cut and ends in "...".
inline constexpr size_t kTipValueLimit = 511;

// The colour the macro editor gives a word before the settings do, or none: every word of a line whose
// first character is "*", and words that begin with a variable family ("GLOBAL.", "TAPE." ...).
std::optional<COLORREF> MacroWordColour(const std::string& line, const std::string& word);

// Keyword to help text, compared with case.
const std::map<std::string, std::string>& KeywordHelpMap();

// The value text of a tip by the value's kind (see the tip table of the editor); `emulator` selects
// how a pointer value is shown.
std::string FormatTipValue(GlVar context, const ZelValue* value, bool emulator);

// The hover tip for `word`: keyword help with or without a run; during a debug run the word
// evaluated without engine messages, as "%s = %s". Empty when there is no tip.
std::string HoverTipText(GlVar context, const std::string& word, bool debugRun, bool emulator);

// The editors' colouring settings (two keyword groups, the string block, hyperlinks).
const CString& MacroEditorSettingsXml();

} // namespace quintar
