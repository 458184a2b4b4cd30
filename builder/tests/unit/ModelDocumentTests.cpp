/*
 * Checks the life of a document's engine context, its edit modes, its model and object files, and
 * Cut, Copy and Paste. The context test swaps the engine calls for fakes that write to a shared
 * log, and the order of that log is the result. The other tests work on the fixture's document and
 * read refusals from the reporter's boxes. The clipboard lives outside any document, so a cut
 * object can pass from one model to the next and has to be discarded after each test that may
 * leave one there.
 */
#include "BuilderTestSupport.h"

#include "core/EditClipboard.h"

#include "vexel/3dCamera.h"
#include "vexel/3dLight.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dTriangleGroup.h"

#include <fstream>
#include <sstream>

using namespace dravik;

namespace {

// The fakes are plain functions and carry no state of their own, so the log and the observed
// document are globals. The log must be cleared before use.
std::vector<std::string> g_engineCalls;
const CModelDocument* g_releasing = nullptr;

// The handle is a mere marker that the other two fakes compare and do not follow as a pointer.
GlVar FakeCreate() {
    g_engineCalls.push_back("create");
    return reinterpret_cast<GlVar>(0x1234);
}
// Wrong arguments are logged as "bad", so they show up in the one comparison of the log at the end
// of the test.
int FakeInitial(GlVar ctx, int mode, void* reserved) {
    g_engineCalls.push_back(ctx == reinterpret_cast<GlVar>(0x1234) && mode == 0 && !reserved ? "initial"
                                                                                             : "bad");
    return 1;
}
// Logs "release" only if the document still returns its world and that world still holds this
// handle. Dropping the world first would give "bad".
void FakeRelease(GlVar ctx) {
    // The world is still there when its context goes.
    const bool worldLives = g_releasing && g_releasing->GetWorld() && g_releasing->GetWorld()->m_GlVar == ctx;
    g_engineCalls.push_back(ctx == reinterpret_cast<GlVar>(0x1234) && worldLives ? "release" : "bad");
}

// Binary, so the result can be compared byte for byte and cut at a byte position. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ModelDocumentContext, MadeOnceAndReleasedBeforeItsWorld) {
    vexel::ResetLibraryState();
    // The call table is shared by all documents, so a copy is kept and put back at the end. The
    // fakes go in before the document is built.
    const EngineContextCalls saved = DocumentEngineCalls();
    DocumentEngineCalls() = {&FakeCreate, &FakeInitial, &FakeRelease};
    g_engineCalls.clear();
    {
        CModelDocument doc;
        // Set before the context is first asked for, so that the release can look at the document
        // whenever it comes.
        g_releasing = &doc;
        EXPECT_EQ(doc.GetEngineContext(), reinterpret_cast<GlVar>(0x1234));
        // A model read into the document keeps the one context.
        const auto path = std::filesystem::temp_directory_path() /
                          ("dravik_ctx_" + std::to_string(static_cast<long>(getpid())) + ".zelmdl");
        C3dCamera camera;
        doc.GetWorld()->AddObject(new C3dObjectCube, nullptr);
        ASSERT_TRUE(doc.WriteModel(path.string().c_str(), &camera));
        ASSERT_TRUE(doc.ReadModel(path.string().c_str(), &camera));
        EXPECT_EQ(doc.GetEngineContext(), reinterpret_cast<GlVar>(0x1234));
        std::filesystem::remove(path);
        // Released by hand here; the document's destructor then runs at the end of the block with
        // no world left.
        doc.ReleaseWorld();
        EXPECT_EQ(doc.GetWorld(), nullptr);
    }
    // One entry of each kind: neither reading a model nor the destructor after ReleaseWorld may
    // add a second create or release.
    EXPECT_EQ(g_engineCalls, (std::vector<std::string>{"create", "initial", "release"}));
    g_releasing = nullptr;
    DocumentEngineCalls() = saved;
}

class EditModes : public ActiveDocumentTest {};

TEST_F(EditModes, SelectObjectTwiceAndSyncWithSelection) {
    // All three start switched on, so the checks can tell which ones each call clears: entering
    // object mode clears none, leaving it clears motion and measuring but not assembly.
    doc->MotionPicking = doc->MeasurePicking = doc->AssemblyPicking = 1;
    doc->ShowAxis = 1;
    doc->OnSelectObject();
    EXPECT_EQ(doc->ObjectMode, 1);
    EXPECT_EQ(doc->CameraMode, 0);
    EXPECT_EQ((std::tuple{doc->MotionPicking, doc->MeasurePicking, doc->AssemblyPicking}),
              (std::tuple{1, 1, 1}));
    // Entering object mode hands the document's axis setting on to the world.
    EXPECT_EQ(World().m_DisplayObjectAxis, 1);
    doc->OnSelectObject();
    EXPECT_EQ(doc->ObjectMode, 0);
    EXPECT_EQ((std::tuple{doc->MotionPicking, doc->MeasurePicking, doc->AssemblyPicking}),
              (std::tuple{0, 0, 1}));

    // Selection in camera mode goes to object mode; no selection out of camera mode goes back.
    doc->OnSelectCamera();
    ASSERT_EQ(doc->CameraMode, 1);
    World().SetSelectedObject(Add(new C3dObjectCube, "BOX"));
    doc->SyncEditModeWithSelection();
    EXPECT_EQ((std::pair{doc->CameraMode, doc->ObjectMode}), (std::pair{0, 1}));
    // The selection is cleared through the call and the pointer is then set to null, so the sync
    // surely finds nothing selected.
    World().ClearSelectedObject();
    World().m_SelectedObject = nullptr;
    doc->SyncEditModeWithSelection();
    EXPECT_EQ(doc->CameraMode, 1);
    EXPECT_EQ(doc->ObjectMode, 0);
}

class ModelFiles : public ActiveDocumentTest {};

TEST_F(ModelFiles, ATruncatedModelGivesOneMessageAndChangesNothing) {
    C3dCamera camera;
    Add(new C3dObjectCube, "BASE");
    Add(new C3dObjectCube, "COLUMN");
    const std::string good = Path("good.zelmdl");
    ASSERT_TRUE(doc->WriteModel(good.c_str(), &camera));
    const std::string bytes = ReadAll(good);
    const std::string cut = Path("cut.zelmdl");
    // Keeps the first half of a valid file, so the reader gets a good start and then runs out of
    // text.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    C3dWorld* before = doc->GetWorld();
    EXPECT_FALSE(doc->ReadModel(cut.c_str(), &camera));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("line"), -1) << reporter.LastText().GetString();
    // The same pointer shows that the world was not exchanged, and the count of 2 that nothing was
    // added to it or taken away.
    EXPECT_EQ(doc->GetWorld(), before);
    EXPECT_EQ(World().m_ObjectArray.GetCount(), 2);
    // Reading must not write to the file, not even when it fails.
    EXPECT_EQ(ReadAll(cut), bytes.substr(0, bytes.size() / 2));

    // A save that fails leaves the old file and says so.
    EXPECT_FALSE(doc->WriteModel(Path("missing/dir/x.zelmdl").c_str(), &camera));
    EXPECT_EQ(reporter.Boxes().size(), 2u);
    EXPECT_EQ(ReadAll(good), bytes);
}

class EditCommands : public ActiveDocumentTest {
protected:
    // A cut object belongs to no document, so the clipboard has to let go of it before the fixture
    // is taken down.
    void TearDown() override {
        EditClipboard().Discard();
        ActiveDocumentTest::TearDown();
    }
};

TEST_F(EditCommands, CutInOneModelPasteIntoAnotherAfterTheFirstCloses) {
    C3dObject* table = Add(new C3dObjectCube, "TABLE");
    // The axis stands both in the world's list and on the object. Cut has to take it out of the
    // list, or the first model would keep an axis whose object has left.
    auto* axis = new C3dObjectEnginLinear;
    axis->m_Name = "X";
    World().m_EngineList.Append(axis);
    table->SetEngine(axis);
    auto* steel = new C3dMaterial;
    steel->m_strName = "Steel";
    World().AddMaterial(steel);
    table->SetMaterial(steel);
    // Used by a triangle group only and not by the object itself, so Paste must look into the
    // groups to bring it along.
    auto* cast = new C3dMaterial;
    cast->m_strName = "Cast";
    World().AddMaterial(cast);
    auto* mesh = static_cast<C3dObjectMesh*>(table);
    // Asking for the head needs a group to be there, so the groups are made if the list is empty.
    if (mesh->m_Groups.IsEmpty()) mesh->InitGroups();
    ASSERT_FALSE(mesh->m_Groups.IsEmpty());
    static_cast<C3dTriangleGroup*>(mesh->m_Groups.GetHead())->m_Material = cast;
    C3dObject* keep = Add(new C3dObjectCube, "KEEP");
    auto* clone = new C3dObjectClone;
    clone->m_ClonedObject = table;
    Add(clone, "TABLE (Clone)");
    // With the clone's source and the copy source, this makes three references to the table that
    // Cut must set to null.
    World().m_OldSelectedObject = table;
    doc->CopySource = table;

    World().SetSelectedObject(table);
    doc->OnEditCut();
    EXPECT_EQ(EditClipboard().GetCutObject(), table);
    EXPECT_EQ(World().FindObject(table), nullptr);
    // The clone stays in the model without a source, while the axis leaves with the object.
    EXPECT_EQ(World().m_EngineList.GetCount(), 0);
    EXPECT_EQ(clone->m_ClonedObject, nullptr);
    EXPECT_EQ(World().m_OldSelectedObject, nullptr);
    EXPECT_EQ(doc->CopySource, nullptr);
    EXPECT_TRUE(doc->IsModelModified());
    (void)keep;

    // The first model goes; the second takes the object with an axis and a material of its own.
    doc = std::make_unique<CModelDocument>();
    // The assignment above has destroyed the first document, so the record must name the new one
    // before the world is used again.
    ActiveModelRecord().document = doc.get();
    C3dObject* base = Add(new C3dObjectCube, "BASE");
    World().SetSelectedObject(base);
    ASSERT_TRUE(doc->CanPaste());
    doc->OnEditPaste();
    // Paste hands the object over and empties the clipboard, so a cut object can be pasted once.
    EXPECT_EQ(EditClipboard().GetCutObject(), nullptr);
    ASSERT_EQ(base->Children.GetCount(), 1);
    C3dObject* pasted = base->Children.GetAt(0);
    EXPECT_EQ(pasted->Name, "TABLE");
    ASSERT_NE(pasted->Engine, nullptr);
    EXPECT_EQ(World().m_EngineList.GetCount(), 1);
    // The list's single entry is the very axis the object points to, so both belong to the second
    // model.
    EXPECT_EQ(static_cast<C3dObjectEngin*>(World().m_EngineList.GetHead()), pasted->Engine);
    ASSERT_NE(pasted->Material, nullptr);
    // Compares pointers: the object must use the entry in this world's own list, not merely one
    // with the same name.
    EXPECT_EQ(World().FindMaterial("Steel"), pasted->Material);
    ASSERT_NE(World().FindMaterial("Cast"), nullptr);
    EXPECT_EQ(
        static_cast<C3dTriangleGroup*>(static_cast<C3dObjectMesh*>(pasted)->m_Groups.GetHead())->m_Material,
        World().FindMaterial("Cast"));
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(EditCommands, RefusalsAndClones) {
    // Cut and Paste with nothing to work on.
    doc->OnEditCut();
    EXPECT_EQ(reporter.LastText(), "You have not selected an object to cut!");
    doc->OnEditPaste();
    // Compares only the first 33 characters, the fixed start of a longer message.
    EXPECT_EQ(reporter.LastText().Left(33), "Before you can clone or paste an ");

    auto* light = new C3dObjectLight;
    Add(light, "LIGHT");
    World().SetSelectedObject(light);
    doc->OnEditCopy();
    EXPECT_EQ(reporter.LastText(), "You cannot copy light objects, sorry.");
    auto* clone = new C3dObjectClone;
    Add(clone, "C");
    World().SetSelectedObject(clone);
    doc->OnEditCopy();
    EXPECT_EQ(reporter.LastText(), "You cannot copy a clone object, sorry.");
    // Both refusals leave the copy source unset.
    EXPECT_EQ(doc->CopySource, nullptr);

    // Copy after Cut: the cut object is gone and Paste makes a clone.
    C3dObject* a = Add(new C3dObjectCube, "A");
    C3dObject* b = Add(new C3dObjectCube, "B");
    World().SetSelectedObject(a);
    doc->OnEditCut();
    World().SetSelectedObject(b);
    doc->OnEditCopy();
    EXPECT_EQ(EditClipboard().GetCutObject(), nullptr);
    EXPECT_EQ(doc->CopySource, b);
    // Empties the boxes, so the text read next comes from this Paste.
    reporter.Clear();
    doc->OnEditPaste(); // b is still selected
    // With b selected, the clone would become a child of its own source, which is refused.
    EXPECT_EQ(reporter.LastText().Left(43), "You cannot add a clone object as a child\n o");
    World().ClearSelectedObject();
    World().m_SelectedObject = nullptr;
    doc->OnEditPaste();
    C3dObject* made = World().FindObject("B (Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<C3dObjectClone*>(made)->m_ClonedObject, b);
    // With nothing selected, the clone goes to the top level.
    EXPECT_EQ(made->Parent, nullptr);

    // Deleting the copy source forgets it and takes its clone along.
    doc->DeleteObject(b);
    EXPECT_EQ(doc->CopySource, nullptr);
    EXPECT_EQ(World().FindObject("B (Clone)"), nullptr);
    // Nothing is left to paste: Copy dropped the cut object, and deleting b cleared the copy
    // source.
    EXPECT_FALSE(doc->CanPaste());
}

TEST_F(EditCommands, ObjectFilesTakeTheObjExtension) {
    EXPECT_FALSE(doc->CanSaveObject());
    EXPECT_EQ(reporter.LastText(), "Object not Selected. Please select an object and try again.");
    C3dObject* base = Add(new C3dObjectCube, "BASE");
    World().SetSelectedObject(base);
    EXPECT_EQ(doc->ProposedObjectFileName(), "BASE.obj");
    ASSERT_TRUE(doc->CanSaveObject());

    EXPECT_FALSE(doc->SaveObjectFile(Path("base.stl")));
    EXPECT_EQ(reporter.LastText(), "Invalid File Extension!  Select files with 'obj' extension.");
    // The extension is checked before anything is written, so no file is left behind.
    EXPECT_FALSE(std::filesystem::exists(Path("base.stl")));

    // A name without an extension is accepted and gets ".obj" added.
    ASSERT_TRUE(doc->SaveObjectFile(Path("base")));
    EXPECT_TRUE(std::filesystem::exists(Path("base.obj")));
    // The save leaves this world flag at 0.
    EXPECT_EQ(World().m_SaveObjectFile, 0);

    // Read back under the selected object.
    ASSERT_TRUE(doc->OpenObjectFile(Path("base.obj")));
    ASSERT_EQ(base->Children.GetCount(), 1);
    // The name BASE is already used by the parent, so only the first four letters are compared.
    EXPECT_EQ(base->Children.GetAt(0)->Name.Left(4), "BASE");
    const size_t boxes = reporter.Boxes().size();
    EXPECT_FALSE(doc->OpenObjectFile(Path("base.stl")));
    EXPECT_EQ(reporter.Boxes().size(), boxes + 1);
}
