/*
 * Turns the 3DFACE entities of a DXF text into a mesh and writes a mesh back out as such entities.
 * Import walks the same text twice with one walker: the first pass creates the groups, counts
 * vertices and triangles and sizes the arrays, and the second fills them. Both passes must
 * therefore see the same faces in the same order and pick the same groups. The first pass also
 * leaves the number of unused entities in a member, which the import then puts into its status
 * message. Export stands apart from this: it builds the whole text in memory and writes it in one
 * go.
 */
#include "vexel/CAutoCADDXF.h"

#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

#include "ImportFile.h"
#include "LibraryMessages.h"
#include "fw/File.h"
#include "fw/FileSystem.h"
#include "fw/NumText.h"
#include "fw/Paths.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dColor.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

// Position is the colour number used in the file, value is the index in the world's m_ColorList.
// Reading goes from position to value and ColorNumber searches the other way, so the table is not
// one to one: file colour 7 reads as list index 1, and index 1 is written as 0, its first
// position.
const int CAutoCADDXF::kColorTable[16] = {1, 2, 5, 3, 8, 4, 9, 1, 10, 11, 1, 1, 1, 1, 1, 1};

namespace {

constexpr const char* kNoVertices = "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.";

// The result is a view into the caller's text, not a copy. Carriage return counts as a blank
// because lines are cut at the line feed alone, so lines ending in "\r\n" compare equal to plain
// ones.
std::string_view Trimmed(std::string_view s)
{
    const char* blanks = " \t\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Not a finite number: 0, so that one bad value cannot spoil the whole mesh when it is centred.
double Number(std::string_view value)
{
    const double v = fw::AtoF(std::string(value).c_str());
    return std::isfinite(v) ? v : 0;
}

// One 3DFACE entity: its corners by their codes, in whatever order the file wrote them.
struct Face {
    // First index is the corner, second the axis. A coordinate that the file leaves out stays 0.
    double corner[4][3] = {};
    unsigned cornersSeen = 0; // bit k: some code of corner k
    // Points into the text being walked, so a callback that keeps the name beyond that text must
    // copy it.
    std::string_view layer;
    bool hasLayer = false;
    int colour = -1; // -1: no usable colour code
    // The mask 7 covers corners 0 to 2. Corners 0, 1 and 3 give 1011 in binary, which masks to 3,
    // so such a face is incomplete even though it has three corners.
    bool Complete() const { return (cornersSeen & 7u) == 7u; }
    // Without its fourth corner a face is a triangle.
    bool FourthDiffers() const
    {
        // A fourth corner equal to the third is how a triangle is stored in four corners, and
        // WriteDXFFile writes its triangles that way. The comparison is exact, so the smallest
        // difference makes a quad.
        if (!(cornersSeen & 8u))
            return false;
        const double* c3 = corner[2];
        const double* c4 = corner[3];
        return c4[0] != c3[0] || c4[1] != c3[1] || c4[2] != c3[2];
    }
};

// Entities that belong to the one before them rather than standing alone.
bool IsSubEntity(std::string_view kind) { return kind == "VERTEX" || kind == "SEQEND" || kind == "ATTRIB"; }

// Walks the file's lines as code and value pairs (a code that is not a number keeps the previous one
// in force; values are whole lines, so a layer name may hold blanks) and hands every complete 3DFACE
// of the ENTITIES section to fn. An entity ends at the next code 0. Block definitions and the
// sections after the entities add nothing; a file without sections is taken as a list of entities.
// Returns how many entities of the entities section made no face: other kinds and incomplete faces.
template <class Fn> unsigned long ForEachFace(const std::string& text, Fn fn)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(Trimmed(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    // None lasts until the first SECTION, Named from there until the code 2 line that gives the
    // section's name. After ENDSEC the state is Other, not None, so entities between sections are
    // not picked up.
    enum class Section { None, Named, Entities, Other } section = Section::None;
    bool sawSection = false, inFace = false;
    unsigned long leftOut = 0;
    Face face;
    // Closes whatever entity is open. Clearing inFace makes a second call harmless, which matters
    // because the loop calls it on each code 0 and the function calls it once more at the end.
    auto finishEntity = [&] {
        if (inFace) {
            if (face.Complete())
                fn(face);
            else
                ++leftOut;
        }
        inFace = false;
    };
    int code = 0;
    // Lines are taken strictly in twos, so a last line without a partner is ignored.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        int read = 0;
        if (fw::ParseInt(std::string(lines[i]).c_str(), read))
            code = read;
        const std::string_view value = lines[i + 1];
        if (code == 0) {
            finishEntity();
            if (value == "EOF")
                break;
            if (value == "SECTION") {
                section = Section::Named;
                sawSection = true;
            } else if (value == "ENDSEC") {
                section = Section::Other;
            } else if (section == Section::Entities || !sawSection) {
                if (value == "3DFACE") {
                    inFace = true;
                    // A fresh Face keeps corners, layer and colour of the previous one from
                    // leaking into this one.
                    face = Face();
                } else if (!IsSubEntity(value)) {
                    // A polyline followed by four VERTEX entries and a SEQEND thus counts as one
                    // entity left out, not six.
                    ++leftOut;
                }
            }
            continue;
        }
        // While the name is awaited, codes other than 2 are passed over.
        if (section == Section::Named) {
            if (code == 2)
                section = value == "ENTITIES" ? Section::Entities : Section::Other;
            continue;
        }
        // inFace is set only where entities are accepted, so no further check of the section is
        // needed below.
        if (!inFace)
            continue;
        // The last digit is the corner and the tens digit the axis: code 21 gives k = 1 and axis =
        // 1, the y of the second corner. Code 14 fails the last test, since there is no fifth
        // corner.
        if (code >= 10 && code <= 33 && code % 10 <= 3) {
            const int k = code % 10, axis = code / 10 - 1;
            face.corner[k][axis] = Number(value);
            face.cornersSeen |= 1u << k;
        } else if (code == 8) {
            face.layer = value;
            face.hasLayer = true;
        } else if (code == 62) {
            int n = -1;
            // Limited to 0 to 15 because the number later indexes kColorTable. An unusable value
            // also discards a colour read earlier for the same face.
            face.colour = fw::ParseInt(std::string(value).c_str(), n) && n >= 0 && n <= 15 ? n : -1;
        }
    }
    // A text that stops without a closing code 0 still has its last face open here.
    finishEntity();
    return leftOut;
}

// The group of a face: its layer's (named without regard to case), else the group of the face
// before it, else "0".
C3dTriangleGroup* GroupOf(C3dObjectMesh* mesh, const Face& face, C3dTriangleGroup* current, bool create)
{
    // The caller passes back the result of the previous call as current, which is how a face
    // without a layer inherits its group. With create false nothing is added to the mesh, and an
    // unknown layer falls back to current.
    if (face.hasLayer) {
        const std::string name(face.layer);
        C3dTriangleGroup* existing = mesh->FindGroup(name.c_str());
        if (existing || !create)
            return existing ? existing : current;
        C3dTriangleGroup* made = mesh->CreateGroup(name.c_str(), 0);
        // The first pass uses this field as a running count, so a new group has to start at zero.
        made->m_NumTriangles = 0;
        return made;
    }
    if (current)
        return current;
    return create ? mesh->CreateGroup("0", 1) : mesh->FindGroup("0");
}

} // namespace

CAutoCADDXF::CAutoCADDXF() = default;
CAutoCADDXF::~CAutoCADDXF() = default;

void CAutoCADDXF::SplitPath(const char* path)
{
    vexel::SplitFilePath(path, m_FileTitle, m_Directory);
}

// Returns a new mesh that the caller takes over, or nullptr when the file cannot be read or the
// first pass fails; in the latter case the partly built mesh is deleted here.
C3dObjectMesh* CAutoCADDXF::ReadDXFFile(C3dWorld* world, const char* path)
{
    std::string text;
    if (!path || !vexel::ReadWholeFile(path, text)) {
        ShowLibraryError("Could not open DXF file.");
        return nullptr;
    }
    auto* mesh = new C3dObjectMesh;
    SplitPath(path);
    mesh->Name = m_FileTitle;
    if (!ReadFirstPass(world, mesh, text)) {
        delete mesh;
        return nullptr;
    }
    // Relies on the array sizes and groups that the first pass has set up.
    ReadSecondPass(world, mesh, text);
    CString more;
    if (m_LeftOutEntities == 1)
        more = "1 entity that is not a complete 3D face was left out.";
    else if (m_LeftOutEntities)
        more.Format("%lu entities that are not complete 3D faces were left out.", m_LeftOutEntities);
    ReportImportStatus(mesh->Name, mesh->Unitize(), more);
    return mesh;
}

// Returns 1 when the mesh is ready for ReadSecondPass and 0 when the import must be given up.
int CAutoCADDXF::ReadFirstPass(C3dWorld*, C3dObjectMesh* mesh, const std::string& text)
{
    unsigned long vertices = 0, triangles = 0;
    C3dTriangleGroup* group = nullptr;
    m_LeftOutEntities = ForEachFace(text, [&](const Face& face) {
        group = GroupOf(mesh, face, group, true);
        const bool quad = face.FourthDiffers();
        // Faces share no vertices. One quad and one triangle come to 4 + 3 = 7 vertices and 2 + 1
        // = 3 triangles.
        vertices += quad ? 4 : 3;
        triangles += quad ? 2 : 1;
        group->m_NumTriangles += quad ? 2 : 1;
    });
    if (vertices == 0) {
        if (Vexel.m_bShowErrors)
            AppMessageBox(kNoVertices, "AutoCAD Import Error", MB_OK, MB_ICONWARNING);
        return 0;
    }
    // Keeps both totals within int, so the casts below do not change them.
    constexpr unsigned long kMost = INT_MAX / 2;
    if (vertices > kMost || triangles > kMost)
        return 0;
    if (!mesh->Vertices)
        mesh->Vertices = new C3dPointArray;
    if (!mesh->Vertices->Create(static_cast<int>(vertices)) || !mesh->CreateTriangleArray(static_cast<unsigned>(triangles)))
        return 0;
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        // The size has to be taken from the count before the count is cleared; the group then
        // enters the second pass empty.
        g->SetSize(g->m_NumTriangles);
        g->m_NumTriangles = 0;
    }
    return 1;
}

void CAutoCADDXF::ReadSecondPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text)
{
    const unsigned vertexTotal = mesh->Vertices ? static_cast<unsigned>(mesh->Vertices->GetCount()) : 0;
    const unsigned triangleTotal = mesh->m_Triangles ? static_cast<unsigned>(mesh->m_Triangles->GetCount()) : 0;
    C3dTriangleGroup* group = nullptr;
    unsigned vertex = 0, triangle = 0;
    ForEachFace(text, [&](const Face& face) {
        group = GroupOf(mesh, face, group, false);
        const int corners = face.FourthDiffers() ? 4 : 3;
        // All limits are checked before anything is written, so a face is stored whole or not at
        // all. A face of c corners needs c - 2 triangles.
        if (!group || vertex + corners > vertexTotal || triangle + corners - 2 > triangleTotal)
            return;
        for (int k = 0; k < corners; ++k)
            mesh->Vertices->GetPoint(static_cast<int>(vertex + k))
                ->SetOrigin(face.corner[k][0], face.corner[k][1], face.corner[k][2], 1);
        mesh->m_Triangles->m_TriangleData[triangle].SetVerticeIndices(vertex, vertex + 1, vertex + 2);
        group->AddTriangleIndex(triangle++);
        if (corners == 4) {
            // A quad is cut along the diagonal from its first to its third corner. With vertex = 4
            // the triangles are 4, 5, 6 and 4, 6, 7.
            mesh->m_Triangles->m_TriangleData[triangle].SetVerticeIndices(vertex, vertex + 2, vertex + 3);
            group->AddTriangleIndex(triangle++);
        }
        vertex += corners;
        // A group's colour is that of its last face with a colour code.
        if (face.colour >= 0 && world)
            if (C3dColor* colour = world->m_ColorList.GetColor(kColorTable[face.colour]))
                group->m_Color.SetColor4f(colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha);
    });
}

// The reverse of the lookup in ReadSecondPass. The answer is 0 without a world, for a list index
// outside 0 to 15, and for an index that the table does not hold, such as 6.
int CAutoCADDXF::ColorNumber(C3dWorld* world, const C3dColor& colour)
{
    if (!world)
        return 0;
    C3dColor probe = colour;
    const int index = world->m_ColorList.GetIndex(&probe);
    if (index < 0 || index > 15)
        return 0;
    for (int n = 0; n < 16; ++n)
        if (kColorTable[n] == index)
            return n;
    return 0;
}

// Returns 0 when the text was written and -1 when an argument is null, the mesh yields no bounds
// or the write fails.
int CAutoCADDXF::WriteDXFFile(C3dWorld* world, C3dObjectMesh* mesh, const char* path, unsigned)
{
    if (!mesh || !path)
        return -1;
    C3dBoundingBox box;
    if (!mesh->GetBounds(&box, 1, 1, 0))
        return -1;
    std::string out;
    // Each entry takes two lines, the code and then its value, which is the layout that
    // ForEachFace reads back.
    auto pair = [&out](int code, const char* value) { out += fw::FormatC("%d\n%s\n", code, value); };
    auto number = [&out](int code, double value) { out += fw::FormatC("%d\n%f\n", code, value); };
    pair(999, "DXF File generated from Brantico, by Merrowind");
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(9, "$INSBASE");
    for (int code : {10, 20, 30})
        pair(code, "0.0");
    pair(9, "$EXTMIN");
    for (int k = 0; k < 3; ++k)
        number(10 * (k + 1), box.m_dMin[k]);
    pair(9, "$EXTMAX");
    for (int k = 0; k < 3; ++k)
        number(10 * (k + 1), box.m_dMax[k]);
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "TABLES");
    pair(0, "TABLE");
    pair(2, "LAYER");
    pair(70, "   153");
    // Each group becomes a layer. Its faces repeat the name under code 8, from which an import
    // rebuilds the groups.
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        pair(0, "LAYER");
        pair(2, g->m_Name);
        pair(70, "0");
        pair(62, "15");
        pair(6, "CONTINUOUS");
    }
    pair(0, "ENDTAB");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    const int vertexCount = mesh->Vertices ? mesh->Vertices->GetCount() : 0;
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        const int colour = ColorNumber(world, g->m_Color);
        for (unsigned i = 0; i < g->m_NumTriangles; ++i) {
            const C3dTriangle* t = g->TriangleAt(mesh, i);
            if (!t)
                continue;
            const C3dPoint* p[3];
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<int>(t->m_VertexIndices[k]) < vertexCount
                           ? mesh->Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]))
                           : nullptr;
                ok = ok && p[k];
            }
            // Tested before any output for this triangle, so no half-written entity can result.
            if (!ok)
                continue;
            pair(0, "3DFACE");
            pair(8, g->m_Name);
            for (int k = 0; k < 4; ++k) {
                // The fourth corner repeats the third. On import FourthDiffers then answers false
                // and one triangle comes back, not two.
                const C3dPoint* q = p[k < 3 ? k : 2];
                number(10 + k, q->x);
                number(20 + k, q->y);
                number(30 + k, q->z);
            }
            out += fw::FormatC("62\n%d\n", colour);
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return fw::WriteFileAtomically(fw::ToNativePath(path), out) ? 0 : -1;
}
