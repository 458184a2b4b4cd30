// Axis-aligned box of the scene library. A fresh box is empty: its minimum lies above its maximum.
#pragma once

#include "fw/Object.h"

class C3dCamera;
class C3dObject;

class C3dBoundingBox : public CObject {
    DECLARE_DYNAMIC(C3dBoundingBox)
public:
    C3dBoundingBox() = default;
    ~C3dBoundingBox() override = default;

    void SetMinMax(const double* p);                    // widens the box to hold p
    void SetMinMax(const double* a, const double* b);   // the box of two points
    void SetMinMax(const C3dBoundingBox* other);        // widens the box to hold other
    void SetMinMax();                                   // puts every axis in order

    bool IsEmpty() const;
    // The box of the 8 corners carried by m (row-major 4x4); nothing for a null matrix or an empty box.
    void TransformBounds(const double* m);
    // The same with the object's local transform (its placement and axis motion, not its parents').
    void TransformBounds(C3dObject* object);
    // Writes the centre and moves the box onto the origin.
    void Center(double* out);
    int IntersectionTest(const C3dBoundingBox* other) const;
    // Distance from the camera's eye to the nearest corner carried by m; that corner goes to out
    // (four doubles). -1 for a null matrix.
    double FindClosestCornerToEye(C3dCamera* camera, const double* m, double* out) const;
    // Draws the 12 edges, widened by grow, with the given colour (the current colour when null).
    void Display(double grow, double lineWidth, const float* rgba, int unused) const;

    double m_dMax[4] = {-1e20, -1e20, -1e20, -1e20};
    double m_dMin[4] = {1e20, 1e20, 1e20, 1e20};

private:
    void Corners(double corners[8][4]) const;
};
