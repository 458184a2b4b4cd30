// How a scene object takes part in drawing: the GL 3.3 entry, the fixed-function display tree, bounds,
// frustum test, per-view visibility and the pick highlight state.
#include <GL/glew.h>

#include <algorithm>

#include "GraphicMesh.h"
#include "vexel/3dAxis.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

void C3dObject::SetAttributes(C3dWorld* world)
{
    // Mode 0 draws bare lines: texture and blending go off and the material is not applied.
    if (DisplayMode == 0) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor4f(Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha);
        glLineWidth(Vexel.m_fLineWidth);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        return;
    }
    glPolygonMode(world && world->m_bCullBackFaces ? GL_FRONT : GL_FRONT_AND_BACK, GL_FILL);
    if (Material)
        Material->SetMaterialAttrib();
    else
        C3dMaterial::ResetMaterialAttrib();
    glColor4f(Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha);
    if (Color.m_fAlpha < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (Color.m_fAlpha == 1)
        glDisable(GL_BLEND);
}

void C3dObject::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                        bool withChildren)
{
    // A plain object has no shape of its own to draw here, so without children there is nothing to
    // do.
    if (!withChildren)
        return;
    TransformObject(world, false);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

void C3dObject::DisplayObject(C3dWorld* world, C3dCamera* camera, int drawAll)
{
    if (!ShowObjectFlag || (camera && !IsObjectEnabledInView(camera->m_nViewID)))
        return;
    if (InitFlags)
        Initialize(world);
    glLoadName(SelectionName);
    glPushMatrix();
    TransformObject(world, false);
    // Drawing takes two passes: a nonzero OpaquePass takes objects with alpha 1, zero takes the
    // others, and drawAll ignores the split. Without a world the opaque pass is assumed.
    const int opaquePass = world ? world->OpaquePass : 1;
    const bool opaque = Color.m_fAlpha == 1;
    bool normalize = false;
    if ((opaque && opaquePass) || (!opaque && !opaquePass) || drawAll) {
        // Any factor other than 1 scales the normals.
        if (Scale[0] != 1 || Scale[1] != 1 || Scale[2] != 1) {
            glEnable(GL_NORMALIZE);
            normalize = true;
        }
        if (world && world->m_pSelectedObject == this && !drawAll) {
            DisplaySelected(world, 0);
            if ((world->EditVertices || world->EditFaces) && Vexel.m_bOutlinePolygons) {
                // The outline needs plain colour, so lighting and texturing go off and are turned
                // back on only if they were on before.
                const GLboolean lighting = glIsEnabled(GL_LIGHTING);
                const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
                glPolygonMode(GL_FRONT, GL_LINE);
                glEnable(GL_POLYGON_OFFSET_LINE);
                glDisable(GL_LIGHTING);
                glDisable(GL_TEXTURE_2D);
                const C3dColor& c = Vexel.m_PolygonOutlineColor;
                glColor3f(c.m_fRed, c.m_fGreen, c.m_fBlue);
                // The negative offset pulls the lines towards the viewer, so they do not flicker
                // against the filled faces at the same depth.
                glPolygonOffset(-1, -1);
                RenderObject(RenderMode, 1);
                glDisable(GL_POLYGON_OFFSET_LINE);
                if (lighting)
                    glEnable(GL_LIGHTING);
                if (texturing)
                    glEnable(GL_TEXTURE_2D);
            }
            if (world->EditVertices)
                DisplayVertices(world, camera, 0);
            if (world->EditFaces)
                DisplaySelectedFaces(world, camera);
            if (world->ShowNormals)
                DisplayNormals();
        }
        SetAttributes(world);
        RenderObject(RenderMode, 15);
        if (ShowAttachmentPoints)
            DisplayAttachmentPoints(world, camera);
    }
    // Children are visited in both passes, because each one checks its own alpha: an opaque child
    // of a translucent parent is still drawn in the opaque pass.
    DisplayChildObjects(world, camera, drawAll);
    if (normalize)
        glDisable(GL_NORMALIZE);
    glPopMatrix();
}

void C3dObject::DisplayChildObjects(C3dWorld* world, C3dCamera* camera, int drawAll)
{
    const int group = world ? world->Group : 0;
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        // The frustum test uses bounds that include the descendants, so a culled child takes its
        // whole subtree with it. A child with pending InitFlags is not tested, since its bounds
        // may not be built yet.
        if (world && world->CullFrustum && !drawAll && child->InitFlags == 0 && !child->IsObjectInFrustum(camera))
            continue;
        // A member of a group gives way while the world's Group is on. The else branch leaves the
        // child itself undrawn but still walks on to its children.
        if ((child->ShowObjectFlag && !child->GroupObject) || (!group && child->GroupObject))
            child->DisplayObject(world, camera, drawAll);
        else
            child->CalculateHideObject(world, camera, drawAll);
    }
}

// Stands in for DisplayObject when an object is not drawn itself: its transform is applied so that
// its children keep their places.
void C3dObject::CalculateHideObject(C3dWorld* world, C3dCamera* camera, int drawAll)
{
    if (camera && !IsObjectEnabledInView(camera->m_nViewID))
        return;
    if (InitFlags)
        Initialize(world);
    bool chain = false;
    if (world) {
        const bool pick = world->AssemblyPickMode || world->MeasurePickMode || world->MotionPickMode ||
                          world->TurretPickMode || world->ChainPickMode;
        if (pick && drawAll) {
            if (world->AssemblyPickStage == 1)
                chain = true;
            else if (world->AxisAttachPick) {
                DisplayChildObjects(world, camera, drawAll);
                return;
            }
        }
        if (world->AssemblyPickMode && drawAll && world->AxisAttachPick)
            return;
    }
    glPushMatrix();
    int n = 0;
    // TransformSingleObject returns a matrix count that the pops at the end must balance; this
    // branch does not visit the children.
    if (chain)
        n = TransformSingleObject(world);
    else
        TransformObject(world, false);
    if (!chain)
        DisplayChildObjects(world, camera, drawAll);
    glPopMatrix();
    // One pop has already been made, so the loop starts at 1: n = 3 gives two more, and 0 or 1
    // gives none.
    for (int i = 1; i < n; ++i)
        glPopMatrix();
}

// Draws the shape once per batch of texture maps, with as many maps in a batch as there are
// texture units. Five maps on two units take three passes: maps 0 and 1, 2 and 3, then 4. Bit 8 of
// parts asks for texturing; without it, or without maps, a single untextured pass is made.
void C3dObject::RenderObject(unsigned int renderMode, unsigned int parts)
{
    // At least one unit is assumed, otherwise the loop over the maps would not advance.
    const int units = Vexel.m_nMaxTextureUnits > 0 ? Vexel.m_nMaxTextureUnits : 1;
    // The server and client sides keep separate active units, so both are switched. The pointers
    // are null where multitexturing is not available.
    auto selectUnit = [](int i) {
        if (Vexel.m_glActiveTextureARB)
            Vexel.m_glActiveTextureARB(GL_TEXTURE0 + i);
        if (Vexel.m_glClientActiveTextureARB)
            Vexel.m_glClientActiveTextureARB(GL_TEXTURE0 + i);
    };
    auto draw = [&](unsigned int p, int first, int maps) {
        switch (renderMode) {
        case 0:
            RenderDisplayList(DisplayList);
            break;
        case 1:
            RenderElements(p, first, maps);
            break;
        case 2:
            RenderImmediateMode(p, first, maps);
            break;
        case 3:
            RenderVertexArray(p, first, maps);
            break;
        default:
            break;
        }
    };
    const int count = TextureMaps.GetCount();
    if (count == 0 || !(parts & 8)) {
        for (int i = 0; i < units; ++i) {
            selectUnit(i);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
        draw(parts, 0, 0);
        return;
    }
    const GLboolean fog = glIsEnabled(GL_FOG);
    bool blended = false;
    for (int first = 0; first < count; first += units) {
        if (first > 0) {
            // Later passes are added onto the first, and with fog on its colour would be added
            // again each time.
            if (fog)
                glDisable(GL_FOG);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            blended = true;
            if (units == 1) {
                // With one unit the extra passes are dimmed by the number of maps, to 0.125 for
                // two maps. Bit 4 of parts is cleared along with setting this grey.
                const float v = 0.25f / static_cast<float>(count);
                glColor3f(v, v, v);
                parts &= ~4u;
            }
        }
        int used = 0;
        for (int i = 0; i < units; ++i) {
            if (Vexel.m_glActiveTextureARB)
                Vexel.m_glActiveTextureARB(GL_TEXTURE0 + i);
            // Units past the last map are switched off, or they would go on applying the map of
            // the batch before.
            if (CTextureMap* map = first + i < count ? TextureMaps.GetAt(first + i) : nullptr) {
                glEnable(GL_TEXTURE_2D);
                map->LoadTextureMatrix();
                map->LoadTexture();
                if (i > 0) {
                    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                    // GL_ADD_SIGNED adds the texture and subtracts 0.5, so a mid-grey texel leaves
                    // the result of the earlier unit unchanged.
                    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD_SIGNED);
                }
                ++used;
            } else {
                glDisable(GL_TEXTURE_2D);
                if (Vexel.m_glClientActiveTextureARB)
                    Vexel.m_glClientActiveTextureARB(GL_TEXTURE0 + i);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        draw(parts, first, used);
    }
    // Leaves texturing off in each unit, so the next object starts from a known state; fog returns
    // to what it was on entry.
    for (int i = 0; i < units; ++i) {
        selectUnit(i);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (blended)
        glDisable(GL_BLEND);
    if (fog)
        glEnable(GL_FOG);
}

void C3dObject::RenderDisplayList(unsigned int list)
{
    if (list != 0)
        glCallList(list);
}

void C3dObject::DisplayVertices(C3dWorld* world, C3dCamera* camera, int lines)
{
    if (Vertices && Vertices->GetCount() > 0)
        Vertices->Display(world, camera, this, 1.0, nullptr, lines);
}

void C3dObject::DisplayAttachmentPoints(C3dWorld* world, C3dCamera* camera)
{
    if (AttachmentPoints && AttachmentPoints->GetCount() > 0)
        AttachmentPoints->Display(world, camera, this, 1.0, nullptr, 0);
}

void C3dObject::DisplayAxis(C3dWorld* world)
{
    if (world)
        DisplayAxis(world, &world->m_AxisTriad);
}

void C3dObject::DisplayAxis(C3dWorld* world, C3dAxis* triad)
{
    if (!world || !triad)
        return;
    float m[16];
    std::copy(EngineWorldMatrix, EngineWorldMatrix + 16, m);
    auto* mesh = dynamic_cast<C3dObjectMesh*>(this);
    // Objects without a GPU mesh pass -1 as the index.
    const int drawIndex = mesh && mesh->m_GraphicMesh ? mesh->m_GraphicMesh->GetPickingIndex() : -1;
    C3dCamera* camera = world->m_Camera;
    // The triad grows with the focal length: 30 gives a scale of 2.
    const float scale = camera ? static_cast<float>(camera->m_dFocalLength / 15) : 1.0f;
    triad->Display(m, scale, camera, world, drawIndex);
}

void C3dObject::DisplayBoundingVolume()
{
    C3dBoundingBox box;
    // The box is taken in world coordinates, and each descendant then draws one of its own.
    if (GetBounds(&box, 1, 1, 0))
        box.Display(0.1, 2.0, nullptr, 0);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->DisplayBoundingVolume();
}

void C3dObject::DisplaySelected(C3dWorld*, int inWorld)
{
    C3dBoundingBox box;
    // DisplayObject passes 0 for inWorld because its matrix is already on the OpenGL stack; world
    // coordinates would apply the placement twice.
    if (GetBounds(&box, inWorld, 1, 0))
        box.Display(0.1, 2.0, nullptr, 0);
}

bool C3dObject::GetShapeBounds(C3dBoundingBox* box)
{
    if (!box || !Vertices || Vertices->GetCount() == 0)
        return false;
    Vertices->GetMinMax(box);
    return true;
}

// Collects the object's own shape and, on request, its subtree into one box in the object's own
// frame. The return value tells whether anything was found; on false the box holds no usable
// bounds.
bool C3dObject::GetBounds(C3dBoundingBox* box, int inWorld, int children, int visibleOnly)
{
    if (!box)
        return false;
    bool found = false;
    // With visibleOnly a hidden object loses its own shape but its children are still asked, in
    // line with drawing, where they can be visible under a hidden parent.
    if (!(visibleOnly && !ShowObjectFlag))
        found = GetShapeBounds(box);
    if (children)
        for (int i = 0; i < Children.GetCount(); ++i) {
            C3dObject* child = Children.GetAt(i);
            C3dBoundingBox b;
            if (child->GetBounds(&b, 0, 1, visibleOnly)) {
                // The child's box comes in the child's frame and must be moved into this one
                // before the two are merged.
                b.TransformBounds(child);
                box->SetMinMax(&b);
                found = true;
            }
        }
    // World placement is applied once, at the outermost call; the recursion passes 0 for it.
    if (inWorld && found) {
        double m[4][4];
        GetTransformMatrix(m, 1);
        box->TransformBounds(&m[0][0]);
    }
    return found;
}

// Tests the eight corners of the world box against each plane, whose positive side faces inwards.
// The object is rejected when one plane has every corner behind it, so a box near a frustum edge
// may be kept although it is outside. No camera or no bounds also counts as not in view.
int C3dObject::IsObjectInFrustum(C3dCamera* camera)
{
    if (!camera)
        return 0;
    C3dBoundingBox box;
    if (!GetBounds(&box, 1, 1, 0))
        return 0;
    for (int p = 0; p < 6; ++p) {
        const double* plane = camera->m_dFrustum[p];
        bool passed = false;
        for (int c = 0; c < 8 && !passed; ++c) {
            // The three bits of c choose minimum or maximum per axis: c = 5 takes maximum x,
            // minimum y and maximum z.
            const double x = (c & 1) ? box.m_dMax[0] : box.m_dMin[0];
            const double y = (c & 2) ? box.m_dMax[1] : box.m_dMin[1];
            const double z = (c & 4) ? box.m_dMax[2] : box.m_dMin[2];
            passed = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] > 0;
        }
        if (!passed)
            return 0;
    }
    return 1;
}

// ---- highlight and views ----------------------------------------------------------------------------

void C3dObject::SetPointHighlight(unsigned int index, unsigned int value)
{
    PointHighlight = 1;
    PointHighlightValue = static_cast<int>(value);
    PointHighlightIndex = static_cast<int>(index);
}

void C3dObject::ResetPointHighlight()
{
    PointHighlight = 0;
    // -1 marks no point, because 0 is a valid index.
    PointHighlightValue = -1;
    PointHighlightIndex = -1;
}

void C3dObject::ClearSelectedHighLighted()
{
    PickHighlightActive = 0;
    for (auto& table : PickTables)
        for (auto& row : table)
            for (int& e : row)
                e = -1;
}

// The list names views in which the object is hidden, so adding an id switches the object off
// there. A nonzero id already listed is not added again, and a free slot is reused first: 5 added
// to {0, 7} gives {5, 7}.
void C3dObject::AddViewID(unsigned int id)
{
    for (int i = 0; i < ViewIds.GetSize(); ++i)
        if (ViewIds[i] == id && id != 0)
            return;
    for (int i = 0; i < ViewIds.GetSize(); ++i)
        if (ViewIds[i] == 0) {
            ViewIds[i] = id;
            return;
        }
    ViewIds.Add(id);
}

void C3dObject::RemoveViewID(unsigned int id)
{
    for (int i = 0; i < ViewIds.GetSize(); ++i)
        if (ViewIds[i] == id)
            ViewIds[i] = 0;
}

void C3dObject::RemoveAllViewIDs() { ViewIds.RemoveAll(); }

int C3dObject::IsObjectEnabledInView(unsigned int id) const
{
    // A 0 entry is a free slot and hides nothing.
    for (int i = 0; i < ViewIds.GetSize(); ++i)
        if (ViewIds[i] != 0 && ViewIds[i] == id)
            return 0;
    return 1;
}

