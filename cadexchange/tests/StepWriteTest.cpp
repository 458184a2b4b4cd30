// B-rep bodies built through the exports, written as STEP and read back by Open CASCADE.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "BrepWriter.h"
#include "KitState.h"
#include "Recorders.h"
#include "StepFixtures.h"
#include "corvane/ZelDtk.h"

namespace {

std::vector<std::string>& g_messages = corvane::test::MessageRecorder::Messages();

// Holds handles only, so a copied Body refers to the same topology. The constructor builds the
// chain body, lump, volume, shell, each call needing the handle before it. Faces are then added to
// the shell.
struct Body {
    void* body = ZelDtkAddTopoBody();
    void* shell = nullptr;
    std::vector<void*> faces;
    Body() {
        void* lump = ZelDtkAddTopoLump(body, nullptr);
        void* volume = ZelDtkAddTopoVolume(body, lump);
        shell = ZelDtkAddTopoShell(body, volume);
    }
};

using P = std::array<double, 3>;

// Gives the vector from b to a.
P Sub(P a, P b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
P Cross(P a, P b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

using Loops = std::vector<std::vector<int>>;

// A solid of planar faces: every face an outer loop counter-clockwise seen from outside and inner
// loops the other way. The first face is given a zero v direction.
Body Polyhedron(const std::vector<P>& points, const std::vector<Loops>& faces, uint32_t color) {
    Body b;
    std::vector<void*> vertices;
    for (const P& p : points)
        vertices.push_back(ZelDtkAddTopoVertex(b.body, p.data()));
    // Keyed by the lower and then the higher vertex index, so two faces that meet along an edge
    // get the same edge handle whichever way their loops run.
    std::map<std::pair<int, int>, void*> edges;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::vector<int>& outer = faces[f].front();
        // The sum works for any planar polygon, even when its first corners lie on a line, and is
        // not unit length. The cube's top loop 4, 5, 7, 6 gives (0, 0, 2): twice the area,
        // pointing out of the solid.
        P n{0, 0, 0}; // Newell's normal of the outer loop
        for (size_t k = 0; k < outer.size(); ++k) {
            const P& a = points[outer[k]];
            // The modulo pairs the last corner with the first, which closes the loop.
            const P& c = points[outer[(k + 1) % outer.size()]];
            n = {n[0] + (a[1] - c[1]) * (a[2] + c[2]), n[1] + (a[2] - c[2]) * (a[0] + c[0]),
                 n[2] + (a[0] - c[0]) * (a[1] + c[1])};
        }
        const P u = Sub(points[outer[1]], points[outer[0]]);
        // n x u completes a right-handed frame: the cube's top has n (0, 0, 2) and u (1, 0, 0),
        // hence v (0, 2, 0). None of the directions passed on is normalised here.
        const P v = f == 0 ? P{0, 0, 0} : Cross(n, u);
        void* face =
            ZelDtkAddTopoFace(b.body, b.shell, points[outer[0]].data(), n.data(), u.data(), v.data(), color);
        b.faces.push_back(face);
        for (size_t l = 0; l < faces[f].size(); ++l) {
            const std::vector<int>& q = faces[f][l];
            void* loop = ZelDtkAddTopoLoop(b.body, face, nullptr, l == 0);
            for (size_t k = 0; k < q.size(); ++k) {
                const int from = q[k], to = q[(k + 1) % q.size()];
                // minmax returns references to its arguments. Both are named locals that outlive
                // the key; passing expressions instead would leave it dangling.
                const auto key = std::minmax(from, to);
                // operator[] puts a null handle in for a new pair, and the reference lets the next
                // line fill that slot in place.
                void*& edge = edges[key];
                if (!edge) edge = ZelDtkAddTopoEdge(b.body, vertices[key.first], vertices[key.second]);
                // Edges are created from the lower to the higher index, so from < to says whether
                // the loop runs along the edge. In the cube, face 0 walks 2 to 3 (true) and face 3
                // walks 3 to 2 (false).
                ZelDtkAddTopoCoEdge(b.body, loop, edge, vertices[from], vertices[to], from < to);
            }
        }
    }
    return b;
}

Body UnitCube(uint32_t color) {
    std::vector<P> points;
    // Bits 0, 1 and 2 of the index are x, y and z, so point 5 is (1, 0, 1). The face lists below
    // rely on this numbering.
    for (int i = 0; i < 8; ++i)
        points.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    return Polyhedron(
        points,
        {{{0, 2, 3, 1}}, {{4, 5, 7, 6}}, {{0, 1, 5, 4}}, {{2, 6, 7, 3}}, {{0, 4, 6, 2}}, {{1, 3, 7, 5}}},
        color);
}

// A 4 x 4 x 1 plate with a 2 x 2 square hole: top and bottom have an inner loop each.
Body PlateWithHole() {
    // Points 0 to 3 are the outer corners at z = 0 and 4 to 7 those at z = 1; the hole follows in
    // the same order as 8 to 11 and 12 to 15.
    std::vector<P> points;
    for (double z : {0.0, 1.0})
        for (P p : {P{0, 0, z}, P{4, 0, z}, P{4, 4, z}, P{0, 4, z}})
            points.push_back(p);
    for (double z : {0.0, 1.0})
        for (P p : {P{1, 1, z}, P{3, 1, z}, P{3, 3, z}, P{1, 3, z}})
            points.push_back(p);
    // The top comes first, so the face with the zero v direction is also one with an inner loop.
    // The volume is (16 - 4) x 1 = 12, which the read-back test expects.
    return Polyhedron(points,
                      {{{4, 5, 6, 7}, {12, 15, 14, 13}},
                       {{0, 3, 2, 1}, {8, 9, 10, 11}},
                       {{0, 1, 5, 4}},
                       {{1, 2, 6, 5}},
                       {{2, 3, 7, 6}},
                       {{3, 0, 4, 7}},
                       {{8, 12, 13, 9}},
                       {{9, 13, 14, 10}},
                       {{10, 14, 15, 11}},
                       {{11, 15, 12, 8}}},
                      0x00FF8040);
}

// A cylinder of radius 2 and height 3 on the z axis: two discs and two half-cylinder faces bounded by
// half-circle arcs and two straight seams.
Body Cylinder() {
    Body b;
    const double r = 2, h = 3;
    const P zero{0, 0, 0}, top{0, 0, h}, z{0, 0, 1}, down{0, 0, -1}, x{1, 0, 0}, y{0, 1, 0}, none{0, 0, 0};
    const P pb0{r, 0, 0}, pb1{-r, 0, 0}, pt0{r, 0, h}, pt1{-r, 0, h};
    void* b0 = ZelDtkAddTopoVertex(b.body, pb0.data());
    void* b1 = ZelDtkAddTopoVertex(b.body, pb1.data());
    void* t0 = ZelDtkAddTopoVertex(b.body, pt0.data());
    void* t1 = ZelDtkAddTopoVertex(b.body, pt1.data());
    // The two arcs of a circle share centre, axis and reference direction and differ only in the
    // order of their end vertices, so together they close the circle.
    void* a1 = ZelDtkAddTopoEdgeArc(b.body, b0, b1, zero.data(), z.data(), x.data(), r);
    void* a2 = ZelDtkAddTopoEdgeArc(b.body, b1, b0, zero.data(), z.data(), x.data(), r);
    void* c1 = ZelDtkAddTopoEdgeArc(b.body, t0, t1, top.data(), z.data(), x.data(), r);
    void* c2 = ZelDtkAddTopoEdgeArc(b.body, t1, t0, top.data(), z.data(), x.data(), r);
    void* l0 = ZelDtkAddTopoEdge(b.body, b0, t0);
    void* l1 = ZelDtkAddTopoEdge(b.body, b1, t1);
    // The helpers pass null for both vertices, unlike Polyhedron, so this body also covers coedges
    // that name only their edge and sense.
    auto arc = [&](void* loop, void* edge, const P& centre, bool sense) {
        ZelDtkAddTopoCoEdgeArc(b.body, loop, edge, nullptr, nullptr, centre.data(), z.data(), x.data(), r,
                               sense);
    };
    auto line = [&](void* loop, void* edge, bool sense) {
        ZelDtkAddTopoCoEdge(b.body, loop, edge, nullptr, nullptr, sense);
    };

    void* bottom = ZelDtkAddTopoFace(b.body, b.shell, zero.data(), down.data(), x.data(), none.data(), 0);
    void* loop = ZelDtkAddTopoLoop(b.body, bottom, nullptr, 1);
    // The bottom faces down, so its circle is walked backwards: a2 reversed leads from b0 to b1,
    // and a1 reversed leads back to b0.
    arc(loop, a2, zero, false);
    arc(loop, a1, zero, false);
    void* cover = ZelDtkAddTopoFace(b.body, b.shell, top.data(), z.data(), x.data(), y.data(), 0);
    loop = ZelDtkAddTopoLoop(b.body, cover, nullptr, 1);
    arc(loop, c1, top, true);
    arc(loop, c2, top, true);
    void* side1 = ZelDtkAddTopoCylinder(b.body, b.shell, r, zero.data(), z.data(), x.data(), y.data(), 0);
    loop = ZelDtkAddTopoLoop(b.body, side1, nullptr, 1);
    // The loop runs b0 to b1 on a1, up l1 to t1, back along c1 to t0 and down l0 to b0. Over the
    // four faces each edge is used twice, once in each sense, which keeps the shell closed.
    arc(loop, a1, zero, true);
    line(loop, l1, true);
    arc(loop, c1, top, false);
    line(loop, l0, false);
    void* side2 = ZelDtkAddTopoCylinder(b.body, b.shell, r, zero.data(), z.data(), x.data(), y.data(), 0);
    loop = ZelDtkAddTopoLoop(b.body, side2, nullptr, 1);
    arc(loop, a2, zero, true);
    line(loop, l0, true);
    arc(loop, c2, top, false);
    line(loop, l1, false);
    return b;
}

// The defaults describe a failed read: no solids and not valid. With several solids, valid and
// volume are those of the last one, so they mean something only together with solids == 1.
struct ReadBack {
    int solids = 0;
    bool valid = false;
    double volume = 0;
    std::set<std::array<int, 3>> faceColors;
    std::string text;
};

ReadBack Read(const std::string& path) {
    ReadBack out;
    std::ifstream in(path);
    // The raw text is taken before the reader runs, so it can be searched even if the transfer
    // fails.
    out.text.assign(std::istreambuf_iterator<char>(in), {});
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    STEPCAFControl_Reader reader;
    reader.SetColorMode(Standard_True);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc)) return out;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence labels;
    shapes->GetShapes(labels);
    // Open CASCADE sequences count from 1.
    for (Standard_Integer i = 1; i <= labels.Length(); ++i) {
        // The parts of an assembly have labels of their own, so exploring the assembly as well
        // would count their solids twice.
        if (XCAFDoc_ShapeTool::IsAssembly(labels.Value(i))) continue;
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(labels.Value(i));
        for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
            ++out.solids;
            out.valid = BRepCheck_Analyzer(it.Current()).IsValid();
            GProp_GProps props;
            BRepGProp::VolumeProperties(it.Current(), props);
            // Mass is the volume here, as no density is applied.
            out.volume = props.Mass();
        }
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            Quantity_Color c;
            // Components are fractions from 0 to 1; rounding to the nearest step of 255 absorbs
            // floating-point error. Faces without a surface colour add nothing.
            if (colors->GetColor(it.Current(), XCAFDoc_ColorSurf, c))
                out.faceColors.insert({int(std::lround(c.Red() * 255)), int(std::lround(c.Green() * 255)),
                                       int(std::lround(c.Blue() * 255))});
        }
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return out;
}

class StepWrite : public ::testing::Test {
protected:
    std::string Path(const char* name) { return corvane::test::ScratchFolder() + "/" + name; }
    corvane::test::MessageRecorder m_recorder;
};

TEST_F(StepWrite, WrittenBodiesReadBackAsOneValidSolid) {
    struct Case {
        const char* file;
        // A plain function pointer: the lambdas below capture nothing and so convert to it, and
        // the pointer can be compared with Cylinder later.
        Body (*make)();
        uint32_t unitFlag;
        double volume;
        const char* unit;
    };
    // The reader gives millimetres, so a cube of one inch comes back as 16387.064.
    const double inch3 = 25.4 * 25.4 * 25.4;
    const std::vector<Case> cases = {
        {"cube-mm.step", [] { return UnitCube(0x00FF8040); }, 1, 1.0, "SI_UNIT(.MILLI.,.METRE.)"},
        {"cube-0.step", [] { return UnitCube(0x00FF8040); }, 0, 1.0, "SI_UNIT(.MILLI.,.METRE.)"},
        {"cube-inch.step", [] { return UnitCube(0x00FF8040); }, 2, inch3, "'INCH'"},
        {"cylinder.step", Cylinder, 1, M_PI * 4 * 3, "SI_UNIT(.MILLI.,.METRE.)"},
        {"plate.step", PlateWithHole, 1, 12.0, "SI_UNIT(.MILLI.,.METRE.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Body body = c.make();
        // These calls answer false on success. The body is built before this call and must still
        // be writable after it.
        ASSERT_EQ(ZelDtkInitialize(), false);
        EXPECT_EQ(ZelDtkWriteStep(Path(c.file).c_str(), body.body, c.unitFlag), false);
        EXPECT_EQ(ZelDtkDone(), false);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(g_messages.empty()) << g_messages.front();
        const ReadBack back = Read(Path(c.file));
        EXPECT_EQ(back.solids, 1);
        EXPECT_TRUE(back.valid);
        // Dividing makes the tolerance relative, so the same limit suits a volume of 1 and one of
        // 16387.
        EXPECT_NEAR(back.volume / c.volume, 1.0, 1e-6);
        for (const char* text :
             {"'PramekPart'", "'SubProduct'", "'RootProduct'", "'PartInstance'", "'DWAuthor'",
              "'DWOrganization'", "'DWSystem'", "'DWAuthorization'", "'DWDescription'", "' Pramek '",
              "UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(5.E-04)", c.unit})
            EXPECT_NE(back.text.find(text), std::string::npos) << text;
        // The cylinder is built with colour 0 and is left out. For the others 0x00FF8040 reads
        // back as 64, 128, 255: red is the lowest byte.
        if (c.make != Cylinder) {
            EXPECT_EQ(back.faceColors, (std::set<std::array<int, 3>>{{64, 128, 255}}));
        }
    }
    // Nothing is left beside the files.
    for (const auto& entry : std::filesystem::directory_iterator(corvane::test::ScratchFolder()))
        EXPECT_EQ(entry.path().string().find(".step."), std::string::npos) << entry.path();
}

TEST_F(StepWrite, AFileThatCannotBeWrittenAnswersTrue) {
    Body body = UnitCube(0);
    EXPECT_TRUE(ZelDtkWriteStep(Path("missing/cube.step").c_str(), body.body, 1));
    ASSERT_EQ(g_messages.size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this is a prefix check.
    EXPECT_EQ(g_messages[0].rfind("box:STEPWrite : ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
    // A good file is never replaced by a failed write.
    const std::string good = Path("good.step");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // write is tried.
    std::ofstream(good) << "keep";
    EXPECT_TRUE(ZelDtkWriteStep(good.c_str(), &body, 1)); // not a body handle
    std::ifstream in(good);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST_F(StepWrite, FaceFramesFollowTheirDirections) {
    Body b;
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, u[3] = {1, 0, 0}, zero[3] = {0, 0, 0},
                 flip[3] = {0, -1, 0}, slanted[3] = {1, 0, 0.1};
    struct Case {
        const double* u;
        const double* v;
        bool surface;
        double yDirection;
    };
    // A zero v leaves y to n x u, which is +1 here; a given v of -y is kept although the frame
    // turns left-handed. The slanted u is not perpendicular to n, so no surface results.
    for (const Case& c : {Case{u, zero, true, 1}, Case{u, flip, true, -1}, Case{slanted, zero, false, 0}}) {
        void* face = ZelDtkAddTopoFace(b.body, b.shell, o, n, c.u, c.v, 0);
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(corvane::FaceSurface(face));
        // Stops the test on a mismatch, which keeps the dereference below from meeting a null
        // plane.
        ASSERT_EQ(!plane.IsNull(), c.surface);
        if (c.surface) {
            EXPECT_EQ(plane->Position().YDirection().Y(), c.yDirection);
        }
    }
    const double r0 = 0;
    EXPECT_TRUE(corvane::FaceSurface(ZelDtkAddTopoCylinder(b.body, b.shell, r0, o, n, u, zero, 0)).IsNull());
    // Handles of another body or of another kind are refused.
    Body other;
    // The shell belongs to b, not to other.
    EXPECT_EQ(ZelDtkAddTopoFace(other.body, b.shell, o, n, u, zero, 0), nullptr);
    // A shell is passed where a face is expected.
    EXPECT_EQ(ZelDtkAddTopoLoop(b.body, b.shell, nullptr, 1), nullptr);
    int notAHandle = 0;
    EXPECT_EQ(ZelDtkAddTopoLump(&notAHandle, nullptr), nullptr);
}

} // namespace
