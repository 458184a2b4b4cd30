// File references: meshes from STL files written as references relative to the world file, read back
// from there (also after moving the folder), shared files read once, older files without a unit line,
// and references that cannot be loaded kept from a save that would drop them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GraphicMesh.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectFile.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "modelio/MWZelProfile.h"
#include "vexel/STLOBJ.h"
#include "vexel/Vexel.h"

namespace {
// Saves a small scene whose meshes come from STL files, then checks the text written, the scene
// read back from it and whether that scene may be saved again. The fixture builds folder and scene
// in a temporary directory. Save writes the world and returns its decoded lines; tests that need a
// damaged or older file edit those lines and write them back as a plain file. Failures reach a
// test in two ways: through the error text and flags of the load, and through message boxes, which
// a RecordingReporter must be in place to record and answer before the read starts.
const char* const kTriangle =
    "solid part\r\n"
    "  facet normal 0 0 1\r\n    outer loop\r\n"
    "      vertex 0 0 0\r\n      vertex 1 0 0\r\n      vertex 0 1 0\r\n"
    "    endloop\r\n  endfacet\r\n"
    "endsolid part\r\n";

// Changes the first match only. Base's child A stands ahead of A_AGAIN in the saved text, so an
// edit of "stl/a.stl" hits A and leaves the second reference to the same file intact. A failed
// ASSERT here returns from this helper, not from the calling test.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Drops whole lines, line break included, wherever the text occurs in them, so the lines around
// them still follow each other without a blank one.
void EraseLines(std::string& text, const std::string& containing) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // One past the line break, or the end of the text when the last line has none; either way
        // start moves on and the loop ends.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (line.find(containing) == std::string::npos) out += line;
        start = end;
    }
    text = out;
}

// The decoded lines of a written file: a plain file of the same content.
std::string PlainText(const std::string& path) {
    CFile f;
    // EXPECT, not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    // Each decoded line gets its "\r\n" back, so the search patterns in the tests, which span
    // several lines, can match.
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// model/model.zelmdl refers to model/stl/a.stl (twice: a child of Base and a top-level copy) and to
// model/stl/b.stl (a top-level mesh carrying a node).
class ObjectFile : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(m_dir / "model" / "stl");
        WriteBytes(Path("model/stl/a.stl"), kTriangle);
        WriteBytes(Path("model/stl/b.stl"), kTriangle);
        // Set before the first Mesh call, which hands it to the reader. Against this world unit a
        // file of unit 1 gets scale 1 and a file of unit 2 gets 25.4.
        world.m_Unit = 1;
        auto* base = new C3dObjectNode;
        base->Name = "Base";
        world.AddObject(base, nullptr);
        world.AddObject(Mesh("model/stl/a.stl", 1), base);
        C3dObjectMesh* copy = Mesh("model/stl/a.stl", 1);
        // Both meshes of a.stl would otherwise be called A, the name the reader gives, and
        // FindObject could not tell them apart.
        copy->Name = "A_AGAIN";
        world.AddObject(copy, nullptr);
        C3dObjectMesh* b = Mesh("model/stl/b.stl", 2);
        world.AddObject(b, nullptr);
        auto* carried = new C3dObjectNode;
        carried->Name = "Carried";
        world.AddObject(carried, b);
        // Comes right behind A among Base's children, so it shows whether reading goes on in the
        // right place after a reference.
        auto* after = new C3dObjectNode;
        after->Name = "After";
        world.AddObject(after, base);
    }

    // Reads one STL file below the test folder. The caller owns the mesh until it is added to a
    // world; the unit test below never adds its mesh and holds it in a unique_ptr instead.
    C3dObjectMesh* Mesh(const char* file, int unit) {
        CSTLOBJ reader;
        C3dObjectMesh* mesh = reader.ReadOBJFile(&world, Path(file).c_str(), "shown", world.m_Unit, unit);
        EXPECT_NE(mesh, nullptr);
        // The reference is written from these fields: the path comes out relative to the world
        // file, as stl/a.stl, and the title as a, not as the "shown" passed to the reader.
        mesh->PathName = Path(file).c_str();
        mesh->FileName = reader.m_FileTitle;
        return mesh;
    }

    // Writes to the same file in the model folder each time, so the relative paths in the text
    // count from there, and returns the decoded lines rather than the raw bytes.
    std::string Save() {
        CString error;
        EXPECT_TRUE(world.SaveWorldFile(Path("model/model.zelmdl").c_str(), &camera, &error)) << error.GetString();
        return PlainText(Path("model/model.zelmdl"));
    }

    // A world that is not null may still be incomplete: the failure text is handed out in both
    // cases, and tests for damaged files expect a world together with "incomplete load".
    std::unique_ptr<C3dWorld> Read(const std::string& path, CString* error = nullptr) {
        CString failure;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &failure, nullptr));
        if (error) *error = failure;
        return back;
    }

    C3dWorld world;
    C3dCamera camera;
};
} // namespace

// Checks the text first, then renames the folder and loads from the new place, so that a stored
// full path would lead nowhere.
TEST_F(ObjectFile, MeshesAreWrittenAsReferencesAndReadBackAfterAMove) {
    const std::string text = Save();
    // (Decoded lines show a tab as four blanks.)
    EXPECT_NE(text.find("    C3dObjectFile {\r\n        File Type    < 1 >\r\n        File Path    < stl/a.stl >\r\n"
                        "        File Name    < a >\r\n        File Unit    < 1 >\r\n        Name          < A >"),
              std::string::npos);
    // No blank between the line break and the class name: B is written at the top level.
    EXPECT_NE(text.find("\nC3dObjectFile {\r\n    File Type    < 1 >\r\n    File Path    < stl/b.stl >"),
              std::string::npos);
    // No triangles of the meshes are stored.
    EXPECT_EQ(text.find("C3dObjectMesh {"), std::string::npos);

    std::filesystem::rename(m_dir / "model", m_dir / "moved");
    fw::RecordingReporter reporter;
    CString error;
    std::unique_ptr<C3dWorld> back = Read(Path("moved/model.zelmdl"), &error);
    ASSERT_NE(back, nullptr) << error.GetString();
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(back->m_LoadIncomplete, 0);

    // Expected state of each mesh after the move. B was saved with file unit 2 into a world of
    // unit 1, hence scale 25.4, while the two uses of a.stl have unit 1 and stay at 1.
    struct Expect {
        const char* name;
        const char* parent; // "" at the top level
        const char* file;
        int unit;
        double scale;
    } expected[] = {{"A", "Base", "moved/stl/a.stl", 1, 1},
                    {"A_AGAIN", "", "moved/stl/a.stl", 1, 1},
                    {"B", "", "moved/stl/b.stl", 2, 25.4}};
    for (const Expect& e : expected) {
        auto* mesh = dynamic_cast<C3dObjectMesh*>(back->FindObject(e.name));
        ASSERT_NE(mesh, nullptr) << e.name;
        // A top-level object has no Parent; the empty string stands in for it and matches the ""
        // in the table.
        EXPECT_EQ(CString(mesh->Parent ? mesh->Parent->Name : CString()), e.parent) << e.name;
        EXPECT_EQ(mesh->FileType, 1);
        EXPECT_EQ(mesh->FileUnit, e.unit);
        // The relative path of the reference has become a full one again, now below the moved
        // folder.
        EXPECT_EQ(mesh->PathName, Path(e.file).c_str());
        ASSERT_NE(mesh->m_GraphicMesh, nullptr) << e.name;
        EXPECT_DOUBLE_EQ(mesh->m_GraphicMesh->GetScale(), e.scale);
        // A and A_AGAIN share vertex data, yet each graphic mesh must name its own object as
        // owner.
        EXPECT_EQ(mesh->m_GraphicMesh->GetOwner(), mesh);
    }
    // Children of a reference and the siblings after one keep their places.
    C3dObject* carried = back->FindObject("Carried");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->Parent, back->FindObject("B"));
    C3dObject* after = back->FindObject("After");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Parent, back->FindObject("Base"));
    // Base, A_AGAIN and B. The scene has six objects, but A and After hang under Base and Carried
    // under B.
    EXPECT_EQ(back->m_ObjectArray.GetCount(), 3);
}

TEST_F(ObjectFile, AFileReferredToTwiceIsReadOnce) {
    Save();
    std::unique_ptr<C3dWorld> back = Read(Path("model/model.zelmdl"));
    ASSERT_NE(back, nullptr);
    auto* first = dynamic_cast<C3dObjectMesh*>(back->FindObject("A"));
    auto* second = dynamic_cast<C3dObjectMesh*>(back->FindObject("A_AGAIN"));
    ASSERT_TRUE(first && second && first->m_GraphicMesh && second->m_GraphicMesh);
    // Copies share the GPU mesh's data.
    EXPECT_EQ(first->m_GraphicMesh->Vertices().data(), second->m_GraphicMesh->Vertices().data());
}

// Each case spoils the reference of A in a good file. The load must go on without A, report itself
// incomplete and then refuse to save, since a save would lose the reference for good.
TEST_F(ObjectFile, ReferencesThatCannotBeLoadedArePassedOverAndKeepTheFileFromASave) {
    const std::string good = Save();
    // The device case names a path that exists on Linux but must be reported like a missing file,
    // and the damaged case points at the world file itself, which is there but holds no STL data.
    // The other two use a type number that is not known and a name that does not exist.
    struct Case {
        const char* name;
        // Where the pattern covers two lines it contains eight blanks of indent, so it fits a
        // reference one level down and not a top-level one.
        const char* from;
        const char* to;
        int answer;           // to the question for a missing file
        const char* message;  // the library's box, "" for none
    } cases[] = {
        {"unknown type", "File Type    < 1 >\r\n        File Path    < stl/a.stl >",
         "File Type    < 7 >\r\n        File Path    < stl/a.stl >", IDNO, ""},
        {"missing file", "File Path    < stl/a.stl >", "File Path    < stl/gone.stl >", IDNO,
         "STL file \"gone\" will not be added to the session since the file was not found in the given path"},
        {"a device", "File Path    < stl/a.stl >", "File Path    < /dev/zero >", IDNO,
         "STL file \"zero\" will not be added to the session since the file was not found in the given path"},
        {"damaged file", "File Path    < stl/a.stl >", "File Path    < model.zelmdl >", IDNO,
         "Error reading stl file "},
    };
    for (const Case& c : cases) {
        std::string text = good;
        Replace(text, c.from, c.to);
        WriteBytes(Path("model/edited.zelmdl"), text);
        // Made anew for each case, so a box from an earlier case cannot satisfy the search below.
        fw::RecordingReporter reporter;
        // Must be set before the read, which may ask about the missing file while it runs. IDNO
        // means go on without it.
        reporter.Answer(c.answer);
        CString error;
        std::unique_ptr<C3dWorld> back = Read(Path("model/edited.zelmdl"), &error);
        ASSERT_NE(back, nullptr) << c.name << ": " << error.GetString();
        EXPECT_EQ(error, "incomplete load") << c.name;
        EXPECT_EQ(back->m_LoadIncomplete, 1) << c.name;
        // The mesh is left out altogether, unlike a profile object, which stays without its
        // profile.
        EXPECT_EQ(back->FindObject("A"), nullptr) << c.name;
        // What follows the reference is read in its place.
        ASSERT_NE(back->FindObject("After"), nullptr) << c.name;
        EXPECT_EQ(back->FindObject("After")->Parent, back->FindObject("Base")) << c.name;
        ASSERT_NE(back->FindObject("Carried"), nullptr) << c.name;
        // The second reference still has the good path, so one failure does not affect another use
        // of the file.
        EXPECT_NE(back->FindObject("A_AGAIN"), nullptr) << c.name;
        // A case with an empty message starts out as satisfied; it demands no box, but does not
        // forbid one either.
        bool shown = !*c.message;
        // rfind from position 0 tests the beginning of the text only, because the message for a
        // damaged file goes on after the part given in the table.
        for (const auto& box : reporter.Boxes())
            if (std::string(box.request.text.GetString()).rfind(c.message, 0) == 0) shown = true;
        EXPECT_TRUE(shown) << c.name;
        CString saveError;
        EXPECT_FALSE(back->SaveWorldFile(Path("model/edited.zelmdl").c_str(), &camera, &saveError)) << c.name;
        // The bytes must be those written by the test: the refusal has to come before the target
        // file is opened for writing, which would empty it.
        EXPECT_EQ(ReadBytes(Path("model/edited.zelmdl")), text) << c.name;
    }
}

// Covers the four ways a profile gets in, extrude and lathe by two readers each. As with meshes,
// the world file must hold references and no geometry, and they must survive a move of the folder.
TEST_F(ObjectFile, ProfileReferencesAreReadAgainFromTheirFiles) {
    std::filesystem::create_directories(m_dir / "model" / "prof");
    CMWZelExtrude extrude;
    extrude.AddPoint(0, 0, 0);
    extrude.AddPoint(4, 0, 0);
    // Two points and one arc make the three segments expected below; the sweep has two points and
    // two segments.
    extrude.AddArc(4, 2, 0, 4, 4, 0, 3);
    // The 6 is the depth; it is stored in the profile file and must come back as m_Depth of each
    // extrude.
    ASSERT_TRUE(extrude.WriteFile(Path("model/prof/p.xtr").c_str(), 0, 6));
    CMWZelSweep sweep;
    sweep.AddPoint(1, 0, 0);
    sweep.AddPoint(1, 2, 0);
    ASSERT_TRUE(sweep.WriteFile(Path("model/prof/p.sor").c_str()));
    const std::string xtr = Path("model/prof/p.xtr"), sor = Path("model/prof/p.sor");
    // Called after the read, so that the name and path given here are the ones that get saved.
    // FileType is not set by the test.
    auto add = [&](C3dObject* o, const char* name, C3dObject* parent, const std::string& file) {
        o->Name = name;
        o->PathName = file.c_str();
        world.AddObject(o, parent);
    };
    auto* e1 = new C3dObjectSplineExtrude;
    ASSERT_EQ(e1->ReadDornik(xtr.c_str(), 1, 0), 1);
    add(e1, "E1", nullptr, xtr);
    auto* e2 = new C3dObjectSplineExtrude;
    ASSERT_EQ(e2->ReadDornik(xtr.c_str(), 1, 0), 1);
    add(e2, "E2", world.FindObject("Base"), xtr);
    auto* ev = new C3dObjectSplineExtrude;
    ASSERT_EQ(ev->ReadVericut(nullptr, xtr.c_str(), 1, 1), 1);
    add(ev, "EV", nullptr, xtr);
    auto* l = new C3dObjectSplineLathe;
    ASSERT_EQ(l->ReadDornik(sor.c_str(), 1, 0), 1);
    add(l, "L", nullptr, sor);
    auto* lv = new C3dObjectSplineLathe;
    ASSERT_EQ(lv->ReadVericut(nullptr, sor.c_str(), 1, 1), 1);
    add(lv, "LV", nullptr, sor);
    const std::string text = Save();
    EXPECT_EQ(text.find("C3dObjectSplineExtrude {"), std::string::npos);
    EXPECT_EQ(text.find("C3dObjectSplineLathe {"), std::string::npos);
    // Four blanks of indent make this the top-level E1; the same lines for E2, under Base, have
    // eight.
    EXPECT_NE(text.find("File Type    < 12 >\r\n    File Path    < prof/p.xtr >"), std::string::npos);

    std::filesystem::rename(m_dir / "model", m_dir / "moved");
    fw::RecordingReporter reporter;
    CString error;
    std::unique_ptr<C3dWorld> back = Read(Path("moved/model.zelmdl"), &error);
    ASSERT_NE(back, nullptr) << error.GetString();
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(back->m_LoadIncomplete, 0);
    // The type tells which reader made the object: 12 and 11 for ReadDornik, 23 and 22 for
    // ReadVericut, the extrude first in each pair.
    struct Expect {
        const char* name;
        bool lathe;
        int type;
        const char* file;
        int segments;
        const char* parent;
    } expected[] = {{"E1", false, 12, "moved/prof/p.xtr", 3, ""},
                    {"E2", false, 12, "moved/prof/p.xtr", 3, "Base"},
                    {"EV", false, 23, "moved/prof/p.xtr", 3, ""},
                    {"L", true, 11, "moved/prof/p.sor", 2, ""},
                    {"LV", true, 22, "moved/prof/p.sor", 2, ""}};
    for (const Expect& e : expected) {
        C3dObject* o = back->FindObject(e.name);
        ASSERT_NE(o, nullptr) << e.name;
        EXPECT_EQ(CString(o->Parent ? o->Parent->Name : CString()), e.parent) << e.name;
        EXPECT_EQ(o->FileType, e.type) << e.name;
        EXPECT_EQ(o->PathName, Path(e.file).c_str()) << e.name;
        // Lathe and extrude keep their profile in different fields; once fetched, both are checked
        // alike.
        CMWZelSegmentArray* profile = nullptr;
        if (e.lathe) {
            auto* lathe = dynamic_cast<C3dObjectSplineLathe*>(o);
            ASSERT_NE(lathe, nullptr) << e.name;
            profile = lathe->m_SweepProfile;
        } else {
            auto* ext = dynamic_cast<C3dObjectSplineExtrude*>(o);
            ASSERT_NE(ext, nullptr) << e.name;
            EXPECT_EQ(ext->m_Depth, 6) << e.name;
            profile = ext->m_ExtrudeProfile;
        }
        ASSERT_NE(profile, nullptr) << e.name;
        EXPECT_EQ(profile->GetCount(), e.segments) << e.name;
        ASSERT_NE(o->Vertices, nullptr) << e.name;
        // A profile alone is not enough: the surface must have been built from it as well.
        EXPECT_GT(o->Vertices->GetCount(), 0) << e.name;
    }
}

// Unlike a mesh, an object whose profile fails to load stays in the tree with an empty profile.
// The load still counts as incomplete and a save is still refused.
TEST_F(ObjectFile, AProfileThatCannotBeReadKeepsItsObjectAndTheFileFromASave) {
    const std::string good = Save();
    // The first case hands an STL file to the extrude reader; the second names a lathe file that
    // does not exist, and IDNO declines to look for it.
    struct Case {
        const char* name;
        const char* to;
        int answer;
        const char* message;
    } cases[] = {
        {"not a profile", "File Type    < 12 >\r\n        File Path    < stl/a.stl >", IDNO,
         "Could not open extrude file."},
        {"missing, not looked for", "File Type    < 11 >\r\n        File Path    < prof/gone.sor >", IDNO, ""},
    };
    for (const Case& c : cases) {
        std::string text = good;
        Replace(text, "File Type    < 1 >\r\n        File Path    < stl/a.stl >", c.to);
        WriteBytes(Path("model/edited.zelmdl"), text);
        fw::RecordingReporter reporter;
        reporter.Answer(c.answer);
        CString error;
        std::unique_ptr<C3dWorld> back = Read(Path("model/edited.zelmdl"), &error);
        ASSERT_NE(back, nullptr) << c.name << ": " << error.GetString();
        EXPECT_EQ(error, "incomplete load") << c.name;
        // The object is there, without a profile, in its place.
        auto* a = dynamic_cast<C3dObjectSpline*>(back->FindObject("A"));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->Parent, back->FindObject("Base")) << c.name;
        EXPECT_EQ(a->m_ProfilePath->GetCount(), 0) << c.name;
        ASSERT_NE(back->FindObject("After"), nullptr) << c.name;
        bool shown = !*c.message;
        // The whole text must be equal here, not just its beginning.
        for (const auto& box : reporter.Boxes())
            if (box.request.text == c.message) shown = true;
        EXPECT_TRUE(shown) << c.name;
        CString saveError;
        EXPECT_FALSE(back->SaveWorldFile(Path("model/edited.zelmdl").c_str(), &camera, &saveError)) << c.name;
        EXPECT_EQ(ReadBytes(Path("model/edited.zelmdl")), text) << c.name;
    }
}

// IDCANCEL ends the load at the first missing file, where IDNO would pass over it and go on.
TEST_F(ObjectFile, CancelAtAMissingFileKeepsWhatWasReadAndReadsNothingAfter) {
    std::string text = Save();
    Replace(text, "File Path    < stl/a.stl >", "File Path    < stl/gone.stl >");
    WriteBytes(Path("model/edited.zelmdl"), text);
    fw::RecordingReporter reporter;
    reporter.Answer(IDCANCEL);
    CString error;
    std::unique_ptr<C3dWorld> back = Read(Path("model/edited.zelmdl"), &error);
    ASSERT_NE(back, nullptr) << error.GetString();
    // ASSERT, because the next line takes the first box. One box also shows that nothing more was
    // asked after the cancel.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find("stl/gone.stl"), std::string::npos);
    EXPECT_EQ(error, "incomplete load");
    // The flag is 1 after a cancelled load, whatever its name suggests.
    EXPECT_EQ(back->m_ContinueLoading, 1);
    ASSERT_NE(back->FindObject("Base"), nullptr);
    // A is the missing mesh and the others come after it in the file. Base stays because its own
    // block had begun before the reference was reached.
    for (const char* name : {"A", "After", "A_AGAIN", "B", "Carried"})
        EXPECT_EQ(back->FindObject(name), nullptr) << name;
    EXPECT_FALSE(back->SaveWorldFile(Path("model/edited.zelmdl").c_str(), &camera, &error));
}

TEST_F(ObjectFile, TheFileUnitComesFromTheReferenceOrInOlderFilesFromTheParentOrWorld) {
    // One reference block read on its own, as written at 1.25 or in the layout of 1.09 (no unit lines,
    // no pair lines, no group flag, two lines before the children).
    std::unique_ptr<C3dObjectMesh> mesh(Mesh("model/stl/b.stl", 2));
    {
        CFile f;
        ASSERT_TRUE(f.Open(Path("model/ref.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        WriteDefinitionLine(ar, "// Version: 1.25\r\n");
        C3dObjectFile::WriteReference(ar, 125, &world, mesh.get());
        // The archive buffers its output, so it is closed, and thereby flushed, before the file
        // under it.
        ar.Close();
        f.Close();
    }
    // The extra line marks where the block ends: a reader that takes too many or too few lines
    // will not find NEXT as its next one.
    const std::string written = PlainText(Path("model/ref.txt")) + "NEXT\r\n";
    // The file was written with unit 2. At 1.25 that line decides: world 1 gives 25.4, and world 2
    // gives 1 even under a parent of unit 1. At 1.09 the parent's unit is taken: 2 in world 1
    // gives 25.4, 1 in world 2 gives 1 / 25.4. Without a parent the world's own unit is taken, so
    // the scale is 1.
    struct Case {
        int version;
        int worldUnit;
        int parentUnit; // 0: no parent
        double scale;
    } cases[] = {{125, 1, 0, 25.4}, {125, 2, 1, 1}, {109, 1, 2, 25.4}, {109, 2, 1, 1 / 25.4}, {109, 2, 0, 1}};
    for (const Case& c : cases) {
        std::string text = written;
        if (c.version == 109) {
            for (const char* newer : {"File Unit", "GroupObject", "Pair Compare", "Pair Marked"})
                EraseLines(text, newer);
            // The brace followed by NEXT is the one that closes the block, so the two extra lines
            // go in at its very end.
            Replace(text, "}\r\nNEXT", "one\r\ntwo\r\n}\r\nNEXT");
        }
        WriteBytes(Path("model/ref.txt"), text);
        C3dWorld target;
        target.m_Unit = c.worldUnit;
        C3dObjectNode* parent = nullptr;
        if (c.parentUnit) {
            parent = new C3dObjectNode;
            parent->Unit = c.parentUnit;
            target.AddObject(parent, nullptr);
        }
        CFile f;
        ASSERT_TRUE(f.Open(Path("model/ref.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile definition(ar);
        CString line;
        // Steps over the version line. The next read takes the opening line, because Serialize
        // starts with the first key inside the block.
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        EXPECT_EQ(line, "C3dObjectFile {");
        C3dObjectFile reference;
        reference.Serialize(ar, c.version, &target, parent);
        EXPECT_FALSE(definition.HasFailed()) << c.version << ": " << definition.Failure().GetString();
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        EXPECT_EQ(line, "NEXT") << c.version;
        auto* made = dynamic_cast<C3dObjectMesh*>(target.FindObject("B"));
        ASSERT_NE(made, nullptr) << c.version;
        EXPECT_EQ(made->Parent, parent);
        EXPECT_EQ(reference.m_FileName, "b");
        // The reference keeps the relative path as read, while the mesh made from it gets the full
        // one.
        EXPECT_EQ(reference.m_FilePath, "stl/b.stl");
        EXPECT_EQ(made->PathName, Path("model/stl/b.stl").c_str());
        ASSERT_NE(made->m_GraphicMesh, nullptr);
        EXPECT_DOUBLE_EQ(made->m_GraphicMesh->GetScale(), c.scale) << c.version << " " << c.worldUnit;
    }
}
