// Polygon files: what a well-formed file hands out, and that every kind of damage hands out nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modelio/VericutPolygon.h"

namespace {

// Gives every test a folder of its own and turns the reader's C-style results into vectors. A test
// calls Write to put text on disk, then Read to parse it; Read copies and frees the arrays, so
// tests own no raw memory.
class PolygonFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps runs of the same test in other build trees apart; a case name
        // ("Name/3") becomes one folder, which TearDown removes whole.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_dir = std::filesystem::temp_directory_path() /
                ("modelio_" + std::to_string(static_cast<long>(getpid())) + "_" + name);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& text)
    {
        // Binary mode keeps each "\r\n" exactly as the test spells it. The stream is a temporary,
        // so it is flushed and closed at the end of its statement, before the path goes back to a
        // caller that opens the file.
        const std::string path = (m_dir / "part.poly").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    struct Result {
        int ok = 0;
        // The counts start at 99, so a count the reader leaves untouched shows up as a wrong
        // number instead of passing for zero.
        unsigned nv = 99, nn = 99, nt = 99;
        std::vector<double> v, n;
        std::vector<unsigned> t;
        bool nullWhenEmpty = true;
    };
    // Takes the path by value because VericutPolygon is given a writable character pointer, and
    // data() on this private copy provides one.
    static Result Read(std::string path)
    {
        Result r;
        double* v = reinterpret_cast<double*>(&r); // poisoned: must be overwritten
        double* n = v;
        unsigned* t = reinterpret_cast<unsigned*>(&r);
        r.ok = VericutPolygon(path.data(), &r.nv, &v, &r.nn, &n, &r.nt, &t, 1, 2);
        // A null array gives the empty range from null to null, so a failed read ends with empty
        // vectors. Otherwise 4 vertices at three coordinates each copy 12 doubles.
        r.v.assign(v, v ? v + 3 * r.nv : v);
        r.n.assign(n, n ? n + 3 * r.nn : n);
        // Each triangle takes six numbers, three vertex indices followed by three normal indices,
        // so 2 triangles copy 12 values.
        r.t.assign(t, t ? t + 6 * r.nt : t);
        // Must be worked out before the arrays are freed, while the pointers still mean something.
        // A zero count with a non-null pointer makes it false.
        r.nullWhenEmpty = (r.nv > 0 || !v) && (r.nn > 0 || !n) && (r.nt > 0 || !t);
        // The caller owns the three arrays and releases them with free, which accepts null, so
        // this also serves after a failed read.
        std::free(v);
        std::free(n);
        std::free(t);
        return r;
    }

    std::filesystem::path m_dir;
};

// A tetrahedron with one normal per face.
const std::string kGood = "# made by hand\r\n"
                          "POLYGON 1\r\n"
                          "VERTICES 4\r\n"
                          "0 0 0\r\n"
                          "1.5 0 0\r\n"
                          "0\t2.25 0\r\n"
                          "0 0 -3e-1\r\n"
                          "\r\n"
                          "NORMALS 2\r\n"
                          "0 0 -1\r\n"
                          "0.577350 0.577350 0.577350\r\n"
                          "TRIANGLES 2\r\n"
                          "0 2 1 0 0 0\r\n"
                          "1 2 3 1 1 1\r\n";

TEST_F(PolygonFile, HandsOutVerticesNormalsAndTriangles)
{
    // Both texts describe the same mesh. The first has CRLF ends, a comment, a blank line, a tab
    // and the exponent form -3e-1; the second has plain LF, -0.3 and no newline after the last
    // triangle. Both must give identical values.
    for (const std::string& text : {kGood, std::string("POLYGON 1\nVERTICES 4\n0 0 0\n1.5 0 0\n0 2.25 0\n"
                                                       "0 0 -0.3\nNORMALS 2\n0 0 -1\n0.577350 0.577350 "
                                                       "0.577350\nTRIANGLES 2\n0 2 1 0 0 0\n1 2 3 1 1 1")}) {
        const Result r = Read(Write(text));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.nv, 4u);
        EXPECT_EQ(r.nn, 2u);
        EXPECT_EQ(r.nt, 2u);
        EXPECT_EQ(r.v, (std::vector<double>{0, 0, 0, 1.5, 0, 0, 0, 2.25, 0, 0, 0, -0.3}));
        EXPECT_EQ(r.n, (std::vector<double>{0, 0, -1, 0.57735, 0.57735, 0.57735}));
        EXPECT_EQ(r.t, (std::vector<unsigned>{0, 2, 1, 0, 0, 0, 1, 2, 3, 1, 1, 1}));
    }
}

TEST_F(PolygonFile, EmptyMeshHandsOutNoArrays)
{
    const Result r = Read(Write("POLYGON 1\nVERTICES 0\nNORMALS 0\nTRIANGLES 0\n"));
    // Success is what tells an empty mesh from a damaged file, since the counts are zero in both
    // cases.
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.nv + r.nn + r.nt, 0u);
    EXPECT_TRUE(r.nullWhenEmpty);
}

// One way to spoil kGood. Only the first match of the text is replaced, so it must be specific
// enough to hit the intended line.
struct Damage {
    const char* name;
    const char* from; // replaced in the good file (empty: the text is the whole file)
    const char* to;
};

// Count and index cases sit right at the limits. With 4 vertices the valid indices are 0 to 3, so
// 4 fails; with 2 normals, index 2 fails. A vertex count of 5 makes the NORMALS line stand where a
// vertex is due, and 3 leaves a vertex where NORMALS is due.
const Damage kDamages[] = {
    {"empty_file", "", ""},
    {"no_header", "POLYGON 1\r\n", ""},
    {"unknown_version", "POLYGON 1", "POLYGON 2"},
    {"keyword_case", "VERTICES 4", "vertices 4"},
    {"negative_count", "NORMALS 2", "NORMALS -2"},
    {"count_not_a_number", "VERTICES 4", "VERTICES four"},
    {"count_far_too_large", "TRIANGLES 2", "TRIANGLES 4294967295"},
    {"count_with_extra_field", "NORMALS 2", "NORMALS 2 3"},
    {"vertex_count_too_high", "VERTICES 4", "VERTICES 5"},
    {"vertex_count_too_low", "VERTICES 4", "VERTICES 3"},
    {"too_few_coordinates", "1.5 0 0", "1.5 0"},
    {"too_many_coordinates", "1.5 0 0", "1.5 0 0 1"},
    {"decimal_comma", "1.5 0 0", "1,5 0 0"},
    {"not_finite", "0 0 -1", "0 0 nan"},
    {"overflowing_number", "1.5 0 0", "1e999 0 0"},
    {"vertex_index_out_of_range", "1 2 3 1 1 1", "1 2 4 1 1 1"},
    {"normal_index_out_of_range", "1 2 3 1 1 1", "1 2 3 1 2 1"},
    {"negative_index", "0 2 1 0 0 0", "0 -2 1 0 0 0"},
    {"truncated_triangles", "1 2 3 1 1 1\r\n", ""},
    {"trailing_data", "1 2 3 1 1 1\r\n", "1 2 3 1 1 1\r\n0 1 2 0 0 0\r\n"},
    {"sections_out_of_order", "NORMALS 2", "TRIANGLES 2"},
};

// Joins the folder fixture with the table, so each entry runs as a separate test in a separate
// folder.
class PolygonDamage : public PolygonFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(PolygonDamage, FailsAndHandsOutNothing)
{
    const Damage& d = GetParam();
    std::string text;
    if (*d.from) {
        text = kGood;
        const size_t at = text.find(d.from);
        // Stops the case when an edit to kGood has removed the text it looks for; replace would
        // throw on that position.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(d.from), d.to);
    }
    const Result r = Read(Write(text));
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.nv + r.nn + r.nt, 0u);
    EXPECT_TRUE(r.v.empty() && r.n.empty() && r.t.empty());
}

// Names each case after its table entry instead of its number. GoogleTest needs these names to be
// unique and free of spaces and punctuation, so new entries must keep to the style of the table.
INSTANTIATE_TEST_SUITE_P(Files, PolygonDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PolygonFile, MissingFileLongLineAndNullArguments)
{
    EXPECT_EQ(Read((m_dir / "absent.poly").string()).ok, 0);
    // Apart from the 5000-character comment this is the empty mesh that reads successfully above,
    // so the length of the line alone causes the failure.
    EXPECT_EQ(Read(Write("POLYGON 1\n# " + std::string(5000, 'x') + "\nVERTICES 0\nNORMALS 0\nTRIANGLES 0\n")).ok, 0);

    std::string path = Write(kGood);
    // Starting at 7 proves that a call refused for its null triangle pointer still resets the
    // counts it was given.
    unsigned nv = 7, nn = 7, nt = 7;
    double *v = nullptr, *n = nullptr;
    EXPECT_EQ(VericutPolygon(path.data(), &nv, &v, &nn, &n, &nt, nullptr, 0, 0), 0);
    EXPECT_EQ(nv + nn + nt, 0u);
    EXPECT_TRUE(v == nullptr && n == nullptr);
    unsigned* t = nullptr;
    EXPECT_EQ(VericutPolygon(nullptr, &nv, &v, &nn, &n, &nt, &t, 0, 0), 0);
}

} // namespace
