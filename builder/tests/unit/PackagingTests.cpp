// Packing a model and its mesh files in temporary folders.
#include "BuilderTestSupport.h"

#include "core/Packaging.h"

#include <fstream>

namespace {

using namespace dravik;
namespace fs = std::filesystem;

class PackagingTest : public ActiveDocumentTest {
protected:
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before the path is returned.
    CString Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string().c_str();
    }
    // A file that cannot be opened reads as an empty string, so a copy that was not made shows up
    // as a text mismatch.
    static std::string Read(const CString& path) {
        std::ifstream in(path.GetString());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A top-level object with a source file (null path: a plain node).
    C3dObject* AddFile(const CString& path, C3dObject* parent = nullptr) {
        auto* object = new C3dObjectNode;
        object->PathName = path;
        World().AddObject(object, parent);
        return object;
    }
    // The written model's references, as the save saw them.
    std::vector<CString> written;
    // The lambda stands in for the save step and runs while the objects carry their packed paths,
    // which is the only moment these can be seen. It records each top-level object followed by its
    // direct children, and writes no file itself.
    PackageResult Pack(const CString& dirName, const CString& dest, const CString& modelPath) {
        return PackageMachine(World(), dirName, dest, modelPath, [&](const CString&) {
            for (int i = 0; i < World().m_ObjectArray.GetCount(); ++i) {
                C3dObject* o = World().m_ObjectArray.GetAt(i);
                written.push_back(o->PathName);
                for (int j = 0; j < o->Children.GetCount(); ++j)
                    written.push_back(o->Children.GetAt(j)->PathName);
            }
            return true;
        });
    }
};

TEST_F(PackagingTest, MeshesLandInTheFolderAndTheOpenModelKeepsItsPaths) {
    const CString a = Write(dir / "src" / "base.stl", "base");
    const CString b = Write(dir / "other" / "base.stl", "other base"); // same name, other folder
    const CString model = Write(dir / "src" / "m.zelmdl", "model");
    AddFile(a);
    AddFile(b);
    const CString dest = (dir / "pack" / "m.zelmdl").string().c_str();
    // Only the destination folder is created here; the "parts" folder below it is left to
    // PackageMachine.
    fs::create_directories(dir / "pack");
    const PackageResult result = Pack("parts", dest, model);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.failures.GetCount(), 0);
    ASSERT_EQ(written.size(), 2u);
    // Both sources are called base.stl, so one copy needs another name. The two content checks
    // below prove that neither overwrote the other.
    EXPECT_NE(written[0], written[1]);
    EXPECT_EQ(fs::path(written[0].GetString()).parent_path(), dir / "pack" / "parts");
    EXPECT_EQ(Read(written[0]), "base");
    EXPECT_EQ(Read(written[1]), "other base");
    // The save callback writes nothing, so this text can only come from copying the existing model
    // file to the destination.
    EXPECT_EQ(Read(dest), "model");
    // The packed paths are in place for the save only. Afterwards the open model must point at the
    // original files again, or later work would read and change the package.
    EXPECT_EQ(World().m_ObjectArray.GetAt(0)->PathName, a);
    EXPECT_EQ(World().m_ObjectArray.GetAt(1)->PathName, b);
}

TEST_F(PackagingTest, EmptyFolderNameCopiesBesideTheModelAndUnreadableFilesAreListed) {
    const CString a = Write(dir / "src" / "arm.stl", "arm");
    const CString missing = (dir / "src" / "gone.stl").string().c_str();
    AddFile(a);
    AddFile(missing);
    fs::create_directories(dir / "pack");
    const CString dest = (dir / "pack" / "m.zelmdl").string().c_str();
    // The empty model path means there is no saved model file to copy, and packing must still go
    // through.
    const PackageResult result = Pack("", dest, CString());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(fs::path(written[0].GetString()), dir / "pack" / "arm.stl");
    // An unreadable mesh does not stop the packing: its object keeps the old reference and the
    // file is reported in the failures.
    EXPECT_EQ(written[1], missing); // kept its reference
    ASSERT_EQ(result.failures.GetCount(), 1);
    EXPECT_NE(result.failures.GetAt(0).Find("gone.stl"), -1);
    EXPECT_NE(PackageFailureMessage(result.failures).Find("gone.stl"), -1);
}

TEST_F(PackagingTest, DestinationChecksAndFilesFromOutsideTheModelFolder) {
    fs::create_directories(dir / "pack");
    const struct {
        CString dest;
        bool ok;
    } cases[] = {
        {"", false},
        {"relative/m.zelmdl", false},
        {(dir / "nowhere" / "m.zelmdl").string().c_str(), false},
        {(dir / "pack").string().c_str(), false},
        {(dir / "pack" / "m.zelmdl").string().c_str(), true},
    };
    // CheckPackageDestination returns a message, and an empty one means the path is accepted. It
    // has to be an absolute file path whose folder exists, and must not name a folder itself.
    for (const auto& c : cases)
        EXPECT_EQ(CheckPackageDestination(c.dest).IsEmpty(), c.ok) << c.dest.GetString();

    const CString model = Write(dir / "src" / "m.zelmdl", "model");
    const CString inside = Write(dir / "src" / "parts" / "a.stl", "a");
    const CString outside = Write(dir / "home" / "id_key", "secret");
    AddFile(inside);
    C3dObject* node = AddFile(CString());
    // The outside file hangs below a plain node, so the search has to go down into children to
    // find it.
    AddFile(outside, node);
    const auto named = FilesOutsideModelFolder(&World(), model);
    // The file in the "parts" subfolder counts as inside the model folder, and the node without a
    // path is not listed.
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], outside);
    EXPECT_NE(OutsideFilesQuestion(named).Find("id_key"), -1);
    EXPECT_EQ(FilesOutsideModelFolder(&World(), CString()).size(), 2u); // never saved: all are outside
}

} // namespace
