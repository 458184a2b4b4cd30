// A path: an ordered list of points in the object's own coordinates, edited point by point (Method 0)
// or computed from control points as a Bezier curve (1), a uniform cubic B-spline (2) or a Catmull-Rom
// spline (3). The linear points are the base object's vertices; they are what is drawn, swept and
// queried. Paths are the profiles and sweep paths of the swept shapes and stand-alone objects.
#pragma once

#include "vexel/3dObject.h"
#include "vexel/3dPoint.h"

enum PathType {
    PATH_NONE = 0,
    PATH_CIRCLE = 1,
    PATH_ELLIPSE = 2,
    PATH_SECTOR = 3,
    PATH_SEGMENT = 4,
    PATH_RING = 5,
    PATH_LAYER = 6,
    PATH_LINE = 7,
    PATH_TRIANGLE = 8,
    PATH_SQUARE = 9,
    PATH_RECTANGLE = 10,
    PATH_NSIDE = 11,
    PATH_STAR = 12,
    PATH_DIAMOND = 13,
    PATH_PARALLELOGRAM = 14,
    PATH_TRAPEZOID = 15,
    PATH_FREEFORM = 16,
    PATH_TOOLARC = 17
};

class C3dSplinePath : public C3dObject {
    DECLARE_DYNCREATE(C3dSplinePath)
public:
    // The base object only; the members take their values from a block read into them.
    C3dSplinePath();
    explicit C3dSplinePath(PathType kind);
    ~C3dSplinePath() override;

    // ---- virtual operations ------------------------------------------------------------------------
    using C3dObject::Serialize;
    int AddVertice(double x, double y, double z) override;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void DisplayVertices(C3dWorld* world, C3dCamera* camera, int flag) override;
    C3dPoint* FindVertice(C3dCamera* camera, double x, double y, double z) override;
    // Recomputes the linear points from the control points (Method 1 to 3, and the tool arc).
    void InitVertices() override;
    void RenderImmediateMode(unsigned int, int, int) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    // ---- construction steps ------------------------------------------------------------------------
    void InitMemberVariables(PathType kind);
    void InitDefaultSettings();
    void InitCtrlPoints();
    void DeleteSplinePointArrays();

    // ---- point editing in the list Method selects (linear points for 0, control points for 1 to 3) --
    C3dPoint* InsertVertice(C3dPoint* after, double x, double y, double z);
    int DeleteVertice(C3dPoint* point);
    C3dPoint* GetNextPoint(C3dPoint* point);
    C3dPoint* GetPreviousPoint(C3dPoint* point);
    void LinearToCtrlPoint();
    void CtrlToLinearPoint();

    // ---- queries on the linear points --------------------------------------------------------------
    // Clamped to the ends for an open path, moved by one turn for a closed one; null without points.
    C3dPoint* GetPoint(int i);
    int GetCount() const { return Vertices ? Vertices->GetCount() : 0; }
    int GetDirectionVec(int i, double dir[3]);
    int GetInvDirectionVec(int i, double dir[3]);
    int GetDirectionRotation(int i, double rot[3]);
    int GetDirectionRotation(int i, double* a, double* b);
    void GetNormalVec(double n[3]);

    // Copies the linear points (carried into world coordinates with transform set), name, Type, CCW
    // and Close Spline into target. 0 for a null target or one whose list cannot be sized.
    int Copy(C3dSplinePath* target, int transform);
    using C3dObject::Copy;

    // ---- members, in declaration order -------------------------------------------------------------
    int m_Type = PATH_NONE;
    int m_Method = 0;
    C3dPointArray* m_CtrlPoints = nullptr;
    int m_CloseSpline = 1;
    int m_CCW = 1;
    unsigned int m_SequenceNumber = 0;
    int m_PointsPerSeg = 5;
    double m_Angle = 0;
    double m_MinorAngle = 0;
    double m_AngularInc = 5.0;
    double m_Radius = 0;
    double m_MinorRadius = 0;
    double m_Height = 0;
    double m_Width = 0;
    double m_Length = 0;
    double m_MinorLength = 0;
    double m_Increment = 0;
    double m_ScaleFactor = 0;
    int m_Sides = 0;
    int m_Repeat = 0;

private:
    // The list Method edits (created when missing); null for a Method outside 0 to 3.
    C3dPointArray* EditedList(bool create);
    void ComputeBezier();
    void ComputeCubic();
    void ComputeToolArc();
    // The default outline of the arc, polygon and quadrilateral kinds (3 to 6, 8 to 15).
    void InitOutlinePoints();
    // The balls, bounding rectangle and segments in the OpenGL 3.3 renderer.
    void DisplayPath(C3dWorld* world, int picking);
};

namespace vexel {
// The number of the next path, shared with pipes and skins; a world resets it.
unsigned int& SplinePathCounter();
} // namespace vexel
