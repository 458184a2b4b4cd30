// The navigator pane ("Quintar Checklist"): the definition topics of the open project as a grid of
// group rows and topic rows; a double click on a topic opens its editor through the frame's table.
#pragma once

#include "core/Navigator.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

class CCustomGridCtrl;
class wxImageList;

class CDynamicPane : public wxPanel {
public:
    // machineType answers the active project's machine type (-1 without one); the form the
    // "Startup " dialog opens in goes to setStartupForm.
    CDynamicPane(wxWindow* parent, const quintar::DialogOpeners& openers, std::function<int()> machineType,
                 std::function<void(int form)> setStartupForm);
    ~CDynamicPane() override;

    // Refills the list for the current mode; a refill under way is not started again.
    void RebuildNavigator();
    // The editor of the row's topic; groups and rows out of range open nothing.
    bool OpenRow(int row);

    CCustomGridCtrl* Grid() const { return m_grid; }
    const std::vector<quintar::NavigatorRow>& Rows() const { return m_rows; }

private:
    const quintar::DialogOpeners& m_openers;
    std::function<int()> m_machineType;
    std::function<void(int)> m_setStartupForm;
    CCustomGridCtrl* m_grid = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::vector<quintar::NavigatorRow> m_rows;
    bool m_rebuilding = false;
};
