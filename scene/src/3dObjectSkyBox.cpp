// The sky box: eight corners, six textured faces drawn unlit, optionally mirrored below the ground.
#include <GL/glew.h>

#include "vexel/3dObjectSkyBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "LibraryMessages.h"
#include "SceneryDraw.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Texture.h"
#include "vexel/TextureMap.h"
#include "vexel/Vexel.h"

// Builds a box from the width, depth and height, puts one image from a folder on each face and
// draws it with fixed-function OpenGL. InitVertices fills the corner list, LoadTextures fills
// TextureMaps in the order of kImageNames, and RenderImmediateMode pairs face i with map i, so the
// orders of corners, images and faces belong together. Both display paths go through RenderObject;
// both widen the camera's far plane for the box and put it back before child objects or the base
// class draw. Without texture maps or the eight points no face is drawn.
IMPLEMENT_DYNCREATE(C3dObjectSkyBox, C3dObject)

namespace {
// Half a texel inside the edge of a 256-texel image.
constexpr float kLow = 0.001953125f, kHigh = 0.998046875f;
// 1/512 and 511/512: sampling stops at the centre of the border texels, so linear filtering does
// not blend in the opposite edge and show a seam between faces.
constexpr float kCornerCoords[4][2] = {{kHigh, kHigh}, {kLow, kHigh}, {kLow, kLow}, {kHigh, kLow}};
} // namespace

C3dObjectSkyBox::C3dObjectSkyBox() {
    Name = "SkyBox";
    // Only DisplayObject follows this mode; DisplayOpenGL3dot3style asks for immediate mode
    // itself.
    RenderMode = RenderImmediateModeMode;
}

C3dObjectSkyBox::~C3dObjectSkyBox() {
    // The pointer is cleared so that nothing running later in the destruction, base destructors
    // included, meets freed points.
    delete Vertices;
    Vertices = nullptr;
}

// The index of a corner is its meaning: kFaces picks corners by number, so the order of the table
// must not change. Corners 0 to 3 lie at +x, 4 to 7 at -x. Width 200 and depth 100 put corner 0 at
// (100, 50, top) and corner 7 at (-100, -50, bottom).
void C3dObjectSkyBox::InitVertices() {
    if (!CreateVerticeArray(8)) return;
    const double w = m_Width / 2, d = m_Depth / 2;
    // A height of 100 runs from -50 to 50 when centred, and from 0 to 100 otherwise.
    const double top = m_CenterSkyBox ? m_Height / 2 : m_Height, bottom = m_CenterSkyBox ? -m_Height / 2 : 0;
    const double p[8][3] = {{w, d, top},   {w, -d, top}, {w, -d, bottom}, {w, d, bottom},
                            {-w, -d, top}, {-w, d, top}, {-w, d, bottom}, {-w, -d, bottom}};
    for (int i = 0; i < 8; ++i)
        Vertices->GetPoint(i)->SetOrigin(p[i][0], p[i][1], p[i][2]);
}

// Returns 1 once the new images are in place and 0 on failure. The extension comes from the first
// name in sorted order, and each image is then looked up as its fixed name plus that extension, so
// the images must share one file type.
int C3dObjectSkyBox::LoadTextures(const char* folder) {
    if (!folder || !*folder) return 0;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // A folder that cannot be opened gives an empty loop and sets the error.
    if (error) return 0;
    std::sort(names.begin(), names.end());
    if (names.size() < 5) return 0;
    const std::string& first = names.front();
    const size_t dot = first.rfind('.');
    // The last full stop counts: "a.b.png" gives "png". A name without one gives an empty
    // extension.
    const std::string ext = dot == std::string::npos ? std::string() : first.substr(dot + 1);
    if (!CTexture::IsImportExtensionSupported(ext.c_str())) return 0;
    // Every image is read before the old maps go, so a missing one changes nothing.
    const int count = m_GroundPlane ? 6 : 5;
    std::vector<CTexture*> textures;
    for (int i = 0; i < count; ++i) {
        const std::string path =
            (std::filesystem::path(folder) / (std::string(kImageNames[i]) + "." + ext)).string();
        CTexture* texture =
            std::filesystem::is_regular_file(path, error) ? CTexture::Create(path.c_str()) : nullptr;
        if (!texture) {
            CString text;
            text.Format("The sky box image '%s' is missing or cannot be read.", path.c_str());
            ShowLibraryError(text);
            // Images read before the failing one belong to no map yet, so they are freed here.
            for (CTexture* t : textures)
                delete t;
            return 0;
        }
        textures.push_back(texture);
    }
    // The first map is taken each time because the list closes up as maps are deleted.
    while (TextureMaps.GetCount() > 0)
        DeleteTextureMap(TextureMaps.GetAt(0));
    // A texture that was not accepted still belongs to this method.
    for (CTexture* texture : textures)
        if (!AddTextureMap(texture)) delete texture;
    m_DirPath = folder;
    return 1;
}

// The last of the six faces needs the ground plane: with six maps and no ground plane the result
// is 5.
int C3dObjectSkyBox::FacesDrawn(int maps) const {
    return std::clamp(maps, 0, m_GroundPlane ? 6 : 5);
}

// Twice the larger ground dimension: width 100 and depth 60 give 200, while the far corner is
// about 58 from the centre on the ground plan.
double C3dObjectSkyBox::FarPlane() const {
    return 2 * std::max(m_Width, m_Depth);
}

// Draws straight from the corner list; the unnamed arguments have no effect. It is also what
// BuildDisplayList records, so state set here becomes part of the list.
void C3dObjectSkyBox::RenderImmediateMode(unsigned int, int, int faceCount) {
    if (!Vertices || Vertices->GetCount() < 8) return;
    const int units = std::max(Vexel.m_nMaxTextureUnits, 1);
    // Units above 0 are switched off so that textures left there by earlier objects do not mix
    // into the sky. The function pointer is null when the driver lacks multitexturing.
    for (int u = 1; u < units; ++u) {
        if (glActiveTexture) glActiveTexture(GL_TEXTURE0 + u);
        glDisable(GL_TEXTURE_2D);
    }
    if (glActiveTexture) glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    // A texture matrix left by another object would shift the images. Matrix mode returns to
    // modelview because RenderObject scales the current matrix after this call.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // White leaves the image colours unchanged when the texture modulates the colour.
    glColor4f(1, 1, 1, 1);
    const int faces = std::min(FacesDrawn(faceCount), TextureMaps.GetCount());
    for (int i = 0; i < faces; ++i) {
        // Loading comes before glBegin, since OpenGL rejects texture binding between glBegin and
        // glEnd.
        if (CTextureMap* map = TextureMaps.GetAt(i)) map->LoadTexture();
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const C3dPoint* p = Vertices->GetPoint(kFaces[i][k]);
            glTexCoord2f(kCornerCoords[k][0], kCornerCoords[k][1]);
            glVertex3d(p->x, p->y, p->z);
        }
        glEnd();
    }
}

void C3dObjectSkyBox::RenderObject(unsigned int renderMode, unsigned int passes) {
    if (TextureMaps.GetCount() == 0) return;
    auto draw = [&] {
        if (renderMode == RenderDisplayListMode) {
            if (DisplayList) glCallList(DisplayList);
        } else if (renderMode == RenderImmediateModeMode)
            RenderImmediateMode(passes, 0, TextureMaps.GetCount());
    };
    glDisable(GL_LIGHTING);
    if (m_MirrorHoriz) {
        // Scaling z by -1 reverses the winding of the faces, so the culled side is swapped for
        // this pass. The second scaling cancels the first, as -1 times -1 is 1, and the normal
        // pass sees the original matrix.
        glScaled(1, 1, -1);
        glCullFace(GL_FRONT);
        draw();
        glCullFace(GL_BACK);
        glScaled(1, 1, -1);
    }
    draw();
    glEnable(GL_LIGHTING);
}

void C3dObjectSkyBox::BuildDisplayList() {
    if (!DisplayList) DisplayList = glGenLists(1);
    // Drawing once before the list opens keeps any first-use work of the map loading out of the
    // recording; GL_COMPILE then records without drawing.
    RenderImmediateMode(15, 0, TextureMaps.GetCount());
    glNewList(DisplayList, GL_COMPILE);
    RenderImmediateMode(15, 0, TextureMaps.GetCount());
    glEndList();
}

void C3dObjectSkyBox::DisplayObject(C3dWorld* world, C3dCamera* camera, int) {
    // A hidden box also hides its children, because they are drawn further down.
    if (!ShowObjectFlag) return;
    if (InitFlags) Initialize(world);
    glLoadName(SelectionName);
    glPushMatrix();
    const double far = camera ? camera->m_dFar : 0;
    if (camera) camera->SetFarClipPlane(FarPlane());
    SetAttributes(world);
    RenderObject(RenderMode, 15);
    // Restored before the children, which are drawn with the camera's usual range.
    if (camera) camera->SetFarClipPlane(far);
    DisplayChildObjects(world, camera, 0);
    glPopMatrix();
}

// The sky is skipped while picking and when grouping excludes it, but the base class call at the
// end runs in each case.
void C3dObjectSkyBox::DisplayOpenGL3dot3style(C3dWorld* world, int picking,
                                              std::list<C3dObjectMesh*>* transparent, bool withChildren) {
    C3dCamera* camera = world ? world->m_Camera : nullptr;
    if (camera && !picking && ShowObjectFlag && !(world->m_Group && GroupObject)) {
        if (InitFlags) Initialize(world);
        TransformObject(world, false);
        const double far = camera->m_dFar;
        camera->SetFarClipPlane(FarPlane());
        {
            // The inner block ends this scope before the far plane is put back.
            CFixedFunctionScope scope(camera, this);
            glDisable(GL_FOG);
            glDisable(GL_BLEND);
            if (m_MirrorHoriz) glEnable(GL_CULL_FACE);
            RenderObject(RenderImmediateModeMode, 15);
        }
        camera->SetFarClipPlane(far);
    }
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

void C3dObjectSkyBox::Copy(C3dObject* target, int children, int flags) {
    if (!target) return;
    // A target of another class skips the box settings and still gets the base copy. The folder is
    // copied as text; no images are read here.
    if (auto* box = dynamic_cast<C3dObjectSkyBox*>(target)) {
        box->m_Depth = m_Depth;
        box->m_Height = m_Height;
        box->m_Width = m_Width;
        box->m_CenterSkyBox = m_CenterSkyBox;
        box->m_GroundPlane = m_GroundPlane;
        box->m_MirrorHoriz = m_MirrorHoriz;
        box->m_DirPath = m_DirPath;
    }
    C3dObject::Copy(target, children, flags);
}

C3dObject* C3dObjectSkyBox::CreateCopy(int children, int flags) {
    auto* copy = new C3dObjectSkyBox;
    Copy(copy, children, flags);
    return copy;
}

// Keys are read in the order they are written, and their texts must match on both sides. The
// opening line is written here but not read here, so reading starts inside the block.
void C3dObjectSkyBox::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSkyBox {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDir Path      < %s >\r\n", in, m_DirPath.GetString());
        WriteDefinitionLine(ar, "%s\tGround Plane  < %d >\r\n", in, m_GroundPlane);
        WriteDefinitionLine(ar, "%s\tMirror Horiz  < %d >\r\n", in, m_MirrorHoriz);
        WriteDefinitionLine(ar, "%s\tCenter SkyBox < %d >\r\n", in, m_CenterSkyBox);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        const int count = Vertices ? Vertices->GetCount() : 0;
        WriteDefinitionLine(ar, "%s\tNum Points    < %d >\r\n", in, count);
        if (count > 0) Vertices->Serialize(ar, version);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CString path;
    if (ReadDefinitionText(ar, "Dir Path", path)) m_DirPath = path;
    ReadDefinitionKey(ar, "Ground Plane  < %d >", &m_GroundPlane);
    ReadDefinitionKey(ar, "Mirror Horiz  < %d >", &m_MirrorHoriz);
    ReadDefinitionKey(ar, "Center SkyBox < %d >", &m_CenterSkyBox);
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    int count = 0;
    ReadDefinitionKey(ar, "Num Points    < %d >", &count);
    // The count is checked before it sizes an array. Above 1048576 or below zero the rest of the
    // block is skipped, and the base class part is not read.
    if (count < 0 || count > (1 << 20)) {
        DefinitionReadFailure(ar, "a sky box gives an impossible number of points");
        SkipDefinitionBlock(ar);
        return;
    }
    if (count > 0 && CreateVerticeArray(count)) {
        Vertices->Serialize(ar, version);
        ResetInitFlags(kInitVertices);
    }
    C3dObject::Serialize(ar, version, world);
}
