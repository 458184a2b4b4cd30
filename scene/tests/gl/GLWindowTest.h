// A window with a current OpenGL context for the tests that draw: opened before each test and closed
// after it, with the world (when a test makes one) released while its context is still current.
#pragma once

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdint>
#include <memory>

#include "UiTestKit.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

class GLWindowTest : public ::testing::Test {
protected:
    explicit GLWindowTest(const char* title, int side = 200) : m_title(title), m_side(side) {}

    void SetUp() override
    {
        vexel::ResetLibraryState();
        frame = new wxFrame(nullptr, wxID_ANY, m_title, wxPoint(40, 40), wxSize(m_side, m_side));
        canvas = new CGLViewCanvas(frame, Vexel.ChoosePixelFormat());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(canvas, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
        ASSERT_EQ(Vexel.SetWindowPixelFormat(canvas), 1);
        ASSERT_EQ(Vexel.EnableRC(canvas, 1), 1);
        size = canvas->GetClientSize() * canvas->GetContentScaleFactor();
        ResetGLRenderFailure();
    }
    void TearDown() override
    {
        world.reset();
        Vexel.EnableRC(nullptr, 0);
        frame->Destroy();
        uitest::Settle(30);
    }

    // Colour of the pixel at a point of a -1 .. 1 view.
    std::int64_t At(double x, double y) const
    {
        const int px = static_cast<int>((x + 1) / 2 * size.x), py = static_cast<int>((1 - y) / 2 * size.y);
        return canvas->ReadPixel(px, py);
    }

    wxFrame* frame = nullptr;
    CGLViewCanvas* canvas = nullptr;
    wxSize size;
    std::unique_ptr<C3dWorld> world;

private:
    const char* m_title;
    int m_side;
};

// The world drawn by its own renderer, seen along -z from z = 50 in an orthographic camera.
class WorldViewGLTest : public GLWindowTest {
protected:
    using GLWindowTest::GLWindowTest;

    // Colour of the pixel showing a world point of the z = 0 plane.
    std::int64_t At(double x, double y) const
    {
        const int px = static_cast<int>((x / camera.m_dRight + 1) / 2 * size.x);
        const int py = static_cast<int>((1 - y / camera.m_dTop) / 2 * size.y);
        return canvas->ReadPixel(px, py);
    }
    void Draw()
    {
        camera.m_bPerspective = 0;
        camera.SetLookAtPos(0, 0, 0);
        camera.SetEyePos(0, 0, 50);
        camera.SetUpVector(0, 1, 0);
        camera.m_dFocalLength = 50;
        camera.m_dNear = 1;
        camera.m_dFar = 200;
        glViewport(0, 0, size.x, size.y);
        camera.ResetView(size.x, size.y);
        world->DisplayWorld(&camera);
        glFinish();
        EXPECT_EQ(GLRenderFailure(), "");
    }

    C3dCamera camera;
};
