/*
 * Hands the paths of files dropped on a window to a handler, whose result becomes the result of
 * the drop.
 */
#include "ui/FileDrop.h"

#include "ui/WindowControls.h"

#include <wx/window.h>

bool CFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    if (!m_handler || files.empty()) return false;
    std::vector<CString> paths;
    for (const wxString& f : files)
        paths.push_back(ToCString(f));
    return m_handler(paths);
}

// The window takes ownership of the new target and replaces any earlier one.
void AcceptDroppedFiles(wxWindow* window, CFileDropTarget::Handler handler) {
    if (window) window->SetDropTarget(new CFileDropTarget(std::move(handler)));
}
