#pragma once
// "Collision Definition" without its window: a tree of the compared objects ("Component" /
// "Compare"), each object row with its partner rows in pair order; object boxes set every pair of an
// object at once, partner boxes are written on OK; Set All, Clear All and Default; the model dimmed
// to 0.1 with the pair just changed shown at 1.

#include "fw/String.h"

#include <functional>
#include <vector>

class C3dObject;
class C3dWorld;

namespace dravik {

inline constexpr double kCollisionDimmed = 0.1;

// Index of the first pair of list position k among n objects, and of the pair (k, m), m > k.
int FirstPairIndex(int n, int k);
int PairIndex(int n, int k, int m);

struct CollisionPartnerRow {
    C3dObject* Partner = nullptr;
    int Box = 0;
};

struct CollisionObjectRow {
    C3dObject* Object = nullptr;
    int Box = 0;
    bool Filled = false;
    bool Expanded = false;
    std::vector<CollisionPartnerRow> Partners;
};

class CObjectsGrid {
public:
    CObjectsGrid();
    ~CObjectsGrid();
    CObjectsGrid(const CObjectsGrid&) = delete;
    CObjectsGrid& operator=(const CObjectsGrid&) = delete;

    void OnInitDialog();
    void FillTree();
    // A row opened, by mouse or keyboard: its partner rows are made.
    void OnRowExpanded(int row);
    void FillPartnerRows(int row);
    void OnObjectBoxChanged(int row, int box);
    void OnPartnerBoxChanged(int row, int partner, int box);
    void OnGridSelChanged();
    void OnSetAll();
    void OnClearAll();
    void OnDefault();
    void RefreshChecks();
    // False (the dialog stays open) for a soft tolerance that is not a number.
    bool OnOK(const CString& softTolerance);
    void OnCancel();
    // The model the rows show has gone: the dialog closes.
    void ModelGone(C3dWorld* world);
    bool ModelIsOpen() const;

    std::vector<C3dObject*> Objects; // the compared objects, in list order
    std::vector<CollisionObjectRow> Rows;
    C3dObject* Highlighted[2] = {nullptr, nullptr};
    float SoftTolerance = 0;
    bool Closed = false;
    std::function<void()> onClosed;

private:
    C3dWorld* World() const;
    void ReadObjects();
    void Dim();
    void Restore();
    void EndHighlight();
    void Close();
    C3dWorld* m_world = nullptr;
    std::vector<std::pair<C3dObject*, float>> m_savedAlpha;
};

} // namespace dravik
