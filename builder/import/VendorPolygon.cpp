/*
 * Reads polygons with their normals from a text file and builds one triangle mesh from them.
 * ReadPolygonFile checks the header lines, then collects vertices, normals and polygons in plain
 * vectors through PolygonFile, and starts a new face group when the face normal changes. Only
 * after the whole input has been accepted are the mesh, its arrays and its groups made, with each
 * polygon split into a fan of triangles. The caller owns the returned mesh.
 */
#include "VendorPolygon.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MachineText.h"
#include "VericutImport.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"

namespace machimport {

namespace {

// firstVertex and firstNormal count points, not doubles: the coordinates of a vertex start at
// three times its index.
struct Polygon {
    size_t firstVertex = 0, firstNormal = 0, count = 0;
    int group = 0;
};

class PolygonFile {
public:
    explicit PolygonFile(std::FILE* f) : m_file(f) {}

    // A carriage return stays in the line; the header is parsed with sscanf, whose number formats
    // stop before it.
    bool Line(std::string& line) {
        line.clear();
        int c;
        bool any = false;
        while ((c = std::fgetc(m_file)) != EOF) {
            any = true;
            if (c == '\n') break;
            line += static_cast<char>(c);
        }
        return any;
    }
    // Words may be spread over lines in any way, as line ends count as white space. A longer word
    // is consumed to its end, but just 64 characters are kept, which bounds the memory for input
    // without spaces.
    bool Token(std::string& token) {
        token.clear();
        int c;
        while ((c = std::fgetc(m_file)) != EOF && std::isspace(c)) {
        }
        while (c != EOF && !std::isspace(c)) {
            if (token.size() < 64) token += static_cast<char>(c);
            c = std::fgetc(m_file);
        }
        return !token.empty();
    }
    bool Integer(long long& value) {
        std::string t;
        if (!Token(t)) return false;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // fail a good number. The test of end refuses words such as "3.5".
        errno = 0;
        value = std::strtoll(t.c_str(), &end, 10);
        return end != t.c_str() && *end == '\0' && errno == 0;
    }
    bool Point(double* p) {
        std::string t;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            if (!Token(t)) return false;
            p[i] = std::strtod(t.c_str(), &end);
            // strtod also accepts "inf" and "nan", which would spoil the mesh, so they fail here.
            if (end == t.c_str() || *end != '\0' || !std::isfinite(p[i])) return false;
        }
        return true;
    }

private:
    std::FILE* m_file;
};

bool SameNormal(const double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-13) return false;
    return true;
}

} // namespace

C3dObjectMesh* ReadPolygonFile(C3dWorld*, const char* path, int worldUnit, int fileUnit) {
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        AfxMessageBox("Could not open Vendor file.", MB_OK);
        return nullptr;
    }
    // Closes the file on every return below.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> hold(f, std::fclose);
    VendorSpindleCounter() = 0;
    PolygonFile file(f);
    std::string line;
    long long header[3] = {0, 0, 0};
    if (!file.Line(line) || !file.Line(line) || !file.Line(line)) return nullptr;
    int one = 0;
    // The third line must begin with the number 1; the text of the first two is not looked at.
    if (std::sscanf(line.c_str(), "%d", &one) != 1 || one != 1) return nullptr;
    if (!file.Line(line)) return nullptr;
    {
        int p = 0, d = 0, c = 0;
        if (std::sscanf(line.c_str(), "%d %d %d", &p, &d, &c) != 3) return nullptr;
        header[0] = p, header[1] = d, header[2] = c;
    }
    // The first number of the fourth line chooses one normal per vertex or one per polygon; a
    // second number of 1 turns the normals around.
    const bool perVertex = header[0] != 0, reverse = header[1] == 1;
    if (header[2] == 0 || header[1] == 2) return nullptr;

    double scale = 1.0;
    // Lengths change only when both units are known and differ: 2 inches become 50.8 in a
    // millimetre world.
    if (worldUnit == 1 && fileUnit == 2) scale = 25.4;
    if (worldUnit == 2 && fileUnit == 1) scale = 1.0 / 25.4;

    std::vector<double> vertices, normals, groupNormals;
    std::vector<Polygon> polygons;
    std::vector<long long> groupTriangles;
    double previous[3] = {1e20, 1e20, 1e20};
    bool bad = false;
    long long count = 0, triangles = 0;
    // Reading ends at the first word that is not a whole number, or at the end of the file;
    // polygons read up to then are kept.
    while (file.Integer(count)) {
        // Fewer than three vertices make no triangle. The upper bounds are tested before anything
        // is stored and keep the totals within the int and unsigned indices used below.
        if (count < 3 || count > kMaxPolygonVertices ||
            static_cast<long long>(vertices.size() / 3) + count > kMaxPolygonFileVertices) {
            bad = true;
            break;
        }
        Polygon poly;
        poly.firstVertex = vertices.size() / 3;
        poly.firstNormal = normals.size() / 3;
        poly.count = static_cast<size_t>(count);
        double p[3];
        for (long long i = 0; i < count && !bad; ++i) {
            if (!file.Point(p)) bad = true;
            for (double v : p)
                vertices.push_back(v * scale);
        }
        const long long nn = perVertex ? count : 1;
        for (long long i = 0; i < nn && !bad; ++i) {
            if (!file.Point(p)) bad = true;
            for (double v : p)
                normals.push_back(reverse ? -v : v);
        }
        if (bad) break;
        double face[3];
        const double* last = &normals[normals.size() - 3];
        if (!perVertex) {
            face[0] = last[0], face[1] = last[1], face[2] = last[2];
        } else {
            // With normals per vertex the face normal comes from the first three vertices. It is
            // flipped when it points against the polygon's last vertex normal, so the sides given
            // in the file decide.
            const double* v0 = &vertices[poly.firstVertex * 3];
            const double a[3] = {v0[3] - v0[0], v0[4] - v0[1], v0[5] - v0[2]};
            const double b[3] = {v0[6] - v0[0], v0[7] - v0[1], v0[8] - v0[2]};
            CrossVector3(face, a, b);
            NormalizeVector3(face);
            if (face[0] * last[0] + face[1] * last[1] + face[2] * last[2] < 0)
                for (double& v : face)
                    v = -v;
        }
        // Only the current group is compared, by its first polygon's normal: faces with normals A,
        // A, B, A give three groups, not two.
        if (groupNormals.empty() || !SameNormal(face, previous)) {
            groupNormals.insert(groupNormals.end(), face, face + 3);
            groupTriangles.push_back(0);
            previous[0] = face[0], previous[1] = face[1], previous[2] = face[2];
        }
        poly.group = static_cast<int>(groupTriangles.size()) - 1;
        // A polygon with n vertices gives n - 2 triangles; these sums size the triangle array and
        // the groups, so the fan loop below must produce just as many.
        groupTriangles.back() += count - 2;
        triangles += count - 2;
        polygons.push_back(poly);
    }
    if (bad || triangles == 0) {
        AppMessageBox("Incorrect file type. The file did not\ncontain 3d polygon data. Import aborted.",
                      "Vendor file Import Error", MB_OK, MB_ICONWARNING);
        return nullptr;
    }

    auto mesh = std::make_unique<C3dObjectMesh>();
    const int nv = static_cast<int>(vertices.size() / 3), nn = static_cast<int>(normals.size() / 3);
    auto points = [](const std::vector<double>& xyz, double w) {
        auto array = std::make_unique<C3dPointArray>();
        const int n = static_cast<int>(xyz.size() / 3);
        if (!array->Create(n)) return std::unique_ptr<C3dPointArray>();
        for (int i = 0; i < n; ++i)
            array->GetPoint(i)->SetOrigin(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], w);
        return array;
    };
    // The vertices are copied twice because Vertices and AttachmentPoints each get an array of
    // their own. Points take w = 1, normals w = 0.
    auto vertexArray = points(vertices, 1), normalArray = points(normals, 0), second = points(vertices, 1),
         faceNormals = points(groupNormals, 0);
    auto triangleArray = std::make_unique<C3dTriangleArray>();
    if (!vertexArray || !normalArray || !second || !faceNormals ||
        !triangleArray->Create(static_cast<int>(triangles)))
        return nullptr;
    std::vector<C3dTriangleGroup*> groups;
    for (size_t g = 0; g < groupTriangles.size(); ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "Face %d", static_cast<int>(g));
        C3dTriangleGroup* group = mesh->CreateGroup(name, 1);
        if (!group) return nullptr;
        group->m_iName = static_cast<uint32_t>(g) | 0x80000000u;
        group->SetSize(static_cast<unsigned>(groupTriangles[g]));
        // The size is set from the known total, then the count goes back to 0 before
        // AddTriangleIndex fills the group.
        group->m_NumTriangles = 0;
        group->m_EdgeIndices.RemoveAll();
        group->m_AttachmentIndices.RemoveAll();
        groups.push_back(group);
    }
    unsigned t = 0;
    for (const Polygon& poly : polygons) {
        C3dTriangleGroup* group = groups[static_cast<size_t>(poly.group)];
        const unsigned v0 = static_cast<unsigned>(poly.firstVertex);
        const unsigned n0 = static_cast<unsigned>(poly.firstNormal);
        // The fan keeps the first vertex: five vertices 0 to 4 give (0,1,2), (0,2,3) and (0,3,4).
        // The triangle index t runs on across polygons.
        for (size_t i = 1; i + 1 < poly.count; ++i, ++t) {
            C3dTriangle& tri = triangleArray->m_TriangleData[t];
            const unsigned a = v0 + static_cast<unsigned>(i), b = a + 1;
            tri.SetVerticeIndices(v0, a, b);
            if (perVertex)
                tri.SetNormalIndices(n0, n0 + static_cast<unsigned>(i), n0 + static_cast<unsigned>(i) + 1);
            else
                tri.SetNormalIndices(n0, n0, n0);
            group->AddTriangleIndex(t);
        }
        for (size_t i = 0; i < poly.count; ++i) {
            group->m_EdgeIndices.Add(v0 + static_cast<unsigned>(i));
            group->m_AttachmentIndices.Add(v0 + static_cast<unsigned>(i));
        }
    }
    // A new object comes with empty arrays of its own.
    if (mesh->AttachmentPoints == mesh->Vertices) mesh->AttachmentPoints = nullptr;
    delete mesh->Vertices;
    delete mesh->AttachmentPoints;
    delete mesh->FaceNormals;
    delete mesh->m_Normals;
    delete mesh->m_Triangles;
    // Ownership passes to the mesh only here, after the last early return; until then the
    // unique_ptrs free everything.
    mesh->Vertices = vertexArray.release();
    mesh->m_Normals = normalArray.release();
    mesh->AttachmentPoints = second.release();
    mesh->FaceNormals = faceNormals.release();
    mesh->m_Triangles = triangleArray.release();
    mesh->ResetInitFlags(48);
    if (nv > 500000) mesh->SetRenderMode(RenderImmediateModeMode);
    (void)nn;
    mesh->BuildObject();
    return mesh.release();
}

} // namespace machimport
