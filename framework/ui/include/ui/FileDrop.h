#pragma once
// Files dropped on a window (e.g. the main frame) handed to a callback.

#include "fw/String.h"

#include <wx/dnd.h>

#include <functional>
#include <vector>

class CFileDropTarget : public wxFileDropTarget {
public:
    using Handler = std::function<bool(const std::vector<CString>& paths)>;
    explicit CFileDropTarget(Handler handler) : m_handler(std::move(handler)) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    Handler m_handler;
};

// Makes the window accept dropped files; the window owns the target.
void AcceptDroppedFiles(wxWindow* window, CFileDropTarget::Handler handler);
