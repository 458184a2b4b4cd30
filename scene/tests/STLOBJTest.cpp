/*
 * Reads small text STL files from a temporary folder and checks the mesh object the reader builds:
 * its name, directory, units, scale and bounds. Each import test writes its files first, runs a
 * new reader for each case and then looks at the message boxes gathered by a recording reporter. A
 * good file must leave no box, while a bad one must give exactly one box and no object.
 */
#include <gtest/gtest.h>

#include "GraphicMesh.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/STLOBJ.h"

namespace {
// One triangle whose corners reach from 0 to 1 in x and y, so the largest x of an imported mesh
// equals its scale factor.
const char* const kTriangle =
    "solid part\n"
    "  facet normal 0 0 1\n    outer loop\n"
    "      vertex 0 0 0\n      vertex 1 0 0\n      vertex 0 1 0\n"
    "    endloop\n  endfacet\n"
    "endsolid part\n";

class STLImport : public TempDirTest {};
} // namespace

TEST(STLScale, DependsOnTheWorldUnitOnceTheUnitsDiffer)
{
    // World unit 1 is multiplied by 25.4 and world unit 2 divided by it whenever the file unit
    // differs, even for file unit 0. Equal units, or a world unit other than 1 and 2, give 1.
    struct Case {
        int world, file;
        double factor;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {0, 0, 1}, {1, 2, 25.4}, {1, 0, 25.4},
                 {2, 1, 1 / 25.4}, {2, 0, 1 / 25.4}, {0, 1, 1}, {3, 2, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CSTLOBJ::ScaleFactor(c.world, c.file), c.factor) << c.world << " " << c.file;
}

TEST_F(STLImport, NamesTheMeshAfterTheFileAndReadsItScaled)
{
    // The name is the file title in capitals, with blanks, '-' and '+' turned into '_'. The
    // extension goes when it is written .stl or .STL; .Stl stays part of the name. Dots inside the
    // title are kept, as in a.b.stl, which becomes A.B.
    struct Case {
        const char* file;      // written in the test folder
        const char* namedAs;   // path given to the reader, "%s" = the test folder
        const char* name;
        const char* directory; // "%s" = the test folder
        int world, fileUnit;
        double scale;
    } cases[] = {
        {"base plate-2+x.stl", "%s/base plate-2+x.stl", "BASE_PLATE_2_X", "%s", 1, 1, 1},
        {"base plate-2+x.stl", "%s/base plate-2+x.stl", "BASE_PLATE_2_X", "%s", 1, 2, 25.4},
        {"base plate-2+x.stl", "%s/base plate-2+x.stl", "BASE_PLATE_2_X", "%s", 2, 1, 1 / 25.4},
        {"Bracket.STL", "%s/Bracket.STL", "BRACKET", "%s", 1, 1, 1},
        {"Bracket.Stl", "%s/Bracket.Stl", "BRACKET.STL", "%s", 1, 1, 1},
        {"a.b.stl", "%s/a.b.stl", "A.B", "%s", 1, 1, 1},
    };
    fw::RecordingReporter reporter;
    for (const Case& c : cases) {
        WriteBytes(Path(c.file), kTriangle);
        CString path, directory;
        path.Format(c.namedAs, m_dir.string().c_str());
        directory.Format(c.directory, m_dir.string().c_str());
        CSTLOBJ reader;
        // The caller owns the returned object, so the smart pointer releases it at the end of each
        // case.
        std::unique_ptr<C3dObjectMesh> mesh(reader.ReadOBJFile(nullptr, path, "shown", c.world, c.fileUnit));
        ASSERT_NE(mesh, nullptr) << c.file;
        EXPECT_EQ(mesh->Name, c.name);
        EXPECT_EQ(reader.m_Directory, directory);
        EXPECT_EQ(mesh->FileType, 1);
        EXPECT_EQ(mesh->FileUnit, c.fileUnit);
        ASSERT_NE(mesh->m_GraphicMesh, nullptr);
        EXPECT_DOUBLE_EQ(mesh->m_GraphicMesh->GetScale(), c.scale);
        // The far corner is the vertex at x = 1 after scaling, for example 25.4 for a file of unit
        // 2 in a world of unit 1.
        EXPECT_NEAR(mesh->m_GraphicMesh->BoundingBox()[1].x, c.scale, 1e-6);
        EXPECT_EQ(mesh->m_GraphicMesh->GetOwner(), mesh.get());
        // Its bounds are those of the GPU mesh (fit all and culling use them).
        C3dBoundingBox bounds;
        ASSERT_TRUE(mesh->GetShapeBounds(&bounds)) << c.file;
        EXPECT_NEAR(bounds.m_dMax[0], c.scale, 1e-6);
        EXPECT_NEAR(bounds.m_dMin[1], 0, 1e-6);
        // The triangles stay in the GPU mesh.
        EXPECT_EQ(mesh->m_Triangles, nullptr);
    }
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(STLImport, WindowsPathsSplitAtTheBackslash)
{
    struct Case {
        const char* path; // relative to the test folder
        const char* title;
        const char* directory;
    } cases[] = {{"bolt.stl", "bolt", ""},
                 {"sub\\bolt-2.stl", "bolt-2", "sub"},
                 {"sub/bolt-2.stl", "bolt-2", "sub"},
                 {"sub\\deeper\\nut.stl", "nut", "sub\\deeper"}};
    const auto previous = std::filesystem::current_path();
    // The cases use relative paths, so the working directory of the whole process is moved into
    // the test folder and has to be put back before the test ends.
    std::filesystem::current_path(m_dir);
    std::filesystem::create_directories("sub/deeper");
    WriteBytes("bolt.stl", kTriangle);
    // The files are created with '/' but partly read with a backslash. The reader has to open them
    // either way, and m_Directory keeps the separators it was given.
    WriteBytes("sub/bolt-2.stl", kTriangle);
    WriteBytes("sub/deeper/nut.stl", kTriangle);
    fw::RecordingReporter reporter;
    for (const Case& c : cases) {
        CSTLOBJ reader;
        std::unique_ptr<C3dObjectMesh> mesh(reader.ReadOBJFile(nullptr, c.path, "x", 1, 1));
        // This check does not leave the function on failure, so the working directory is still
        // restored below.
        EXPECT_NE(mesh, nullptr) << c.path;
        EXPECT_EQ(reader.m_FileTitle, c.title);
        EXPECT_EQ(reader.m_Directory, c.directory);
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(STLImport, MissingOrDamagedFilesAreReportedAndGiveNoObject)
{
    // The text breaks off inside a vertex line, with two of the three coordinates present.
    WriteBytes(Path("broken.stl"), "solid part\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0\n");
    WriteBytes(Path("empty.stl"), "");
    std::filesystem::create_directories(Path("folder.stl"));
    // A folder and a device count as not found, just like a missing path, and that message uses
    // the shown name. A file that opens but cannot be parsed is reported with its full path.
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {Path("missing.stl"),
         "STL file \"Shown Name\" will not be added to the session since the file was not found in the given path"},
        {Path("folder.stl"),
         "STL file \"Shown Name\" will not be added to the session since the file was not found in the given path"},
        {"/dev/null",
         "STL file \"Shown Name\" will not be added to the session since the file was not found in the given path"},
        {Path("broken.stl"), "Error reading stl file " + Path("broken.stl")},
        {Path("empty.stl"), "Error reading stl file " + Path("empty.stl")},
    };
    for (const Case& c : cases) {
        // A new reporter for each case keeps the count of boxes at one; a shared one would add up
        // the earlier messages.
        fw::RecordingReporter reporter;
        CSTLOBJ reader;
        EXPECT_EQ(reader.ReadOBJFile(nullptr, c.path.c_str(), "Shown Name", 1, 1), nullptr) << c.path;
        ASSERT_EQ(reporter.Boxes().size(), 1u) << c.path;
        EXPECT_EQ(std::string(reporter.Boxes()[0].request.text.GetString()), c.message);
    }
}
