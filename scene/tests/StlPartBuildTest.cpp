// The STL reader and the GPU mesh build on a part shaped like a CAD export: the vertices, surfaces,
// groups, outlines and attachment points found are pinned by fingerprints, for binary and ASCII files,
// in file order and with the facets shuffled, so a faster build must find exactly the same mesh.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CadPartStl.h"
#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "TestFiles.h"

namespace {

// Running 64-bit hash that Of() feeds list by list: a byte is xored in, then the state is
// multiplied modulo 2^64, so the result depends on the order of the bytes as well as their values.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        // With n of 0 the loop does not run, so the data pointer of an empty vector is never read.
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the elements as they lie in memory, so floats count by bit pattern (0 and -0 differ)
    // and T has to be a plain value type. The length is not mixed in; Fingerprint carries the list
    // sizes beside the hash.
    template <class T> void All(const std::vector<T>& v) { Bytes(v.data(), v.size() * sizeof(T)); }
};

// The counts show roughly what changed when a case fails; the hash catches a difference in content
// or order that leaves them alone.
struct Fingerprint {
    size_t groups, vertices, triangleIndices, edgeIndices, points;
    std::uint64_t hash;
    // Compares the hash along with the five counts.
    bool operator==(const Fingerprint&) const = default;
};

// Prints in the form of the initialisers in the case table, so a failure message can be compared
// with them directly. It stands in the same namespace as Fingerprint so that gtest finds it.
std::ostream& operator<<(std::ostream& o, const Fingerprint& f) {
    return o << "{" << f.groups << ", " << f.vertices << ", " << f.triangleIndices << ", " << f.edgeIndices
             << ", " << f.points << ", 0x" << std::hex << f.hash << std::dec << "ull}";
}

// Folds the mesh-wide lists, then each group, then the bounding box into one hash. The order of
// these calls is part of the expected values: swapping two of them changes the hashes for an
// unchanged mesh.
Fingerprint Of(const CGraphicMesh& mesh) {
    Fnv fnv;
    fnv.All(mesh.Vertices());
    fnv.All(mesh.TriangleIndices());
    fnv.All(mesh.EdgeIndices());
    fnv.All(mesh.AttachmentPoints());
    fnv.All(mesh.GroupNormals());
    for (int g = 0; g < mesh.GetGroupCount(); ++g) {
        const CGraphicObject* group = mesh.GetGroup(g);
        // A local copy, because Bytes needs an address to read from.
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
    // The seed and the generator's constants fix the permutation, and with it the hashes of the
    // shuffled cases.
    std::uint32_t state = 12345;
    // Swaps from the back: state % i is at most i - 1, so a facet trades places with itself or one
    // before it. A list of none or one is returned as it came.
    for (size_t i = tris.size(); i > 1; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(tris[i - 1], tris[state % i]);
    }
    return tris;
}

class StlPartBuild : public TempDirTest {};

TEST_F(StlPartBuild, FindsTheSameMeshAsBefore) {
    const std::vector<cadpart::Triangle> part = cadpart::Part(23000);
    // The argument of Part is only an approximate size. The exact count ties in with the table:
    // 23818 facets with three corners give the 71454 triangle indices.
    ASSERT_EQ(part.size(), 23818u);
    struct Case {
        const char* name;
        bool ascii, shuffled;
        double smoothAngle;
        Fingerprint expected;
        // Stands last with a default so that rows without doubled facets can leave it out.
        bool doubled = false;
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
        // Every 40th facet twice: edges that three or four triangles share.
        {"binary shuffled, doubled facets",
         false,
         true,
         20,
         {110, 13405, 73242, 8500, 4798, 0x77c6abdc42fb5e77ull},
         true},
    };
    // The file-order and shuffled rows at 20 degrees agree in their counts but not in their
    // hashes, since the order of the facets shows in the order of the lists. At 90 degrees more
    // facets join one surface: 18 groups instead of 38.
    for (const Case& c : cases) {
        const std::string path = Path("part.stl");
        std::vector<cadpart::Triangle> tris = part;
        // Facets 0, 40, ... 23800 are added again, 596 of them: 24414 facets give the 73242
        // triangle indices expected. This comes before the shuffle, which scatters the copies
        // through the file.
        if (c.doubled)
            for (size_t i = 0; i < part.size(); i += 40)
                tris.push_back(part[i]);
        if (c.shuffled) tris = Shuffled(tris);
        ASSERT_TRUE(c.ascii ? cadpart::WriteAscii(path, tris) : cadpart::WriteBinary(path, tris));
        const CGraphicMesh mesh(nullptr, path.c_str(), 1.0, c.smoothAngle);
        EXPECT_EQ(Of(mesh), c.expected) << c.name;
    }
}

// Coordinates that are no numbers (a damaged export) leave every sort of the build a strict order:
// the mesh is built from what there is, without reading outside its lists.
TEST_F(StlPartBuild, CornersThatAreNoNumbersKeepTheBuildInBounds) {
    std::vector<cadpart::Triangle> tris = Shuffled(cadpart::Part(12000));
    // Steps of 7 walk through the six pairs of corner and x or y before repeating: facet 0 loses x
    // of corner 0, facet 7 y of corner 1, facet 14 x of corner 2. A comparison with NaN is false
    // both ways, so a plain less-than on such floats gives a sort no consistent order.
    for (size_t i = 0; i < tris.size(); i += 7)
        tris[i].corner[i % 3][i % 2] = std::nanf("");
    const std::string path = Path("nan.stl");
    ASSERT_TRUE(cadpart::WriteBinary(path, tris));
    const CGraphicMesh mesh(nullptr, path.c_str(), 1.0);
    // Without a group the index loops below could pass on empty lists.
    ASSERT_GT(mesh.GetGroupCount(), 0);
    const size_t vertices = mesh.Vertices().size();
    for (unsigned index : mesh.TriangleIndices())
        ASSERT_LT(index, vertices);
    for (unsigned index : mesh.EdgeIndices())
        ASSERT_LT(index, vertices);
}

// ASCII numbers in the forms exporters write, and in rarer ones: each reads as the full parse of
// the same text reads it, bit for bit; malformed ones fail the file.
TEST_F(StlPartBuild, AsciiNumbersReadAsTheirFullParse) {
    // Includes the edges of float: 16777215 is 2^24 - 1, 3.4028235e38 the largest finite value,
    // and 1e-45 rounds to the smallest subnormal.
    std::vector<std::string> numbers = {"0",           "-0",           "0.1",          "16777215",
                                        "9999999",     "1.2345678e-3", "3.4028235e38", "1e-45",
                                        "7e10",        "1.0e+10",      "2.5E-4",       "+1.5",
                                        "5.",          ".5",           "-.5e1",        "0.000000001",
                                        "123456.7",    "1e-11",        "00000001.5",   "-2.000000e+00",
                                        "4.999999e-05"};
    std::uint32_t state = 7;
    const char* forms[] = {"%e", "%.6e", "%f", "%g", "%.7g", "%.9g"};
    for (int i = 0; i < 3000; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give a fraction in [0, 1), so the mantissa lies in [-10, 10).
        const double mantissa = (state >> 8) / 16777216.0 * 20 - 10;
        state = state * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, hence exponents from -8 to 7. Values stay below about
        // 1e8 in size, so even the %f form fits the buffer.
        const double value = mantissa * std::pow(10.0, static_cast<int>(state >> 28) - 8);
        char text[64];
        std::snprintf(text, sizeof text, forms[i % 6], value);
        numbers.push_back(text);
    }
    // A facet takes nine numbers. The 21 above and 3000 generated ones leave a remainder of 6, so
    // three are added: 3024 numbers in 336 facets.
    while (numbers.size() % 9)
        numbers.push_back("1");
    std::string file = "solid numbers\n";
    for (size_t i = 0; i < numbers.size(); i += 9) {
        file += "facet normal 0 0 1\nouter loop\n";
        for (size_t k = i; k < i + 9; k += 3)
            file += "vertex " + numbers[k] + " " + numbers[k + 1] + " " + numbers[k + 2] + "\n";
        file += "endloop\nendfacet\n";
    }
    WriteBytes(Path("numbers.stl"), file + "endsolid\n");
    std::vector<Vector3f> corners, normals;
    std::string reason;
    ASSERT_TRUE(ReadStlFile(Path("numbers.stl").c_str(), 1.0, corners, normals, &reason)) << reason;
    ASSERT_EQ(corners.size() * 3, numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string& text = numbers[i];
        float expected = 0;
        // from_chars takes a leading minus but no plus, so the plus is stepped over.
        const char* begin = text.c_str() + (text[0] == '+');
        ASSERT_EQ(std::from_chars(begin, text.c_str() + text.size(), expected).ec, std::errc()) << text;
        // Number i is component i % 3 of corner i / 3, so number 7 is y of corner 2. This counts
        // on the corners coming back in file order and on x, y and z lying side by side.
        const float got = (&corners[i / 3].x)[i % 3];
        // Compares bits because -0 and 0 are equal as floats.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << " read as " << got;
    }
    // The bad text is y of the first vertex and the rest of the facet is sound, so the failure
    // comes from it. The empty entry leaves that vertex with two numbers.
    for (const char* bad : {"1e", "1e+", "0x10", "1.5.2", "--1", "1e5x", "", "-"}) {
        WriteBytes(Path("bad.stl"), std::string("solid a\nfacet normal 0 0 1\nouter loop\nvertex 1 ") + bad +
                                        " 2\nvertex 0 0 0\nvertex 1 1 1\nendloop\nendfacet\nendsolid\n");
        EXPECT_FALSE(ReadStlFile(Path("bad.stl").c_str(), 1.0, corners, normals, &reason)) << bad;
    }
}

} // namespace
