// Tool path: elements, arcs as chords, shown and highlighted ranges, bounds and drawing.
#include "vexel/3dToolPath.h"

#include <GL/glew.h>

#include <algorithm>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/Vexel.h"

// Builds a path by starting each new line or arc at the current point, which then moves to the end
// of that element, so the elements form a chain in the order they were added. A line gets its two
// points at once, while an arc holds only its four defining points until InitVertices turns them
// into chords; until then bounds and drawing pass over it. The range methods set flags on the
// elements and then call Changed to rebuild the object. DisplayObject runs any pending
// initialisation first, then draws with selection names or in display colours.
IMPLEMENT_DYNAMIC(C3dToolpathElement, CObject)
IMPLEMENT_DYNCREATE(C3dToolPath, C3dObject)

namespace {
// Marks a selection name as a path element; the low bits hold the element's zero-based position,
// so the fourth element added is named 0x40000003.
constexpr int kSelectFlag = 0x40000000;

// Returns a new array that the caller owns, or null for null. Copy runs from the object to its
// argument, the other way round from C3dTriangle::Copy.
C3dPointArray* CopyOf(const C3dPointArray* from)
{
    if (!from)
        return nullptr;
    auto* to = new C3dPointArray;
    from->Copy(to);
    return to;
}
void Coords(const C3dPoint* p, double out[3])
{
    out[0] = p->x;
    out[1] = p->y;
    out[2] = p->z;
}
} // namespace

// ---- element ---------------------------------------------------------------------------------------

C3dToolpathElement::C3dToolpathElement(const C3dToolpathElement& other) : CObject() { *this = other; }

// Deep copy: each element owns both arrays, so sharing a pointer would free it twice. The old
// arrays are deleted before the new ones are made, which is why self-assignment has to leave
// early. The copy constructor also comes through here, so both pointers must already be null or
// valid when it does.
C3dToolpathElement& C3dToolpathElement::operator=(const C3dToolpathElement& other)
{
    if (this == &other)
        return *this;
    m_PathType = other.m_PathType;
    m_NumPoints = other.m_NumPoints;
    delete m_Points;
    delete m_ArcPoints;
    m_Points = CopyOf(other.m_Points);
    m_ArcPoints = CopyOf(other.m_ArcPoints);
    m_SelectName = other.m_SelectName;
    m_Attribute = other.m_Attribute;
    m_Display = other.m_Display;
    m_Highlight = other.m_Highlight;
    return *this;
}

C3dToolpathElement::~C3dToolpathElement()
{
    delete m_Points;
    delete m_ArcPoints;
}

// ---- path ------------------------------------------------------------------------------------------

C3dToolPath::C3dToolPath()
    : m_LineProto(new C3dToolpathElement(kPathLine)), m_ArcProto(new C3dToolpathElement(kPathToolArc))
{
    ObjectType = 0;
}

C3dToolPath::~C3dToolPath()
{
    delete m_LineProto;
    delete m_ArcProto;
}

// Used after flag changes: the vertices must be marked stale before BuildObject runs.
void C3dToolPath::Changed()
{
    SetInitFlags(kInitVertices);
    BuildObject();
}

int C3dToolPath::AddPoint(double x, double y, double z)
{
    // The first point only fixes where the path starts. No element exists yet, so -1 is returned
    // in place of an index.
    if (!m_HasStart) {
        m_CurrentPoint.SetOrigin(x, y, z);
        m_HasStart = 1;
        return -1;
    }
    // The prototype is filled again for each line and a copy goes into the list. It needs a fresh
    // array each time, since the old one still holds the previous segment.
    delete m_LineProto->m_Points;
    m_LineProto->m_Points = new C3dPointArray;
    m_LineProto->m_Points->Add(m_CurrentPoint.x, m_CurrentPoint.y, m_CurrentPoint.z);
    m_LineProto->m_Points->Add(x, y, z);
    m_LineProto->m_NumPoints = 2;
    m_CurrentPoint.SetOrigin(x, y, z);
    m_LineProto->m_Attribute = m_Attribute;
    m_LineProto->m_SelectName = m_Elements.GetSize() | kSelectFlag;
    return m_Elements.Add(*m_LineProto);
}

// The four stored points are the current point, then the three arguments in order. InitArcVertices
// takes the second as the centre for the radius and the third as the end of the arc, so the third
// is also where the next element starts.
int C3dToolPath::AddArc(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                        double z3)
{
    delete m_ArcProto->m_ArcPoints;
    m_ArcProto->m_ArcPoints = new C3dPointArray;
    m_ArcProto->m_ArcPoints->Add(m_CurrentPoint.x, m_CurrentPoint.y, m_CurrentPoint.z);
    m_ArcProto->m_ArcPoints->Add(x1, y1, z1);
    m_ArcProto->m_ArcPoints->Add(x2, y2, z2);
    m_ArcProto->m_ArcPoints->Add(x3, y3, z3);
    m_ArcProto->m_Attribute = m_Attribute;
    m_ArcProto->m_SelectName = m_Elements.GetSize() | kSelectFlag;
    // The chords do not exist yet; this flag makes the next initialisation build them.
    SetInitFlags(kInitVertices | kInitGroups | kInitAttachmentPoints);
    const int index = m_Elements.Add(*m_ArcProto);
    m_CurrentPoint.SetOrigin(x2, y2, z2);
    return index;
}

void C3dToolPath::EnableDisplay(unsigned first, unsigned last)
{
    const int n = m_Elements.GetSize();
    for (unsigned i = first; i <= last && static_cast<int>(i) < n; ++i)
        m_Elements[static_cast<int>(i)].m_Display = 1;
    Changed();
}

// Elements are counted from 1 here, so the range 2 to 4 clears the flags at indexes 1 to 3. A zero
// at either end means no range, and nothing is rebuilt. A last number beyond the path is cut off
// at its end.
void C3dToolPath::DisableDisplay(unsigned first, unsigned last)
{
    if (first == 0 || last == 0)
        return;
    const int n = m_Elements.GetSize();
    for (unsigned i = first; i <= last && static_cast<int>(i) <= n; ++i)
        m_Elements[static_cast<int>(i) - 1].m_Display = 0;
    Changed();
}

// Counts from 1 like DisableDisplay, but a last number of 0 means up to the end: with 10 elements,
// 3 and 0 mark indexes 2 to 9.
void C3dToolPath::EnableHighlight(unsigned first, unsigned last)
{
    if (first == 0)
        return;
    const int n = m_Elements.GetSize();
    if (last == 0)
        last = static_cast<unsigned>(n);
    for (unsigned i = first; i <= last && static_cast<int>(i) <= n; ++i)
        m_Elements[static_cast<int>(i) - 1].m_Highlight = 1;
    Changed();
}

void C3dToolPath::DisableAllHighlights()
{
    for (int i = 0; i < m_Elements.GetSize(); ++i)
        m_Elements[i].m_Highlight = 0;
    Changed();
}

void C3dToolPath::DisableAllDisplay()
{
    for (int i = 0; i < m_Elements.GetSize(); ++i)
        m_Elements[i].m_Display = 0;
    Changed();
}

// Returns false and leaves the box untouched when no element has points. The first point replaces
// whatever the box held, and later ones only widen it. Hidden elements count too.
bool C3dToolPath::GetBounds(C3dBoundingBox* box, int toWorld, int)
{
    if (!box)
        return false;
    bool any = false;
    for (int i = 0; i < m_Elements.GetSize(); ++i) {
        const C3dPointArray* points = m_Elements[i].m_Points;
        if (!points)
            continue;
        for (int k = 0; k < points->GetCount(); ++k) {
            double p[3];
            Coords(points->GetPoint(k), p);
            if (!any) {
                box->SetMinMax(p, p);
                any = true;
            } else
                box->SetMinMax(p);
        }
    }
    if (any && toWorld)
        box->TransformBounds(this);
    return any;
}

void C3dToolPath::InitVertices()
{
    for (int i = 0; i < m_Elements.GetSize(); ++i)
        if (m_Elements[i].m_PathType == kPathToolArc)
            InitArcVertices(&m_Elements[i]);
}

// Rebuilds the chords from the defining points, so it can be run again at any time. Here p[0] is
// the start, p[1] the centre, p[2] the end and p[3] the fourth stored point, which is passed to
// the arc stepping.
void C3dToolPath::InitArcVertices(C3dToolpathElement* element)
{
    if (!element || !element->m_ArcPoints || element->m_ArcPoints->GetCount() < 4)
        return;
    double p[4][3];
    for (int k = 0; k < 4; ++k)
        Coords(element->m_ArcPoints->GetPoint(k), p[k]);
    if (!element->m_Points)
        element->m_Points = new C3dPointArray;
    double d[3];
    SubtractVec3d(p[0], p[1], d);
    // The tolerance follows the radius: a radius of 50 gives 0.25.
    const double tolerance = LengthVec3d(d) / 200;
    int n = 0;
    double first[3] = {0, 0, 0}, step[3] = {0, 0, 0};
    PostEngine().GetArcStepInfo(p[0], p[1], p[2], p[3], 100.0, tolerance, &n, first, step);
    // At least one chord, and never more than the array is made for.
    n = std::clamp(n, 1, kMaxChords);
    element->m_Points->SetArraySize(0);
    element->m_Points->Add(p[0][0], p[0][1], p[0][2]);
    // n chords need n + 1 points. With n = 4 these are the start, first, steps 2 and 3, and the
    // end. With n = 1 only the start and the end remain.
    if (n >= 2)
        element->m_Points->Add(first[0], first[1], first[2]);
    for (int i = 2; i <= n - 1; ++i) {
        double out[3];
        PostEngine().GetArcStep(p[3], step, p[1], p[0], i, out);
        element->m_Points->Add(out[0], out[1], out[2]);
    }
    // The exact end point is added instead of a computed step, so rounding cannot open a gap
    // before the next element.
    element->m_Points->Add(p[2][0], p[2][1], p[2][2]);
    element->m_NumPoints = element->m_Points->GetCount();
}

// ---- drawing ---------------------------------------------------------------------------------------

void C3dToolPath::DisplayObject(C3dWorld* world, C3dCamera* camera, int selectMode)
{
    if (!ShowObjectFlag)
        return;
    if (InitFlags)
        Initialize(world);
    glLoadName(SelectionName);
    // The pushed entry is a slot that RenderElements overwrites for each element, so a pick
    // reports the object's name followed by the element's. The pop at the end must match it.
    glPushName(0);
    glPushMatrix();
    TransformObject(world, false);
    if (selectMode)
        RenderElements(world, camera, selectMode);
    else {
        SetAttributes(world);
        RenderAllElements(world, camera);
    }
    glPopMatrix();
    glPopName();
}

// Each element gets its own strip because glLoadName is not allowed between glBegin and glEnd.
void C3dToolPath::RenderElements(C3dWorld*, C3dCamera*, int)
{
    for (int i = 0; i < m_Elements.GetSize(); ++i) {
        const C3dToolpathElement& e = m_Elements[i];
        if (!e.m_Display || !e.m_Points)
            continue;
        glLoadName(static_cast<GLuint>(e.m_SelectName));
        const C3dColor& c = e.m_Highlight ? Vexel.m_PolygonHighlightColor : Color;
        glColor4f(c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < e.m_Points->GetCount(); ++k) {
            const C3dPoint* p = e.m_Points->GetPoint(k);
            glVertex3d(p->x, p->y, p->z);
        }
        glEnd();
    }
}

void C3dToolPath::RenderAllElements(C3dWorld*, C3dCamera*)
{
    const int mode = static_cast<int>(RenderMode);
    if (mode < 0)
        return;
    if (mode == 2)
        RenderImmediateMode(0, 0, 0);
    else if (mode == 0 || mode == 1 || mode == 3)
        RenderDisplayList(DisplayList);
}

void C3dToolPath::RenderImmediateMode(unsigned int, int, int)
{
    if (m_Elements.GetSize() == 0 || !m_Elements[0].m_Points || m_Elements[0].m_Points->GetCount() == 0)
        return;
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT);
    glLineWidth(Vexel.m_fLineWidth);
    glDisable(GL_LIGHTING);
    // With flat shading a segment takes the colour of its second vertex, so elements of different
    // colours can share one strip without blending.
    glShadeModel(GL_FLAT);
    glBegin(GL_LINE_STRIP);
    const C3dPoint* start = m_Elements[0].m_Points->GetPoint(0);
    glVertex3d(start->x, start->y, start->z);
    for (int i = 0; i < m_Elements.GetSize(); ++i) {
        const C3dToolpathElement& e = m_Elements[i];
        if (!e.m_Points)
            continue;
        const bool arc = e.m_PathType == kPathToolArc;
        const bool kindOn = (arc ? Vexel.m_bShowToolPathArcs : Vexel.m_bShowToolPathLines) &&
                            (e.m_Attribute ? Vexel.m_bShowToolPathAttributeSet : Vexel.m_bShowToolPathAttributeClear);
        // A highlighted element keeps the current colour; one not shown joins its neighbours directly
        // unless elements not shown are drawn.
        const C3dColor* colour = nullptr;
        if (!e.m_Highlight) {
            if (e.m_Display && kindOn)
                colour = arc ? (e.m_Attribute ? &Vexel.m_ToolPathArcAttributeColor : &Vexel.m_ToolPathArcColor)
                             : (e.m_Attribute ? &Vexel.m_ToolPathLineAttributeColor : &Vexel.m_ToolPathLineColor);
            else if (Vexel.m_bShowToolPathOther)
                colour = &Vexel.m_ToolPathOtherColor;
            else
                continue;
        }
        if (colour)
            glColor4f(colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha);
        // Point 0 is skipped because the previous element already ended there, or, for the first
        // element, because it was sent before the loop.
        for (int k = 1; k < e.m_Points->GetCount(); ++k) {
            const C3dPoint* p = e.m_Points->GetPoint(k);
            glVertex3d(p->x, p->y, p->z);
        }
    }
    glEnd();
    glPopAttrib();
}
