// Lights and 3D text in a real context: a surface lit by a light, the light list limited to what
// OpenGL can number, light positions under a parent, and a text drawn and read back.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dLight.h"
#include "vexel/3dText.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// Lights and text are drawn through the fixed-function pipeline, so SetUp switches shaders off and
// loads plain matrices after the base fixture has opened the context. The tests fill the fixture's
// world, call the light or text code directly, and read back either GL state or pixels. The world
// is made in the constructor, before a context exists, and is released by the base TearDown.
class LightTextGLTest : public GLWindowTest {
protected:
    LightTextGLTest() : GLWindowTest("lights", 160) { world = std::make_unique<C3dWorld>(); }

    void SetUp() override
    {
        GLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each glGetError call hands back one recorded error, so the loop runs until none is left.
        // Otherwise an error from opening the window would be blamed on the test.
        while (glGetError() != GL_NO_ERROR) {
        }
        // Fixed-function view of -1 .. 1 looking down -z.
        glUseProgram(0);
        glViewport(0, 0, size.x, size.y);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // With depth test and culling off, what is drawn shows whatever its winding or depth.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Blue reads back as 0xFF0000, because red is the lowest byte.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    C3dObjectLight* AddLight() {
        auto* light = new C3dObjectLight;
        world->AddObject(light, nullptr);
        return light;
    }
    // Window pixel of a view point in -1 .. 1.
    long PixelAt(double x, double y) const {
        return static_cast<long>(canvas->ReadPixel(static_cast<int>((x + 1) / 2 * size.x),
                                                   static_cast<int>((1 - y) / 2 * size.y)));
    }
};

} // namespace

// The quad faces the light squarely, so the diffuse part arrives in full: red 1 gives 0x0000FF.
// Ambient green 0.5 on white material adds about 128, or 0x80 in the second byte, giving 0x0080FF.
// With LightType 0 only that green remains.
TEST_F(LightTextGLTest, LightsASurface) {
    struct Case {
        int lightType;
        float ambient[4], diffuse[4];
        long expected;
    } cases[] = {
        {1, {0, 0, 0, 1}, {1, 0, 0, 1}, 0x0000FF},
        {1, {0, 0.5f, 0, 1}, {1, 0, 0, 1}, 0x0080FF},
        {0, {0, 0.5f, 0, 1}, {1, 0, 0, 1}, 0x008000}, // ambient only: no diffuse part
    };
    const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    C3dObjectLight* light = AddLight();
    light->SetOrigin(0, 0, 1, 0, 0, 1); // directional, along the view
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        light->LightType = c.lightType;
        light->AmbientColor.SetColor4fv(const_cast<float*>(c.ambient));
        light->DiffuseColor.SetColor4fv(const_cast<float*>(c.diffuse));
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        // OpenGL's default global ambient of 0.2 would add about 51 to every channel, so it is set
        // to black.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        EXPECT_EQ(InitializeLights(world.get(), nullptr), 1);
        // Only the left half is covered. The right half must keep the clear colour, which is
        // checked at x = 0.5.
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex3f(-1, -1, 0);
        glVertex3f(0, -1, 0);
        glVertex3f(0, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
        glDisable(GL_LIGHTING);
        glFinish();
        EXPECT_TRUE(uitest::SameColour(PixelAt(-0.5, 0), c.expected, 3)) << std::hex << PixelAt(-0.5, 0);
        EXPECT_TRUE(uitest::SameColour(PixelAt(0.5, 0), 0xFF0000, 3));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Three lights more than OpenGL can number are added. Going past the limit would use an invalid
// light enum and raise a GL error, so both the returned count and glGetError are checked.
TEST_F(LightTextGLTest, LightListStopsAtTheLastLightNumber) {
    const int max = GetMaxFixedFunctionLights();
    for (int i = 0; i < max + 3; ++i)
        AddLight();
    EXPECT_EQ(InitializeLights(world.get(), nullptr), max);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + max - 1));

    // Lights not fixed to the viewer wait for the camera; the number after the list goes off.
    auto small = std::make_unique<C3dWorld>();
    // The crowded world moves into the local pointer and lives until the test ends, while AddLight
    // now fills the empty one.
    world.swap(small);
    C3dObjectLight* a = AddLight();
    C3dObjectLight* b = AddLight();
    b->FixedToViewer = 0;
    // Switched on by hand as a leftover: the list holds two lights, so GL_LIGHT2 is the first
    // number after it and must be switched off.
    glEnable(GL_LIGHT2);
    EXPECT_EQ(InitializeLights(world.get(), nullptr), 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    C3dCamera camera;
    // Both numbers are cleared so that only the second call's effect shows. With a camera it
    // handles just the light not fixed to the viewer, and that light keeps the number of its place
    // in the list, GL_LIGHT1.
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    EXPECT_EQ(InitializeLights(world.get(), &camera), 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    (void)a;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Not fixed, the light adds its parent's offset: 5 + 1 = 6 in x, and it keeps the direction it was
// given. Fixed, it keeps its own (1, -1, 1), and the expected spot is (1, -1, 0) negated and
// divided by the square root of 2, not the direction set below.
TEST_F(LightTextGLTest, PositionAndSpotFollowTheParentUnlessFixed) {
    struct Case {
        int fixed;
        float position[4], spot[3];
    } cases[] = {
        {0, {6, -1, 1, 1}, {0, 0, 1}},
        {1, {1, -1, 1, 1}, {-0.70710678f, 0.70710678f, 0}},
    };
    auto* parent = new C3dObject;
    world->AddObject(parent, nullptr);
    parent->SetOrigin(5, 0, 0, 0, 0, 1);
    auto* light = new C3dObjectLight;
    world->AddObject(light, parent);
    light->SetOrigin(1, -1, 1, 1, 0, 1);
    light->SetDirection(0, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        light->FixedToViewer = c.fixed;
        light->EnableLight(GL_LIGHT0, world.get());
        float p[4], s[3];
        // OpenGL returns light positions in eye coordinates. SetUp left the model-view matrix as
        // identity, so they can be compared with the expected numbers directly.
        glGetLightfv(GL_LIGHT0, GL_POSITION, p);
        glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, s);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(p[k], c.position[k], 1e-5) << k;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s[k], c.spot[k], 1e-5) << k;
    }
}

TEST_F(LightTextGLTest, TextIsDrawnInsideItsBounds) {
    auto* text = new C3dObjectTTF;
    world->AddObject(text, nullptr);
    text->Text = "HI";
    text->Extrusion = 0;
    text->BuildObject();
    ASSERT_NE(text->ListBase, 0u);
    ASSERT_EQ(text->RebuildGlyphs, 0);
    // The display list of a character is ListBase plus its character code.
    ASSERT_TRUE(glIsList(text->ListBase + 'H'));
    EXPECT_GT(text->GlyphMetrics['H'].gmfCellIncX, 0.3f);

    struct Case {
        int orientation, x, y;
    } cases[] = {{1, 0, 0}, {1, 2, 2}, {1, 3, 3}, {1, 2, 0}, {1, 0, 3}, {0, 0, 0}, {0, 2, 2}, {0, 3, 3}};
    const float scale = 0.6f; // every layout fits the view
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << c.x << c.y);
        text->Orientation = c.orientation;
        text->XJustify = c.x;
        text->YJustify = c.y;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glLoadIdentity();
        glScalef(scale, scale, 1);
        text->RenderObject(RenderImmediateModeMode, 15);
        glLoadIdentity();
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        C3dBoundingBox box;
        ASSERT_TRUE(text->GetShapeBounds(&box));
        EXPECT_GT(text->BlockWidth, c.orientation ? 0.6f : 0.3f);
        EXPECT_LT(text->BlockWidth, 2.0f);

        // Lit pixels: all inside the bounds, and spanning most of them.
        const wxImage image = canvas->ReadImage();
        // The view only reaches 1 / 0.6, about 1.67, either way, so the first lit pixel replaces
        // all four start values.
        double lo[2] = {9, 9}, hi[2] = {-9, -9};
        int lit = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // Only pure white counts, so blended edge pixels are left out.
                if (uitest::PixelAt(image, x, y) != 0xFFFFFF) continue;
                ++lit;
                // Takes the pixel's centre to view coordinates and then undoes the scale, so the
                // result is in the same units as the box. In a view 160 pixels wide, x = 80 gives
                // (80.5 / 160 * 2 - 1) / 0.6, about 0.01.
                const double vx = ((x + 0.5) / size.x * 2 - 1) / scale,
                             vy = (1 - (y + 0.5) / size.y * 2) / scale;
                lo[0] = std::min(lo[0], vx);
                hi[0] = std::max(hi[0], vx);
                lo[1] = std::min(lo[1], vy);
                hi[1] = std::max(hi[1], vy);
            }
        // One pixel in text units, allowed as slack at the bounds: 2 / 160 / 0.6 is about 0.02.
        const double pixel = 2.0 / size.x / scale;
        // With nothing lit, the start values 9 and -9 would satisfy both bound checks below.
        ASSERT_GT(lit, size.x * size.y / 100);
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(lo[k], box.m_dMin[k] - pixel) << k;
            EXPECT_LE(hi[k], box.m_dMax[k] + pixel) << k;
            // The lit area must also fill over 60 percent of the box on each axis, so a box that
            // is far too large fails as well.
            EXPECT_GT(hi[k] - lo[k], 0.6 * (box.m_dMax[k] - box.m_dMin[k])) << k;
        }
        // The model-view stack is left as it was found.
        GLint depth = 0;
        // glLoadIdentity does not change the stack depth, so a push without its pop in
        // RenderObject would show here as more than 1.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
}
