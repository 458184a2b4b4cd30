// The machining set-up inside a machine model: the workpiece part and the cutting tool (tiny marker
// spheres that show where they sit in the object tree) and the fixture (a box standing on its base
// plane). Their geometry is generated from the size fields on every build; files keep only the sizes.
#pragma once

#include "fw/String.h"
#include "vexel/3dObjectMesh.h"

// Marker sphere shared by the part and the tool.
class C3dObjectMarkerSphere : public C3dObjectMesh {
    DECLARE_DYNAMIC(C3dObjectMarkerSphere)
public:
    using C3dObjectMesh::Serialize;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void DisplayObject(C3dWorld* world, C3dCamera* camera, int selectionDraw) override;
    void InitVertices() override;
    void InitGroups() override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    // Stores the sizes (the expression texts stay) and rebuilds the sphere.
    void SetSize(double radius, int majorSlices, int minorSlices);

    int m_MajorSlices = 10;
    CString m_MajorSlicesExpr = "10";
    int m_MinorSlices = 10;
    CString m_MinorSlicesExpr = "10";
    double m_Radius = 0.001;
    CString m_RadiusExpr = "0.001";

protected:
    C3dObjectMarkerSphere();
    // The size lines of the block, written or read (version gate of the part).
    void WriteSizeLines(CArchive& ar);
    void ReadSizeLines(CArchive& ar);
    void SetOldVersionSizes();
    void CopySizesTo(C3dObjectMarkerSphere* target) const;
    // A new object of the same class for CreateCopy.
    virtual C3dObjectMarkerSphere* MakeSame() const = 0;
};

class C3dObjectPart : public C3dObjectMarkerSphere {
    DECLARE_DYNCREATE(C3dObjectPart)
public:
    C3dObjectPart();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

protected:
    C3dObjectMarkerSphere* MakeSame() const override { return new C3dObjectPart; }
};

class C3dObjectTool : public C3dObjectMarkerSphere {
    DECLARE_DYNCREATE(C3dObjectTool)
public:
    C3dObjectTool();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    void InitAttachmentPoints() override {}
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void ToVericut() override {}
    void FromVericut() override {}
    void VericutOffset(double* x, double* y, double* z) override;

    double m_MaxRotSpeed = 100.0;
    CString m_MaxRotSpeedExpr = "100";

protected:
    C3dObjectMarkerSphere* MakeSame() const override { return new C3dObjectTool; }
};

class C3dObjectFixture : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectFixture)
public:
    C3dObjectFixture();
    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitAttachmentPoints() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    // Stores the sizes, prints them into the expression texts and rebuilds the box.
    void SetSize(double height, double depth, double width);
    void GetSize(double* height, double* depth, double* width) const;

    double m_Height = 0.25;
    CString m_HeightExpr = "0.25";
    double m_Width = 1.0;
    CString m_WidthExpr = "1.0";
    double m_Depth = 1.0;
    CString m_DepthExpr = "1.0";
};

namespace vexel {
// Numbers in the default names "PART_%u" and "FIXTURE_%u" (the tool uses the world's ToolNameNum).
unsigned int& PartNameNum();
unsigned int& FixtureNameNum();
} // namespace vexel
