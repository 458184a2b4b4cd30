// The input and output listing panes: virtual grids over the listings' lines.
#pragma once

#include "debugger/Listings.h"

#include <wx/panel.h>

class wxGrid;

namespace quintar {

InputListing& InputLines();
OutputListing& OutputLines();

class CListingPane : public wxPanel {
public:
    CListingPane(wxWindow* parent, bool input);
    ~CListingPane() override;
    // The grid shows the lines again (row count, current row in view).
    void ShowLines();
    wxGrid* Grid() const { return m_grid; }
    bool IsInput() const { return m_input; }

private:
    bool m_input;
    wxGrid* m_grid = nullptr;
};

CListingPane* ListingPane(bool input);
wxWindow* MakeListingPane(wxWindow* parent, int pane);
void InstallListingPanes(struct DebuggerShell& shell);

} // namespace quintar
