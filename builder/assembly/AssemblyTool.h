#pragma once
// The Component Assembly tool without its window: it dims the model while it is open, holds the
// pages in its tab host, takes a page's unfinished work back when the page changes, re-opens an
// assembled child in the page that made it and asks before it closes over an unassembled child.

#include <memory>

#include "assembly/AssemblyPages.h"
#include "core/TabHosts.h"
#include "core/ToolDimming.h"

namespace dravik {

class CAssemblyTool {
public:
    CAssemblyTool();
    ~CAssemblyTool();
    CAssemblyTool(const CAssemblyTool&) = delete;
    CAssemblyTool& operator=(const CAssemblyTool&) = delete;

    // The view every page shows through (the dialog's, or a test recorder).
    void SetView(CPickPageView* view);
    // What the dialog's start does: dimming, flags, pages created, page 0 shown.
    void Open();
    // The tab control changed to page index.
    void OnTabSelChange(int index);
    void ReopenInPage(int index);
    // The window's close: false when the user chose to keep the tool open. With the model going
    // (ask false) nothing is asked and the unfinished work is taken back.
    bool Close(bool ask = true);
    // Enter in the dialog.
    void OnOK() {}

    CAssemblyPage* Page(int index) const;
    CAssemblyPage* ShownPage() const { return Page(Host.CurrentPage); }
    int CollectDimmableObjects();

    CTabAssemblyCtrl Host;
    CToolDimming Dimming;

private:
    void ClearPickState(C3dWorld* world);
    CPickPageView* m_view = nullptr;
};

// The page of the open assembly tool that takes the view's picks; null when none is shown.
PickTargetProtocol* AssemblyPickTarget();

} // namespace dravik
