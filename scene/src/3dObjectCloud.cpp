// The fractal cloud layer: diamond-square heights with wrap-around, the sky-to-cloud image with its
// alpha steps, and the textured layer drawn Tile x Tile times.
#include <GL/glew.h>

#include "vexel/3dObjectCloud.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>

#include "SceneryDraw.h"
#include "SceneryMath.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNCREATE(C3dObjectCloud, C3dObject)

namespace {
bool g_editMessageShown = false;
// Runs during static initialisation: the comma expression registers the callback and then yields
// true. After a library reset the edit message can appear again.
const bool g_resetRegistered = (vexel::AddLibraryStateReset([] { g_editMessageShown = false; }), true);

// The sum is narrowed to float before scaling, so heights carry float precision although the array
// stores doubles. Changing this would alter the sky that a stored seed produces.
float Avg4(double sum) {
    return static_cast<float>(sum) * 0.25f;
}
} // namespace

namespace vexel {
unsigned int& CloudNameNum() {
    // A function-local static exists from the first call on, whatever the order in which other
    // files are initialised. The counter is registered once, on that same call, and callers get a
    // reference so they can advance it.
    static unsigned int counter = 0;
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

C3dObjectCloud::C3dObjectCloud() {
    (void)g_resetRegistered;
    // The post-increment means that a counter at 0 names the object "Cloud 0" and leaves 1 for the
    // next.
    Name.Format("Cloud %u", vexel::CloudNameNum()++);
    Color.SetColor4f(0, 0, 0, 1);
    m_HighlightColor.SetColor4f(1, 1, 1, 1);
    RenderMode = RenderImmediateModeMode;
}

C3dObjectCloud::~C3dObjectCloud() {
    // Deleting the texture needs a current OpenGL context. A name of 0 means nothing was ever
    // uploaded.
    if (m_TextureName) glDeleteTextures(1, &m_TextureName);
    // Vertices is a member of the base class, whose destructor runs after this one, so it is
    // cleared to leave no dangling pointer behind.
    delete Vertices;
    Vertices = nullptr;
}

// ---- the fractal array -------------------------------------------------------------------------------

int C3dObjectCloud::ImageSide() const {
    // The clamp bounds the shift even when a file holds a wild size; m_Size itself is not changed.
    // The result is a power of two, as FillFractualArray demands: an exponent of 8 within the
    // limits gives 256.
    return 1 << std::clamp(m_Size, kMinSize, kMaxSize);
}

double C3dObjectCloud::RandNum(double low, double high) {
    return vexel::SceneryRandom(low, high);
}

int C3dObjectCloud::PowerOf2(int n) {
    return vexel::IsPowerOfTwo(n);
}

// The lattice has one more row and column than the image, because row n repeats row 0 and column n
// repeats column 0. For n = 256 that is 257 x 257 = 66049 zeroed doubles. On failure the user is
// told and m_FractSide stays 0.
bool C3dObjectCloud::Alloc2DFractArray(int n) {
    FreeFractArray();
    try {
        m_FractArray.assign(static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1), 0.0);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Could not allocate cloud array points.", MB_OK);
        return false;
    }
    m_FractSide = n + 1;
    return true;
}

void C3dObjectCloud::FreeFractArray() {
    m_FractArray.clear();
    m_FractArray.shrink_to_fit();
    m_FractSide = 0;
}

// Averages the four corners of the square centred on (i, j) with half side s. For n = 4 and s = 2
// the centre (2, 2) reads (0, 0), (0, 4), (4, 0) and (4, 4).
double C3dObjectCloud::AvgSquareVals(int i, int j, int s, int size) const {
    auto v = [&](int a, int b) { return m_FractArray[static_cast<size_t>(a) * size + b]; };
    return Avg4(v(i - s, j - s) + v(i - s, j + s) + v(i + s, j - s) + v(i + s, j + s));
}

double C3dObjectCloud::AvgDiamondVals(int i, int j, int s, int size, int n) const {
    auto v = [&](int a, int b) { return m_FractArray[static_cast<size_t>(a) * size + b]; };
    // A point on the border lacks one neighbour, which is taken from the opposite side. With n = 8
    // and s = 2, a point in row 0 reads row 6 as the row above it, since row 8 is the same line as
    // row 0.
    if (i == 0) return Avg4(v(0, j - s) + v(0, j + s) + v(n - s, j) + v(s, j));
    if (i == size - 1) return Avg4(v(i, j - s) + v(i, j + s) + v(i - s, j) + v(s, j));
    if (j == 0) return Avg4(v(i - s, 0) + v(i + s, 0) + v(i, s) + v(i, n - s));
    if (j == size - 1) return Avg4(v(i - s, j) + v(i + s, j) + v(i, j - s) + v(i, s));
    return Avg4(v(i - s, j) + v(i + s, j) + v(i, j - s) + v(i, j + s));
}

void C3dObjectCloud::FillFractualArray(int n, double heightScale) {
    const int size = n + 1;
    // Repeated halving needs a power of two, and the array must already have been sized by
    // Alloc2DFractArray for this same n; otherwise it is left as it is.
    if (!PowerOf2(n) || n == 1 || static_cast<int>(m_FractArray.size()) != size * size) return;
    // A negative seed asks for a random sky. The value taken from the clock is stored, so later
    // rebuilds, copies and saved files use the same seed.
    if (m_HeightSeed < 0) m_HeightSeed = static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr)));
    fw::SRand(static_cast<unsigned>(m_HeightSeed));
    // Each level's random share shrinks by this ratio. With a BumpHeight of 1 and a heightScale of
    // 1 the scales run 0.5, 0.25, 0.125; a larger BumpHeight gives a smoother layer.
    const float ratio = static_cast<float>(std::pow(2.0, -m_BumpHeight));
    float scale = static_cast<float>(heightScale * ratio);
    auto at = [&](int i, int j) -> double& { return m_FractArray[static_cast<size_t>(i) * size + j]; };
    // Equal corners are the start of the wrap-around.
    at(0, 0) = at(0, n) = at(n, 0) = at(n, n) = 0;
    // s is half the side of the current squares: n = 256 gives 128, 64 and so on down to 1, eight
    // levels in all.
    for (int s = n / 2; s != 0; s /= 2) {
        // The square centres must be finished first, because the diamond averages below read them.
        for (int i = s; i < n; i += 2 * s)
            for (int j = s; j < n; j += 2 * s)
                at(i, j) = scale * RandNum(-0.5, 0.5) + AvgSquareVals(i, j, s, size);
        bool oddRow = false;
        for (int i = 0; i < n; i += s) {
            // The flag flips before use, so row 0 starts at column s and the next row at column 0.
            // For n = 4 and s = 2 this fills (0, 2) and then (2, 0), skipping the corners and the
            // centre already set.
            oddRow = !oddRow;
            for (int j = oddRow ? s : 0; j < n; j += 2 * s) {
                const double value = scale * RandNum(-0.5, 0.5) + AvgDiamondVals(i, j, s, size, n);
                at(i, j) = value;
                // The value is mirrored to the far edge at once: finer levels read it there, and
                // repeated tiles meet without a step in height.
                if (i == 0) at(n, j) = value;
                if (j == 0) at(i, n) = value;
            }
        }
        scale *= ratio;
    }
}

// ---- the image ---------------------------------------------------------------------------------------

void C3dObjectCloud::SetSkyPixelColor(int n, unsigned char* pixels) {
    const int size = n + 1;
    if (!pixels || static_cast<int>(m_FractArray.size()) != size * size) return;
    const float base[3] = {Color.m_fRed, Color.m_fGreen, Color.m_fBlue};
    const float high[3] = {m_HighlightColor.m_fRed, m_HighlightColor.m_fGreen, m_HighlightColor.m_fBlue};
    // The blend value m below runs from 0 to 0.5, so the colour change is divided by 0.5 to reach
    // the highlight exactly at the top.
    float step[3];
    for (int c = 0; c < 3; ++c)
        step[c] = (high[c] - base[c]) / 0.5f;
    float sum = 0;
    for (double v : m_FractArray)
        sum += static_cast<float>(v);
    // Heights are judged against their mean, so a field that is high or low as a whole still
    // covers the colour range.
    const float mean = sum / static_cast<float>(size * size);
    const double limit = static_cast<double>(0.2f);
    const double band1 = static_cast<double>(0.025f), band2 = static_cast<double>(0.075f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double v = m_FractArray[static_cast<size_t>(i) * size + j];
            double t;
            if (v < mean - limit)
                t = -limit;
            else if (v > mean + limit)
                t = limit;
            else
                t = v - mean;
            // Maps a height within 0.2 of the mean to 0..0.5. A point 0.1 above the mean gives
            // (0.1 + 0.2) * 1.25 = 0.375, three quarters of the way from Color to the highlight.
            const float m = static_cast<float>((t + limit) * 1.25);
            unsigned char* p = pixels + (static_cast<size_t>(i) * n + j) * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(
                    std::clamp(static_cast<int>((base[c] + step[c] * m) * 255), 0, 255));
            int alpha;
            // Alpha rises in steps to soften the cloud's edge. With Density 0.2 and Opacity 1, an
            // m of 0.19 gives 0, 0.21 gives 85, 0.25 gives 170 and 0.3 gives 255. A Density above
            // 0.5 clears the whole layer, as m does not exceed 0.5.
            if (m_Density > m)
                alpha = 0;
            else if (m < m_Density + band1)
                alpha = static_cast<int>(m_Opacity * 85);
            else if (m < m_Density + band2)
                alpha = static_cast<int>(m_Opacity * 170);
            else
                alpha = static_cast<int>(m_Opacity * 255);
            p[3] = static_cast<unsigned char>(std::clamp(alpha, 0, 255));
        }
}

// Works in main memory without an OpenGL call. The finished image is flagged in m_UploadPending,
// and DisplayOpenGL3dot3style sends it to the texture at the next draw.
int C3dObjectCloud::RenderCloudTextureMap() {
    const int n = ImageSide();
    if (!Alloc2DFractArray(n)) return 0;
    FillFractualArray(n, 1);
    try {
        m_Pixels.assign(static_cast<size_t>(n) * n * 4, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_PixelSide = n;
    SetSkyPixelColor(n, m_Pixels.data());
    m_UploadPending = true;
    return 1;
}

void C3dObjectCloud::PreBuildObject() {
    RenderCloudTextureMap();
}

// ---- geometry and drawing ------------------------------------------------------------------------------

void C3dObjectCloud::InitVertices() {
    if (!CreateVerticeArray(5)) return;
    const double w = m_Width / 2, d = m_Depth / 2;
    // Four corners around the origin, then the centre as point 4; RenderCloudImageMap depends on
    // this order.
    const double p[5][3] = {{w, d, 0}, {w, -d, 0}, {-w, -d, 0}, {-w, d, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        Vertices->GetPoint(i)->SetOrigin(p[i][0], p[i][1], p[i][2]);
}

bool C3dObjectCloud::GetShapeBounds(C3dBoundingBox* box) {
    if (!box || !Vertices || Vertices->GetCount() == 0) return false;
    Vertices->GetMinMax(box);
    // The tiles spread evenly around the origin, so scaling x and y is enough: a width of 100 with
    // 3 tiles turns -50..50 into -150..150. Height is not tiled.
    for (int k = 0; k < 2; ++k) {
        box->m_dMin[k] *= m_Tile;
        box->m_dMax[k] *= m_Tile;
    }
    return true;
}

void C3dObjectCloud::RenderCloudImageMap() {
    // A file can load a different number of points, and the fan below needs indices 0 to 4.
    if (!Vertices || Vertices->GetCount() < 5) return;
    const float t = static_cast<float>(m_TextureWrap);
    const float c = 0.707f * t;
    auto corner = [&](int i, float s, float u) {
        glTexCoord2f(s, u);
        const C3dPoint* p = Vertices->GetPoint(i);
        glVertex3d(p->x, p->y, p->z);
    };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Fragments with zero alpha, the gaps between clouds, are discarded before blending.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glColor4f(1, 1, 1, 1);
    const GLfloat white[4] = {1, 1, 1, 1};
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_TextureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The fan starts at the centre and names corner 0 twice, the second time to close the last
    // triangle.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 0, -1);
    corner(4, c, c);
    corner(0, t, t);
    corner(1, t, 0);
    corner(2, 0, 0);
    corner(3, 0, t);
    corner(0, t, t);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

void C3dObjectCloud::RenderImmediateMode(unsigned int, int, int) {
    // GLEW exposes this as a function pointer that may be null on an old driver.
    if (glActiveTexture) glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    const double w = m_Width, d = m_Depth;
    const int tile = std::max(m_Tile, 1);
    glPushMatrix();
    // Together with the shift in the loop this centres the grid. For a width of 100 and 3 tiles
    // the start is +100 and the columns add -200, -100 and 0, which puts them at -100, 0 and 100.
    glTranslated(w * (tile - 1) / 2, d * (tile - 1) / 2, 0);
    for (int r = 0; r < tile; ++r)
        for (int c = 0; c < tile; ++c) {
            glPushMatrix();
            glTranslated(c * w - w * (tile - 1), r * d - d * (tile - 1), 0);
            RenderCloudImageMap();
            glPopMatrix();
        }
    glPopMatrix();
}

void C3dObjectCloud::DisplayOpenGL3dot3style(C3dWorld* world, int picking,
                                             std::list<C3dObjectMesh*>* transparent, bool withChildren) {
    // The layer is left out of the picking pass and of a collapsed group, yet the base call at the
    // end still visits the children.
    if (world && !picking && ShowObjectFlag && !(world->m_Group && GroupObject) && world->m_Camera) {
        if (InitFlags) Initialize(world);
        // The upload happens once per rebuilt image, here because drawing has a current context.
        // The texture name is created on first use and then reused.
        if (m_UploadPending && m_PixelSide > 0) {
            if (!m_TextureName) glGenTextures(1, &m_TextureName);
            glBindTexture(GL_TEXTURE_2D, m_TextureName);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_PixelSide, m_PixelSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         m_Pixels.data());
            glBindTexture(GL_TEXTURE_2D, 0);
            m_UploadPending = false;
        }
        if (m_TextureName) {
            TransformObject(world, false);
            CFixedFunctionScope scope(world->m_Camera, this);
            glDisable(GL_LIGHTING);
            glDisable(GL_FOG);
            glDisable(GL_CULL_FACE);
            // The layer is seen through: it does not hide what lies behind it.
            glDepthMask(GL_FALSE);
            RenderImmediateMode(0, 0, 0);
        }
    }
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

void C3dObjectCloud::DisplayVertices(C3dWorld* world, C3dCamera* camera) {
    if (m_Tile > 1) {
        if (!g_editMessageShown) {
            g_editMessageShown = true;
            AfxMessageBox(
                "To edit the Cloud object points, the 'Tile' member\r\nvariable must be set to one.", MB_OK);
        }
        return;
    }
    if (m_Tile == 1 && Vertices) Vertices->Display(world, camera, this, 1.0, nullptr, 0);
}

// ---- copies and text -----------------------------------------------------------------------------------

void C3dObjectCloud::Copy(C3dObject* target, int children, int flags) {
    if (!target) return;
    // Settings and seed are copied but not pixels or the texture name; a shared name would be
    // deleted by both destructors. A target of another type receives the base part alone.
    if (auto* cloud = dynamic_cast<C3dObjectCloud*>(target)) {
        cloud->m_BumpHeight = m_BumpHeight;
        cloud->m_Density = m_Density;
        cloud->m_Depth = m_Depth;
        cloud->m_Opacity = m_Opacity;
        cloud->m_Width = m_Width;
        cloud->m_HeightSeed = m_HeightSeed;
        cloud->m_Size = m_Size;
        cloud->m_TextureWrap = m_TextureWrap;
        cloud->m_Tile = m_Tile;
        cloud->m_HighlightColor.SetColor(&m_HighlightColor);
    }
    C3dObject::Copy(target, children, flags);
}

C3dObject* C3dObjectCloud::CreateCopy(int children, int flags) {
    // The caller owns the returned object.
    auto* copy = new C3dObjectCloud;
    Copy(copy, children, flags);
    return copy;
}

void C3dObjectCloud::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        const C3dColor& h = m_HighlightColor;
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectCloud {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tBumpHeight    < %f >\r\n", in, m_BumpHeight);
        WriteDefinitionLine(ar, "%s\tDensity       < %f >\r\n", in, m_Density);
        WriteDefinitionLine(ar, "%s\tOpacity       < %f >\r\n", in, m_Opacity);
        WriteDefinitionLine(ar, "%s\tHeightSeed    < %d >\r\n", in, m_HeightSeed);
        WriteDefinitionLine(ar, "%s\tSize          < %d >\r\n", in, m_Size);
        WriteDefinitionLine(ar, "%s\tTextureWrap   < %d >\r\n", in, m_TextureWrap);
        WriteDefinitionLine(ar, "%s\tTile          < %d >\r\n", in, m_Tile);
        WriteDefinitionLine(ar, "%s\tHighlightColor < %f %f %f %f > // RGBA\r\n", in, h.m_fRed, h.m_fGreen,
                            h.m_fBlue, h.m_fAlpha);
        const int count = Vertices ? Vertices->GetCount() : 0;
        WriteDefinitionLine(ar, "%s\tNum Points    < %d >\r\n", in, count);
        // The points are stored as well as the size, so corners moved by hand survive a save.
        if (count > 0) Vertices->Serialize(ar, version);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadDefinitionKey(ar, "BumpHeight    < %lf >", &m_BumpHeight);
    ReadDefinitionKey(ar, "Density       < %lf >", &m_Density);
    ReadDefinitionKey(ar, "Opacity       < %lf >", &m_Opacity);
    ReadDefinitionKey(ar, "HeightSeed    < %d >", &m_HeightSeed);
    ReadDefinitionKey(ar, "Size          < %d >", &m_Size);
    ReadDefinitionKey(ar, "TextureWrap   < %d >", &m_TextureWrap);
    ReadDefinitionKey(ar, "Tile          < %d >", &m_Tile);
    ReadDefinitionKey(ar, "HighlightColor < %f %f %f %f >", &m_HighlightColor.m_fRed,
                      &m_HighlightColor.m_fGreen, &m_HighlightColor.m_fBlue, &m_HighlightColor.m_fAlpha);
    int count = 0;
    ReadDefinitionKey(ar, "Num Points    < %d >", &count);
    // The bound of 1048576 points stops a damaged count from causing a huge allocation. The rest
    // of the block is skipped, so the base object's data is not read either.
    if (count < 0 || count > (1 << 20)) {
        DefinitionReadFailure(ar, "a cloud layer gives an impossible number of points");
        SkipDefinitionBlock(ar);
        return;
    }
    if (count > 0 && CreateVerticeArray(count)) {
        Vertices->Serialize(ar, version);
        // The loaded points take the place of the default rectangle, so the pending vertex set-up
        // is dropped before Initialize can build it over them.
        ResetInitFlags(kInitVertices);
    }
    C3dObject::Serialize(ar, version, world);
}
