// The scenery objects drawn by the world's renderer under a real context: each shows where it must,
// in its own colours, and keeps a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectCloud.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dObjectSkyBox.h"
#include "vexel/3dObjectTerrain.h"
#include "vexel/3dPoint.h"
#include "vexel/Dib.h"

namespace {

int Channel(std::int64_t pixel, int k) {
    return static_cast<int>((pixel >> (8 * k)) & 0xFF);
}

class SceneryGLTest : public WorldViewGLTest {
protected:
    SceneryGLTest() : WorldViewGLTest("scenery", 240) {}
    void SetUp() override {
        WorldViewGLTest::SetUp();
        world = std::make_unique<C3dWorld>();
        world->m_BackgroundColor.SetColor4f(0, 0, 0, 1);
        m_dir = std::filesystem::temp_directory_path() /
                ("vexel_gl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        WorldViewGLTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    void Shot(const char* name) { uitest::SavePng(canvas->ReadImage(), name); }
    bool Shows(double x, double y) const { return !uitest::SameColour(At(x, y), 0, 6); }
    // Within a pixel of the point (thin lines).
    bool ShowsNear(double x, double y) const {
        const double pixel = 2 * camera.m_dRight / size.x;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Shows(x + dx * pixel, y + dy * pixel)) return true;
        return false;
    }

    std::filesystem::path m_dir;
};

TEST_F(SceneryGLTest, FloorGridLinesLieInThePlaneOfTheViewType) {
    // Lines a pixel and a half wide at this scale.
    const float lineWidth = Vexel.m_fLineWidth;
    Vexel.m_fLineWidth = 1;
    world->m_DisplayGrid = 1;
    Draw();
    Shot("scenery_floor_grid");
    // Lines every unit through the origin, none between them.
    EXPECT_TRUE(ShowsNear(0, 5.5)) << std::hex << At(0, 5.5);
    EXPECT_TRUE(ShowsNear(3, -7.5)) << std::hex << At(3, -7.5);
    EXPECT_FALSE(ShowsNear(0.5, 5.5)) << std::hex << At(0.5, 5.5);

    // Type 1 stands the grid in the X-Z plane: seen from above, it is the one line y = 0.
    camera.m_nViewType = 1;
    Draw();
    EXPECT_TRUE(ShowsNear(0.5, 0)) << std::hex << At(0.5, 0);
    EXPECT_FALSE(ShowsNear(0, 5.5)) << std::hex << At(0, 5.5);

    world->m_DisplayGrid = 0;
    camera.m_nViewType = 0;
    Draw();
    EXPECT_FALSE(ShowsNear(0, 5.5));
    Vexel.m_fLineWidth = lineWidth;
}

TEST_F(SceneryGLTest, GridMeshShowsEvenAndOddCellsInTheirColours) {
    auto* grid = new C3dObjectGrid;
    grid->m_AltColor.SetColor4f(0, 0, 1, 1);
    C3dColor red;
    red.SetColor4f(1, 0, 0, 1);
    grid->SetSize(20, 20, 2, 2, &red);
    world->AddObject(grid, nullptr);
    Draw();
    Shot("scenery_grid_mesh");
    const std::int64_t even = At(-5, -5), odd = At(5, -5);
    EXPECT_GT(Channel(even, 0), 120) << std::hex << even;
    EXPECT_LT(Channel(even, 2), 40) << std::hex << even;
    EXPECT_GT(Channel(odd, 2), 120) << std::hex << odd;
    EXPECT_LT(Channel(odd, 0), 40) << std::hex << odd;
    EXPECT_TRUE(uitest::SameColour(At(5, 5), even, 6)) << std::hex << At(5, 5);
    EXPECT_FALSE(Shows(15, 0));
}

TEST_F(SceneryGLTest, HeightMapShowsItsRelief) {
    std::string bw(512, '\0');
    bw[0] = 0x01, bw[1] = static_cast<char>(0xDA), bw[3] = 1, bw[5] = 2, bw[7] = 16, bw[9] = 16, bw[11] = 1;
    for (int i = 0; i < 256; ++i)
        bw += static_cast<char>((i % 16) * 16);
    const std::string path = (m_dir / "relief.bw").string();
    std::ofstream(path, std::ios::binary) << bw;
    auto* map = new C3dObjectHeightMap;
    map->SetColor4f(0.9f, 0.9f, 0.2f, 1, 0);
    ASSERT_EQ(map->SetHeightMap(path.c_str(), 1, 20, 20), 1);
    world->AddObject(map, nullptr);
    Draw();
    Shot("scenery_height_map");
    EXPECT_TRUE(Shows(0, 0)) << std::hex << At(0, 0);
    EXPECT_TRUE(Shows(-8, 8)) << std::hex << At(-8, 8);
    EXPECT_FALSE(Shows(15, 15)) << std::hex << At(15, 15);
}

TEST_F(SceneryGLTest, TerrainShowsItsHeightBands) {
    auto* terrain = new C3dObjectTerrain;
    terrain->m_Width = terrain->m_Depth = 40;
    world->AddObject(terrain, nullptr);
    Draw();
    Shot("scenery_terrain");
    int water = 0, green = 0, grey = 0;
    for (double x = -18; x <= 18; x += 1.5)
        for (double y = -18; y <= 18; y += 1.5) {
            const std::int64_t p = At(x, y);
            const int r = Channel(p, 0), g = Channel(p, 1), b = Channel(p, 2);
            if (b > 2 * r + 30 && b > g + 30)
                ++water;
            else if (g > r + 15 && g > b + 15)
                ++green;
            else if (r > 60 && std::abs(r - g) < 20 && b >= g)
                ++grey;
        }
    EXPECT_GT(water, 0);
    EXPECT_GT(green, 0);
    EXPECT_GT(grey, 0);
    EXPECT_FALSE(Shows(0, 20.5)) << std::hex << At(0, 20.5);
}

TEST_F(SceneryGLTest, CloudLayerBlendsOverTheBackground) {
    world->m_BackgroundColor.SetColor4f(0, 0, 1, 1);
    auto* cloud = new C3dObjectCloud;
    cloud->m_Width = cloud->m_Depth = 20;
    cloud->m_Density = 0;
    cloud->m_Size = 6;
    world->AddObject(cloud, nullptr);
    glEnable(GL_FOG);
    Draw();
    Shot("scenery_cloud");
    // The layer is drawn without fog, and fog that was on stays on.
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glDisable(GL_FOG);
    const std::int64_t sky = At(16, 16);
    EXPECT_TRUE(uitest::SameColour(sky, 0xFF0000, 6)) << std::hex << sky;
    // Every texel is at least a third opaque: the layer darkens or whitens the blue everywhere.
    for (double v : {-8.0, -2.5, 0.0, 4.0, 8.0})
        EXPECT_FALSE(uitest::SameColour(At(v, -v / 2), sky, 20)) << v << " " << std::hex << At(v, -v / 2);
    // The renderer is left as it was: a later frame without the cloud is plain background.
    cloud->ShowObject(world.get(), 0);
    Draw();
    EXPECT_TRUE(uitest::SameColour(At(0, 0), sky, 6)) << std::hex << At(0, 0);
}

TEST_F(SceneryGLTest, SkyBoxBeyondTheFarPlaneShowsItsBottomImage) {
    const BYTE colours[6][3] = {{0, 0, 200},   {0, 200, 0},   {200, 0, 0},
                                {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
    for (int i = 0; i < 6; ++i) {
        HGLOBAL dib = CreateEmptyDIB(4, 4, 24, BI_RGB);
        BYTE* bits = nullptr;
        SplitDIB(dib, nullptr, nullptr, &bits);
        for (int p = 0; p < 16; ++p)
            for (int c = 0; c < 3; ++c)
                bits[(p / 4) * DIBRowLength(4, 24) + (p % 4) * 3 + c] = colours[i][c];
        const std::string path = (m_dir / (std::string(C3dObjectSkyBox::kImageNames[i]) + ".bmp")).string();
        ASSERT_EQ(WriteDIBToFile(path.c_str(), dib), 1);
        FreeDIB(dib);
    }
    auto* box = new C3dObjectSkyBox;
    box->m_Width = 8000;
    box->m_Depth = 3000;
    ASSERT_EQ(box->LoadTextures(m_dir.string().c_str()), 1);
    world->AddObject(box, nullptr);
    // The bottom face lies 2550 below the eye, far past the camera's own far plane of 200.
    Draw();
    Shot("scenery_sky_box");
    EXPECT_EQ(camera.m_dFar, 200);
    const std::int64_t bottom = At(0, 0);
    EXPECT_GT(Channel(bottom, 0), 150) << std::hex << bottom; // red 200, blue 200 (BGR bytes 200, 0, 200)
    EXPECT_GT(Channel(bottom, 2), 150) << std::hex << bottom;
    EXPECT_LT(Channel(bottom, 1), 40) << std::hex << bottom;
    EXPECT_TRUE(uitest::SameColour(At(15, -15), bottom, 6)) << std::hex << At(15, -15);

    // Without the ground plane five faces are drawn: the view straight down sees none of them.
    box->m_GroundPlane = 0;
    Draw();
    EXPECT_FALSE(Shows(0, 0)) << std::hex << At(0, 0);
    EXPECT_EQ(camera.m_dFar, 200);
}

} // namespace
