// Integer points, sizes and rectangles for layout math; COLORREF colours (R | G << 8 | B << 16).
#pragma once

#include "fw/Types.h"

// A width and height, also used as a displacement: adding one to a CPoint moves the point, and
// subtracting two points gives one back. The extents may be negative.
class CSize {
public:
    constexpr CSize() = default;
    constexpr CSize(int initCX, int initCY) : cx(initCX), cy(initCY) {}

    constexpr bool operator==(const CSize&) const = default;
    constexpr CSize operator+(CSize s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(CSize s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }

    int cx = 0;
    int cy = 0;
};

class CPoint {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int initX, int initY) : x(initX), y(initY) {}

    constexpr bool operator==(const CPoint&) const = default;
    constexpr void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    constexpr void Offset(CPoint point) { Offset(point.x, point.y); }
    constexpr void Offset(CSize size) { Offset(size.cx, size.cy); }
    constexpr void SetPoint(int X, int Y) {
        x = X;
        y = Y;
    }
    constexpr CPoint& operator+=(CSize s) {
        Offset(s);
        return *this;
    }
    // Moves by the negated extents through Offset, so it undoes += with the same size.
    constexpr CPoint& operator-=(CSize s) {
        Offset(-s.cx, -s.cy);
        return *this;
    }
    constexpr CPoint operator+(CSize s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(CSize s) const { return {x - s.cx, y - s.cy}; }
    constexpr CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    // The difference of two points is a size.
    constexpr CSize operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }

    int x = 0;
    int y = 0;
};

// left/top inclusive, right/bottom exclusive.
class CRect {
public:
    constexpr CRect() = default;
    // The sides are stored as given, without ordering them; a rectangle dragged up or left stays
    // reversed until NormalizeRect.
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The far corner is computed as origin plus size: (10, 20) with size 30 x 40 gives right 40
    // and bottom 60, the first column and row outside.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    constexpr bool operator==(const CRect&) const = default;

    // Negative while left and right are reversed.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer midpoint, rounded toward zero like the platform's.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Reversed sides count as empty as well as zero extents. IsRectNull is narrower: (5, 5, 5, 5)
    // is empty but not null.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Because right and bottom are excluded, two rectangles sharing an edge never both contain a
    // point on it, and an empty rectangle contains none.
    constexpr bool PtInRect(CPoint point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    constexpr void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void OffsetRect(int x, int y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    constexpr void OffsetRect(CPoint point) { OffsetRect(point.x, point.y); }
    constexpr void OffsetRect(CSize size) { OffsetRect(size.cx, size.cy); }
    // Each side moves outward, so the extents grow by twice the amount: (10, 10, 20, 20) inflated
    // by 2, 3 becomes (8, 7, 22, 23), 14 x 16.
    constexpr void InflateRect(int x, int y) {
        left -= x;
        right += x;
        top -= y;
        bottom += y;
    }
    // Deflating by more than half an extent reverses the sides: width 10 deflated by 6 gives -2,
    // which IsRectEmpty reports as empty.
    constexpr void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    // Swaps the sides where right < left or bottom < top (rubber-band rectangles).
    constexpr void NormalizeRect() {
        // The two axes are handled independently, so only the reversed one is swapped.
        if (left > right) {
            const int t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const int t = top;
            top = bottom;
            bottom = t;
        }
    }
    // Overlap of a and b; an empty rectangle (all zero) and false when they do not overlap.
    constexpr bool IntersectRect(const CRect& a, const CRect& b) {
        // The larger of the near sides and the smaller of the far sides bound the overlap: (0, 0,
        // 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10). Rectangles that only touch give a zero
        // extent and count as not overlapping. Building the result in a local lets a or b be this
        // rectangle itself.
        CRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

using COLORREF = DWORD;

// The "no colour" value.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

// The BYTE casts keep the low eight bits, so an out-of-range component wraps (256 becomes 0)
// instead of spilling into its neighbour. RGB(255, 128, 0) is 0x000080FF. The top byte stays zero,
// so no result equals CLR_NONE.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(static_cast<BYTE>(r)) | (static_cast<COLORREF>(static_cast<BYTE>(g)) << 8) |
           (static_cast<COLORREF>(static_cast<BYTE>(b)) << 16);
}
// The top byte is ignored by the three getters, so CLR_NONE splits into 255, 255, 255 just like
// white; compare with CLR_NONE before splitting.
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
