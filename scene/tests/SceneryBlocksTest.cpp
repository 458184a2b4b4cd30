// Definition blocks of the scenery objects: each written, read back and written again line for line,
// alone and inside a world file; copies carry the same settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectCloud.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dObjectSkyBox.h"
#include "vexel/3dObjectTerrain.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// Gives the decoded definition lines as one string, so two saved files can be compared by their
// content rather than by their stored bytes.
std::string PlainText(const std::string& path) {
    CFile f;
    // A non-fatal check is needed here, as the fatal ones of GoogleTest work only in functions
    // that return void.
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    // The archive reads through the file and the definition reader through the archive, so they
    // are created in this order and destroyed in reverse.
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// A 4 x 4 one-channel image.
void WriteBw(const std::string& path) {
    // A header of 512 bytes, zero except for the few set below, comes before the pixels.
    std::string s(512, '\0');
    s[0] = 0x01, s[1] = static_cast<char>(0xDA), s[3] = 1, s[5] = 2, s[7] = 4, s[9] = 4, s[11] = 1;
    // One byte for each of the 4 * 4 pixels, rising in steps of 16 from 0 to 240, so the image
    // gives varied heights.
    for (int i = 0; i < 16; ++i)
        s += static_cast<char>(i * 16);
    std::ofstream(path, std::ios::binary) << s;
}

// One kind of scenery object with all that the tests need to know about it. A new kind needs an
// entry in the table and no new test body, though the world test also checks the number of
// entries.
struct BlockCase {
    const char* name;
    // Makes the object with every own field away from its default; the folder holds a height image.
    std::function<C3dObject*(const std::string& folder)> make;
    // Its own fields, as text, to compare an object read back.
    std::function<std::string(C3dObject*)> fields;
};

// Six decimals are kept, so smaller differences do not show. The trailing blank keeps neighbouring
// numbers apart when they are joined.
std::string Num(double v) {
    return std::to_string(v) + " ";
}

// The order matters: the world test adds the objects in this order and uses an object's position
// in the world to pick the matching entry.
const BlockCase kBlocks[] = {
    {"grid",
     [](const std::string&) -> C3dObject* {
         auto* o = new C3dObjectGrid;
         o->m_AltColor.SetColor4f(0.25f, 0.5f, 0.75f, 1);
         o->SetSize(7.5, 3.25, 5, 3, nullptr);
         return o;
     },
     [](C3dObject* p) {
         auto* o = dynamic_cast<C3dObjectGrid*>(p);
         return Num(o->m_Width) + Num(o->m_Depth) + Num(o->m_DivisionsX) + Num(o->m_DivisionsY) +
                Num(o->m_AltColor.m_fRed) + Num(o->m_AltColor.m_fBlue);
     }},
    {"height map",
     [](const std::string& folder) -> C3dObject* {
         auto* o = new C3dObjectHeightMap;
         o->m_GroupsX = 2;
         o->m_GroupsY = 3;
         // The blank in the file name checks that a path with spaces survives the definition line.
         // The fixture has written this image before the object is made.
         o->SetHeightMap((folder + "/height image.bw").c_str(), 1.5, 12, 8);
         return o;
     },
     [](C3dObject* p) {
         auto* o = dynamic_cast<C3dObjectHeightMap*>(p);
         // The counts of vertices and triangles show that the object read back has rebuilt its
         // surface and not just its settings. An absent array counts as 0.
         return std::string(o->m_HeightMapPath.GetString()) + " " + Num(o->m_Depth) + Num(o->m_Width) +
                Num(o->m_Resolution) + Num(o->m_GroupsX) + Num(o->m_GroupsY) +
                Num(o->Vertices ? o->Vertices->GetCount() : 0) +
                Num(o->m_Triangles ? o->m_Triangles->m_Count : 0);
     }},
    {"terrain",
     [](const std::string&) -> C3dObject* {
         auto* o = new C3dObjectTerrain;
         o->m_ArraySize = 16;
         o->m_TilesX = 3;
         o->m_TilesY = 2;
         o->m_GroupsTileX = 2;
         o->m_GroupsTileY = 4;
         o->m_Width = 40;
         o->m_Depth = 30;
         o->m_Height = 1.5;
         // A large negative seed checks sign and digits; an integer of this size passes through
         // the double in Num without loss.
         o->m_HeightSeed = -123456789;
         o->m_SeaLevel = 0.25;
         o->m_SnowColor.SetColor4f(1, 0.5f, 0.5f, 1);
         o->m_RockColor.SetColor4f(0.5f, 1, 0.5f, 1);
         o->m_GrassColor.SetColor4f(0.5f, 0.5f, 1, 1);
         o->m_WaterColor.SetColor4f(0.1f, 0.2f, 0.3f, 0.5f);
         return o;
     },
     [](C3dObject* p) {
         auto* o = dynamic_cast<C3dObjectTerrain*>(p);
         // One component stands for each colour here; the comparison of the saved text covers what
         // the object writes beyond that.
         return Num(o->m_ArraySize) + Num(o->m_TilesX) + Num(o->m_TilesY) + Num(o->m_GroupsTileX) +
                Num(o->m_GroupsTileY) + Num(o->m_Width) + Num(o->m_Depth) + Num(o->m_Height) +
                Num(o->m_HeightSeed) + Num(o->m_SeaLevel) + Num(o->m_SnowColor.m_fGreen) +
                Num(o->m_RockColor.m_fRed) + Num(o->m_GrassColor.m_fBlue) + Num(o->m_WaterColor.m_fAlpha);
     }},
    {"cloud",
     [](const std::string&) -> C3dObject* {
         auto* o = new C3dObjectCloud;
         o->m_Width = 80;
         o->m_Depth = 60;
         o->m_BumpHeight = 0.9;
         o->m_Opacity = 0.5;
         o->m_Density = 0.3;
         o->m_HeightSeed = 42;
         o->m_Size = 5;
         o->m_TextureWrap = 2;
         o->m_Tile = 3;
         o->m_HighlightColor.SetColor4f(0.9f, 0.8f, 0.7f, 1);
         // The vertices are built after the fields are set, because they are made from them. The
         // first vertex is part of the compared text.
         o->InitVertices();
         return o;
     },
     [](C3dObject* p) {
         auto* o = dynamic_cast<C3dObjectCloud*>(p);
         return Num(o->m_Width) + Num(o->m_Depth) + Num(o->m_BumpHeight) + Num(o->m_Opacity) +
                Num(o->m_Density) + Num(o->m_HeightSeed) + Num(o->m_Size) + Num(o->m_TextureWrap) +
                Num(o->m_Tile) + Num(o->m_HighlightColor.m_fGreen) +
                Num(o->Vertices ? o->Vertices->GetPoint(0)->x : 0);
     }},
    {"sky box",
     [](const std::string& folder) -> C3dObject* {
         auto* o = new C3dObjectSkyBox;
         // No such folder is created in the test; the path is checked as text, again with a blank
         // in it.
         o->m_DirPath = (folder + "/sky images").c_str();
         o->m_GroundPlane = 0;
         o->m_MirrorHoriz = 1;
         o->m_CenterSkyBox = 0;
         o->m_Depth = 3000;
         o->m_Height = 2000;
         o->m_Width = 8000;
         o->InitVertices();
         return o;
     },
     [](C3dObject* p) {
         auto* o = dynamic_cast<C3dObjectSkyBox*>(p);
         // A missing vertex array gives -1, which keeps it apart from a first vertex lying at z =
         // 0.
         return std::string(o->m_DirPath.GetString()) + " " + Num(o->m_GroundPlane) + Num(o->m_MirrorHoriz) +
                Num(o->m_CenterSkyBox) + Num(o->m_Depth) + Num(o->m_Height) + Num(o->m_Width) +
                Num(o->Vertices ? o->Vertices->GetPoint(0)->z : -1);
     }},
};

// Serves both the test run once for each table entry and the plain world test. The latter has no
// parameter, so it must not call GetParam and goes through the table itself.
class SceneryBlocks : public TempDirTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    void SetUp() override {
        // The base class must run first, as Path needs the temporary folder. Library state is then
        // reset so that nothing carries over from an earlier test, and the image is written for
        // the height map.
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        WriteBw(Path("height image.bw"));
    }
};

TEST_P(SceneryBlocks, ReadBackFieldByFieldAndCopied) {
    fw::RecordingReporter reporter;
    // Declared before the objects, so the world outlives them when the test ends.
    C3dWorld world;
    std::unique_ptr<C3dObject> original(GetParam().make(m_dir.string()));
    // A position other than the origin makes the shared part of the block carry values too.
    original->SetOrigin(1, 2, 3, 0, 0);
    const std::string path = Path("a.obj");
    ASSERT_EQ(original->SaveObject(path.c_str(), &world), 1);
    const std::string written = PlainText(path);
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(path.c_str(), nullptr, &world));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRuntimeClass(), original->GetRuntimeClass());
    EXPECT_EQ(back->Name, original->Name);
    // The field check shows that the values arrived. Saving again and comparing the text then also
    // catches a line that is lost or changed though it is not among the listed fields.
    EXPECT_EQ(GetParam().fields(back.get()), GetParam().fields(original.get()));
    const std::string again = Path("again.obj");
    ASSERT_EQ(back->SaveObject(again.c_str(), &world), 1);
    EXPECT_EQ(PlainText(again), written);

    // The copy is compared with the original in memory, independent of the file, so a setting
    // forgotten in copying shows up here.
    std::unique_ptr<C3dObject> copy(original->CreateCopy(1, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), original->GetRuntimeClass());
    EXPECT_EQ(GetParam().fields(copy.get()), GetParam().fields(original.get()));
    EXPECT_EQ(reporter.Boxes().size(), 0u) << reporter.LastText().GetString();
}

// GoogleTest accepts letters, digits and underscores in parameter names, so "height map" has to
// become "height_map".
INSTANTIATE_TEST_SUITE_P(Scenery, SceneryBlocks, ::testing::ValuesIn(kBlocks), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// Several blocks follow each other in one file here, so a reader that takes a line too many or too
// few would upset the objects behind it.
TEST_F(SceneryBlocks, AWorldHoldingEveryKindLoadsWholeAndSaves) {
    fw::RecordingReporter reporter;
    C3dCamera camera;
    CString error, warnings;
    std::string first;
    {
        C3dWorld world;
        for (const BlockCase& c : kBlocks)
            world.AddObject(c.make(m_dir.string()), nullptr);
        ASSERT_TRUE(world.SaveWorldFile(Path("scene.zelmdl").c_str(), &camera, &error)) << error.GetString();
        // The fields are kept as text because this world, and its objects with it, is gone before
        // the file is read back.
        for (int i = 0; i < world.m_ObjectArray.GetCount(); ++i)
            first += kBlocks[i].fields(world.m_ObjectArray.GetAt(i));
    }
    std::unique_ptr<C3dWorld> back(
        C3dWorld::ReadWorldFile(Path("scene.zelmdl").c_str(), &camera, &error, &warnings));
    ASSERT_NE(back, nullptr) << error.GetString();
    // A load may return a world and still have skipped something; the flag tells the two apart,
    // and the warnings say why.
    EXPECT_EQ(back->m_LoadIncomplete, 0) << warnings.GetString();
    // Stops the test on a wrong count, since the loop below uses the object index to pick the
    // table entry.
    ASSERT_EQ(back->m_ObjectArray.GetCount(), 5);
    std::string read;
    for (int i = 0; i < back->m_ObjectArray.GetCount(); ++i)
        read += kBlocks[i].fields(back->m_ObjectArray.GetAt(i));
    EXPECT_EQ(read, first);
    // The world read back is saved over the file it came from, which has to work once loading is
    // done.
    EXPECT_TRUE(back->SaveWorldFile(Path("scene.zelmdl").c_str(), &camera, &error)) << error.GetString();
    EXPECT_EQ(reporter.Boxes().size(), 0u) << reporter.LastText().GetString();
}

} // namespace
