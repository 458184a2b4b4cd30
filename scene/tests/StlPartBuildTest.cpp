// The STL reader and the GPU mesh build on a part shaped like a CAD export: the vertices, surfaces,
// groups, outlines and attachment points found are pinned by fingerprints, for binary and ASCII files,
// in file order and with the facets shuffled, so a faster build must find exactly the same mesh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CadPartStl.h"
#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "TestFiles.h"

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void All(const std::vector<T>& v) { Bytes(v.data(), v.size() * sizeof(T)); }
};

struct Fingerprint {
    size_t groups, vertices, triangleIndices, edgeIndices, points;
    std::uint64_t hash;
    bool operator==(const Fingerprint&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Fingerprint& f) {
    return o << "{" << f.groups << ", " << f.vertices << ", " << f.triangleIndices << ", " << f.edgeIndices
             << ", " << f.points << ", 0x" << std::hex << f.hash << std::dec << "ull}";
}

Fingerprint Of(const CGraphicMesh& mesh) {
    Fnv fnv;
    fnv.All(mesh.Vertices());
    fnv.All(mesh.TriangleIndices());
    fnv.All(mesh.EdgeIndices());
    fnv.All(mesh.AttachmentPoints());
    fnv.All(mesh.GroupNormals());
    for (int g = 0; g < mesh.GetGroupCount(); ++g) {
        const CGraphicObject* group = mesh.GetGroup(g);
        const int id = group->GetID();
        fnv.Bytes(&id, sizeof id);
        fnv.All(group->TriangleIndices());
        fnv.All(group->EdgeIndices());
        fnv.All(group->AttachmentPointNumbers());
    }
    fnv.Bytes(mesh.BoundingBox(), 2 * sizeof(Vector3f));
    return {static_cast<size_t>(mesh.GetGroupCount()),
            mesh.Vertices().size(),
            mesh.TriangleIndices().size(),
            mesh.EdgeIndices().size(),
            mesh.AttachmentPoints().size(),
            fnv.h};
}

// A fixed permutation, the same on every run.
std::vector<cadpart::Triangle> Shuffled(std::vector<cadpart::Triangle> tris) {
    std::uint32_t state = 12345;
    for (size_t i = tris.size(); i > 1; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(tris[i - 1], tris[state % i]);
    }
    return tris;
}

class StlPartBuild : public TempDirTest {};

TEST_F(StlPartBuild, FindsTheSameMeshAsBefore) {
    const std::vector<cadpart::Triangle> part = cadpart::Part(23000);
    ASSERT_EQ(part.size(), 23818u);
    struct Case {
        const char* name;
        bool ascii, shuffled;
        double smoothAngle;
        Fingerprint expected;
    } cases[] = {
        {"binary", false, false, 20, {38, 13189, 71454, 5032, 2570, 0x29ca5359ce2782c3ull}},
        {"binary shuffled", false, true, 20, {38, 13189, 71454, 5032, 2570, 0x6c8e27e816c52bdfull}},
        {"binary shuffled, 90 degrees",
         false,
         true,
         90,
         {18, 12409, 71454, 1928, 982, 0x28ed48e4f27bd43eull}},
        {"ascii", true, false, 20, {38, 13189, 71454, 5032, 2570, 0x784b42de19995354ull}},
        {"ascii shuffled", true, true, 20, {38, 13189, 71454, 5032, 2570, 0xec9662ea4e53ee75ull}},
    };
    for (const Case& c : cases) {
        const std::string path = Path("part.stl");
        const std::vector<cadpart::Triangle> tris = c.shuffled ? Shuffled(part) : part;
        ASSERT_TRUE(c.ascii ? cadpart::WriteAscii(path, tris) : cadpart::WriteBinary(path, tris));
        const CGraphicMesh mesh(nullptr, path.c_str(), 1.0, c.smoothAngle);
        EXPECT_EQ(Of(mesh), c.expected) << c.name;
    }
}

} // namespace
