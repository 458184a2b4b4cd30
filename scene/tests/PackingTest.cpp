// Packing a model: the files its objects refer to land in the package folder under unique names,
// meshes below plain nodes included; failures are reported and leave the object's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// Sets up two folders that each hold a part.stl with different contents, so a copy that overwrites
// or confuses them shows up in the bytes.
class Packing : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        std::filesystem::create_directories(m_dir / "a");
        std::filesystem::create_directories(m_dir / "b");
        WriteBytes(Path("a/part.stl"), "solid A");
        WriteBytes(Path("b/part.stl"), "solid B");
        WriteBytes(Path("b/Base.STL"), "solid base");
        WriteBytes(Path("model.zelmdl"), "model");
    }
    // The object is handed to the world and the returned pointer is just for checking; the tests
    // never delete it. A null parent puts the mesh at the top level.
    C3dObjectMesh* Mesh(const char* name, const std::string& file, C3dObject* parent)
    {
        auto* m = new C3dObjectMesh;
        m->Name = name;
        m->PathName = file.c_str();
        m_world.AddObject(m, parent);
        return m;
    }
    // A node has no file of its own, so PathName stays empty and packing must pass through it to
    // its children.
    C3dObjectNode* Node(const char* name, C3dObject* parent)
    {
        auto* n = new C3dObjectNode;
        n->Name = name;
        m_world.AddObject(n, parent);
        return n;
    }
    C3dWorld m_world;
};

TEST_F(Packing, SameNamedFilesFromTwoFoldersAreBothKeptAndNodesAreWalked)
{
    C3dObjectNode* assembly = Node("Assembly", nullptr);
    C3dObjectMesh* left = Mesh("Left", Path("a/part.stl"), assembly);
    C3dObjectNode* inner = Node("Inner", assembly);
    // This mesh is two nodes deep, so it is found only if the walk descends through every level.
    C3dObjectMesh* right = Mesh("Right", Path("b/part.stl"), inner);
    C3dObjectMesh* base = Mesh("Base", Path("b/Base.STL"), nullptr);
    C3dObjectMesh* onBase = Mesh("On base", Path("a/part.stl"), base); // the same file again

    CStringArray failures;
    // Neither out nor deep exists yet; packing has to create the folders itself.
    const std::string target = Path("out/deep/model.zelmdl");
    ASSERT_TRUE(m_world.SaveCase("stl", target.c_str(), "", Path("model.zelmdl").c_str(), &m_world, &failures));
    EXPECT_EQ(failures.GetSize(), 0);
    EXPECT_EQ(ReadBytes(target), "model");
    const std::filesystem::path stl = m_dir / "out" / "deep" / "stl";
    // Packing rewrites PathName to the copy and keeps the source in OldPathName. The two files
    // share a name, so one copy has to be renamed within the same folder.
    ASSERT_NE(left->PathName, right->PathName);
    EXPECT_EQ(std::filesystem::path(left->PathName.GetString()).parent_path(), stl);
    EXPECT_EQ(std::filesystem::path(right->PathName.GetString()).parent_path(), stl);
    EXPECT_EQ(ReadBytes(left->PathName.GetString()), "solid A");
    EXPECT_EQ(ReadBytes(right->PathName.GetString()), "solid B");
    EXPECT_EQ(ReadBytes(base->PathName.GetString()), "solid base");
    EXPECT_EQ(onBase->PathName, left->PathName); // one copy per source file
    EXPECT_EQ(left->OldPathName, Path("a/part.stl").c_str());
    EXPECT_EQ(right->OldPathName, Path("b/part.stl").c_str());
    EXPECT_TRUE(assembly->PathName.IsEmpty());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(stl)) {
        (void)entry;
        ++files;
    }
    // Four meshes give three files: the two different part.stl and Base.STL. The mesh that repeats
    // a/part.stl shares the first copy.
    EXPECT_EQ(files, 3);
}

TEST_F(Packing, FailuresAreReportedAndKeepThePath)
{
    C3dObjectMesh* missing = Mesh("Gone", Path("a/gone.stl"), nullptr);
    // A folder exists as a path but cannot be packed as a file, so it must count as a failure just
    // like the missing one.
    C3dObjectMesh* folder = Mesh("Folder", Path("b"), nullptr);
    C3dObjectMesh* good = Mesh("Good", Path("a/part.stl"), nullptr);
    CStringArray failures;
    // The result is false as soon as something fails, but packing does not stop there: the good
    // mesh, which comes after both failures, and the model itself are still copied.
    EXPECT_FALSE(m_world.SaveCase("", Path("out/model.zelmdl").c_str(), "", Path("model.zelmdl").c_str(), &m_world,
                                  &failures));
    EXPECT_EQ(failures.GetSize(), 2);
    EXPECT_EQ(missing->PathName, Path("a/gone.stl").c_str());
    EXPECT_TRUE(missing->OldPathName.IsEmpty());
    EXPECT_EQ(folder->PathName, Path("b").c_str());
    // With an empty sub-folder name the files land directly beside the model.
    EXPECT_EQ(good->PathName, Path("out/part.stl").c_str());
    EXPECT_EQ(ReadBytes(Path("out/model.zelmdl")), "model");
}

// Names from the model and the sub-folder never reach outside the package folder, and a packed
// file never replaces the packed model.
TEST_F(Packing, NothingIsWrittenOutsideThePackageFolder)
{
    // The world has no meshes yet, so the outcome depends on the sub-folder name alone. Going up a
    // level and absolute paths are refused, while a nested relative path is accepted and created.
    struct Case {
        const char* subFolder;
        bool accepted;
    } const cases[] = {{"../escape", false}, {"/tmp/abs", false}, {"parts/stl", true}};
    for (const Case& c : cases) {
        CStringArray failures;
        const bool ok =
            m_world.SaveCase(c.subFolder, Path("pkg/model.zelmdl").c_str(), "", "", &m_world, &failures);
        EXPECT_EQ(ok, c.accepted) << c.subFolder;
        // A refusal must also leave an entry in the list, so the result and the list always agree.
        EXPECT_EQ(failures.GetSize() == 0, c.accepted) << c.subFolder;
    }
    // From pkg, "../escape" would have led to this place, so its absence shows that nothing was
    // created before the refusal.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "pkg" / "parts" / "stl"));

    WriteBytes(Path("b/model.zelmdl"), "not the model");
    // The mesh file has the same name as the packed model, and with no sub-folder both want the
    // same path. The mesh copy has to take another name, so both contents can be read back below.
    C3dObjectMesh* clash = Mesh("Clash", Path("b/model.zelmdl"), nullptr);
    ASSERT_TRUE(m_world.SaveCase("", Path("pkg/model.zelmdl").c_str(), "", Path("model.zelmdl").c_str(), &m_world,
                                 nullptr));
    EXPECT_EQ(ReadBytes(Path("pkg/model.zelmdl")), "model");
    EXPECT_EQ(ReadBytes(clash->PathName.GetString()), "not the model");
    EXPECT_TRUE(C3dWorld::checkFileExists(clash->PathName));
    EXPECT_FALSE(C3dWorld::checkFileExists(Path("pkg/nothing").c_str()));
}

} // namespace
