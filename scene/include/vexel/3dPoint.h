// Points of the scene library: the four-double point record with its pick tests, and the growable
// array that owns such points (vertices, control points, path points). Matrices are row-major 4x4
// doubles that carry a point into world coordinates.
#pragma once

#include <cstddef>
#include <memory>

#include "fw/Archive.h"
#include "fw/Object.h"

class C3dBoundingBox;
class C3dCamera;
class C3dColor;
class C3dObject;
class C3dWorld;

class C3dPoint : public CObject {
    DECLARE_DYNAMIC(C3dPoint)
public:
    C3dPoint() = default;
    C3dPoint(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    C3dPoint(const C3dPoint&) = default;
    C3dPoint& operator=(const C3dPoint&) = default;
    ~C3dPoint() override = default;

    void GetOrigin(double* px, double* py, double* pz) const;
    void GetOrigin(double* px, double* py, double* pz, double* pw) const;
    void SetOrigin(double x_, double y_, double z_);
    void SetOrigin(double x_, double y_, double z_, double w_);
    // A null point leaves this one unchanged.
    void SetOrigin(const C3dPoint* other);
    // Component 0 x, 1 y, 2 z, 3 w.
    double& operator[](long i) { return i == 1 ? y : i == 2 ? z : i == 3 ? w : x; }

    // Each difference at most tol.
    int IsEqual(double x_, double y_, double z_, double tol) const;
    // Each difference strictly below tol.
    int IsEqual(const double* p, double tol) const;
    double Distance(const double* m, double x_, double y_, double z_) const;
    // View-ray test: the eye distance of the point carried by m when it lies within 0.5 degrees of
    // the ray from (x, y, z) to the camera's eye, else -1.
    double HitTest(const C3dCamera* camera, const double* m, double x_, double y_, double z_) const;
    // The same test with the object's transform; -1 for a null camera or object.
    double HitTest(const C3dCamera* camera, C3dObject* object, double x_, double y_, double z_) const;
    // Window test within tol pixels (y from the top): the window depth, else -1.
    double HitTest(const C3dCamera* camera, const double* m, int wx, int wy, unsigned tol) const;

    // Draws the world's ball at the point (no object matrix) in rgba (null: the point colour), scaled
    // by size, with the world's lighting technique, which the caller has made current.
    void Display(C3dWorld* world, double size, const float* rgba, int unused) const;

    // Points reach files only through C3dPointArray::Serialize.
    void Serialize(CArchive&) override {}

    double x = 0, y = 0, z = 0, w = 0;
};

double ProjectPointHitTest(const double* point, const C3dCamera* camera, const double* m, int x, int y,
                           unsigned tol);

class C3dPointArray {
public:
    C3dPointArray() = default;
    virtual ~C3dPointArray() = default;
    C3dPointArray(const C3dPointArray&) = delete;
    C3dPointArray& operator=(const C3dPointArray&) = delete;

    int Create(int n);
    int SetArraySize(int n);
    int Add(double x, double y, double z);
    int Add(const double* p);
    C3dPoint* Insert(C3dPoint* after, double x, double y, double z);
    int Remove(C3dPoint* point);
    int Copy(C3dPointArray* target) const;
    int Append(C3dPointArray* target) const;
    // Writes or reads count point lines; the owner writes and reads the count.
    void Serialize(CArchive& ar, int version);

    // Fixed-function draw: the points (the world's highlighted point larger and in the highlight
    // colour), with lines the polyline through them. colour null: the point colour setting.
    void Display(C3dWorld* world, C3dCamera* camera, C3dObject* object, double size, C3dColor* colour, int lines);

    // Nearest point to the eye whose view-ray test succeeds (m null: identity).
    C3dPoint* Find(const C3dCamera* camera, const double* m, double x, double y, double z);
    int FindIndex(const C3dCamera* camera, const double* m, double x, double y, double z);
    // Window pick within 10 pixels.
    int FindIndex(const C3dCamera* camera, const double* m, int x, int y);
    // The same with the object's transform (null object: identity).
    C3dPoint* Find(const C3dCamera* camera, C3dObject* object, double x, double y, double z);
    int FindIndex(const C3dCamera* camera, C3dObject* object, double x, double y, double z);
    int FindIndex(const C3dCamera* camera, C3dObject* object, int x, int y);
    C3dPoint* Find(const C3dCamera* camera, std::nullptr_t, double x, double y, double z)
    {
        return Find(camera, static_cast<const double*>(nullptr), x, y, z);
    }
    int FindIndex(const C3dCamera* camera, std::nullptr_t, double x, double y, double z)
    {
        return FindIndex(camera, static_cast<const double*>(nullptr), x, y, z);
    }
    int FindIndex(const C3dCamera* camera, std::nullptr_t, int x, int y)
    {
        return FindIndex(camera, static_cast<const double*>(nullptr), x, y);
    }
    C3dPoint* Find(double x, double y, double z, double tol);
    C3dPoint* Find(const double* p, double tol);
    int GetIndex(const C3dPoint* point) const;
    C3dPoint* GetPoint(int i) { return i >= 0 && i < m_nCount ? &m_pPoints[i] : nullptr; }
    const C3dPoint* GetPoint(int i) const { return i >= 0 && i < m_nCount ? &m_pPoints[i] : nullptr; }
    C3dPoint* GetNextPoint(const C3dPoint* point);
    C3dPoint* GetPreviousPoint(const C3dPoint* point);
    void GetMinMax(C3dBoundingBox* box) const;
    void TransformVertices(const double* m);
    void TransformVertices(const double* m, int start, int n);
    int ComputeBarycenter(double* x, double* y, double* z) const;
    int ComputeArcCenter(double* cx, double* cy, double* r) const;

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    int m_nGrowStep = 10;

private:
    int Allocate(int n);

    std::unique_ptr<C3dPoint[]> m_pPoints;
    int m_nCount = 0;
    int m_nCapacity = 0;
};
