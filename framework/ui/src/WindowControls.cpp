/*
 * Reads and writes the controls of a parent window by numeric id. Each call looks the control up
 * again and finds out its kind with dynamic_cast, so nothing is cached and controls may come and
 * go between calls. An id that finds nothing gives a neutral result (empty text, 0 or -1) and
 * makes a setter do nothing. Text crosses between the two string classes as UTF-8.
 */
#include "ui/WindowControls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <vector>

CString ToCString(const wxString& text) {
    // The buffer needs a name: it has to stay alive while its bytes are copied into the CString.
    const wxScopedCharBuffer bytes = text.utf8_str();
    return CString(bytes.data() ? bytes.data() : "");
}

wxString ToWxString(const CString& text) {
    if (text.IsEmpty()) return wxString();
    // FromUTF8 returns an empty string for invalid input. As empty text was handled above, an
    // empty result here means the bytes are not UTF-8, and they are read as Latin-1 instead: a
    // lone byte 0xE9 becomes an e with an acute accent.
    wxString s = wxString::FromUTF8(text.GetString());
    if (s.empty()) s = wxString(text.GetString(), wxConvISO8859_1);
    return s;
}

namespace {

// The buttons of the group that starts at `first`, in tab order.
std::vector<wxRadioButton*> RadioGroup(wxRadioButton* first) {
    std::vector<wxRadioButton*> group;
    for (wxRadioButton* b = first; b; b = b->GetNextInGroup()) {
        group.push_back(b);
        // Ends the walk even if GetNextInGroup never returns null; the list then holds 257
        // buttons.
        if (group.size() > 256) break;
    }
    return group;
}

} // namespace

wxWindow* CWindowControls::Find(int id) const {
    return m_parent ? m_parent->FindWindow(id) : nullptr;
}

// The order of the tests matters: a combo box is a text entry too, so its typed text is returned
// even if it matches no list item. Controls that are neither entry nor choice give their label.
CString CWindowControls::GetText(int id) {
    wxWindow* w = Find(id);
    if (auto* entry = dynamic_cast<wxTextEntry*>(w)) return ToCString(entry->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return ToCString(choice->GetStringSelection());
    if (w) return ToCString(w->GetLabel());
    return CString();
}

void CWindowControls::SetText(int id, const CString& text) {
    wxWindow* w = Find(id);
    // ChangeValue, unlike SetValue, sends no text event, so filling a field does not look like
    // typing to its handlers.
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        entry->ChangeValue(ToWxString(text));
    else if (auto* choice = dynamic_cast<wxChoice*>(w))
        choice->SetStringSelection(ToWxString(text));
    else if (w)
        w->SetLabel(ToWxString(text));
}

// Gives 0 for off, 1 for on and 2 for undetermined; a radio button only gives 0 or 1.
int CWindowControls::GetCheck(int id) {
    if (auto* box = dynamic_cast<wxCheckBox*>(Find(id))) {
        switch (box->Get3StateValue()) {
        case wxCHK_CHECKED:
            return 1;
        case wxCHK_UNDETERMINED:
            return 2;
        default:
            return 0;
        }
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(Find(id))) return radio->GetValue() ? 1 : 0;
    return 0;
}

void CWindowControls::SetCheck(int id, int state) {
    if (auto* box = dynamic_cast<wxCheckBox*>(Find(id))) {
        // A box with two states has no undetermined state, so there 2 counts as checked, like any
        // nonzero value.
        if (box->Is3State())
            box->Set3StateValue(state == 1   ? wxCHK_CHECKED
                                : state == 2 ? wxCHK_UNDETERMINED
                                             : wxCHK_UNCHECKED);
        else
            box->SetValue(state != 0);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(Find(id))) {
        radio->SetValue(state != 0);
    }
}

// Returns the position within the group, counted from 0. The walk only goes forward, so firstId
// must name the group's first button for the positions to be right. The result is -1 if no button
// is on.
int CWindowControls::GetRadio(int firstId) {
    auto* first = dynamic_cast<wxRadioButton*>(Find(firstId));
    if (!first) return -1;
    const auto group = RadioGroup(first);
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->GetValue()) return static_cast<int>(i);
    return -1;
}

void CWindowControls::SetRadio(int firstId, int index) {
    auto* first = dynamic_cast<wxRadioButton*>(Find(firstId));
    if (!first) return;
    const auto group = RadioGroup(first);
    // GTK always keeps one button of a group on; -1 leaves the group as it is.
    if (index >= 0 && index < static_cast<int>(group.size())) group[index]->SetValue(true);
}

int CWindowControls::GetCurSel(int id) {
    wxWindow* w = Find(id);
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return combo->GetSelection();
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(w)) return items->GetSelection();
    return -1;
}

// An index past the end clears the selection: with three items, 2 selects the last one and 3
// selects none. A value of -1 equals wxNOT_FOUND and clears it too.
void CWindowControls::SetCurSel(int id, int index) {
    wxWindow* w = Find(id);
    if (auto* combo = dynamic_cast<wxComboBox*>(w))
        combo->SetSelection(index < static_cast<int>(combo->GetCount()) ? index : wxNOT_FOUND);
    else if (auto* items = dynamic_cast<wxItemContainerImmutable*>(w))
        items->SetSelection(index < static_cast<int>(items->GetCount()) ? index : wxNOT_FOUND);
}

// A count of 0 removes the limit.
void CWindowControls::SetMaxLength(int id, int count) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(Find(id)))
        entry->SetMaxLength(static_cast<unsigned long>(count));
}

void CWindowControls::FocusField(int id) {
    wxWindow* w = Find(id);
    if (!w) return;
    w->SetFocus();
    // With the whole text selected, typing replaces the old entry.
    if (auto* entry = dynamic_cast<wxTextEntry*>(w)) entry->SelectAll();
}
