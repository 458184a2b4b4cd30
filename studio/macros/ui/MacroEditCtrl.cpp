/*
 * Adapts the general syntax edit control to macro text by overriding its questions about word
 * colour and hover text. Both overrides pass the work to window-free functions and return false
 * when those have no answer. The hover tip also depends on the active project and on the debug and
 * emulator state.
 */
#include "macros/ui/MacroEditCtrl.h"

#include "macros/MacroEditLogic.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/ImageStore.h"

using namespace quintar;

namespace {

// Returns an empty bitmap when the image cannot be loaded, which the constructor tests for.
wxBitmap Marker(UINT id) {
    wxImage image = CImageStore::Instance().GetImage(id);
    if (!image.IsOk()) return wxBitmap();
    ApplyMagentaMask(image);
    return wxBitmap(image);
}

} // namespace

CCustomMacroEditCtrl::CCustomMacroEditCtrl(wxWindow* parent, wxWindowID id) : CSyntaxEditCtrl(parent, id) {
    const wxBitmap enabled = Marker(531), disabled = Marker(609), current = Marker(577);
    // The three images are set together or not at all, so the markers do not mix two styles.
    if (enabled.IsOk() && disabled.IsOk() && current.IsOk()) SetMarkerImages(enabled, disabled, current);
    KeywordHelpMap();
}

// The whole line is looked up because a word's colour can depend on what surrounds it, such as a
// comment. colour is left as it was when false is returned.
bool CCustomMacroEditCtrl::OnGetWordColor(const CString& word, COLORREF& colour, long pos) {
    const CString line = GetLine(LineFromChar(pos));
    const auto c = MacroWordColour(line.GetString(), word.GetString());
    if (!c) return false;
    colour = *c;
    return true;
}

// text carries the word in and the tip out; without a tip it keeps the word.
bool CCustomMacroEditCtrl::ShowHoverValue(CString& text) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    const std::string tip = HoverTipText(doc ? doc->Context() : nullptr, text.GetString(),
                                         Studio().debugRunRequested != 0, Studio().emulatorMode != 0);
    if (tip.empty()) return false;
    text = tip.c_str();
    return true;
}
