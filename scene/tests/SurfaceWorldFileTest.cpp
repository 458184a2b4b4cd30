// Pipes, skins and NURBS surfaces in a world file: saved, reopened whole and saved over again.
#include <gtest/gtest.h>

#include <memory>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectNURB.h"
#include "vexel/3dObjectSplinePipe.h"
#include "vexel/3dObjectSplineSkin.h"
#include "vexel/3dWorld.h"

// Gives a pipe, a skin placed under it and a NURBS surface distinctive values, writes them to a
// file, and reads that file into a second world. The objects are found there by name, so the names
// link the two halves of the test. Stored values are checked first, then what is rebuilt from
// them.
class SurfaceWorldFile : public TempDirTest {};

TEST_F(SurfaceWorldFile, TheNewBlocksComeBackWholeAndCanBeSavedOver) {
    C3dWorld world;
    auto* pipe = new C3dObjectSplinePipe;
    pipe->Name = "Hose";
    pipe->m_Radius = 0.25;
    pipe->m_AngularInc = 30;
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {4, 4}})
        pipe->m_SweepPath->AddVertice(x, y, 1);
    pipe->m_SweepPath->m_CloseSpline = 0;
    world.AddObject(pipe, nullptr);
    auto* skin = new C3dObjectSplineSkin;
    skin->Name = "Plate";
    skin->m_Convex = 0;
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
        skin->m_OutlinePath->AddVertice(x, y, 0);
    world.AddObject(skin, pipe);
    auto* nurb = new C3dObjectNURB;
    nurb->Name = "Hood";
    nurb->m_NumUSegments = 5;
    // The net has to exist before one of its points can be moved. The raised point shows that the
    // points themselves are stored, not only the segment counts.
    nurb->InitVertices();
    nurb->Vertices->GetPoint(5)->z = 2;
    world.AddObject(nurb, nullptr);

    C3dCamera camera;
    CString error;
    const std::string file = Path("surfaces.zelmdl");
    ASSERT_TRUE(world.SaveWorldFile(file.c_str(), &camera, &error)) << error.GetString();
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(file.c_str(), &camera, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    // A load that skipped something would set this.
    EXPECT_EQ(back->m_LoadIncomplete, 0);

    // The cast gives null for a missing object and for one of another type alike, so the assert
    // covers both.
    auto* hose = dynamic_cast<C3dObjectSplinePipe*>(back->FindObject("Hose"));
    ASSERT_NE(hose, nullptr);
    EXPECT_DOUBLE_EQ(hose->m_Radius, 0.25);
    EXPECT_DOUBLE_EQ(hose->m_AngularInc, 30);
    ASSERT_EQ(hose->m_SweepPath->GetCount(), 3);
    EXPECT_DOUBLE_EQ(hose->m_SweepPath->Vertices->GetPoint(2)->y, 4);
    EXPECT_EQ(hose->m_SweepPath->m_CloseSpline, 0);
    hose->Initialize(back.get());
    // Derived by Initialize: 360 degrees in steps of 30 make 12 points around the pipe, and three
    // points on an open path make two segments.
    EXPECT_EQ(hose->m_PtsPerSeg, 12);
    EXPECT_EQ(hose->m_NumSegments, 2);

    auto* plate = dynamic_cast<C3dObjectSplineSkin*>(back->FindObject("Plate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Parent, hose);
    EXPECT_EQ(plate->m_Convex, 0);
    ASSERT_EQ(plate->m_OutlinePath->GetCount(), 6);
    // An outline of six corners is covered by 6 - 2 = 4 triangles.
    EXPECT_EQ(plate->FindGroup(0)->m_NumTriangles, 4u);

    auto* hood = dynamic_cast<C3dObjectNURB*>(back->FindObject("Hood"));
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood->m_NumUSegments, 5);
    ASSERT_TRUE(hood->IsNetValid());
    EXPECT_DOUBLE_EQ(hood->Vertices->GetPoint(5)->z, 2);

    // Nothing was left out, so the model may be saved over the file it came from.
    EXPECT_TRUE(back->SaveWorldFile(file.c_str(), &camera, &error)) << error.GetString();
}
