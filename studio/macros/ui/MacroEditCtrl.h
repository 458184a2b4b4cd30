// The macro edit control: the syntax edit control with comment and variable colours, keyword help
// and debug-run value tips, and the breakpoint and current-statement marker images.
#pragma once

#include "ui/SyntaxEditCtrl.h"

class CCustomMacroEditCtrl : public CSyntaxEditCtrl {
public:
    explicit CCustomMacroEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    // The tip text the control shows for a word, false for none (what a hover shows).
    bool HoverTextFor(CString& text) { return ShowHoverValue(text); }

protected:
    bool OnGetWordColor(const CString& word, COLORREF& colour, long pos) override;
    bool ShowHoverValue(CString& text) override;
};
