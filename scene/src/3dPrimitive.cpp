#include "vexel/3dPrimitive.h"

#include <cstring>

#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(C3dPrimitive, C3dObject)

namespace vexel {
#define VEXEL_PRIMITIVE_COUNTER(fn)                                                                                    \
    unsigned int& fn()                                                                                                 \
    {                                                                                                                  \
        static unsigned int counter = 0;                                                                               \
        return counter;                                                                                                \
    }
VEXEL_PRIMITIVE_COUNTER(CubeCounter)
VEXEL_PRIMITIVE_COUNTER(PlaneCounter)
VEXEL_PRIMITIVE_COUNTER(TriangleCounter)
VEXEL_PRIMITIVE_COUNTER(DiskCounter)
VEXEL_PRIMITIVE_COUNTER(ConeCounter)
VEXEL_PRIMITIVE_COUNTER(CylinderCounter)
VEXEL_PRIMITIVE_COUNTER(WireCounter)
VEXEL_PRIMITIVE_COUNTER(SphereCounter)
VEXEL_PRIMITIVE_COUNTER(TorusCounter)
#undef VEXEL_PRIMITIVE_COUNTER

} // namespace vexel

namespace {
// The world resets the counters and keeps them while it makes its auxiliary objects.
const bool registered = [] {
    for (unsigned int* c : {&vexel::CubeCounter(), &vexel::PlaneCounter(), &vexel::TriangleCounter(),
                            &vexel::DiskCounter(), &vexel::ConeCounter(), &vexel::CylinderCounter(),
                            &vexel::WireCounter(), &vexel::SphereCounter(), &vexel::TorusCounter()})
        vexel::AddNamingCounter(*c);
    return true;
}();
} // namespace

// ---- triangles and faces ---------------------------------------------------------------------------

bool CPrimitiveMesh::CreateTriangleArray(int count)
{
    if (count < 0)
        return false;
    m_Triangles.assign(static_cast<size_t>(count), CPrimitiveTriangle{});
    return true;
}

void CPrimitiveMesh::SetTriangle(int i, int a, int b, int c)
{
    if (i >= 0 && i < static_cast<int>(m_Triangles.size()))
        m_Triangles[static_cast<size_t>(i)] = CPrimitiveTriangle{{a, b, c}};
}

CPrimitiveFace* CPrimitiveMesh::FindGroup(int position)
{
    return position >= 0 && position < GetGroupCount() ? m_Faces[static_cast<size_t>(position)].get() : nullptr;
}

const CPrimitiveFace* CPrimitiveMesh::FindGroup(int position) const
{
    return position >= 0 && position < GetGroupCount() ? m_Faces[static_cast<size_t>(position)].get() : nullptr;
}

CPrimitiveFace* CPrimitiveMesh::FindGroupByName(unsigned int number)
{
    for (auto& face : m_Faces)
        if ((face->m_iName & kFaceNumberMask) == (number & kFaceNumberMask))
            return face.get();
    return nullptr;
}

CPrimitiveFace* CPrimitiveMesh::CreateGroup(const char* name)
{
    for (auto& face : m_Faces)
        if (face->m_Name == name)
            return face.get();
    m_Faces.push_back(std::make_unique<CPrimitiveFace>());
    m_Faces.back()->m_Name = name;
    return m_Faces.back().get();
}

void CPrimitiveMesh::DeleteGroup(CPrimitiveFace* face)
{
    for (auto it = m_Faces.begin(); it != m_Faces.end(); ++it)
        if (it->get() == face) {
            m_Faces.erase(it);
            return;
        }
}

void CPrimitiveMesh::Clear()
{
    m_Triangles.clear();
    m_Faces.clear();
}

void CPrimitiveMesh::CopyTo(CPrimitiveMesh& target) const
{
    if (&target == this)
        return;
    target.m_Triangles = m_Triangles;
    for (const auto& face : m_Faces)
        target.m_Faces.push_back(std::make_unique<CPrimitiveFace>(*face));
}

int EvenMinorSlices(int slices)
{
    if (slices < 2)
        return 2;
    return slices % 2 ? slices + 1 : slices;
}

void ReadPrimitiveText(CArchive& ar, CString& value)
{
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a primitive block");
        return;
    }
    const int open = line.Find('<');
    if (open < 0 || line.Find('>', open) < 0) {
        DefinitionReadFailure(ar, "a text line of a primitive block has no \"<\" ... \">\"");
        return;
    }
    ExtractStr(line, value);
}

// ---- common primitive --------------------------------------------------------------------------------

C3dPrimitive::C3dPrimitive()
{
    SolidColor = 1;
    ObjectType = 0;
}

int C3dPrimitive::CreateFaceNormalArray(int count)
{
    if (!FaceNormals)
        FaceNormals = new C3dPointArray;
    return FaceNormals->Create(count);
}

void C3dPrimitive::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* mesh = dynamic_cast<C3dPrimitive*>(target); mesh && mesh != this) {
        mesh->m_WriteBlock = m_WriteBlock;
        mesh->m_Smooth = m_Smooth;
        mesh->m_SmoothAngle = m_SmoothAngle;
        mesh->m_Mesh.Clear();
        m_Mesh.CopyTo(mesh->m_Mesh);
    }
    C3dObject::Copy(target, withChildren, unused);
}

void C3dPrimitive::NameCopy(C3dObject* copy) const
{
    copy->Name.Format("%s_%d", Name.GetString(), static_cast<int>(vexel::ObjectCopyNum()));
}

void C3dPrimitive::SerializeMeshLines(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tSave All      < %d >\r\n", in, 0);
        WriteDefinitionLine(ar, "%s\tSmooth        < %d >\r\n", in, m_Smooth);
        WriteDefinitionLine(ar, "%s\tSmooth Angle  < %f >\r\n", in, m_SmoothAngle);
        C3dObject::Serialize(ar, version, world);
        return;
    }
    if (version > 101) {
        int saveAll = 0;
        ReadDefinitionKey(ar, "Save All   < %d >", &saveAll);
        if (saveAll)
            DefinitionReadFailure(ar, "a primitive block holds mesh data");
    }
    ReadDefinitionKey(ar, "Smooth        < %d >", &m_Smooth);
    ReadDefinitionKey(ar, "Smooth Angle  < %lf >", &m_SmoothAngle);
    SetInitFlags(kInitGroups);
    if (version <= 101) {
        // Old blocks go straight on with the name line.
        CString line;
        if (ReadDefinitionLine(ar, line) && std::strncmp(line.GetString(), "Num Vertices", 12) != 0) {
            ExtractStr(line, Name);
            C3dObject::SerializeNoName(ar, version, world);
            FileType = 0;
            return;
        }
        UnreadDefinitionLine(ar, line);
    }
    C3dObject::Serialize(ar, version, world);
    FileType = 0;
}

bool C3dPrimitive::SolverKeyOf(const char* key, CString& out) const
{
    if (!key)
        return false;
    const int n = Name.GetLength();
    if (n > 0 && std::strncmp(key, Name.GetString(), static_cast<size_t>(n)) == 0 && key[n] == '.') {
        out = key + n + 1;
        return true;
    }
    const char* dot = std::strchr(key, '.');
    if (!dot)
        return false;
    out = dot + 1;
    return true;
}

bool C3dPrimitive::SetSolverField(const char* key, void* value, int type, const SolverField* fields, int count)
{
    CString own;
    if (!value || !SolverKeyOf(key, own))
        return false;
    for (int i = 0; i < count; ++i) {
        if (own != fields[i].key)
            continue;
        // The type says what the value points to; the field takes it in its own type.
        double d = 0;
        if (type == 1)
            d = *static_cast<const double*>(value);
        else if (type == 2)
            d = *static_cast<const int*>(value);
        else
            return true;
        if (fields[i].real)
            *fields[i].real = d;
        else if (fields[i].integer)
            *fields[i].integer = static_cast<int>(d);
        return true;
    }
    return false;
}

void C3dPrimitive::PutSolverTriple(const char* key, const CString& expr, const char* type)
{
    CString name;
    name.Format("%s.%s", Name.GetString(), key);
    SolverParameters.Add(name);
    SolverParameters.Add(expr);
    SolverParameters.Add(type);
}

CPrimitiveFace* C3dPrimitive::FaceAt(int position, int number)
{
    CPrimitiveFace* face = m_Mesh.FindGroup(position);
    if (!face) {
        CString name;
        name.Format("Face %d", number);
        face = m_Mesh.CreateGroup(name);
    }
    face->m_Triangles.clear();
    face->m_Edges.clear();
    return face;
}

void C3dPrimitive::FillDefaultFace(int count)
{
    CPrimitiveFace* face = m_Mesh.FindGroup(0);
    if (!face)
        face = m_Mesh.CreateGroup("default");
    face->m_Triangles.clear();
    for (int i = 0; i < count; ++i)
        face->m_Triangles.push_back(i);
}
