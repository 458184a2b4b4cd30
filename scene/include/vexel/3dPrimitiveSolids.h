// The primitive solids: box, plane, triangle, disk or ring, cone, cylinder, wire, sphere, torus and the
// marker ball. Each is a mesh centred on its origin; its geometry is generated from its sizes on every
// build and never written to files. Every size has a text twin holding the expression it was typed as.
#pragma once

#include "math_3d.h"
#include "vexel/3dPrimitive.h"

// Only pointers to these classes appear below, so declarations are enough here. Code that deletes
// a CAttachBase needs its full definition, or its destructor may not run.
class CAttachBase;
class CGraphicMesh;
class Technique;

// Cube, cone and cylinder are the solids here that declare their own attachment points and the
// ToVericut, FromVericut and VericutOffset hooks. The wire inherits the cylinder's.
class C3dObjectCube : public C3dObjectMesh {
    // Lets the object be created from its run-time class, so the class must keep a constructor
    // without arguments.
    DECLARE_DYNCREATE(C3dObjectCube)
public:
    C3dObjectCube();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitAttachmentPoints() override;
    void InitGroups() override;
    // This override alone would hide the base's other Serialize overloads; the using declaration
    // above keeps them callable on a cube.
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // Cube, cone, cylinder, sphere and torus override the two solver hooks; plane, triangle and
    // disk keep the base behaviour.
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void ToVericut() override;
    void FromVericut() override;
    void VericutOffset(double* x, double* y, double* z) override;
    // The order is height, depth, width, while the fields run height, width, depth. All three are
    // doubles, so swapped arguments compile without a warning.
    void SetSize(double height, double depth, double width);

    double m_Height = 2.0;
    // A separate member from the number: assigning m_Height leaves this text as it was, so code
    // that changes a size has to keep both in step.
    CString m_HeightExpr = "2.0";
    double m_Width = 2.0;
    CString m_WidthExpr = "2.0";
    double m_Depth = 2.0;
    CString m_DepthExpr = "2.0";
};

class C3dObjectPlane : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectPlane)
public:
    C3dObjectPlane();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // Depth comes before width, the reverse of the field order. The text twins are not parameters.
    void SetSize(double depth, double width, int divisionsX, int divisionsY);

    double m_Width = 2.0;
    // Unlike the cube's texts, the ones in this class have no initial value here, although the
    // numbers beside them do.
    CString m_WidthExpr;
    double m_Depth = 2.0;
    CString m_DepthExpr;
    int m_DivisionsX = 10;
    CString m_DivisionsXExpr;
    int m_DivisionsY = 10;
    CString m_DivisionsYExpr;
};

class C3dObjectTriangle : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectTriangle)
public:
    C3dObjectTriangle();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // Depth first: SetSize(3.0, 2.0) names the same sizes as the field defaults, depth 3.0 and
    // width 2.0.
    void SetSize(double depth, double width);

    double m_Width = 2.0;
    CString m_WidthExpr;
    double m_Depth = 3.0;
    CString m_DepthExpr;
};

// A full disk for an inner radius of 0 or below, a ring otherwise.
class C3dObjectDisk : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectDisk)
public:
    C3dObjectDisk();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SetSize(double innerRadius, double outerRadius, double sweepAngle, int segments);

    // The default of 0 selects the full disk; a value above 0 makes a ring.
    double m_InnerRadius = 0.0;
    CString m_InnerRadiusExpr;
    double m_OuterRadius = 1.0;
    CString m_OuterRadiusExpr;
    // In degrees, so the default is one full turn.
    double m_SweepAngle = 360.0;
    CString m_SweepAngleExpr;
    int m_Segments = 10;
    CString m_SegmentsExpr;
};

class C3dObjectCone : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectCone)
public:
    C3dObjectCone();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitAttachmentPoints() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void ToVericut() override;
    void FromVericut() override;
    void VericutOffset(double* x, double* y, double* z) override;
    // The radius comes before the height here, although the height is declared first below.
    // m_Solid is not a parameter and has to be set separately.
    void SetSize(double baseRadius, double height, int segments);

    int m_Solid = 1;
    double m_Height = 2.0;
    CString m_HeightExpr = "2.0";
    double m_BaseRadius = 1.0;
    CString m_BaseRadiusExpr = "1.0";
    int m_Segments = 10;
    CString m_SegmentsExpr = "10";
};

class C3dObjectCylinder : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectCylinder)
public:
    C3dObjectCylinder();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitAttachmentPoints() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void ToVericut() override;
    void FromVericut() override;
    void VericutOffset(double* x, double* y, double* z) override;
    // The base radius comes before the top radius, the reverse of the field order, and swapping
    // them turns a tapered shape upside down. The three flags below are not parameters.
    void SetSize(double baseRadius, double topRadius, double height, int segments);

    // These three flags and the four sizes with their four texts make 3 + 4 + 4 = 11 members, the
    // same number as the block lines of SerializeCylinderLines. Adding a member to the block
    // changes what a reader has to expect.
    int m_SolidTop = 1;
    int m_SolidBottom = 1;
    int m_SmoothEdges = 1;
    double m_Height = 2.0;
    CString m_HeightExpr = "2.0";
    double m_TopRadius = 1.0;
    CString m_TopRadiusExpr = "1.0";
    double m_BaseRadius = 1.0;
    CString m_BaseRadiusExpr = "1.0";
    int m_Segments = 20;
    CString m_SegmentsExpr = "20";

protected:
    // The cylinder's eleven block lines.
    void SerializeCylinderLines(CArchive& ar);
};

// A thin cylinder stretched between a point on one object and a point on another.
class C3dObjectWire : public C3dObjectCylinder {
    DECLARE_DYNCREATE(C3dObjectWire)
public:
    C3dObjectWire();
    ~C3dObjectWire() override;
    using C3dObjectMesh::Serialize;
    // SerializeCylinderLines is protected, so the wire can reach the cylinder's lines from here; a
    // change to those lines can therefore affect both classes' blocks.
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // The height becomes the distance between the points.
    void CalcLength(C3dWorld* world, const double p1[3], const double p2[3]);
    // Drawn as the world's thick line between its end points; an attached wire is first stretched
    // to its parents' current points. Only the world is used.
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;

    // A raw owning pointer, so two wires must never hold the same attachment, or it would be
    // deleted twice.
    CAttachBase* m_Attach = nullptr; // owned
    // Both parents start null and are not owned by the wire, so test them before use and do not
    // delete them here.
    C3dObject* m_FirstParent = nullptr;
    C3dObject* m_SecondParent = nullptr;
    CString m_FirstParentName;
    CString m_SecondParentName;
    double m_FirstOrigin[3] = {0, 0, 0};
    // The default end points are 1 apart, so CalcLength on them gives a height of 1, not the 2.0
    // that the cylinder's field starts with.
    double m_SecondOrigin[3] = {0, 0, 1};
};

class C3dObjectSphere : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectSphere)
public:
    C3dObjectSphere();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    // The faces index vertices by position, so this must agree with the layout made by
    // InitVertices: pole, rings, pole. With 20 slices each way that is 19 * 20 + 2 = 382 vertices
    // and 2 * 382 - 4 = 760 triangles, 380 in each half.
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void SetSize(double radius, int majorSlices, int minorSlices);

    int m_MajorSlices = 20;
    CString m_MajorSlicesExpr = "20";
    // The build needs an even count of at least 2, which EvenMinorSlices provides; an odd count
    // could not be split into two equal halves.
    int m_MinorSlices = 20;
    CString m_MinorSlicesExpr = "20";
    double m_Radius = 1.0;
    CString m_RadiusExpr = "1.0";
};

class C3dObjectTorus : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectTorus)
public:
    C3dObjectTorus();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    // Both radii come first, then both slice counts, each pair major before minor. Arguments
    // swapped within a pair still compile.
    void SetSize(double majorRadius, double minorRadius, int majorSlices, int minorSlices);

    int m_MajorSlices = 20;
    CString m_MajorSlicesExpr = "20";
    // The same even minimum of 2 applies as for the sphere, because the torus is also split into
    // two halves.
    int m_MinorSlices = 20;
    CString m_MinorSlicesExpr = "20";
    double m_MajorRadius = 2.0;
    CString m_MajorRadiusExpr = "2.0";
    double m_MinorRadius = 0.5;
    CString m_MinorRadiusExpr = "0.5";
};

// The sphere that marks points; it reports the sphere's run-time class. Built at once.
class CBall : public C3dObjectSphere {
public:
    // There is no constructor without a world, and creating an object from the run-time class a
    // ball reports gives a plain sphere, not a ball.
    explicit CBall(C3dWorld* world);
    // Draws the ball at the position with radius size; the technique is current and coloured.
    void displayBall(Technique* technique, Vector3f position, float size);
    // Returns the inherited pointer as it stands and builds nothing. The method is const, but the
    // mesh it hands out can still be modified.
    CGraphicMesh* GetGraphicMesh() const { return m_GraphicMesh; }
};
