/*
 * Lays the world's home-position table out as grid rows, lets them be edited and tried on the
 * axes, and writes them back on OK. OnInitDialog builds Columns from the Cut axes; axis k then
 * owns grid column 2k+1 for its value and 2k+2 for its priority. FillRows, StoreHomePositions and
 * OnTest all count on that arithmetic, so Columns and the grid's columns must change together.
 * OnTest keeps the homes it overwrites in Undo, and OnReverse puts them back. The world is looked
 * up through the active document when needed, not kept.
 */
#include "HomePositions.h"

#include "MachFuncs.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "fw/Reporter.h"
#include "vexel/3dEngineList.h"
#include "vexel/3dHomePosition.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

#include <cmath>
#include <cstdlib>

namespace dravik {

namespace {

// A whole text that is a number.
bool Number(const CString& text, double& value) {
    // strtod stops at the first character it cannot use, so the text counts only when it stops at
    // the terminator: "12.5" passes, "12a" stops at "a" and fails. The trim lets trailing blanks
    // through.
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    value = std::strtod(t.GetString(), &end);
    return end && *end == '\0';
}

CString Whole(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

CString Real(double value) {
    CString text;
    text.Format("%g", value);
    return text;
}

} // namespace

C3dWorld* HomePostion::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

void HomePostion::UseGrid(CGridModel* grid) {
    // Null goes back to the grid the dialog owns, so Grid() still has an object to refer to.
    m_grid = grid ? grid : m_ownGrid.get();
}

void HomePostion::OnInitDialog() {
    // Starts from a bare grid: columns left from an earlier opening would push the new axis
    // columns to the right, and 2k+1 would reach the wrong cells.
    Grid().RemoveAll();
    while (Grid().GetColumnCount() > 0)
        Grid().DeleteColumn(0);
    Columns.clear();
    ColumnWidths.clear();
    C3dWorld* world = World();
    std::vector<CString> titles{LoadResourceString(268).IsEmpty() ? CString("Name")
                                                                  : LoadResourceString(268)};
    if (world)
        for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
            auto* engine = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
            // Axes without m_Cut get no columns. With two Cut axes there are five titles: the name
            // in column 0, then 1 and 2 for the first axis, 3 and 4 for the second.
            if (!engine->m_Cut) continue;
            C3dObject* carrier = world->GetObjectFromEngine(engine);
            titles.push_back(engine->m_Name + " ( " + (carrier ? carrier->Name : CString()) + " ) ");
            titles.push_back("P ( " + engine->m_Name + " ) ");
            Columns.push_back({engine->m_Name, engine->m_Index, engine->m_Channel});
        }
    for (const CString& title : titles) {
        Grid().InsertColumn(Grid().GetColumnCount(), title);
        ColumnWidths.push_back(80);
    }
    FillRows();
    Testing = false;
}

void HomePostion::FillRows() {
    C3dWorld* world = World();
    if (!world) return;
    CGHomePostinArray& table = world->m_HomePostinArray;
    for (int h = 0; h < table.GetArrayLen(); ++h) {
        CGHomePostin* home = table.GetHomePostinLine(h);
        if (!home) continue;
        CGridRow row;
        // Every cell exists from the start, so the indexing below is in range, and an axis without
        // an entry simply stays blank.
        row.cells.assign(static_cast<size_t>(Grid().GetColumnCount()), CGridCell::Text(""));
        row.cells[0].text = home->GetName();
        // Each entry goes under the column of its own axis, whatever its position.
        for (int e = 0; e < home->GetNumEngin(); ++e) {
            const ENGINE entry = home->GetEngin(e);
            if (entry.notUsed) continue;
            // An axis is identified by name, channel and index together. A match at k = 1 fills
            // cells 3 and 4; an entry that matches no column is not shown.
            for (size_t k = 0; k < Columns.size(); ++k)
                if (Columns[k].Name == entry.name && Columns[k].Channel == entry.channel &&
                    Columns[k].Index == static_cast<unsigned int>(entry.index)) {
                    row.cells[2 * k + 1].text = Real(entry.value);
                    row.cells[2 * k + 2].text = Whole(entry.priority);
                    break;
                }
        }
        Grid().AddRow(std::move(row));
    }
}

void HomePostion::OnAdd() {
    CGridRow row;
    row.cells.assign(static_cast<size_t>(Grid().GetColumnCount()), CGridCell::Text(""));
    Grid().AddRow(std::move(row));
}

void HomePostion::OnDelete() {
    const std::vector<int> rows = Grid().GetSelectedRows();
    // Taken from the back so that, with ascending row numbers, a removal does not shift the rows
    // still to go: 1 and 3 are removed as 3, then 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        Grid().RemoveRow(*it);
    Grid().ClearSelection();
}

void HomePostion::OnGridSelChanged() {
    const CPoint current = Grid().GetCurrentCell();
    // Without a cell left behind there is nothing to check. Column 0 also ends here, because its
    // even number would otherwise make the name look like a priority below.
    if (PreviousRow < 0 || PreviousCol < 1) {
        PreviousRow = current.y;
        PreviousCol = current.x;
        return;
    }
    if (current.y == PreviousRow && current.x == PreviousCol) return;
    if (PreviousCol % 2 == 0) {
        const CString text = Grid().ReadCell(PreviousRow, PreviousCol);
        double value = 0;
        // The fraction is cut off before the comparison, so "0.9" becomes 0 and is refused while
        // "1.5" passes as 1. A blank priority is let through here; StoreHomePositions refuses it
        // if the axis has a value.
        if (!text.IsEmpty() && (!Number(text, value) || static_cast<int>(value) < 1)) {
            AfxMessageBox(kPriorityMessage, MB_OK);
            Grid().WriteCell(PreviousRow, PreviousCol, "1");
            // The previous cell is not moved on, so the corrected cell is checked again at the
            // next selection change.
            return;
        }
    }
    PreviousRow = current.y;
    PreviousCol = current.x;
}

bool HomePostion::StoreHomePositions(C3dWorld* world) {
    // The first pass only reads. The table is emptied after all rows have passed, which is why a
    // refusal leaves it as it was.
    for (int r = 0; r < Grid().GetRowCount(); ++r)
        for (size_t k = 0; k < Columns.size(); ++k) {
            const CString value = Grid().ReadCell(r, static_cast<int>(2 * k + 1));
            double priority = 0;
            if (!value.IsEmpty() &&
                (!Number(Grid().ReadCell(r, static_cast<int>(2 * k + 2)), priority) || priority < 1)) {
                AfxMessageBox(kPriorityMessage, MB_OK);
                return false;
            }
        }
    CGHomePostinArray& table = world->m_HomePostinArray;
    table.RemoveWholeArray();
    for (int r = 0; r < Grid().GetRowCount(); ++r) {
        std::vector<ENGINE> entries(Columns.size());
        // Every axis column yields an entry, blank ones included, so each stored line has
        // Columns.size() entries in column order.
        for (size_t k = 0; k < Columns.size(); ++k) {
            ENGINE& e = entries[k];
            e.name = Columns[k].Name;
            e.index = static_cast<int>(Columns[k].Index);
            e.channel = Columns[k].Channel;
            const int col = static_cast<int>(2 * k + 1);
            CString text = Grid().ReadCell(r, col);
            text.Trim();
            // A value for which ZelAPI_POST_InReal returns nonzero is wiped from its cell and then
            // stored like a blank one, as not used.
            if (!text.IsEmpty() && ZelAPI_POST_InReal(text.GetString()) != 0) {
                Grid().WriteCell(r, col, "");
                text.Empty();
            }
            if (text.IsEmpty()) {
                e.notUsed = true;
                e.value = 0;
                e.priority = 0;
                continue;
            }
            double priority = 0;
            Number(Grid().ReadCell(r, col + 1), priority);
            e.notUsed = false;
            e.value = std::atof(text.GetString());
            // The first pass has seen to a priority of at least 1, so cutting the fraction cannot
            // give 0: 2.7 is stored as 2.
            e.priority = static_cast<int>(priority);
        }
        auto* home = new CGHomePostin;
        home->InsertLineDetails(Grid().ReadCell(r, 0), entries.empty() ? nullptr : entries.data(),
                                static_cast<int>(entries.size()));
        table.AddHomePostin(home);
    }
    return true;
}

bool HomePostion::OnOkClicked() {
    C3dWorld* world = World();
    // A refused store returns before Close and before the document is marked modified. Without a
    // world there is nothing to store and the dialog just closes.
    if (world && !StoreHomePositions(world)) return false;
    if (world) {
        CModelDocument* doc = nullptr;
        GetActiveDocWorld(&doc, nullptr);
        if (doc) doc->MarkModified(true);
    }
    Close();
    return true;
}

void HomePostion::Close() {
    Closed = true;
    if (onClosed) onClosed();
}

void HomePostion::OnTest() {
    // Cleared to kNoValue entries before the early return, so a Test without a usable row leaves
    // OnReverse nothing to restore.
    Undo.assign(Columns.size(), HomeTestUndoEntry{});
    C3dWorld* world = World();
    const int row = Grid().GetCurrentCell().y;
    if (!world || row < 0 || row >= Grid().GetRowCount()) return;
    for (size_t k = 0; k < Columns.size(); ++k) {
        C3dObjectEngin* axis =
            world->m_EngineList.Find(Columns[k].Name, Columns[k].Channel, Columns[k].Index);
        double value = 0;
        // A blank or non-numeric value leaves its axis where it stands, and Undo[k] keeps
        // kNoValue.
        if (!axis || !Number(Grid().ReadCell(row, static_cast<int>(2 * k + 1)), value)) continue;
        // The axis is remembered by its identity and not by pointer, so OnReverse looks it up
        // again and passes over one that is no longer found.
        Undo[k] = {axis->m_Home, axis->m_Name, axis->m_Index, axis->m_Channel};
        axis->m_Home = value;
    }
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
    Testing = true;
}

void HomePostion::OnReverse() {
    C3dWorld* world = World();
    if (world)
        for (const HomeTestUndoEntry& entry : Undo) {
            if (entry.Name == kNoValue) continue;
            if (C3dObjectEngin* axis = world->m_EngineList.Find(entry.Name, entry.Channel, entry.Index))
                axis->m_Home = entry.Value;
        }
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
    Testing = false;
}

} // namespace dravik
