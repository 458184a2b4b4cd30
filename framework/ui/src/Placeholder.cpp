#include "ui/Placeholder.h"

#include <wx/window.h>

bool ReplacePlaceholder(wxWindow* parent, int placeholderId, wxWindow* child) {
    wxWindow* placeholder = parent ? parent->FindWindow(placeholderId) : nullptr;
    if (!placeholder || !child || placeholder == child) return false;
    child->SetSize(placeholder->GetRect());
    child->MoveAfterInTabOrder(placeholder);
    placeholder->Hide();
    return true;
}
