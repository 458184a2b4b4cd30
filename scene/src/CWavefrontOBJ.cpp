/*
 * Reads Wavefront OBJ text and its material library into a mesh, and writes a mesh out as an OBJ
 * with an MTL beside it. Import scans the text twice: the first pass creates groups, loads
 * materials and counts elements to size the arrays, and the second stores points, normals and
 * triangles. Both passes break up face lines with the same helper, so that the space reserved
 * agrees with what is stored. The path must be split before either pass, because the library is
 * looked up in the directory kept from it. Counts of texture coordinates and of skipped faces are
 * kept in members between the steps.
 */
#include "vexel/CWavefrontOBJ.h"

#include <algorithm>
#include <array>
#include <charconv>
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
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectSplineSkin.h"
#include "vexel/3dWorld.h"
#include "vexel/TextureMap.h"
#include "vexel/Vexel.h"

namespace {

constexpr const char* kNoVertices = "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.";

// The line feed is missing on purpose of the split: ForEachLine has already cut there, while a
// carriage return before it is still on the line and is dropped here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Whitespace-separated words of one line.
std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into the line and none of them is empty, which is why callers may look
    // at key[0] as soon as the list has an entry. "f  1 2\r" gives "f", "1" and "2".
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Blanks at the end of a line lead here with nothing collected, and no word is added.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Calls fn with every line of the text ("\r\n" and "\n" alike).
template <class Fn> void ForEachLine(const std::string& text, Fn fn)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        fn(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
}

double Number(const std::vector<std::string_view>& words, size_t i)
{
    // A missing word reads as 0, so "v 1 2" becomes the point 1, 2, 0.
    if (i >= words.size())
        return 0;
    // Not a finite number: 0, so that one bad value cannot spoil the whole mesh when it is centred.
    double value = 0;
    return fw::ParseDouble(std::string(words[i]).c_str(), value) && std::isfinite(value) ? value : 0;
}

bool ParseIndex(std::string_view text, long& value)
{
    // std::from_chars accepts a minus sign but no plus sign, so the plus is taken off first.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" is refused, as are an empty text and a value too
    // large for long.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Tells which fields of a Corner the file gave; the others keep their 0.
enum class FaceForm { Vertex, VertexNormal, VertexTex, VertexTexNormal };

struct Corner {
    // Indices as written in the file, counted from 1 or negative. 0 stands for nothing, and
    // Resolve refuses it.
    long v = 0, t = 0, n = 0;
};

FaceForm FormOf(std::string_view token)
{
    // Has to come before the slashes are counted, since "3//7" holds two of them and would
    // otherwise pass for a corner with a texture index.
    if (token.find("//") != std::string_view::npos)
        return FaceForm::VertexNormal;
    const size_t slashes = static_cast<size_t>(std::count(token.begin(), token.end(), '/'));
    return slashes >= 2 ? FaceForm::VertexTexNormal : slashes == 1 ? FaceForm::VertexTex : FaceForm::Vertex;
}

// True only if the token has exactly the parts that the form asks for. On false, c may be partly
// filled and should be dropped.
bool ParseCorner(std::string_view token, FaceForm form, Corner& c)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = token.find('/', start);
        // Empty parts are kept: "3//7" gives "3", an empty part and "7", and the VertexNormal case
        // checks that the middle one is empty.
        parts.push_back(token.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    switch (form) {
    case FaceForm::Vertex:
        return parts.size() == 1 && ParseIndex(parts[0], c.v);
    case FaceForm::VertexTex:
        return parts.size() == 2 && ParseIndex(parts[0], c.v) && ParseIndex(parts[1], c.t);
    case FaceForm::VertexNormal:
        return parts.size() == 3 && parts[1].empty() && ParseIndex(parts[0], c.v) && ParseIndex(parts[2], c.n);
    case FaceForm::VertexTexNormal:
        return parts.size() == 3 && ParseIndex(parts[0], c.v) && ParseIndex(parts[1], c.t) &&
               ParseIndex(parts[2], c.n);
    }
    return false;
}

// Corners of a face line (words after "f"); the first corner decides the form, a corner of another
// form ends the face.
std::vector<Corner> FaceCorners(const std::vector<std::string_view>& words, FaceForm& form)
{
    // In "f 1/1 2/2 3 4/4" the third corner has another form, so only two corners come back and
    // both passes treat the line as no face. Without any corner words, form is left as the caller
    // set it.
    std::vector<Corner> corners;
    if (words.size() < 2)
        return corners;
    form = FormOf(words[1]);
    for (size_t i = 1; i < words.size(); ++i) {
        Corner c;
        if (!ParseCorner(words[i], form, c))
            break;
        corners.push_back(c);
    }
    return corners;
}

// A 1-based or relative (negative) index of the file as a 0-based index below total; false when it
// names nothing that the file holds.
bool Resolve(long index, unsigned seen, unsigned total, unsigned& out)
{
    // A negative index counts back from the elements read so far: with seen = 8, -1 becomes 7. A
    // positive one is checked against the total of the whole file, so it may name an element that
    // comes later in the text.
    long zeroBased = index > 0 ? index - 1 : index < 0 ? static_cast<long>(seen) + index : -1;
    if (zeroBased < 0 || zeroBased >= static_cast<long>(total))
        return false;
    out = static_cast<unsigned>(zeroBased);
    return true;
}

// Indices that have passed Resolve, counted from 0 and ready for the mesh arrays. t means
// something only while hasT is set, and n only if the face's form has normals.
struct Resolved {
    unsigned v = 0, n = 0, t = 0;
    bool hasT = false;
};

// A face's triangles as corner numbers. A face of more than three corners is split by the polygon
// tessellator, so that a concave face covers no more than its own area; a face whose corners are not
// all read yet, or that the tessellator cannot split, is fanned from its first corner.
std::vector<std::array<unsigned, 3>> FaceTriangles(const C3dObjectMesh* mesh, const std::vector<Resolved>& r,
                                                   unsigned verticesRead)
{
    // The numbers returned are positions in r, from 0 to n - 1, and not vertex indices of the
    // mesh; the caller maps them back through r.
    std::vector<std::array<unsigned, 3>> triangles;
    const size_t n = r.size();
    // The tessellator needs real coordinates, and vertices from verticesRead onwards have not been
    // stored yet. Three corners are one triangle already and go straight to the fan.
    if (n > 3 && std::all_of(r.begin(), r.end(), [&](const Resolved& c) { return c.v < verticesRead; })) {
        std::vector<C3dPoint> outline(n);
        for (size_t i = 0; i < n; ++i)
            outline[i] = *mesh->Vertices->GetPoint(static_cast<int>(r[i].v));
        if (C3dObjectSplineSkin::TessellateOutline(outline.data(), static_cast<int>(n), triangles) &&
            !triangles.empty())
            return triangles;
    }
    // An attempt that failed may have left triangles behind, which must not mix with the fan.
    triangles.clear();
    // Five corners give 0, 1, 2, then 0, 2, 3, then 0, 3, 4. Fewer than three give none.
    for (unsigned j = 2; j < n; ++j)
        triangles.push_back({0, j - 1, j});
    return triangles;
}

// The first word after the keyword, empty when there is none.
std::string FirstName(const std::vector<std::string_view>& words)
{
    // Names end at the first blank: "usemtl red shiny" yields "red".
    return words.size() > 1 ? std::string(words[1]) : std::string();
}

// Factor applied to vertex positions. With worldUnit 1 and fileUnit 2 a coordinate of 2 becomes
// 50.8; combinations other than 1 with 2 and 2 with 1 leave the coordinates as they are.
double UnitFactor(int worldUnit, int fileUnit)
{
    if (worldUnit == 1 && fileUnit == 2)
        return 25.4;
    if (worldUnit == 2 && fileUnit == 1)
        return 1 / 25.4;
    return 1;
}

} // namespace

CWavefrontOBJ::CWavefrontOBJ() = default;
CWavefrontOBJ::~CWavefrontOBJ() = default;

void CWavefrontOBJ::SplitPath(const char* path)
{
    vexel::SplitFilePath(path, m_FileTitle, m_Directory);
}

// Returns a new mesh that the caller takes over, or nullptr when the file cannot be read or the
// first pass gives up. Skipped faces do not make the import fail; they are reported and the rest
// of the mesh is returned.
C3dObjectMesh* CWavefrontOBJ::ReadOBJFile(C3dWorld* world, const char* path, int worldUnit, int fileUnit)
{
    std::string text;
    if (!path || !vexel::ReadWholeFile(path, text)) {
        ShowLibraryError("Could not open Wavefront file.");
        return nullptr;
    }
    auto* mesh = new C3dObjectMesh;
    // Must come before the first pass, where ReadMTL joins m_Directory with the library's name.
    SplitPath(path);
    mesh->Name = m_FileTitle;
    if (!ReadFirstPass(world, mesh, text)) {
        delete mesh;
        return nullptr;
    }
    ReadSecondPass(world, mesh, text, worldUnit, fileUnit);
    // Unitize runs once all points are stored, and its result goes into the status message.
    ReportImportStatus(mesh->Name, mesh->Unitize(), CString());
    if (m_SkippedFaces) {
        CString message;
        message.Format("%u faces of the Wavefront file were not read: they have fewer than three corners or "
                       "name vertices or normals that the file does not hold.",
                       m_SkippedFaces);
        ShowLibraryError(message);
    }
    return mesh;
}

// Returns 1 when the arrays are ready for ReadSecondPass and 0 when the import must stop; the
// caller then deletes the mesh.
int CWavefrontOBJ::ReadFirstPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text)
{
    unsigned long vertices = 0, normals = 0, texCoords = 0, triangles = 0;
    // Takes the faces that come before the first "g" line, so group is set from the start.
    C3dTriangleGroup* group = mesh->CreateGroup("default", 1);
    // m_NumTriangles serves as a counter in this pass and has to begin at zero.
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;)
        mesh->m_Groups.GetNext(pos)->m_NumTriangles = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            return;
        const std::string_view key = words[0];
        // Most keywords are told apart by their first letter alone. The second pass does the same
        // for faces and groups; if one of the two were made stricter, counts and stored data would
        // no longer agree.
        switch (key[0]) {
        case 'f': {
            FaceForm form = FaceForm::Vertex;
            const size_t corners = FaceCorners(words, form).size();
            if (corners >= 3) {
                // A face of n corners is counted as n - 2 triangles, so a pentagon adds 3. Shorter
                // faces reserve nothing and are counted as skipped in the second pass.
                triangles += corners - 2;
                group->m_NumTriangles += static_cast<uint32_t>(corners - 2);
            }
            break;
        }
        case 'g': {
            const std::string name = FirstName(words);
            group = mesh->CreateGroup(name.empty() ? "default" : name.c_str(), 1);
            break;
        }
        case 'm': {
            const std::string name = FirstName(words);
            // The library is loaded in this pass so that its materials are already in the world
            // when the second pass looks them up by name.
            if (!name.empty())
                ReadMTL(world, name.c_str());
            mesh->SolidColor = 0;
            break;
        }
        case 'v':
            // The whole word is compared here because "v", "vn" and "vt" share their first letter.
            if (key == "v")
                ++vertices;
            else if (key == "vn")
                ++normals;
            else if (key == "vt")
                ++texCoords;
            break;
        default:
            break;
        }
    });
    // Only the number of texture coordinates is kept, as the limit for the texture indices of
    // faces; the coordinates themselves are not stored in the mesh.
    m_TexCoordCount = static_cast<unsigned>(std::min<unsigned long>(texCoords, UINT_MAX));
    if (vertices == 0) {
        if (Vexel.m_bShowErrors)
            AppMessageBox(kNoVertices, "Wavefront Import Error", MB_OK, MB_ICONWARNING);
        return 0;
    }
    // Keeps the counts within int, so the casts below preserve them.
    constexpr unsigned long kMost = INT_MAX / 2;
    if (vertices > kMost || normals > kMost || triangles > kMost)
        return 0;
    if (!mesh->Vertices)
        mesh->Vertices = new C3dPointArray;
    if (!mesh->Vertices->Create(static_cast<int>(vertices)))
        return 0;
    // A file without normals is valid, so the array is asked for only if there is something to put
    // in it.
    if (normals && !mesh->CreateNormalArray(static_cast<unsigned>(normals)))
        return 0;
    if (!mesh->CreateTriangleArray(static_cast<unsigned>(triangles)))
        return 0;
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        // Room is made from the count before the count goes back to zero for the second pass.
        g->SetSize(g->m_NumTriangles);
        g->m_NumTriangles = 0;
    }
    return 1;
}

// Runs after a successful ReadFirstPass on the same text and stores into the arrays sized there.
// The totals are read back from those arrays and bound each write.
void CWavefrontOBJ::ReadSecondPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text, int worldUnit,
                                   int fileUnit)
{
    const double factor = UnitFactor(worldUnit, fileUnit);
    const unsigned vertexTotal = mesh->Vertices ? static_cast<unsigned>(mesh->Vertices->GetCount()) : 0;
    const unsigned normalTotal = mesh->m_Normals ? static_cast<unsigned>(mesh->m_Normals->GetCount()) : 0;
    const unsigned triangleTotal = mesh->m_Triangles ? static_cast<unsigned>(mesh->m_Triangles->GetCount()) : 0;
    C3dTriangleGroup* group = mesh->FindGroup(0);
    // Each counter is both the next free slot and the number of elements read so far, which is
    // what Resolve needs for relative indices.
    unsigned vertex = 0, normal = 0, texCoord = 0, triangle = 0;
    m_SkippedFaces = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            return;
        const std::string_view key = words[0];
        switch (key[0]) {
        case 'f': {
            FaceForm form = FaceForm::Vertex;
            const std::vector<Corner> corners = FaceCorners(words, form);
            const bool withTex = form == FaceForm::VertexTex || form == FaceForm::VertexTexNormal;
            const bool withNormal = form == FaceForm::VertexNormal || form == FaceForm::VertexTexNormal;
            std::vector<Resolved> r(corners.size());
            bool ok = corners.size() >= 3;
            // Stops at the first corner that cannot be resolved, because one bad vertex or normal
            // index rules out the whole face.
            for (size_t i = 0; ok && i < corners.size(); ++i) {
                ok = Resolve(corners[i].v, vertex, vertexTotal, r[i].v) &&
                     (!withNormal || Resolve(corners[i].n, normal, normalTotal, r[i].n));
                // Texture indices are only kept; one naming nothing is dropped, the face stays.
                r[i].hasT = withTex && Resolve(corners[i].t, texCoord, m_TexCoordCount, r[i].t);
            }
            // The order of the tests matters: ok is false for fewer than three corners, so the
            // subtraction of 2 is not reached with a size that would wrap below zero.
            if (!ok || !group || triangle + corners.size() - 2 > triangleTotal) {
                ++m_SkippedFaces;
                break;
            }
            for (const auto& corner : FaceTriangles(mesh, r, vertex)) {
                // The triangles hold positions in the face; here they are turned into the resolved
                // indices of its corners.
                const Resolved* c[3] = {&r[corner[0]], &r[corner[1]], &r[corner[2]]};
                C3dTriangle& t = mesh->m_Triangles->m_TriangleData[triangle];
                t.SetVerticeIndices(c[0]->v, c[1]->v, c[2]->v);
                if (withNormal)
                    t.SetNormalIndices(c[0]->n, c[1]->n, c[2]->n);
                // Decided corner by corner, so a triangle may carry texture indices on some of its
                // corners only.
                for (unsigned k = 0; k < 3; ++k)
                    if (c[k]->hasT)
                        t.SetTexCoordIndex(0, k, c[k]->t);
                group->AddTriangleIndex(triangle);
                ++triangle;
            }
            break;
        }
        case 'g': {
            const std::string name = FirstName(words);
            // Only looks up, since the first pass has created the groups. If the name is not
            // found, the current group stays in force.
            if (C3dTriangleGroup* found = mesh->FindGroup(name.empty() ? "default" : name.c_str()))
                group = found;
            break;
        }
        case 'u': {
            if (!group)
                break;
            const std::string name = FirstName(words);
            // The material belongs to the group and not to single faces, so the last such line
            // within a group holds for all its triangles. An unknown or missing name clears the
            // material but leaves the group's colour alone.
            group->m_Material = world && !name.empty() ? world->FindMaterial(name.c_str()) : nullptr;
            if (const C3dMaterial* m = group->m_Material)
                group->m_Color.SetColor4f(m->m_DiffuseColor.m_fRed, m->m_DiffuseColor.m_fGreen,
                                          m->m_DiffuseColor.m_fBlue, m->m_DiffuseColor.m_fAlpha);
            break;
        }
        case 'v':
            if (key == "v" && vertex < vertexTotal) {
                // The unit factor applies to positions only. Normals are directions and are stored
                // below as read.
                mesh->Vertices->GetPoint(static_cast<int>(vertex))
                    ->SetOrigin(Number(words, 1) * factor, Number(words, 2) * factor, Number(words, 3) * factor, 1);
                ++vertex;
            } else if (key == "vn" && normal < normalTotal) {
                mesh->m_Normals->GetPoint(static_cast<int>(normal))
                    ->SetOrigin(Number(words, 1), Number(words, 2), Number(words, 3), 0);
                ++normal;
            } else if (key == "vt") {
                // Nothing is stored, but the count must go on: after 5 "vt" lines, the texture
                // index -1 means position 4.
                ++texCoord;
            }
            break;
        default:
            break;
        }
    });
    // Skipped faces leave the arrays shorter than counted.
    if (triangle < triangleTotal) {
        // Cuts the array down to the triangles really stored, and then each group to its own
        // number, so that no unfilled entries remain at the end.
        mesh->m_Triangles->SetArraySize(static_cast<int>(triangle));
        for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
            C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
            g->SetSize(g->m_NumTriangles);
        }
    }
}

// A library that is absent, unreadable or outside the folder is passed over without a message, and
// the mesh is imported without its materials.
void CWavefrontOBJ::ReadMTL(C3dWorld* world, const char* name)
{
    // The library is looked for beside the OBJ file, never above its folder.
    if (!world || !name || !fw::StaysInsideFolder(name))
        return;
    std::string text;
    if (!vexel::ReadWholeFile(fw::JoinPath(m_Directory, name), text))
        return;
    // Stays null until the first material is opened, so colour and power lines ahead of it are
    // ignored.
    C3dMaterial* material = nullptr;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            return;
        const std::string_view key = words[0];
        if (key[0] == 'n') {
            const std::string materialName = FirstName(words);
            // These are starting values; whatever the library does not mention keeps them.
            material = C3dMaterial::Create(materialName.c_str(), 0.2f, 0.2f, 0.2f, 1, 0.8f, 0.8f, 0.8f, 1, 0, 0, 0,
                                           1, 0, 0, 0, 1, 0, 0, 0, 0);
            // The following lines still write through this pointer, so the material has to stay
            // alive after it is handed to the world.
            world->AddMaterial(material);
        } else if (key[0] == 'K' && material && key.size() > 1) {
            C3dColor* colour = key[1] == 'a'   ? &material->m_AmbientColor
                               : key[1] == 'd' ? &material->m_DiffuseColor
                               : key[1] == 's' ? &material->m_SpecularColor
                                               : nullptr;
            if (colour)
                colour->SetColor3f(static_cast<float>(Number(words, 1)), static_cast<float>(Number(words, 2)),
                                   static_cast<float>(Number(words, 3)));
        } else if (key[0] == 'N' && material) {
            // Maps the file's range of 0 to 1000 onto 0 to 128, so 500 becomes 64. WriteMTL
            // applies the inverse and the two must be changed together.
            material->m_fSpecularPower = static_cast<float>(Number(words, 1) / 1000 * 128);
        }
    });
}

// Bits 1 and 2 of flags, either one, ask for normals and bit 4 asks for texture coordinates; data
// that the mesh lacks is left out in spite of the flag. Returns 0 once the OBJ is written, and -1
// for a null argument or a failed write.
int CWavefrontOBJ::WriteOBJFile(C3dObjectMesh* mesh, const char* path, unsigned flags)
{
    if (!mesh || !path)
        return -1;
    const int vertexCount = mesh->Vertices ? mesh->Vertices->GetCount() : 0;
    const int normalCount = mesh->m_Normals ? mesh->m_Normals->GetCount() : 0;
    const bool normals = (flags & 3) && normalCount > 0;
    // Texture indices only with the coordinates they name, from the first texture map.
    C3dPointArray* texCoords = nullptr;
    if ((flags & 4) && mesh->TextureMaps.GetSize() > 0)
        if (auto* map = static_cast<CTextureMap*>(mesh->TextureMaps.GetAt(0)))
            if (map->m_pTextureCoords && map->m_pTextureCoords->GetCount() > 0)
                texCoords = map->m_pTextureCoords;
    const int texCount = texCoords ? texCoords->GetCount() : 0;

    // Supplies the title for the library's name and the directory where it is written at the end.
    SplitPath(path);
    const CString mtlName = m_FileTitle + ".mtl";
    std::string out = "#  \n#  Wavefront OBJ generated by Merrowind\n#  \n#  \n\n";
    out += fw::FormatC("\nmtllib %s\n\n", mtlName.GetString());
    out += fw::FormatC("\n# %d vertices\n", vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        const C3dPoint* p = mesh->Vertices->GetPoint(i);
        out += fw::FormatC("v %lf %lf %lf\n", p->x, p->y, p->z);
    }
    if (normals) {
        out += fw::FormatC("\n# %d normals\n", normalCount);
        for (int i = 0; i < normalCount; ++i) {
            const C3dPoint* p = mesh->m_Normals->GetPoint(i);
            out += fw::FormatC("vn %lf %lf %lf\n", p->x, p->y, p->z);
        }
    }
    if (texCount) {
        out += fw::FormatC("\n# %d texture coordinates\n", texCount);
        for (int i = 0; i < texCount; ++i) {
            const C3dPoint* p = texCoords->GetPoint(i);
            out += fw::FormatC("vt %lf %lf\n", p->x, p->y);
        }
    }
    const int triangleCount = mesh->m_Triangles ? mesh->m_Triangles->GetCount() : 0;
    out += fw::FormatC("\n# %d groups\n# %d faces (triangles)\n\n", static_cast<int>(mesh->m_Groups.GetCount()),
                       triangleCount);
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        out += fw::FormatC("g %s\n", g->m_Name.GetString());
        // A group without a material uses its own name here. WriteMTL defines an entry under that
        // same name, so the reference has a target.
        out += fw::FormatC("usemtl %s\n", g->m_Material ? g->m_Material->m_strName.GetString() : g->m_Name.GetString());
        for (unsigned i = 0; i < g->m_NumTriangles; ++i) {
            const C3dTriangle* t = g->TriangleAt(mesh, i);
            if (!t)
                continue;
            // Every number written names a line of this file.
            bool withTex = texCount > 0, withNormals = normals, inside = true;
            for (unsigned k = 0; k < 3; ++k) {
                const int ti = t->GetTexCoordIndex(0, k);
                // One corner without a usable texture index drops texture indices from the whole
                // face, and normals follow the same rule. Corners of a face must share one form,
                // and FaceCorners would end the face at the first that differs.
                withTex = withTex && ti >= 0 && ti < texCount;
                withNormals = withNormals && t->m_NormalIndices[k] < static_cast<unsigned>(normalCount);
                inside = inside && t->m_VertexIndices[k] < static_cast<unsigned>(vertexCount);
            }
            // A triangle naming a vertex outside the array is left out before any of its text is
            // added.
            if (!inside)
                continue;
            out += "f";
            for (unsigned k = 0; k < 3; ++k) {
                // The format counts from 1, so vertex 0 of the mesh is written as 1.
                const unsigned v = t->m_VertexIndices[k] + 1, n = t->m_NormalIndices[k] + 1;
                const int ti = withTex ? t->GetTexCoordIndex(0, k) + 1 : 0;
                // With vertex 1, texture 4 and normal 2 the four forms are "1/4/2", "1//2", "1/4"
                // and "1", the same that FormOf tells apart.
                if (withNormals && withTex)
                    out += fw::FormatC(" %u/%d/%u", v, ti, n);
                else if (withNormals)
                    out += fw::FormatC(" %u//%u", v, n);
                else if (withTex)
                    out += fw::FormatC(" %u/%d", v, ti);
                else
                    out += fw::FormatC(" %u", v);
            }
            out += "\n";
        }
        out += "\n";
    }
    // The library is written only after the OBJ has succeeded, so a failed export does not leave a
    // new MTL on its own.
    if (!fw::WriteFileAtomically(fw::ToNativePath(path), out))
        return -1;
    WriteMTL(mesh, fw::JoinPath(m_Directory, mtlName));
    return 0;
}

// Goes through the groups in the same way as WriteOBJFile and picks names by the same rule, which
// ties each "usemtl" to a "newmtl". Returns 0 on success and -1 for a null argument or a failed
// write.
int CWavefrontOBJ::WriteMTL(C3dObjectMesh* mesh, const char* path)
{
    if (!mesh || !path)
        return -1;
    std::string out = "#  \n#  Wavefront MTL generated by Merrowind\n#  \n#  \n\n";
    for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh->m_Groups.GetNext(pos);
        if (C3dMaterial* m = g->m_Material) {
            out += fw::FormatC("newmtl %s\n", m->m_strName.GetString());
            out += fw::FormatC("Ka %f %f %f\n", m->m_AmbientColor.m_fRed, m->m_AmbientColor.m_fGreen,
                               m->m_AmbientColor.m_fBlue);
            out += fw::FormatC("Kd %f %f %f\n", m->m_DiffuseColor.m_fRed, m->m_DiffuseColor.m_fGreen,
                               m->m_DiffuseColor.m_fBlue);
            out += fw::FormatC("Ks %f %f %f\n", m->m_SpecularColor.m_fRed, m->m_SpecularColor.m_fGreen,
                               m->m_SpecularColor.m_fBlue);
            // Inverse of the scaling in ReadMTL: a power of 64 is written as 500.
            const float ns = m->m_fSpecularPower * 1000.0f / 128.0f;
            out += fw::FormatC("Ns %f\n", static_cast<double>(ns));
        } else {
            out += fw::FormatC("newmtl %s\n", g->m_Name.GetString());
            // Without a material of its own the group gets the mesh's overall colour as its
            // diffuse colour, and no other values are written.
            out += fw::FormatC("Kd %f %f %f\n", mesh->Color.m_fRed, mesh->Color.m_fGreen, mesh->Color.m_fBlue);
        }
        out += "\n";
    }
    return fw::WriteFileAtomically(fw::ToNativePath(path), out) ? 0 : -1;
}
