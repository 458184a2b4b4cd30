/*
 * Draws with the GL canvas in a real window and reads the pixels back from the context, from an
 * offscreen target and from the screen. GL calls need a current context, so a test calls
 * MakeCurrent first, then draws and reads, and swaps or releases last. The fixture shows the frame
 * during SetUp because the canvas has no context before its window is shown, which the last test
 * checks. glew.h is included first because it must come before other GL headers.
 */
#include <GL/glew.h>

#include "UiTestKit.h"

#include "ui/GLOffscreen.h"
#include "ui/GLViewCanvas.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <GL/glx.h>

namespace {

class GLViewCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "GL view", wxPoint(40, 40), wxSize(320, 240));
        canvas = new CGLViewCanvas(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(canvas, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        // Destroy on a frame defers the deletion to idle time, so the event loop has to run for a
        // moment before the next test. The canvas goes with its parent.
        frame->Destroy();
        uitest::Settle(30);
    }

    // Clear to a known colour and draw a red square in the middle with the fixed-function
    // pipeline, which only a compatibility profile offers.
    void DrawScene() {
        const wxSize size = canvas->GetClientSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With this projection the square from -0.5 to 0.5 covers the middle half of each axis: in
        // a canvas 320 wide that is x from 80 to 240.
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(0.5f, 0.5f);
        glVertex2f(-0.5f, 0.5f);
        glEnd();
    }

    wxFrame* frame = nullptr;
    CGLViewCanvas* canvas = nullptr;
};

// The clear colour of DrawScene in bytes, red lowest: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 =
// 153. The two must be changed together.
constexpr long kClear = 51 | (102 << 8) | (153 << 16);
constexpr long kRed = 255;

TEST_F(GLViewCanvasTest, DrawsAndReadsBackWithCompatibilityContext) {
    ASSERT_TRUE(canvas->MakeCurrent());
    EXPECT_TRUE(CGLViewCanvas::IsGlewReady());
    // Accepts version 3.3 and up: 4.0 passes through the first test, 3.2 fails both.
    EXPECT_TRUE(canvas->GetGLMajor() > 3 || (canvas->GetGLMajor() == 3 && canvas->GetGLMinor() >= 3))
        << canvas->GetGLMajor() << "." << canvas->GetGLMinor();
    EXPECT_TRUE(canvas->IsCompatibilityProfile());
    // 3.3 entry points come from GLEW.
    EXPECT_NE(glCreateShader, nullptr);
    EXPECT_NE(glGenFramebuffers, nullptr);

    DrawScene();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const wxSize size = canvas->GetClientSize();
    EXPECT_TRUE(uitest::SameColour(canvas->ReadPixel(size.x / 2, size.y / 2), kRed, 2));
    // Near a corner, well outside the square whichever end the rows are counted from.
    EXPECT_TRUE(uitest::SameColour(canvas->ReadPixel(3, 3), kClear, 2));
    // A point outside the canvas answers -1, which no packed colour can equal.
    EXPECT_EQ(canvas->ReadPixel(size.x + 5, 3), -1);

    // Has to be read before SwapBuffers, because the content of the back buffer is undefined after
    // a swap.
    const wxImage back = canvas->ReadImage();
    uitest::SavePng(back, "gl_back_buffer");
    // Top rows are the top of the window: the square is centred, so row 3 is clear colour.
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(back, size.x / 2, 3), kClear, 2));
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(back, size.x / 2, size.y / 2), kRed, 2));

    canvas->SwapBuffers();
    canvas->Release();
    // Release must leave no context current on this thread, not merely switch to another.
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    // What reached the screen.
    uitest::Settle(50);
    const wxImage screen = uitest::CaptureClient(canvas);
    uitest::SavePng(screen, "gl_screen");
    ASSERT_TRUE(screen.IsOk());
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(screen, size.x / 2, size.y / 2), kRed, 2));
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(screen, 3, size.y - 4), kClear, 2));
}

TEST_F(GLViewCanvasTest, ContextIsKeptAcrossMakeCurrent) {
    ASSERT_TRUE(canvas->MakeCurrent());
    wxGLContext* first = canvas->GetContext();
    canvas->Release();
    ASSERT_TRUE(canvas->MakeCurrent());
    // Release only unbinds: the second MakeCurrent has to reuse the same context object, or the
    // textures and lists made in it would be lost.
    EXPECT_EQ(canvas->GetContext(), first);
    EXPECT_NE(glXGetCurrentContext(), nullptr);
    canvas->Release();
}

TEST_F(GLViewCanvasTest, OffscreenPreviewDrawsToABitmap) {
    ASSERT_TRUE(canvas->MakeCurrent());
    {
        // The inner block ends the preview's life while the context is still current, ahead of the
        // Release at the end of the test.
        CGLOffscreen preview;
        ASSERT_TRUE(preview.Create(64, 48));
        preview.Bind();
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        preview.Unbind();
        // Read after Unbind, so ReadImage has to reach the offscreen pixels without the caller
        // binding them again.
        const wxImage image = preview.ReadImage();
        ASSERT_EQ(image.GetWidth(), 64);
        EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(image, 10, 40), 0x00FF00, 1));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The window's own buffer was not touched by the preview.
    DrawScene();
    const wxSize size = canvas->GetClientSize();
    EXPECT_TRUE(uitest::SameColour(canvas->ReadPixel(size.x / 2, size.y / 2), kRed, 2));
    canvas->Release();
}

TEST(GLViewCanvasHidden, NoContextBeforeTheWindowIsShown) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    auto* canvas = new CGLViewCanvas(frame);
    // The frame is never shown, so MakeCurrent has to report failure and leave the canvas without
    // a context.
    EXPECT_FALSE(canvas->MakeCurrent());
    EXPECT_FALSE(canvas->HasContext());
    frame->Destroy();
    uitest::Settle(20);
}

} // namespace
