// A tool path: the path of a cutting tool as a polyline of straight and arc elements, each shown,
// hidden, highlighted and picked on its own. Arcs are turned into chords by the post engine.
#pragma once

#include <memory>

#include "fw/Collections.h"
#include "fw/Object.h"
#include "vexel/3dObject.h"
#include "vexel/3dPoint.h"

typedef int PathType;
constexpr PathType kPathLine = 7;
constexpr PathType kPathToolArc = 17;

class C3dToolpathElement : public CObject {
    DECLARE_DYNAMIC(C3dToolpathElement)
public:
    C3dToolpathElement() = default;
    explicit C3dToolpathElement(PathType type) : m_PathType(type) {}
    // Copies own point arrays of their own.
    C3dToolpathElement(const C3dToolpathElement& other);
    C3dToolpathElement& operator=(const C3dToolpathElement& other);
    ~C3dToolpathElement() override;

    PathType m_PathType = kPathLine;
    int m_NumPoints = 0;
    C3dPointArray* m_Points = nullptr;    // owned
    C3dPointArray* m_ArcPoints = nullptr; // owned
    int m_SelectName = 0;
    int m_Attribute = 0;
    int m_Display = 0;
    int m_Highlight = 0;
};

class C3dToolPath : public C3dObject {
    DECLARE_DYNCREATE(C3dToolPath)
public:
    C3dToolPath();
    ~C3dToolPath() override;

    int AddPoint(double x, double y, double z);
    int AddArc(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3, double z3);
    void SetToolPathAttrib(unsigned flags) { m_Attribute = static_cast<int>(flags & 1u); }
    void EnableDisplay(unsigned first, unsigned last);
    void DisableDisplay(unsigned first, unsigned last);
    void EnableHighlight(unsigned first, unsigned last);
    void DisableAllHighlights();
    void DisableAllDisplay();
    // Box over the drawn points of all elements; false when no element has any.
    bool GetBounds(C3dBoundingBox* box, int toWorld, int);
    using C3dObject::GetBounds;
    void InitArcVertices(C3dToolpathElement* element);

    void DisplayObject(C3dWorld* world, C3dCamera* camera, int selectMode) override;
    void InitVertices() override;
    void RenderImmediateMode(unsigned int, int, int) override;
    void RenderElements(C3dWorld* world, C3dCamera* camera, int);
    void RenderAllElements(C3dWorld* world, C3dCamera* camera);

    void Append(C3dObject*) {}
    void Delete(C3dObject*) {}
    void DeleteAll() {}
    int Remove(C3dObject*) { return 1; }
    C3dObject* Find(C3dObject*) { return nullptr; }
    C3dObject* Find(CString, C3dObject*, int) { return nullptr; }

    // Largest number of chords of one arc (more is taken as an engine fault).
    static constexpr int kMaxChords = 100000;

    C3dPoint m_CurrentPoint;
    int m_HasStart = 0;
    int m_Attribute = 0;
    CArray<C3dToolpathElement, const C3dToolpathElement&> m_Elements;
    C3dToolpathElement* m_LineProto = nullptr;
    C3dToolpathElement* m_ArcProto = nullptr;

private:
    void Changed();
};
