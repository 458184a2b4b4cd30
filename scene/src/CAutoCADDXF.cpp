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

const int CAutoCADDXF::kColorTable[16] = {1, 2, 5, 3, 8, 4, 9, 1, 10, 11, 1, 1, 1, 1, 1, 1};

namespace {

constexpr const char* kNoVertices = "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.";

std::string_view Trimmed(std::string_view s)
{
    const char* blanks = " \t\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The file's lines taken as code and value pairs. A code that is not a number keeps the previous
// code in force. Values are whole lines, so a layer name may hold blanks.
template <class Fn> void ForEachFacePair(const std::string& text, Fn fn)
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
    int code = 0;
    bool inFaces = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        int read = 0;
        if (fw::ParseInt(std::string(lines[i]).c_str(), read))
            code = read;
        const std::string_view value = lines[i + 1];
        if (!inFaces) {
            inFaces = code == 0 && value == "3DFACE";
            continue;
        }
        fn(code, value);
    }
}

// Not a finite number: 0, so that one bad value cannot spoil the whole mesh when it is centred.
double Number(std::string_view value)
{
    const double v = fw::AtoF(std::string(value).c_str());
    return std::isfinite(v) ? v : 0;
}

struct Corner {
    double p[3] = {0, 0, 0};
    unsigned vertex = 0;
    bool Differs(const Corner& o) const { return p[0] != o.p[0] || p[1] != o.p[1] || p[2] != o.p[2]; }
};

} // namespace

CAutoCADDXF::CAutoCADDXF() = default;
CAutoCADDXF::~CAutoCADDXF() = default;

void CAutoCADDXF::SplitPath(const char* path)
{
    vexel::SplitFilePath(path, m_FileTitle, m_Directory);
}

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
    ReadSecondPass(world, mesh, text);
    mesh->Unitize();
    return mesh;
}

int CAutoCADDXF::ReadFirstPass(C3dWorld*, C3dObjectMesh* mesh, const std::string& text)
{
    unsigned long vertices = 0, triangles = 0;
    C3dTriangleGroup* group = nullptr;
    Corner c3, c4;
    auto countTriangle = [&] {
        ++vertices;
        ++triangles;
        if (!group)
            group = mesh->CreateGroup("0", 1);
        ++group->m_NumTriangles;
    };
    ForEachFacePair(text, [&](int code, std::string_view value) {
        switch (code) {
        case 8: {
            C3dTriangleGroup* existing = mesh->FindGroup(std::string(value).c_str());
            group = existing ? existing : mesh->CreateGroup(std::string(value).c_str(), 0);
            if (!existing)
                group->m_NumTriangles = 0;
            break;
        }
        case 12: c3.p[0] = Number(value); break;
        case 22: c3.p[1] = Number(value); break;
        case 13: c4.p[0] = Number(value); break;
        case 23: c4.p[1] = Number(value); break;
        case 30:
        case 31: ++vertices; break;
        case 32:
            c3.p[2] = Number(value);
            countTriangle();
            break;
        case 33:
            c4.p[2] = Number(value);
            if (c4.Differs(c3))
                countTriangle();
            break;
        default: break;
        }
    });
    if (vertices == 0) {
        if (Vexel.m_bShowErrors)
            AppMessageBox(kNoVertices, "AutoCAD Import Error", MB_OK, MB_ICONWARNING);
        return 0;
    }
    constexpr unsigned long kMost = INT_MAX / 2;
    if (vertices > kMost || triangles > kMost)
        return 0;
    if (!mesh->Vertices)
        mesh->Vertices = new C3dPointArray;
    if (!mesh->Vertices->Create(static_cast<int>(vertices)) || !mesh->CreateTriangleArray(static_cast<unsigned>(triangles)))
        return 0;
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        g->SetSize(g->m_NumTriangles);
        g->m_NumTriangles = 0;
    }
    return 1;
}

void CAutoCADDXF::ReadSecondPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text)
{
    const unsigned vertexTotal = mesh->Vertices ? static_cast<unsigned>(mesh->Vertices->GetCount()) : 0;
    const unsigned triangleTotal = mesh->m_Triangles ? static_cast<unsigned>(mesh->m_Triangles->GetCount()) : 0;
    C3dTriangleGroup* group = mesh->FindGroup(0);
    unsigned vertex = 0, triangle = 0;
    Corner c[4];
    auto store = [&](Corner& corner) {
        if (vertex >= vertexTotal)
            return false;
        corner.vertex = vertex;
        mesh->Vertices->GetPoint(static_cast<int>(vertex))->SetOrigin(corner.p[0], corner.p[1], corner.p[2], 1);
        ++vertex;
        return true;
    };
    // Corners keep their vertex numbers from earlier faces when a file leaves codes out; a number
    // not yet stored would name a vertex without coordinates, so such a triangle is not made.
    auto addTriangle = [&](const Corner& a, const Corner& b, const Corner& d) {
        if (!group || triangle >= triangleTotal || a.vertex >= vertex || b.vertex >= vertex || d.vertex >= vertex)
            return;
        mesh->m_Triangles->m_TriangleData[triangle].SetVerticeIndices(a.vertex, b.vertex, d.vertex);
        group->AddTriangleIndex(triangle);
        ++triangle;
    };
    ForEachFacePair(text, [&](int code, std::string_view value) {
        switch (code) {
        case 8:
            if (C3dTriangleGroup* found = mesh->FindGroup(std::string(value).c_str()))
                group = found;
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            c[code - 10].p[0] = Number(value);
            c[code - 10].vertex = vertex;
            break;
        case 20:
        case 21:
        case 22:
        case 23: c[code - 20].p[1] = Number(value); break;
        case 30:
        case 31:
            c[code - 30].p[2] = Number(value);
            store(c[code - 30]);
            break;
        case 32:
            c[2].p[2] = Number(value);
            if (store(c[2]))
                addTriangle(c[0], c[1], c[2]);
            break;
        case 33:
            c[3].p[2] = Number(value);
            if (c[3].Differs(c[2]) && store(c[3]))
                addTriangle(c[0], c[2], c[3]);
            break;
        case 62: {
            int n = -1;
            if (!group || !world || !fw::ParseInt(std::string(value).c_str(), n) || n < 0 || n > 15)
                break;
            if (C3dColor* colour = world->m_ColorList.GetColor(kColorTable[n]))
                group->m_Color.SetColor4f(colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha);
            break;
        }
        default: break;
        }
    });
    if (triangle < triangleTotal) {
        mesh->m_Triangles->SetArraySize(static_cast<int>(triangle));
        for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
            C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
            g->SetSize(g->m_NumTriangles);
        }
    }
}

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

int CAutoCADDXF::WriteDXFFile(C3dWorld* world, C3dObjectMesh* mesh, const char* path, unsigned)
{
    if (!mesh || !path)
        return -1;
    C3dBoundingBox box;
    if (!mesh->GetBounds(&box, 1, 1, 0))
        return -1;
    std::string out;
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
            if (!ok)
                continue;
            pair(0, "3DFACE");
            pair(8, g->m_Name);
            for (int k = 0; k < 4; ++k) {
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
