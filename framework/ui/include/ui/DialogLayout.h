#pragma once
// Headless layout math of dialogs: anchored resizing of controls and placement of a dialog
// relative to its owner or the main frame's client area.

#include "fw/Geometry.h"

#include <vector>

// How a control follows the dialog's size: percentages of the size change by which it moves
// (left/top edge) and grows (width/height). 100/0 "moves with the right edge", 100/100 with
// the lower-right corner, 0/100 stretches.
struct CAnchor {
    int moveX = 0;
    int moveY = 0;
    int sizeX = 0;
    int sizeY = 0;

    static constexpr CAnchor None() { return {}; }
    static constexpr CAnchor MoveRight() { return {100, 0, 0, 0}; }
    static constexpr CAnchor MoveDown() { return {0, 100, 0, 0}; }
    static constexpr CAnchor MoveRightDown() { return {100, 100, 0, 0}; }
    static constexpr CAnchor StretchX() { return {0, 0, 100, 0}; }
    static constexpr CAnchor StretchY() { return {0, 0, 0, 100}; }
    static constexpr CAnchor StretchBoth() { return {0, 0, 100, 100}; }
};

class CAnchorLayout {
public:
    // The client size the rectangles below were laid out for.
    void SetBaseSize(CSize base) { m_base = base; }
    CSize GetBaseSize() const { return m_base; }
    // Returns the item's index.
    int Add(int id, const CRect& rect, const CAnchor& anchor);
    // Where each item goes for a client of `size`; a client smaller than the base size keeps
    // the base layout (dialogs do not shrink below their template).
    CRect Apply(int index, CSize size) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetId(int index) const { return m_items[index].id; }

private:
    struct Item {
        int id;
        CRect rect;
        CAnchor anchor;
    };
    CSize m_base;
    std::vector<Item> m_items;
};

// Top-left corner for a dialog placed at the owner's left edge + 20 and the owner's height
// minus 1.25 times the dialog's client height, each clamped at 0 (screen coordinates).
CPoint PlaceNearOwnerBottom(const CRect& ownerWindow, int dialogClientHeight);
// Top-left corner at the given fractions of an area (the main frame's client rectangle in
// screen coordinates), clamped at 0.
CPoint PlaceAtFraction(const CRect& area, double fx, double fy);
