#pragma once
// Menus built from tables, context menus after a right click that was not a panning drag, and
// tooltips with a label and a description.

#include "fw/Geometry.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <vector>

class wxMenu;
class wxWindow;
class CCommandRegistry;

struct CMenuEntry {
    enum Kind { Command, Check, Radio, Separator, Popup };
    Kind kind = Command;
    UINT id = 0;
    CString text;                  // empty: the registry's label of the id
    std::vector<CMenuEntry> items; // of a popup

    static CMenuEntry Item(UINT id, const CString& text = CString()) { return {Command, id, text, {}}; }
    static CMenuEntry CheckItem(UINT id, const CString& text = CString()) { return {Check, id, text, {}}; }
    static CMenuEntry RadioItem(UINT id, const CString& text = CString()) { return {Radio, id, text, {}}; }
    static CMenuEntry Sep() { return {Separator, 0, CString(), {}}; }
    static CMenuEntry Sub(const CString& text, std::vector<CMenuEntry> items) {
        return {Popup, 0, text, std::move(items)};
    }
};

// A new menu from the table (items carry WxCommandId of their command ids); texts and status prompts (help
// strings) come from the registry where the table gives none.
wxMenu* BuildMenu(const std::vector<CMenuEntry>& entries, const CCommandRegistry* registry = nullptr);

// Menu resources kept under their numeric ids: a menu bar's popups, or a context menu's popup
// (the menu shown is the resource's popup `index`, its first one by default).
void RegisterMenuResource(UINT id, std::vector<CMenuEntry> entries);
const std::vector<CMenuEntry>* FindMenuResource(UINT id);
// The items of popup `index` of the resource, null when there is no such popup.
const std::vector<CMenuEntry>* FindMenuResourcePopup(UINT id, int index = 0);
// New menus from a resource; null when it is unknown.
wxMenu* LoadPopupMenu(UINT id, int index = 0, const CCommandRegistry* registry = nullptr);
class wxMenuBar* LoadMenuBar(UINT id, const CCommandRegistry* registry = nullptr);

// Right button: a menu shows on release unless the mouse moved (a pan of the view) in between.
class CRightClickFilter {
public:
    explicit CRightClickFilter(int tolerance = 3) : m_tolerance(tolerance) {}
    void OnRightDown(CPoint point);
    void OnMouseMove(CPoint point);
    // True when the release ends a click (not a drag); resets the filter.
    bool OnRightUp(CPoint point);
    bool IsDragging() const { return m_dragged; }

private:
    int m_tolerance;
    bool m_down = false;
    bool m_dragged = false;
    CPoint m_start;
};

// A tooltip of a bold-label-and-description kind, shown as two lines of plain text.
void SetDescribedToolTip(wxWindow* window, const CString& label, const CString& description);
