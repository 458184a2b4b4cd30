#pragma once
// The property list: a wxPropertyGridManager with a Property/Value header, the description area,
// groups, modified values in bold and alphabetic mode off; rows for texts, doubles, option lists
// with data (no typing), check boxes and whole numbers in a range with an error-state marker ("!"
// in red, the message as the row's help); a seven-role colour scheme; and a command area of links
// under the list whose clicks send their command (id WxCommandId(command)).
// Changes reach the owner as wxEVT_PG_CHANGED; name clicks and double clicks as wxEVT_PG_SELECTED
// and wxEVT_PG_DOUBLE_CLICK.

#include "fw/Geometry.h"
#include "fw/String.h"

#include <wx/panel.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>

#include <map>
#include <set>
#include <vector>

// A whole number read as the runtime's atol reads it (leading blanks, sign, digits up to the first
// other character; none: 0), accepted only within [min, max].
struct CIntRangeRule {
    long min = 1;
    long max = 999;

    // False (with the message "Incorrect value: the correct value should be between min and max")
    // when the number is out of range.
    bool Check(const char* text, long& value, CString& error) const;
};

struct CPropertyListColours {
    COLORREF background = CLR_NONE;
    COLORREF text = CLR_NONE;
    COLORREF groupBackground = CLR_NONE;
    COLORREF groupText = CLR_NONE;
    COLORREF descriptionBackground = CLR_NONE;
    COLORREF descriptionText = CLR_NONE;
    COLORREF line = CLR_NONE;
};

class CPropertyList : public wxPanel {
public:
    CPropertyList(wxWindow* parent, wxWindowID id = wxID_ANY);

    wxPropertyGridManager* GetManager() const { return m_manager; }
    wxPropertyGrid* GetGrid() const { return m_manager->GetGrid(); }

    wxPGProperty* AddGroup(const wxString& label);
    wxPGProperty* AddText(wxPGProperty* group, const wxString& label, const wxString& value,
                          const wxString& description = wxString());
    wxPGProperty* AddDouble(wxPGProperty* group, const wxString& label, double value,
                            const wxString& description = wxString());
    // A drop-down list; each entry carries its data value; the text cannot be typed.
    wxPGProperty* AddOptions(wxPGProperty* group, const wxString& label, const std::vector<wxString>& labels,
                             const std::vector<int>& data, int selectedData,
                             const wxString& description = wxString());
    wxPGProperty* AddCheck(wxPGProperty* group, const wxString& label, bool value,
                           const wxString& description = wxString());
    wxPGProperty* AddIntRange(wxPGProperty* group, const wxString& label, long value,
                              const CIntRangeRule& rule, const wxString& description = wxString());

    // The "!" marker before the row's name and the message as its help; cleared by ClearErrorState.
    void SetErrorState(wxPGProperty* property, const CString& message);
    void ClearErrorState(wxPGProperty* property);
    bool HasErrorState(wxPGProperty* property) const { return m_errors.count(property) > 0; }

    void SetColours(const CPropertyListColours& colours);
    // Commits the open in-place edit, as leaving the row does.
    bool CommitEdit() { return GetGrid()->CommitChangesFromEditor(); }

    // A link in the command area under the list.
    void AddCommandLink(unsigned command, const wxString& text);

private:
    wxPGProperty* Append(wxPGProperty* group, wxPGProperty* property, const wxString& description);

    wxPropertyGridManager* m_manager = nullptr;
    wxPanel* m_commands = nullptr;
    std::set<wxPGProperty*> m_errors;
    std::map<wxPGProperty*, wxString> m_savedHelp;
};
