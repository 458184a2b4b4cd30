/*
 * Shows which pairs of objects are checked for collision and lets them be switched, working on the
 * pair table of the active world. The table is a flat triangle in which each pair is stored once,
 * under the object that comes first, and the rows follow the same order, so a row and partner
 * position can be turned into a table index. Opening builds a table if there is none, reads the
 * objects, makes the rows and then dims the model. Handlers that touch the model first check that
 * it is still the active one. Closing puts the saved transparency back, unless the world itself is
 * going, in which case the object pointers are just dropped.
 */
#include "CollisionPairs.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "vexel/3dObject.h"
#include "vexel/3dCollision.h"
#include "vexel/3dWorld.h"

#include <algorithm>
#include <cstdlib>

namespace dravik {

namespace {

// Grids that exist now, so that one observer can reach them when a world is released. Being a
// local static, the list is made on first use.
std::vector<CObjectsGrid*>& OpenGrids() {
    static std::vector<CObjectsGrid*> grids;
    return grids;
}

void WorldGoes(C3dWorld* world) {
    // Works on a copy: ModelGone calls onClosed, which may destroy the grid, and its destructor
    // erases from the list while this loop is running.
    const std::vector<CObjectsGrid*> grids = OpenGrids();
    for (CObjectsGrid* grid : grids)
        grid->ModelGone(world);
}

void Redraw() {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
}

// The whole colour is copied and handed back with a new alpha, so red, green and blue stay as they
// were. A null object is ignored.
void SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
}

} // namespace

// Adds up the lengths of the rows before k: row 0 has n - 1 pairs, row 1 has n - 2, and so on. For
// n = 4 and k = 2 that is 2 + 3 = 5. For k = 0 the loop does not run and the result is 0.
int FirstPairIndex(int n, int k) {
    int s = 0;
    for (int j = n - k; j <= n - 1; ++j)
        s += j;
    return s;
}

// For n = 4 the pair (1, 3) is at 3 + (3 - 1 - 1) = 4. With m equal to k or below it, the result
// would fall into another row.
int PairIndex(int n, int k, int m) {
    return FirstPairIndex(n, k) + (m - k - 1);
}

CObjectsGrid::CObjectsGrid() {
    // The static runs the lambda once, for the first grid made. Registering in each constructor
    // would have WorldGoes called several times for one release.
    static const bool observing = [] {
        AddWorldReleaseObserver(&WorldGoes);
        return true;
    }();
    (void)observing;
    OpenGrids().push_back(this);
}

CObjectsGrid::~CObjectsGrid() {
    auto& grids = OpenGrids();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
}

C3dWorld* CObjectsGrid::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

// Fails when no world was taken at opening, when the user has switched to another document, and
// after closing.
bool CObjectsGrid::ModelIsOpen() const {
    return m_world && World() == m_world && !Closed;
}

void CObjectsGrid::ReadObjects() {
    Objects.clear();
    CPairCompArray& pairs = m_world->m_PairCompArray;
    for (int i = 0; i < pairs.m_Objects.GetSize(); ++i) {
        auto* object = static_cast<C3dObject*>(pairs.m_Objects.GetAt(i));
        if (!object) continue;
        // The index stored in the object is its place in Objects. Null entries are skipped before
        // numbering, so the indexes have no gaps.
        object->PairCompareIndex = static_cast<int>(Objects.size());
        Objects.push_back(object);
    }
}

void CObjectsGrid::OnInitDialog() {
    m_world = World();
    if (!m_world) return;
    // Defaults are built just for an empty table, so choices already held by the model are kept.
    // This has to come before ReadObjects, which reads the list of that table.
    if (m_world->m_PairCompArray.m_Pairs.GetSize() == 0) m_world->m_PairCompArray.BuildDefault(m_world, 0);
    ReadObjects();
    FillTree();
    Dim();
}

void CObjectsGrid::FillTree() {
    Rows.clear();
    const int n = static_cast<int>(Objects.size());
    const CPairTable& table = m_world->m_PairCompArray.m_Pairs;
    // The last object has no later partner and so gets no row: four objects give three rows, and
    // one object gives none. Row k therefore stands for object k.
    for (int k = 0; k + 1 < n; ++k) {
        CollisionObjectRow row;
        row.Object = Objects[static_cast<size_t>(k)];
        row.Box = row.Object->PairMarked;
        const int first = FirstPairIndex(n, k);
        // A new row carries its first partner alone; the rest are added when it is opened.
        if (first < table.GetSize())
            row.Partners.push_back({Objects[static_cast<size_t>(k + 1)], table.CheckAt(first)});
        Rows.push_back(row);
    }
}

void CObjectsGrid::OnRowExpanded(int row) {
    if (row < 0 || row >= static_cast<int>(Rows.size()) || !ModelIsOpen()) return;
    Rows[static_cast<size_t>(row)].Expanded = true;
    // Filling again would put the table's values over partner boxes that were changed but not yet
    // saved.
    if (!Rows[static_cast<size_t>(row)].Filled) FillPartnerRows(row);
}

void CObjectsGrid::FillPartnerRows(int k) {
    const int n = static_cast<int>(Objects.size());
    CollisionObjectRow& row = Rows[static_cast<size_t>(k)];
    const CPairTable& table = m_world->m_PairCompArray.m_Pairs;
    // Keeps the first partner at most, so a repeated fill does not add the others twice.
    // Afterwards partner p is object k + 1 + p, which RefreshChecks relies on.
    row.Partners.resize(std::min<size_t>(row.Partners.size(), 1));
    for (int m = k + 1; m < n; ++m) {
        const int index = PairIndex(n, k, m);
        const int check = index < table.GetSize() ? table.CheckAt(index) : 0;
        if (m == k + 1 && !row.Partners.empty())
            row.Partners[0].Box = check;
        else
            row.Partners.push_back({Objects[static_cast<size_t>(m)], check});
    }
    row.Filled = true;
}

void CObjectsGrid::EndHighlight() {
    bool changed = false;
    for (C3dObject*& object : Highlighted)
        if (object) {
            // Goes back to the dimmed value, not to the saved one, since the dialog is still open.
            // The slot is emptied so that the object is not dimmed a second time.
            SetAlpha(object, kCollisionDimmed);
            object = nullptr;
            changed = true;
        }
    if (changed) Redraw();
}

void CObjectsGrid::OnObjectBoxChanged(int k, int box) {
    if (k < 0 || k >= static_cast<int>(Rows.size()) || !ModelIsOpen()) return;
    EndHighlight();
    CollisionObjectRow& row = Rows[static_cast<size_t>(k)];
    row.Box = box;
    C3dObject* object = row.Object;
    object->PairMarked = box;
    for (C3dObject* other : Objects)
        if (other != object) m_world->m_PairCompArray.SetCheck(m_world, object->Name, other->Name, box);
    for (CollisionPartnerRow& partner : row.Partners)
        partner.Box = box;
    // Row k holds just the partners after k. Pairs with earlier objects are shown in those
    // objects' rows, so changing row 2 also updates object 2 where it is a partner in rows 0 and
    // 1. Rows not yet filled take the new value from the table when they are opened.
    for (int j = 0; j < k; ++j) {
        CollisionObjectRow& earlier = Rows[static_cast<size_t>(j)];
        earlier.Object->PairMarked = 0;
        for (CollisionPartnerRow& partner : earlier.Partners)
            if (partner.Partner == object) partner.Box = box;
    }
}

void CObjectsGrid::OnPartnerBoxChanged(int k, int p, int box) {
    if (k < 0 || k >= static_cast<int>(Rows.size()) || !ModelIsOpen()) return;
    CollisionObjectRow& row = Rows[static_cast<size_t>(k)];
    if (p < 0 || p >= static_cast<int>(row.Partners.size())) return;
    // The former pair is dimmed before the new one is stored; the other way round, the new pair
    // would be dimmed at once.
    EndHighlight();
    row.Partners[static_cast<size_t>(p)].Box = box;
    Highlighted[0] = row.Object;
    Highlighted[1] = row.Partners[static_cast<size_t>(p)].Partner;
    SetAlpha(Highlighted[0], 1.0);
    SetAlpha(Highlighted[1], 1.0);
    Redraw();
}

void CObjectsGrid::OnGridSelChanged() {
    EndHighlight();
}

// Reads the boxes back from the table, so partner changes not yet saved are replaced. An index
// past the end of the table counts as off.
void CObjectsGrid::RefreshChecks() {
    const int n = static_cast<int>(Objects.size());
    const CPairTable& table = m_world->m_PairCompArray.m_Pairs;
    for (int k = 0; k < static_cast<int>(Rows.size()); ++k) {
        CollisionObjectRow& row = Rows[static_cast<size_t>(k)];
        row.Object->PairMarked = 0;
        for (size_t p = 0; p < row.Partners.size(); ++p) {
            const int index = PairIndex(n, k, k + 1 + static_cast<int>(p));
            row.Partners[p].Box = index < table.GetSize() ? table.CheckAt(index) : 0;
        }
    }
}

void CObjectsGrid::OnSetAll() {
    if (!ModelIsOpen()) return;
    m_world->m_PairCompArray.SetCheckAll(1);
    RefreshChecks();
}

void CObjectsGrid::OnClearAll() {
    if (!ModelIsOpen()) return;
    m_world->m_PairCompArray.SetCheckAll(0);
    RefreshChecks();
}

void CObjectsGrid::OnDefault() {
    if (!ModelIsOpen()) return;
    m_world->m_PairCompArray.RemoveAll();
    m_world->m_PairCompArray.BuildDefault(m_world, 0);
    // The list may have changed with the model's tree: the rows follow it.
    const std::vector<bool> expanded = [this] {
        std::vector<bool> e;
        for (const CollisionObjectRow& row : Rows)
            e.push_back(row.Filled);
        return e;
    }();
    ReadObjects();
    FillTree();
    for (size_t k = 0; k < Rows.size() && k < expanded.size(); ++k)
        if (expanded[k]) FillPartnerRows(static_cast<int>(k));
}

void CObjectsGrid::Dim() {
    m_savedAlpha.clear();
    for (C3dObject* object : Objects) {
        m_savedAlpha.emplace_back(object, object->Color.m_fAlpha);
        SetAlpha(object, kCollisionDimmed);
    }
    Redraw();
}

void CObjectsGrid::Restore() {
    // Goes backwards so that the first value saved is written last. If an object were listed
    // twice, its second entry would hold the dimmed 0.1 and the first its real alpha.
    for (auto it = m_savedAlpha.rbegin(); it != m_savedAlpha.rend(); ++it)
        SetAlpha(it->first, it->second);
    m_savedAlpha.clear();
    Redraw();
}

bool CObjectsGrid::OnOK(const CString& softTolerance) {
    if (ModelIsOpen())
        for (const CollisionObjectRow& row : Rows)
            for (const CollisionPartnerRow& partner : row.Partners)
                m_world->m_PairCompArray.SetCheck(m_world, row.Object->Name, partner.Partner->Name,
                                                  partner.Box);
    if (ModelIsOpen()) Restore();
    CString text = softTolerance;
    text.Trim();
    char* end = nullptr;
    const double soft = std::strtod(text.GetString(), &end);
    // The text must be a number to its end: "0.5" passes, "0.5mm" stops at the m and is refused.
    // Empty text needs its own test, because there the end pointer also stands on the terminator.
    if (text.IsEmpty() || *end) return false;
    SoftTolerance = static_cast<float>(soft);
    Close();
    return true;
}

void CObjectsGrid::OnCancel() {
    if (ModelIsOpen()) Restore();
    Close();
}

void CObjectsGrid::Close() {
    // Set before the callback, so that code run from it finds the dialog closed. The callback
    // comes last because it may destroy this object.
    Closed = true;
    if (onClosed) onClosed();
}

void CObjectsGrid::ModelGone(C3dWorld* world) {
    // Another world's release is ignored, and so is one after closing.
    if (world != m_world || Closed) return;
    // Nothing of the closed model is touched again.
    Rows.clear();
    Objects.clear();
    m_savedAlpha.clear();
    Highlighted[0] = Highlighted[1] = nullptr;
    m_world = nullptr;
    Close();
}

} // namespace dravik
