#pragma once
// The framework's file requests, busy cursor and clipboard bound to wx.

#include "fw/BusyCursor.h"
#include "fw/Clipboard.h"
#include "fw/FileRequest.h"

#include <vector>

class wxWindow;

class CWxFileRequests : public fw::FileRequestHandler {
public:
    // Dialogs are owned by the active top-level window.
    bool RunFileRequest(fw::FileRequest& request) override;
    // The folder browser cannot be limited to a root: it starts at the preselection, else
    // at the root folder.
    bool RunFolderRequest(fw::FolderRequest& request) override;
};

// "Text|*.a;*.b|All|*.*" for wx's file dialog.
class wxString BuildWildcard(const std::vector<fw::FileFilter>& filters);
long FileDialogStyle(const fw::FileRequest& request);

class CWxBusyCursor : public fw::BusyCursorHook {
public:
    ~CWxBusyCursor() override;
    void ShowBusyCursor(bool busy) override;

private:
    bool m_shown = false;
};

class CWxClipboard : public fw::ClipboardHook {
public:
    bool HasText() override;
    bool GetText(CString& text) override;
    bool SetText(const CString& text) override;
};
