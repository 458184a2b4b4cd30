#include "ui/PropertyList.h"

#include "ui/Commands.h"
#include "ui/WindowControls.h"

#include "fw/NumText.h"

#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>

#include <cstdio>

bool CIntRangeRule::Check(const char* text, long& value, CString& error) const {
    value = fw::AtoL(text);
    if (value < min || value > max) {
        error.Format("Incorrect value: the correct value should be between %ld and %ld", min, max);
        return false;
    }
    return true;
}

namespace {

wxColour ToWx(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The error-state marker: a red "!".
wxBitmap ErrorMarker(wxWindow* window) {
    const int size = window->FromDIP(12);
    wxBitmap bitmap(size, size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxFont font = window->GetFont().Bold();
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(255, 0, 0));
    const wxSize extent = dc.GetTextExtent("!");
    dc.DrawText("!", (size - extent.x) / 2, (size - extent.y) / 2);
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

// Whole numbers in a range: the text is read the atol way; a value out of range stays in the editor
// and puts the list's error marker on the row.
class CIntRangeProperty : public wxIntProperty {
public:
    CIntRangeProperty(CPropertyList& list, const wxString& label, long value, const CIntRangeRule& rule)
        : wxIntProperty(label, wxPG_LABEL, value), m_list(list), m_rule(rule) {}

    bool StringToValue(wxVariant& variant, const wxString& text, int) const override {
        long value = 0;
        CString error;
        if (!m_rule.Check(ToCString(text), value, error)) {
            m_list.SetErrorState(const_cast<CIntRangeProperty*>(this), error);
            variant = wxVariant(); // null: nothing is taken
            return true;
        }
        m_list.ClearErrorState(const_cast<CIntRangeProperty*>(this));
        const bool changed = variant.IsNull() || variant.GetLong() != value;
        variant = value;
        return changed;
    }
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override {
        if (value.IsNull()) {
            info.SetFailureMessage(GetHelpString());
            return false;
        }
        return wxIntProperty::ValidateValue(value, info);
    }

private:
    CPropertyList& m_list;
    CIntRangeRule m_rule;
};

} // namespace

CPropertyList::CPropertyList(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    m_manager = new wxPropertyGridManager(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER |
                                              wxPGMAN_DEFAULT_STYLE);
    m_manager->AddPage("Properties");
    m_manager->ShowHeader(true);
    m_manager->SetColumnTitle(0, "Property");
    m_manager->SetColumnTitle(1, "Value");
    GetGrid()->SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY | wxPG_VFB_BEEP);
    m_commands = new wxPanel(this, wxID_ANY);
    m_commands->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    m_commands->Hide();
    // Leaving a row in error (another row, Escape) clears its marker.
    m_manager->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& e) {
        e.Skip();
        for (wxPGProperty* p : std::set<wxPGProperty*>(m_errors))
            if (p != e.GetProperty()) ClearErrorState(p);
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        e.Skip();
        if (e.GetKeyCode() == WXK_ESCAPE)
            for (wxPGProperty* p : std::set<wxPGProperty*>(m_errors))
                ClearErrorState(p);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_manager, 1, wxEXPAND);
    sizer->Add(m_commands, 0, wxEXPAND | wxALL, FromDIP(3));
    SetSizer(sizer);
}

wxPGProperty* CPropertyList::Append(wxPGProperty* group, wxPGProperty* property,
                                    const wxString& description) {
    wxPGProperty* added =
        group ? m_manager->GetPage(0)->AppendIn(group, property) : m_manager->GetPage(0)->Append(property);
    if (!description.empty()) added->SetHelpString(description);
    return added;
}

wxPGProperty* CPropertyList::AddGroup(const wxString& label) {
    wxPGProperty* group = m_manager->GetPage(0)->Append(new wxPropertyCategory(label));
    group->SetExpanded(true);
    return group;
}

wxPGProperty* CPropertyList::AddText(wxPGProperty* group, const wxString& label, const wxString& value,
                                     const wxString& description) {
    return Append(group, new wxStringProperty(label, wxPG_LABEL, value), description);
}

wxPGProperty* CPropertyList::AddDouble(wxPGProperty* group, const wxString& label, double value,
                                       const wxString& description) {
    return Append(group, new wxFloatProperty(label, wxPG_LABEL, value), description);
}

wxPGProperty* CPropertyList::AddOptions(wxPGProperty* group, const wxString& label,
                                        const std::vector<wxString>& labels, const std::vector<int>& data,
                                        int selectedData, const wxString& description) {
    wxPGChoices choices;
    for (size_t i = 0; i < labels.size(); ++i)
        choices.Add(labels[i], i < data.size() ? data[i] : static_cast<int>(i));
    return Append(group, new wxEnumProperty(label, wxPG_LABEL, choices, selectedData), description);
}

wxPGProperty* CPropertyList::AddCheck(wxPGProperty* group, const wxString& label, bool value,
                                      const wxString& description) {
    wxPGProperty* p = Append(group, new wxBoolProperty(label, wxPG_LABEL, value), description);
    p->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    p->SetAttribute(wxPG_BOOL_USE_DOUBLE_CLICK_CYCLING, true);
    return p;
}

wxPGProperty* CPropertyList::AddIntRange(wxPGProperty* group, const wxString& label, long value,
                                         const CIntRangeRule& rule, const wxString& description) {
    return Append(group, new CIntRangeProperty(*this, label, value, rule), description);
}

void CPropertyList::SetErrorState(wxPGProperty* property, const CString& message) {
    if (!property) return;
    if (!m_errors.count(property)) m_savedHelp[property] = property->GetHelpString();
    m_errors.insert(property);
    property->SetCell(0, wxPGCell(property->GetLabel(), ErrorMarker(this), wxColour(255, 0, 0)));
    property->SetHelpString(ToWxString(message));
    GetGrid()->SetToolTip(ToWxString(message));
    // A repaint, not RefreshProperty: that would put the old value back into the editor, and the
    // refused text stays there for the user to correct.
    GetGrid()->Refresh();
    if (GetGrid()->GetSelection() == property) m_manager->SetDescription(property->GetLabel(), ToWxString(message));
}

void CPropertyList::ClearErrorState(wxPGProperty* property) {
    if (!property || !m_errors.count(property)) return;
    m_errors.erase(property);
    property->SetCell(0, wxPGCell(property->GetLabel()));
    property->SetHelpString(m_savedHelp[property]);
    m_savedHelp.erase(property);
    GetGrid()->UnsetToolTip();
    GetGrid()->RefreshProperty(property);
}

void CPropertyList::SetColours(const CPropertyListColours& c) {
    wxPropertyGrid* grid = GetGrid();
    if (c.background != CLR_NONE) {
        grid->SetCellBackgroundColour(ToWx(c.background));
        grid->SetEmptySpaceColour(ToWx(c.background));
    }
    if (c.text != CLR_NONE) grid->SetCellTextColour(ToWx(c.text));
    if (c.groupBackground != CLR_NONE) {
        grid->SetCaptionBackgroundColour(ToWx(c.groupBackground));
        grid->SetMarginColour(ToWx(c.groupBackground));
    }
    if (c.groupText != CLR_NONE) grid->SetCaptionTextColour(ToWx(c.groupText));
    if (c.line != CLR_NONE) grid->SetLineColour(ToWx(c.line));
    if (c.descriptionBackground != CLR_NONE) m_manager->SetBackgroundColour(ToWx(c.descriptionBackground));
    if (c.descriptionText != CLR_NONE) m_manager->SetForegroundColour(ToWx(c.descriptionText));
    m_manager->Refresh();
}

void CPropertyList::AddCommandLink(unsigned command, const wxString& text) {
    auto* link = new wxHyperlinkCtrl(m_commands, wxID_ANY, text, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxHL_ALIGN_LEFT | wxNO_BORDER);
    link->Bind(wxEVT_HYPERLINK, [this, command](wxHyperlinkEvent&) {
        wxCommandEvent event(wxEVT_MENU, WxCommandId(command));
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    });
    m_commands->GetSizer()->Add(link, 0, wxRIGHT, FromDIP(8));
    m_commands->Show();
    Layout();
}
