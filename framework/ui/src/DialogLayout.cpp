/*
 * Computes positions: where anchored controls go when a dialog grows, and where a dialog is put
 * relative to another area. Each item keeps its rectangle at the base size, and Apply derives the
 * current one from it without changing it.
 */
#include "ui/DialogLayout.h"

#include <algorithm>

int CAnchorLayout::Add(int id, const CRect& rect, const CAnchor& anchor) {
    m_items.push_back({id, rect, anchor});
    return static_cast<int>(m_items.size()) - 1;
}

CRect CAnchorLayout::Apply(int index, CSize size) const {
    const Item& item = m_items[index];
    // Growth is measured from the base size and never negative, so a smaller window keeps the base
    // layout. Anchors are percentages: growing from 200 to 300 gives dx 100, so moveX 100 shifts
    // by 100 and sizeX 50 widens by 50.
    const int dx = std::max(0, size.cx - m_base.cx);
    const int dy = std::max(0, size.cy - m_base.cy);
    const int left = item.rect.left + dx * item.anchor.moveX / 100;
    const int top = item.rect.top + dy * item.anchor.moveY / 100;
    const int width = item.rect.Width() + dx * item.anchor.sizeX / 100;
    const int height = item.rect.Height() + dy * item.anchor.sizeY / 100;
    return CRect(left, top, left + width, top + height);
}

CPoint PlaceNearOwnerBottom(const CRect& ownerWindow, int dialogClientHeight) {
    const int x = ownerWindow.left + 20;
    const int y = static_cast<int>(ownerWindow.Height() - 1.25 * dialogClientHeight);
    return CPoint(std::max(0, x), std::max(0, y));
}

CPoint PlaceAtFraction(const CRect& area, double fx, double fy) {
    const int x = area.left + static_cast<int>(area.Width() * fx);
    const int y = area.top + static_cast<int>(area.Height() * fy);
    return CPoint(std::max(0, x), std::max(0, y));
}
