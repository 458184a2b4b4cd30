// The mesh object: arrays, groups, selection, hit test, materials and textures, build, copies and the
// mesh's definition block with the index checks of a file that was read.
#include "vexel/3dObjectMesh.h"

#include <cmath>
#include <cstring>

#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Texture.h"

// The MFC macro supplies the runtime class data and a factory that uses the default constructor,
// so the class must keep a constructor without arguments.
IMPLEMENT_DYNCREATE(C3dObjectMesh, C3dObject)

namespace vexel {
// Returns a reference, so the caller increments the shared counter in place. The counter is a
// function-local static and exists from the first call on, whichever translation unit's
// initialisers run first.
unsigned int& MeshNameCounter()
{
    static unsigned int counter = 0;
    // The comma expression makes the registration part of a static initialiser, so it runs once,
    // on the first call, and later calls only return the counter.
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

namespace {
// Registered at start-up, so the world's counter keeper sees it before the first mesh is named.
const bool meshCounterRegistered = (vexel::MeshNameCounter(), true);
} // namespace

namespace {
// Counts above this are taken for damage rather than a model.
constexpr int kMaxArrayCount = 1 << 26;
} // namespace

// Takes the next number for the default name. The increment is postfix: with the counter at 3 the
// mesh becomes "Mesh 3" and the counter is left at 4.
C3dObjectMesh::C3dObjectMesh()
{
    Name.Format("Mesh %u", vexel::MeshNameCounter()++);
    ObjectType = 0;
    SolidColor = 0;
    RenderMode = RenderVertexArrayMode;
}

// Frees the normals, colours, triangles and graphic mesh that this class holds through plain
// pointers. The selection list is only emptied, because its entries point into triangle storage
// and are not owned by the list.
C3dObjectMesh::~C3dObjectMesh()
{
    delete m_Normals;
    delete m_VertexColors;
    delete m_Triangles;
    delete m_GraphicMesh;
    DeleteAllSelectedTriangles();
    m_Groups.DeleteAll();
}

// ---- arrays -----------------------------------------------------------------------------------------

int C3dObjectMesh::CreateNormalArray(unsigned n)
{
    // An existing array object is kept and only sized again, so pointers to the array object stay
    // valid. The result of Create is passed on, and Serialize stops reading when it is zero.
    if (!m_Normals)
        m_Normals = new C3dPointArray;
    return m_Normals->Create(static_cast<int>(n));
}

int C3dObjectMesh::CreateColorArray(unsigned n)
{
    if (!m_VertexColors)
        m_VertexColors = new C3dColorArray;
    return m_VertexColors->Create(static_cast<int>(n));
}

int C3dObjectMesh::CreateTriangleArray(unsigned n)
{
    // The selection stores raw triangle pointers, and this call does not clear it. A caller that
    // sizes the array again while triangles are selected should empty the selection first.
    if (!m_Triangles)
        m_Triangles = new C3dTriangleArray;
    return m_Triangles->Create(static_cast<int>(n));
}

// ---- groups -----------------------------------------------------------------------------------------

C3dTriangleGroup* C3dObjectMesh::CreateGroup(const char* name, int reuse)
{
    // With reuse set, a group whose name matches without regard to case is returned instead of a
    // new one: asking for "TOP" yields an existing "Top". Without reuse, duplicate names are
    // possible, and FindGroup then returns the first in list order.
    if (reuse)
        if (C3dTriangleGroup* found = FindGroup(name))
            return found;
    C3dTriangleGroup* group = new C3dTriangleGroup;
    group->m_Name = name ? name : "";
    // From here the list holds the group; the returned pointer is for use, and removal goes
    // through DeleteGroup or DeleteAllGroups.
    m_Groups.Append(group);
    return group;
}

C3dTriangleGroup* C3dObjectMesh::FindGroup(const char* name)
{
    if (!name)
        return nullptr;
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->m_Name.CompareNoCase(name) == 0)
            return group;
    }
    return nullptr;
}

// Looks up by zero-based place in the list, so the result for a given number changes when an
// earlier group is deleted. A negative or too large position gives null.
C3dTriangleGroup* C3dObjectMesh::FindGroup(int position)
{
    if (position < 0)
        return nullptr;
    POSITION pos = m_Groups.FindIndex(position);
    return pos ? m_Groups.GetAt(pos) : nullptr;
}

// Asks the groups in list order whether they contain the triangle, so a triangle listed in two
// groups is reported as part of the first.
C3dTriangleGroup* C3dObjectMesh::FindGroup(const C3dTriangle* triangle)
{
    if (!triangle)
        return nullptr;
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->FindTriangle(this, triangle))
            return group;
    }
    return nullptr;
}

// Despite the name, this compares the numeric m_iName and not the text name. Only the low 30 bits
// count: an id of 0x40000005 matches a group whose m_iName is 5, because the top two bits are
// masked off on both sides.
C3dTriangleGroup* C3dObjectMesh::FindGroupByName(unsigned id)
{
    constexpr unsigned kLow = 0x3FFFFFFFu;
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if ((group->m_iName & kLow) == (id & kLow))
            return group;
    }
    return nullptr;
}

// Reads the built graphic mesh and not the group list, so it gives null until a graphic mesh has
// been made by BuildObject or GetAttachmentCoords.
CGraphicObject* C3dObjectMesh::GroupDirectAcess(int position)
{
    if (position < 0 || !m_GraphicMesh)
        return nullptr;
    return m_GraphicMesh->GetGroup(position);
}

void C3dObjectMesh::DeleteGroup(const char* name)
{
    if (C3dTriangleGroup* group = FindGroup(name))
        DeleteGroup(group);
}

void C3dObjectMesh::DeleteGroup(C3dTriangleGroup* group)
{
    // The membership test comes first, so a group that belongs to another mesh, or is no longer in
    // this list, is left alone.
    if (group && m_Groups.Find(group))
        m_Groups.Delete(group);
}

void C3dObjectMesh::DeleteAllGroups() { m_Groups.DeleteAll(); }

// ---- selection --------------------------------------------------------------------------------------

void C3dObjectMesh::AddSelectedTriangle(C3dTriangle* t)
{
    if (!t)
        return;
    // The list is kept free of duplicates, which lets RemoveSelectedTriangle stop at the first
    // match. The search is linear, so selecting n triangles one by one costs on the order of n
    // squared comparisons.
    for (int i = 0; i < m_SelectedTriangles.GetSize(); ++i)
        if (m_SelectedTriangles[i] == t)
            return;
    m_SelectedTriangles.Add(t);
    // m_NumSelected mirrors the size of the list and has to be refreshed wherever the list
    // changes.
    m_NumSelected = m_SelectedTriangles.GetSize();
}

void C3dObjectMesh::RemoveSelectedTriangle(C3dTriangle* t)
{
    if (!t)
        return;
    for (int i = 0; i < m_SelectedTriangles.GetSize(); ++i)
        if (m_SelectedTriangles[i] == t) {
            m_SelectedTriangles.RemoveAt(i);
            break;
        }
    m_NumSelected = m_SelectedTriangles.GetSize();
}

// Clears the selection only. The triangles themselves stay in m_Triangles.
void C3dObjectMesh::DeleteAllSelectedTriangles()
{
    m_SelectedTriangles.RemoveAll();
    m_NumSelected = 0;
}

// Resets the selection and leaves the group list as it is.
void C3dObjectMesh::InitGroups() { DeleteAllSelectedTriangles(); }

// ---- hit test and coordinates -----------------------------------------------------------------------

C3dTriangle* C3dObjectMesh::FindTriangle(C3dCamera* camera, double x, double y, double z)
{
    if (!camera || !m_Triangles)
        return nullptr;
    double eye[3];
    camera->GetEyePos(&eye[0], &eye[1], &eye[2]);
    double dir[3] = {eye[0] - x, eye[1] - y, eye[2] - z};
    NormalizeVec3d(dir);
    double m[4][4];
    GetTransformMatrix(m, 1);
    return m_Triangles->Intersect(camera, dir, this, m);
}

int C3dObjectMesh::GetTriangleCoords(int index, double xs[3], double ys[3], double zs[3])
{
    if (!m_Triangles || m_Triangles->m_Count == 0 || !Vertices || Vertices->GetCount() == 0)
        return 0;
    C3dTriangle* t = m_Triangles->GetAt(index);
    if (!t)
        return 0;
    // The three corners are looked up before anything is written, so on failure the caller's
    // arrays keep their old contents instead of receiving part of a triangle.
    const C3dPoint* p[3];
    for (int k = 0; k < 3; ++k)
        if (!(p[k] = Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]))))
            return 0;
    for (int k = 0; k < 3; ++k) {
        xs[k] = p[k]->x;
        ys[k] = p[k]->y;
        zs[k] = p[k]->z;
    }
    return 1;
}

// The face is identified by its m_iName through FindGroupByName, not by its position in the list.
// Returns 1 on success and 0 if there is no such face or the point could not be added.
int C3dObjectMesh::AddAttachmentPoint(int face, double x, double y, double z)
{
    // The group is looked up before the point is stored, so an unknown face does not leave an
    // unused point in the shared array.
    C3dTriangleGroup* group = FindGroupByName(static_cast<unsigned>(face));
    if (!group)
        return 0;
    if (!AttachmentPoints)
        AttachmentPoints = new C3dPointArray;
    const int index = AttachmentPoints->Add(x, y, z);
    if (index < 0)
        return 0;
    // The coordinates live in the mesh-wide AttachmentPoints and the group keeps only the index.
    // Reordering or shortening that array would therefore break the groups that refer to it.
    group->m_AttachmentIndices.Add(static_cast<UINT>(index));
    return 1;
}

// Translates the editable arrays and groups into the plain source structure that
// CGraphicMesh::Build takes. The caller takes over the returned object. Normals must exist
// beforehand, because without them, or without vertices or triangles, the result is null.
CGraphicMesh* C3dObjectMesh::MakeGraphicMesh()
{
    if (!Vertices || Vertices->GetCount() == 0 || !m_Normals || !m_Triangles)
        return nullptr;
    std::vector<GraphicMeshTriangle> triangles(static_cast<size_t>(m_Triangles->m_Count));
    for (int i = 0; i < m_Triangles->m_Count; ++i)
        for (int k = 0; k < 3; ++k) {
            triangles[i].vertex[k] = static_cast<int>(m_Triangles->m_TriangleData[i].m_VertexIndices[k]);
            triangles[i].normal[k] = static_cast<int>(m_Triangles->m_TriangleData[i].m_NormalIndices[k]);
        }
    std::vector<GraphicMeshGroup> groups;
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = m_Groups.GetNext(pos);
        GraphicMeshGroup out;
        // Bounded by both the stored count and the real size of the index list, so a count of 10
        // with 8 indices copies 8 and never reads past the end.
        for (unsigned i = 0; i < g->m_NumTriangles && static_cast<int>(i) < g->m_TriangleIndices.GetSize(); ++i)
            out.triangles.push_back(static_cast<int>(g->m_TriangleIndices[static_cast<int>(i)]));
        for (UINT e : g->m_EdgeIndices)
            out.outline.push_back(static_cast<int>(e));
        for (UINT a : g->m_AttachmentIndices)
            out.attachmentPoints.push_back(a);
        // Groups are appended in list order, including empty ones, so that a position in the
        // graphic mesh matches the position FindGroup uses. Skipping a group here would shift the
        // numbers GroupDirectAcess and GetAttachmentCoords rely on.
        groups.push_back(std::move(out));
    }
    GraphicMeshSource source;
    source.smoothAngle = m_SmoothAngle;
    source.objectType = ObjectType;
    source.vertices = Vertices;
    source.normals = m_Normals;
    source.triangles = triangles;
    source.groups = groups;
    source.attachmentPoints = AttachmentPoints;
    source.faceNormals = FaceNormals;
    return CGraphicMesh::Build(this, source, nullptr);
}

// The group is given by list position and n counts within that group's attachment points. The
// graphic mesh answers if there is one or one can be made; otherwise the group computes the
// coordinates itself. False means there is no such group or point, and on the graphic mesh path
// out is then left unwritten.
bool C3dObjectMesh::GetAttachmentCoords(int group, int n, double out[3])
{
    if (!m_GraphicMesh && Vertices && Vertices->GetCount() > 0 && m_Triangles) {
        // Attachments evaluated before the first frame (while reading, for instance) need the same
        // lists the first build makes; the normals come first as the build would make them.
        if (!m_Normals || (InitFlags & kInitNormals)) {
            CreateNormals(DisplayMode);
            ResetInitFlags(kInitNormals);
        }
        m_GraphicMesh = MakeGraphicMesh();
        // This early mesh is provisional. The flag makes the next BuildObject discard it and make
        // a new one after its own preparation steps have run.
        if (m_GraphicMesh)
            SetInitFlags(kInitGpuBuffers);
    }
    if (m_GraphicMesh) {
        CGraphicObject* g = m_GraphicMesh->GetGroup(group);
        if (!g || n < 0 || n >= g->GetPointCount())
            return false;
        // Two steps of indexing: n selects an entry in the group's number list, and that entry is
        // the index into the mesh-wide points. If the group's numbers are 4 and 7, n = 1 reads
        // point 7, provided at least 8 points exist.
        const unsigned index = g->AttachmentPointNumbers()[static_cast<size_t>(n)];
        const std::vector<Vector3f>& points = m_GraphicMesh->AttachmentPoints();
        if (index >= points.size())
            return false;
        out[0] = points[index].x;
        out[1] = points[index].y;
        out[2] = points[index].z;
        return true;
    }
    C3dTriangleGroup* g = FindGroup(group);
    return g && g->GetAttachmentCoords(n, this, out);
}

// ---- colours, materials, textures -------------------------------------------------------------------

int C3dObjectMesh::AddVertexColor(C3dPoint* vertex, float r, float g, float b, float a)
{
    // The first vertex colour switches the mesh to colour indices, so the present look is stored
    // first. With SolidColor set, the object's colour becomes entry 0 and the triangles point to
    // it. Otherwise each group adds its own colour: two groups fill entries 0 and 1, and the
    // requested colour then becomes entry 2. Without this seeding, the other corners would not
    // refer to the colours shown before.
    if (!m_VertexColors) {
        m_VertexColors = new C3dColorArray;
        if (m_Triangles) {
            if (SolidColor) {
                const int c = m_VertexColors->Add(Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha);
                for (int i = 0; i < m_Triangles->m_Count; ++i)
                    m_Triangles->m_TriangleData[i].SetColorIndices(c, c, c);
            } else {
                for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
                    C3dTriangleGroup* group = m_Groups.GetNext(pos);
                    const C3dColor& gc = group->m_Color;
                    const int c = m_VertexColors->Add(gc.m_fRed, gc.m_fGreen, gc.m_fBlue, gc.m_fAlpha);
                    for (unsigned i = 0; i < group->m_NumTriangles; ++i)
                        if (C3dTriangle* t = group->TriangleAt(this, i))
                            t->SetColorIndices(c, c, c);
                }
            }
        }
    }
    const int index = m_VertexColors->Add(r, g, b, a);
    const int v = Vertices ? Vertices->GetIndex(vertex) : -1;
    if (m_Triangles && v >= 0)
        for (int i = 0; i < m_Triangles->m_Count; ++i) {
            C3dTriangle& t = m_Triangles->m_TriangleData[i];
            for (int k = 0; k < 3; ++k)
                if (t.m_VertexIndices[k] == static_cast<uint32_t>(v))
                    t.m_ColorIndices[k] = static_cast<uint32_t>(index);
        }
    // RenderObject skips the group attributes while SolidColor is set, so it is cleared for the
    // individual colours to count.
    SolidColor = 0;
    return index;
}

int C3dObjectMesh::IsMaterialUsed(C3dMaterial* material)
{
    if (!material)
        return 0;
    if (C3dObject::IsMaterialUsed(material))
        return 1;
    return m_Groups.Find(material) ? 1 : 0;
}

// Clears references to the material from the object and then from the groups. Pointers are
// compared here, unlike in ReplaceMaterial, so another material with the same name is unaffected.
void C3dObjectMesh::DeleteMaterial(C3dMaterial* material)
{
    if (!material)
        return;
    C3dObject::DeleteMaterial(material);
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->m_Material == material)
            group->m_Material = nullptr;
    }
}

// Matches by name without regard to case, which lets a newly loaded material take the place of an
// older object of the same name. It covers this object, the Material of its direct children, and
// this mesh's groups. Slots that hold no material stay empty.
void C3dObjectMesh::ReplaceMaterial(C3dMaterial* material)
{
    if (!material)
        return;
    if (Material && Material->m_strName.CompareNoCase(material->m_strName) == 0)
        Material = material;
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        if (child->Material && child->Material->m_strName.CompareNoCase(material->m_strName) == 0)
            child->Material = material;
    }
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->m_Material && group->m_Material->m_strName.CompareNoCase(material->m_strName) == 0)
            group->m_Material = material;
    }
}

int C3dObjectMesh::IsTextureUsed(CTexture* texture)
{
    // The groups are searched first because a texture may be used by a single face only. A null
    // texture skips them and leaves the answer to the base class.
    if (texture)
        for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
            if (m_Groups.GetNext(pos)->m_Textures.Find(texture))
                return 1;
    return C3dObject::IsTextureUsed(texture);
}

void C3dObjectMesh::DeleteTextureMap(CTextureMap* map)
{
    if (!map)
        return;
    // The groups let go of the map before the object deletes it.
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->m_Textures.Find(map))
            group->m_Textures.Remove(map);
    }
    C3dObject::DeleteTextureMap(map);
}

void C3dObjectMesh::SetTexture(CTexture* texture)
{
    C3dObject::SetTexture(texture);
    // The coordinates are made at once here and do not wait for the kInitTextureCoords step of
    // BuildObject.
    CreateTextureCoordinates();
}

CTextureMap* C3dObjectMesh::AddTextureMap(CTexture* texture)
{
    CTextureMap* map = C3dObject::AddTextureMap(texture);
    if (!map)
        return nullptr;
    // Picks a default projection that fits the basic shape. Objects of other kinds keep whatever
    // projection the base class gave the map.
    if (IsKindOfName("C3dObjectCone"))
        map->m_nProjectionMap = 0;
    else if (IsKindOfName("C3dObjectCylinder"))
        map->m_nProjectionMap = 1;
    else if (IsKindOfName("C3dObjectCube"))
        map->m_nProjectionMap = 2;
    else if (IsKindOfName("C3dObjectSphere"))
        map->m_nProjectionMap = 5;
    return map;
}

void C3dObjectMesh::SetColor4fv(C3dColor* colour, int children)
{
    C3dObject::SetColor4fv(colour, children);
    // Makes the object's colour take precedence: RenderObject no longer applies the groups' own
    // attributes until AddVertexColor clears the mark.
    SolidColor = 1;
}

void C3dObjectMesh::SetFaceHighlight(unsigned int face) { HighlightedFace = static_cast<int>(face); }

// The argument is ignored because one highlight is held at a time; -1 stands for no face.
void C3dObjectMesh::ResetFaceHighlight(unsigned int) { HighlightedFace = -1; }

// ---- build ------------------------------------------------------------------------------------------

void C3dObjectMesh::PreBuildObject()
{
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
        m_Groups.GetNext(pos)->PreBuildGroup(this);
}

void C3dObjectMesh::OptimizeDrawingPrimitives()
{
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
        m_Groups.GetNext(pos)->OptimizeDrawingPrimitives(this);
}

// Brings the derived data up to date in a fixed order: group preparation, normals, texture
// coordinates, primitives, groups and finally the graphic mesh. The expensive steps run only if
// their InitFlags bit is set, and the bit is cleared so that later calls skip them.
void C3dObjectMesh::BuildObject()
{
    if (m_StopInit) {
        // Marked unbuildable (an outline that crosses itself): nothing is drawn until it is rebuilt.
        delete m_GraphicMesh;
        m_GraphicMesh = nullptr;
        return;
    }
    // Returns before any flag is cleared, so the pending work is still marked when vertices arrive
    // later.
    if (!Vertices || Vertices->GetCount() == 0)
        return;
    PreBuildObject();
    if (InitFlags & kInitNormals) {
        CreateNormals(DisplayMode);
        ResetInitFlags(kInitNormals);
    }
    if (InitFlags & kInitTextureCoords) {
        CreateTextureCoordinates();
        ResetInitFlags(kInitTextureCoords);
    }
    OptimizeDrawingPrimitives();
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        group->BuildGroup(this);
        // The frustum test and the bounding volume read the group's own box.
        group->UpdateBounds(this);
    }
    // Comes last because MakeGraphicMesh copies the normals, triangle indices and group lists that
    // the steps above may change. Code that alters those arrays must set this flag, or the
    // previous graphic mesh stays in use.
    if (InitFlags & kInitGpuBuffers) {
        ResetInitFlags(kInitGpuBuffers);
        delete m_GraphicMesh;
        m_GraphicMesh = MakeGraphicMesh();
    }
}

void C3dObjectMesh::RenderObject(unsigned int mode, unsigned int flags)
{
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        // Attributes are applied per group, directly before that group is drawn. A solid-coloured
        // mesh skips this, so the groups do not override the object's colour.
        if (!SolidColor)
            group->SetAttributes(this);
        group->RenderGroup(this, mode, flags);
    }
}

// ---- copies -----------------------------------------------------------------------------------------

void C3dObjectMesh::Copy(C3dObject* target, int children, int flags)
{
    if (!target)
        return;
    if (C3dObjectMesh* mesh = dynamic_cast<C3dObjectMesh*>(target)) {
        mesh->m_WriteBlock = m_WriteBlock;
        mesh->m_Smooth = m_Smooth;
        mesh->m_SmoothAngle = m_SmoothAngle;
        if (m_Triangles && m_Triangles->m_Count > 0) {
            mesh->CreateTriangleArray(static_cast<unsigned>(m_Triangles->m_Count));
            m_Triangles->Copy(mesh->m_Triangles);
        }
        delete mesh->m_GraphicMesh;
        // The copy constructor is given the target as its object, so the two meshes do not share
        // one graphic mesh. If the source has none, the target ends up with null and not with its
        // outdated one.
        mesh->m_GraphicMesh = m_GraphicMesh ? new CGraphicMesh(mesh, *m_GraphicMesh) : nullptr;
        if (m_VertexColors) {
            if (!mesh->m_VertexColors)
                mesh->m_VertexColors = new C3dColorArray;
            m_VertexColors->Copy(mesh->m_VertexColors);
        }
        if (m_Normals) {
            if (!mesh->m_Normals)
                mesh->m_Normals = new C3dPointArray;
            m_Normals->Copy(mesh->m_Normals);
        }
        for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
            m_Groups.GetNext(pos)->Copy(mesh);
    }
    C3dObject::Copy(target, children, flags);
    // The colour copy marks the target "Solid Color"; a copy shows what the original shows.
    target->SolidColor = SolidColor;
}

C3dObject* C3dObjectMesh::CreateCopy(int children, int flags)
{
    C3dObjectMesh* copy = new C3dObjectMesh;
    copy->Name = Name;
    CString suffix;
    suffix.Format("_%d", static_cast<int>(vexel::ObjectCopyNum()));
    copy->Name += suffix;
    // The file details are carried over as a set, and only for an object that came from a file.
    if (!PathName.IsEmpty()) {
        copy->FileType = FileType;
        copy->PathName = PathName;
        copy->FileName = FileName;
        copy->Unit = Unit;
    }
    Copy(copy, children, flags);
    return copy;
}

// ---- definition block -------------------------------------------------------------------------------

namespace {
// The key is a format string that takes the indent and the count. The count line is written even
// for a missing array, as 0, because the reader expects the lines in a fixed order.
void WritePoints(CArchive& ar, const char* key, C3dPointArray* points, int version)
{
    const int n = points ? points->GetCount() : 0;
    WriteDefinitionLine(ar, key, DefinitionIndent.GetString(), n);
    if (n > 0)
        points->Serialize(ar, version);
}

// A count line of the reader: 0 when it does not match; a damaged count is reported and reads as -1.
int ReadMeshCount(CArchive& ar, const char* key, CString* line = nullptr)
{
    int n = 0;
    // A line that the caller has already taken from the archive is scanned in place of a new one.
    // This serves the old layout, where Serialize must look ahead one line.
    if (line) {
        if (ScanDefinitionKey(*line, key, &n) != 1)
            n = 0;
    } else
        ReadDefinitionKey(ar, key, &n);
    // The limit is 1 << 26, which is 67,108,864 entries. Checking before the arrays are created
    // keeps a damaged number from causing a huge or negative allocation.
    if (n < 0 || n > kMaxArrayCount) {
        DefinitionReadFailure(ar, "a mesh array count is out of range");
        return -1;
    }
    return n;
}
} // namespace

// Writes or reads the mesh part of the definition, then the base class part. Both directions must
// keep the same order of lines, since the reader goes forward key by key. A damaged count or a
// failed allocation while reading ends the method at once, before the base part is read.
void C3dObjectMesh::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        if (m_WriteBlock == 1) {
            WriteDefinitionLine(ar, "\r\n");
            WriteDefinitionLine(ar, "%sC3dObjectMesh {\r\n", in);
        }
        WriteDefinitionLine(ar, "%s\tSave All      < %d >\r\n", in, m_SaveAll);
        WriteDefinitionLine(ar, "%s\tSmooth        < %d >\r\n", in, m_Smooth);
        WriteDefinitionLine(ar, "%s\tSmooth Angle  < %f >\r\n", in, m_SmoothAngle);
        if (m_SaveAll == 1) {
            // The mask records which optional indices the triangle lines carry. It is built from
            // the arrays that were really written, and the reader rebuilds it from the counts it
            // finds. With normals but no colours, both sides end up with kTriangleLineNormals
            // alone.
            unsigned long mask = 0;
            WritePoints(ar, "%s\tNum Vertices  < %d >\r\n", Vertices, version);
            WritePoints(ar, "%s\tNum Attachment Points  < %d >\r\n", AttachmentPoints, version);
            WritePoints(ar, "%s\tNum Face Normals  < %d >\r\n", FaceNormals, version);
            WritePoints(ar, "%s\tNum Normals   < %d >\r\n", m_Normals, version);
            if (m_Normals && m_Normals->GetCount() > 0)
                mask |= kTriangleLineNormals;
            const int colours = m_VertexColors ? m_VertexColors->GetCount() : 0;
            WriteDefinitionLine(ar, "%s\tVertex Colors < %d >\r\n", in, colours);
            if (colours > 0) {
                m_VertexColors->Serialize(ar, version, 0);
                mask |= kTriangleLineColors;
            }
            const int triangles = m_Triangles ? m_Triangles->m_Count : 0;
            WriteDefinitionLine(ar, "%s\tTriangles     < %d >\r\n", in, triangles);
            if (triangles > 0)
                m_Triangles->Serialize(ar, version, mask);
            m_Groups.Serialize(ar, version, world, this);
        }
        C3dObject::Serialize(ar, version, world);
        if (m_WriteBlock == 1)
            WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }

    int saveAll = m_SaveAll;
    if (version > 101)
        ReadDefinitionKey(ar, "Save All   < %d >", &saveAll);
    ReadDefinitionKey(ar, "Smooth        < %d >", &m_Smooth);
    ReadDefinitionKey(ar, "Smooth Angle  < %lf >", &m_SmoothAngle);
    bool data = saveAll != 0;
    CString nameLine;
    bool haveNameLine = false;
    CString firstCount;
    bool haveFirstCount = false;
    // Files up to version 101 have no "Save All" line, so one line is read ahead to decide. If its
    // first 12 characters are "Num Vertices", the arrays follow and the line is kept for
    // ReadMeshCount. Otherwise it is already the object's name line and is kept for the base part
    // below.
    if (version <= 101) {
        CString line;
        if (ReadDefinitionLine(ar, line)) {
            if (std::strncmp(line, "Num Vertices", 12) == 0) {
                data = true;
                firstCount = line;
                haveFirstCount = true;
            } else {
                data = false;
                nameLine = line;
                haveNameLine = true;
            }
        }
    }
    if (data) {
        unsigned long mask = 0;
        auto readPoints = [&](const char* key, C3dPointArray*& points, CString* line) -> bool {
            const int n = ReadMeshCount(ar, key, line);
            if (n < 0)
                return false;
            if (n > 0) {
                if (!points)
                    points = new C3dPointArray;
                if (!points->Create(n))
                    return false;
                points->Serialize(ar, version);
            }
            return true;
        };
        // Attachment points that share the vertex array get their own array before reading.
        if (AttachmentPoints == Vertices)
            AttachmentPoints = nullptr;
        if (!readPoints("Num Vertices  < %d >", Vertices, haveFirstCount ? &firstCount : nullptr))
            return;
        // The vertices now come from the file, so the step that would generate them is no longer
        // pending.
        ResetInitFlags(kInitVertices);
        if (!readPoints("Num Attachment Points  < %d >", AttachmentPoints, nullptr))
            return;
        if (!readPoints("Num Face Normals   < %d >", FaceNormals, nullptr))
            return;
        const int normals = ReadMeshCount(ar, "Num Normals   < %d >");
        if (normals < 0)
            return;
        if (normals > 0) {
            if (!CreateNormalArray(static_cast<unsigned>(normals)))
                return;
            m_Normals->Serialize(ar, version);
            // Normals from the file are kept as they are. When the file has none, the flag is left
            // alone, and if it is set BuildObject computes them.
            ResetInitFlags(kInitNormals);
            mask |= kTriangleLineNormals;
        }
        const int colours = ReadMeshCount(ar, "Vertex Colors < %d >");
        if (colours < 0)
            return;
        if (colours > 0) {
            if (!CreateColorArray(static_cast<unsigned>(colours)))
                return;
            m_VertexColors->Serialize(ar, version, 0);
            mask |= kTriangleLineColors;
        }
        const int triangles = ReadMeshCount(ar, "Triangles     < %d >");
        if (triangles < 0)
            return;
        if (triangles > 0) {
            if (!CreateTriangleArray(static_cast<unsigned>(triangles)))
                return;
            m_Triangles->Serialize(ar, version, mask);
        }
        m_Groups.Serialize(ar, version, world, this);
        ResetInitFlags(kInitGroups);
        // Runs after the arrays and groups are complete, because the indices refer across them.
        // Repairs are made in place, so the mesh can be used even when damage is reported.
        const CString damage = ValidateIndices();
        if (!damage.IsEmpty())
            DefinitionReadFailure(ar, damage);
    } else
        SetInitFlags(kInitGroups);
    // The name line was consumed by the look-ahead above, so the name is taken from it and the
    // base part is read by the variant that does not expect a name.
    if (haveNameLine) {
        CString name;
        ExtractStr(nameLine, name);
        Name = name;
        SerializeNoName(ar, version, world);
    } else
        C3dObject::Serialize(ar, version, world);
    FileType = 0;
}

// Checks the indices of triangles and groups against the real array sizes and repairs what does
// not fit. The result is empty for a sound mesh; otherwise it describes the first problem found,
// while the repairs continue to the end.
CString C3dObjectMesh::ValidateIndices()
{
    CString damage;
    auto note = [&](const char* what) {
        if (damage.IsEmpty())
            damage = what;
    };
    const uint32_t nv = Vertices ? static_cast<uint32_t>(Vertices->GetCount()) : 0;
    const uint32_t nn = m_Normals ? static_cast<uint32_t>(m_Normals->GetCount()) : 0;
    const uint32_t nc = m_VertexColors ? static_cast<uint32_t>(m_VertexColors->GetCount()) : 0;
    const uint32_t na = AttachmentPoints ? static_cast<uint32_t>(AttachmentPoints->GetCount()) : 0;
    if (m_Triangles) {
        // Without vertices there is not even a vertex 0 to collapse onto, so the triangles are
        // dropped. The count taken below is then 0, and the group loop removes the triangle
        // indices that referred to them.
        if (nv == 0 && m_Triangles->m_Count > 0) {
            note("the mesh has triangles but no vertices");
            delete m_Triangles;
            m_Triangles = nullptr;
        }
    }
    const int nt = m_Triangles ? m_Triangles->m_Count : 0;
    for (int i = 0; i < nt; ++i) {
        C3dTriangle& t = m_Triangles->m_TriangleData[i];
        bool bad = false;
        for (int k = 0; k < 3; ++k)
            bad = bad || t.m_VertexIndices[k] >= nv;
        if (bad) {
            // A corner outside the vertices makes the triangle collapse onto vertex 0.
            note("a triangle names a vertex that does not exist");
            t.SetVerticeIndices(0, 0, 0);
        }
        for (int k = 0; k < 3; ++k) {
            // Normal indices are checked only if there are normals. A wrong one is set to 0 to
            // stay in range, and the flag makes BuildObject compute the normals anew, so the
            // substitute is temporary.
            if (nn > 0 && t.m_NormalIndices[k] >= nn) {
                note("a triangle names a normal that does not exist");
                t.m_NormalIndices[k] = 0;
                SetInitFlags(kInitNormals);
            }
            // A wrong colour index falls back to entry 0, which exists because nc is above 0.
            // Nothing recomputes colours, so this substitute stays.
            if (nc > 0 && t.m_ColorIndices[k] >= nc) {
                note("a triangle names a colour that does not exist");
                t.m_ColorIndices[k] = 0;
            }
        }
    }
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = m_Groups.GetNext(pos);
        // The count is brought down to the list size first, since the loop below indexes by it: a
        // count of 12 with 9 indices becomes 9.
        if (static_cast<int>(g->m_NumTriangles) > g->m_TriangleIndices.GetSize())
            g->m_NumTriangles = static_cast<uint32_t>(g->m_TriangleIndices.GetSize());
        // Goes from the end to the start so that a removal moves only entries already checked.
        // With indices 4, 9, 2 and five triangles, 2 passes, 9 is removed, and 4 is still at place
        // 0 for the last step. Testing before the decrement also ends the unsigned loop at zero
        // without wrapping.
        for (unsigned i = g->m_NumTriangles; i-- > 0;)
            if (g->m_TriangleIndices[static_cast<int>(i)] >= static_cast<uint32_t>(nt)) {
                note("a face group names a triangle that does not exist");
                g->DeleteTriangleIndex(i);
            }
        for (int i = g->m_EdgeIndices.GetSize(); i-- > 0;)
            if (g->m_EdgeIndices[i] >= nv) {
                note("a face outline names a vertex that does not exist");
                g->m_EdgeIndices.RemoveAt(i);
            }
        for (int i = g->m_AttachmentIndices.GetSize(); i-- > 0;)
            if (g->m_AttachmentIndices[i] >= na) {
                note("a face names an attachment point that does not exist");
                g->m_AttachmentIndices.RemoveAt(i);
            }
    }
    if (!damage.IsEmpty())
        damage = "damaged mesh: " + damage;
    return damage;
}

// Prefers the bounds the base class can give. Failing that, it uses the box of an existing graphic
// mesh, whose first corner is the minimum and second the maximum. It does not build a mesh, so
// before the first build the answer may be false, with the box not set here.
bool C3dObjectMesh::GetShapeBounds(C3dBoundingBox* box) {
    if (C3dObject::GetShapeBounds(box)) return true;
    if (!box || !m_GraphicMesh || m_GraphicMesh->Vertices().empty()) return false;
    const auto& bounds = m_GraphicMesh->BoundingBox();
    const double low[3] = {bounds[0].x, bounds[0].y, bounds[0].z};
    const double high[3] = {bounds[1].x, bounds[1].y, bounds[1].z};
    box->SetMinMax(low, high);
    return true;
}
