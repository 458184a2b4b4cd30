// The reference grid of the 3D view: lines at the context's grid spacing on the floor plane (or on the
// plane facing the camera in the side views), and the snapping of points to the same spacing. The
// settings live in the library context; every world owns one grid and draws it while "DisplayGrid" is on.
#pragma once

#include <vector>

#include "fw/Object.h"

class C3dWorld;

class C3dGrid : public CObject {
    DECLARE_DYNAMIC(C3dGrid)
public:
    C3dGrid();
    ~C3dGrid() override = default;

    // Rounds each coordinate to the nearest multiple of its axis's spacing; an axis whose spacing is not
    // above 0 keeps its value.
    void PointToGrid(double* x, double* y, double* z);
    // Spacings of 0 take the context's X and Y spacings.
    void Display(C3dWorld* world, double spacingX, double spacingY);
    void GridXY(C3dWorld* world, double spacingX, double spacingY);
    void Grid3D(C3dWorld* world, double spacingX, double spacingY);

    struct Line {
        float from[3];
        float to[3];
    };
    // The lines of the local XY plane for a view half-width: those parallel to Y first, then those
    // parallel to X. None for spacings that are not above 0 or that would make more than kMaxLines a way.
    static std::vector<Line> LinesXY(double viewHalfWidth, double spacingX, double spacingY);
    static constexpr int kMaxLines = 10000;

private:
    // The turn of the plane being drawn (row-major), applied to the line ends before they are drawn.
    double m_Plane[16];
};
