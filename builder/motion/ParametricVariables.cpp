/*
 * Lets the user edit the parametric variables of the active model as grid rows and writes them
 * back in one go. OnInitDialog copies the world's variable array into the grid, OnNew and OnDelete
 * change the grid alone, and OnOK replaces the whole array from the rows and then solves. The
 * model stays as it was until OnOK has accepted the rows.
 */
#include "ParametricVariables.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dVariable.h"
#include "vexel/3dWorld.h"

namespace dravik {

namespace {

CGridCell Cell(const CString& text) {
    CGridCell cell = CGridCell::Text(text);
    cell.background = kVariableCellColour;
    return cell;
}

} // namespace

CEditParametric::CEditParametric() {
    UseGrid(m_grid);
}

// Null selects the page's own grid. The titles are inserted only into a grid without columns, so
// handing over the same grid twice does not double them.
void CEditParametric::UseGrid(CGridModel* grid) {
    m_grid = grid ? grid : m_ownGrid.get();
    if (m_grid->GetColumnCount() == 0)
        for (const char* title : {"Variable", "Expression", "Description"})
            m_grid->InsertColumn(m_grid->GetColumnCount(), title);
}

void CEditParametric::OnInitDialog() {
    Grid().RemoveAll();
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    if (!world) return;
    for (int i = 0; i < world->m_VariableArray.GetCount(); ++i) {
        const C3dVariable* v = world->m_VariableArray.GetItemFromIndex(i);
        if (!v) continue;
        CGridRow row;
        row.cells = {Cell(v->m_strName), Cell(v->m_strValue), Cell(v->m_strComment)};
        Grid().AddRow(std::move(row));
    }
}

void CEditParametric::OnNew() {
    CGridRow row;
    row.cells = {Cell(""), Cell(""), Cell("")};
    Grid().AddRow(std::move(row));
}

void CEditParametric::OnDelete() {
    const int row = Grid().GetCurrentCell().y;
    if (row < 0 || row >= Grid().GetRowCount()) return;
    Grid().RemoveRow(row);
    // With no current cell left, a second Delete does not take the row that moved up.
    Grid().SetCurrentCell(-1, -1);
}

bool CEditParametric::OnOK() {
    // All rows are checked before the array is emptied, so a refusal leaves the model's variables
    // intact.
    for (int r = 0; r < Grid().GetRowCount(); ++r)
        if (Grid().ReadCell(r, 0).IsEmpty() || Grid().ReadCell(r, 1).IsEmpty()) {
            AfxMessageBox(kFieldEmpty, MB_OK);
            return false;
        }
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (!world) return false;
    world->m_VariableArray.RemoveAll();
    for (int r = 0; r < Grid().GetRowCount(); ++r)
        world->m_VariableArray.Add(Grid().ReadCell(r, 0), Grid().ReadCell(r, 1), Grid().ReadCell(r, 2));
    SolveParametricModel();
    if (doc) {
        doc->MarkModified(true);
        doc->RedrawViews();
    }
    return true;
}

} // namespace dravik
