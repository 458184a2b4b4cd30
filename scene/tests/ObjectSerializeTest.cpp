// Object definition files: the common block of every object, child lists and the class factory.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "fw/File.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// Saves a tree of nodes as an object file and checks what C3dObject::LoadObject makes of it, as
// written or after its decoded text was changed to look older, newer or damaged. MakeTree builds
// the tree, PlainText decodes the saved file for editing, and ExpectSame compares the original
// with the loaded tree down through the children. Saving and loading share one world, so the
// material can be found again. A loaded tree belongs to the test, which deletes it. The error
// display switch is global, so the fixture turns it off for the test and restores it afterwards.
class ObjectFiles : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        // Read after the reset, so the value put back in TearDown is the one the reset left.
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }

    // A node tree with every common field away from its default.
    C3dObjectNode* MakeTree(C3dWorld& world)
    {
        auto* mat = C3dMaterial::Create();
        mat->m_strName = "Brushed Steel";
        // The world must list the material before the file is loaded: ExpectSame compares material
        // pointers, so the loader has to find this very object by way of the world.
        world.m_MaterialList.Append(mat);
        auto* root = new C3dObjectNode;
        root->Name = "Base Frame";
        root->NameExpr = "frame";
        root->PairMarked = 1;
        root->PairCompareIndex = 77;
        root->SetColor4f(0.25f, 0.5f, 0.75f, 0.5f, 0);
        root->ColorExpr = "c>1";
        root->SetOrigin(1.5, -2, 3, 1, 0, 0);
        root->OriginExpr[0] = "LEN / 2";
        root->Rotation[2] = 30;
        root->SetRotation(0, 0, 30, 0, 0);
        root->SetScale(2, 3, 4, 0, 0);
        root->ScaleExpr[1] = "S";
        root->SetTranslation(0.5, 0, -1);
        root->DisplayMode = 1;
        root->GroupObject = 1;
        root->SetRenderMode(2);
        root->SetMaterial(mat);
        root->MaterialExpr = "m";
        // Comes after the setters, so that the world matrix that is saved and compared belongs to
        // the final placement.
        root->CalcObjectWorld(&world, false);
        world.AddObject(root, nullptr);
        auto* a = new C3dObjectNode;
        a->Name = "Child A";
        // Child A carries a file type and path, yet must come back as a plain node with its own
        // child, not as a reference.
        a->FileType = 2;
        a->PathName = "parts/a.obj";
        a->FileName = "a.obj";
        a->FileUnit = 2;
        world.AddObject(a, root);
        auto* grandchild = new C3dObjectNode;
        grandchild->Name = "Deep";
        grandchild->ShowObjectFlag = 0;
        world.AddObject(grandchild, a);
        auto* b = new C3dObjectNode;
        b->Name = "Child B";
        world.AddObject(b, root);
        return root;
    }

    // Takes the original first and the loaded tree second. A failed ASSERT ends the comparison of
    // this pair and its subtree; the calls further up go on.
    static void ExpectSame(C3dObject* a, C3dObject* b)
    {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->GetRuntimeClass(), b->GetRuntimeClass());
        EXPECT_EQ(b->Name, a->Name);
        EXPECT_EQ(b->NameExpr, a->NameExpr);
        EXPECT_EQ(b->ParentExpr, a->ParentExpr);
        EXPECT_EQ(b->PairMarked, a->PairMarked);
        EXPECT_EQ(b->PairCompareIndex, a->PairCompareIndex);
        EXPECT_EQ(b->FileType, a->FileType);
        EXPECT_EQ(b->PathName, a->PathName);
        EXPECT_EQ(b->FileName, a->FileName);
        EXPECT_EQ(b->FileUnit, a->FileUnit);
        EXPECT_FLOAT_EQ(b->Color.m_fBlue, a->Color.m_fBlue);
        EXPECT_FLOAT_EQ(b->Color.m_fAlpha, a->Color.m_fAlpha);
        EXPECT_EQ(b->ColorExpr, a->ColorExpr);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(b->WorldMatrix[i], a->WorldMatrix[i], 1e-6);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(b->RotationMatrix[i], a->RotationMatrix[i], 1e-6);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(b->Origin[i], a->Origin[i]);
            EXPECT_EQ(b->OriginExpr[i], a->OriginExpr[i]);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(b->Scale[i], a->Scale[i]);
            EXPECT_DOUBLE_EQ(b->Translate[i], a->Translate[i]);
            EXPECT_DOUBLE_EQ(b->Rotation[i], a->Rotation[i]);
            EXPECT_EQ(b->ScaleExpr[i], a->ScaleExpr[i]);
        }
        EXPECT_EQ(b->DisplayMode, a->DisplayMode);
        EXPECT_EQ(b->ShowObjectFlag, a->ShowObjectFlag);
        EXPECT_EQ(b->GroupObject, a->GroupObject);
        EXPECT_EQ(b->RenderMode, a->RenderMode);
        // Compares pointers: a second material of the same name would fail.
        EXPECT_EQ(b->Material, a->Material);
        EXPECT_EQ(b->MaterialExpr, a->MaterialExpr);
        EXPECT_EQ(b->PathName, a->PathName);
        // Must hold before the loop, which uses the first tree's count to index into the second.
        ASSERT_EQ(b->Children.GetCount(), a->Children.GetCount());
        for (int i = 0; i < a->Children.GetCount(); ++i) {
            EXPECT_EQ(b->Children.GetAt(i)->Parent, b);
            ExpectSame(a->Children.GetAt(i), b->Children.GetAt(i));
        }
    }

    // The decoded lines of a written file, as a plain file.
    std::string PlainText(const std::string& path)
    {
        // Lines come out decoded whether or not the file was scrambled, which lets tests search
        // and edit them as text.
        CFile f;
        EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        std::string text;
        CString line;
        while (def.ReadLine(line))
            text += std::string(line.GetString()) + "\r\n";
        return text;
    }

    static void Remove(std::string& text, const std::string& key)
    {
        // Repeats until the key is gone, so it clears the line from the children's blocks too. The
        // matched line must end in a line break, as the lines from PlainText do. For the first
        // line rfind finds nothing, and npos + 1 wraps round to 0, the start of the text.
        for (size_t at; (at = text.find(key)) != std::string::npos;) {
            const size_t start = text.rfind('\n', at) + 1;
            text.erase(start, text.find('\n', at) + 1 - start);
        }
    }

    int m_showErrors = 1;
};

TEST_F(ObjectFiles, TreeReadsBackUnchangedFromScrambledAndPlainFiles)
{
    C3dWorld world;
    C3dObjectNode* root = MakeTree(world);
    const std::string path = Path("tree.obj");
    ASSERT_EQ(root->SaveObject(path.c_str(), &world), 1);
    EXPECT_EQ(ReadBytes(path).find("Base Frame"), std::string::npos); // scrambled

    // Starts at -1, so the 0 checked below can only have come from LoadObject.
    int isLight = -1;
    C3dObject* back = C3dObject::LoadObject(path.c_str(), &isLight, &world);
    EXPECT_EQ(isLight, 0);
    ExpectSame(root, back);
    // The child read from a file reference path keeps its own path; the parent stays without one.
    EXPECT_TRUE(back->PathName.IsEmpty());
    delete back;

    const std::string plain = Path("plain.obj");
    // The loader must take the unscrambled text as well; the other tests depend on this when they
    // load edited files.
    WriteBytes(plain, PlainText(path));
    back = C3dObject::LoadObject(plain.c_str(), &isLight, &world);
    ExpectSame(root, back);
    delete back;
}

TEST_F(ObjectFiles, OlderVersionsReadTheirOwnLayout)
{
    C3dWorld world;
    C3dObjectNode* root = MakeTree(world);
    const std::string path = Path("tree.obj");
    ASSERT_EQ(root->SaveObject(path.c_str(), &world), 1);
    std::string text = PlainText(path);
    // Version 1.20: no "Pair Marked" and no "GroupObject" lines.
    text.replace(text.find("1.25"), 4, "1.20");
    Remove(text, "Pair Marked");
    Remove(text, "GroupObject");
    WriteBytes(Path("old.obj"), text);
    C3dObject* back = C3dObject::LoadObject(Path("old.obj").c_str(), nullptr, &world);
    ASSERT_NE(back, nullptr);
    // Both were 1 in the saved tree. With their lines absent they read as 0, while
    // PairCompareIndex, whose line is still there, keeps its 77.
    EXPECT_EQ(back->PairMarked, 0);
    EXPECT_EQ(back->GroupObject, 0);
    EXPECT_EQ(back->PairCompareIndex, 77);
    EXPECT_EQ(back->SolidColor, 1);
    EXPECT_EQ(back->RenderMode, RenderImmediateModeMode);
    EXPECT_EQ(back->Material, root->Material);
    ASSERT_EQ(back->Children.GetCount(), 2);
    EXPECT_EQ(back->Children.GetAt(0)->Children.GetAt(0)->Name, "Deep");
    delete back;
}

TEST_F(ObjectFiles, UnknownBlockIsSkippedWholeWithoutEndingItsParent)
{
    C3dWorld world;
    C3dObjectNode* root = MakeTree(world);
    const std::string path = Path("tree.obj");
    ASSERT_EQ(root->SaveObject(path.c_str(), &world), 1);
    std::string text = PlainText(path);
    // The first node line in the text is the root itself. Searching from the root's "Attachment
    // Point" on finds its first child instead, Child A.
    const size_t at = text.find("C3dObjectNode {", text.find("Attachment Point"));
    ASSERT_NE(at, std::string::npos);
    // The foreign block has a block of its own inside and a key after that. A reader that stopped
    // at the first closing brace would take "ShowObject < 0 >" for a key of the root and the
    // second brace for the root's end.
    text.insert(text.rfind('\n', at) + 1,
                "\tC3dObjectFuture {\r\n\t\tName < ghost >\r\n\t\tInner {\r\n\t\t}\r\n\t\tShowObject < 0 >\r\n\t}\r\n");
    WriteBytes(Path("future.obj"), text);
    C3dObject* back = C3dObject::LoadObject(Path("future.obj").c_str(), nullptr, &world);
    ExpectSame(root, back);
    delete back;
}

TEST_F(ObjectFiles, MissingTextureAndSolverLeaveTheFollowingKeysAligned)
{
    C3dWorld world;
    C3dObjectNode* root = MakeTree(world);
    root->AttachmentPoint = 1; // no solver
    const std::string path = Path("tree.obj");
    ASSERT_EQ(root->SaveObject(path.c_str(), &world), 1);
    std::string text = PlainText(path);
    const size_t num = text.find("Num Textures");
    const size_t lineStart = text.rfind('\n', num) + 1;
    const size_t lineEnd = text.find('\n', num) + 1;
    // Swaps the count line for a count of 1 and one texture entry whose image does not exist.
    text.replace(lineStart, lineEnd - lineStart,
                 "\tNum Textures  < 1 >\r\n\tTexture Map   < no such image.bmp >\r\n\t\tCTextureMap {\r\n"
                 "\t\t\tFace          < 1028 >\r\n\t\t}\r\n");
    WriteBytes(Path("tex.obj"), text);
    C3dObject* back = C3dObject::LoadObject(Path("tex.obj").c_str(), nullptr, &world);
    ASSERT_NE(back, nullptr);
    // The texture is dropped, but its lines must still be used up, or the attachment point and the
    // children after it would be read from the wrong lines.
    EXPECT_EQ(back->TextureMaps.GetCount(), 0);
    EXPECT_EQ(back->AttachmentPoint, 1);
    ASSERT_EQ(back->Children.GetCount(), 2);
    EXPECT_EQ(back->Children.GetAt(1)->Name, "Child B");
    delete back;
}

TEST_F(ObjectFiles, FactoryAndUnopenableFiles)
{
    // The factory takes the whole opening line of a block, and the match is exact: a trailing
    // blank, a missing brace or a longer or shorter class name gives null.
    C3dObject* node = C3dObject::IsShapeClass("C3dObjectNode {");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ObjectType, 8);
    delete node;
    EXPECT_EQ(C3dObject::IsShapeClass("C3dObjectNode { "), nullptr);
    EXPECT_EQ(C3dObject::IsShapeClass("C3dObjectNode"), nullptr);
    EXPECT_EQ(C3dObject::IsShapeClass("C3dObjectCon {"), nullptr); // a class name's beginning
    EXPECT_EQ(C3dObject::IsShapeClass("C3dObjectCones {"), nullptr);
    std::unique_ptr<C3dObject> cone(C3dObject::IsShapeClass("C3dObjectCone {"));
    EXPECT_NE(cone, nullptr);
    // An engine class is not a shape, and a node is not a light; neither lookup answers for the
    // other kinds.
    EXPECT_EQ(C3dObject::IsShapeClass("C3dObjectEnginLinear {"), nullptr);
    EXPECT_EQ(C3dObject::IsLightClass("C3dObjectNode {"), nullptr);
    int isLight = -1;
    EXPECT_EQ(C3dObject::LoadObject(Path("missing.obj").c_str(), &isLight, nullptr), nullptr);
    C3dObjectNode lone;
    // The folder is not created on the way; the save returns 0, where success is 1.
    EXPECT_EQ(lone.SaveObject(Path("no/such/folder/x.obj").c_str(), nullptr), 0);
}

} // namespace
