// Clone: an instance of another object of the world, drawn in the clone's own frame.
#include "vexel/3dObjectClone.h"

#include <GL/glew.h>

#include "GraphicMesh.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNCREATE(C3dObjectClone, C3dObject)

namespace {
void ReadFlag(CArchive& ar, const char* keyTemplate, int& value) { ReadDefinitionKey(ar, keyTemplate, &value); }

// Every mesh of the subtree with its GPU mesh, depth first.
void CollectMeshes(C3dObject* object, std::vector<C3dObjectMesh*>& out)
{
    // A mesh without a GPU mesh is left out of the list, but the walk still goes down into its
    // children.
    if (auto* mesh = dynamic_cast<C3dObjectMesh*>(object))
        if (mesh->m_GraphicMesh)
            out.push_back(mesh);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        CollectMeshes(object->Children.GetAt(i), out);
}
} // namespace

C3dObjectClone::C3dObjectClone()
{
    ObjectType = 0;
    Name.Empty();
}

bool C3dObjectClone::GetCloneSource(CString& name, C3dObject**& source)
{
    // Hands out the address of m_ClonedObject, not its value, so the caller can look the name up
    // and fill the pointer in. Serialize reads the name alone, so a clone fresh from a file stays
    // unresolved until that is done.
    name = m_OriginalName;
    source = &m_ClonedObject;
    return true;
}

CString C3dObjectClone::SourceName() const { return m_ClonedObject ? m_ClonedObject->Name : m_OriginalName; }

// Must run before a draw follows the pointer, since the source may have been deleted in the
// meantime. While the source lives its current name is copied, so a rename is followed and the
// last known name survives when the pointer is dropped.
void C3dObjectClone::CheckClonedObject(C3dWorld* world)
{
    // Only the pointer is compared: a deleted object is never read.
    if (m_ClonedObject && world && !world->FindObject(m_ClonedObject))
        m_ClonedObject = nullptr;
    else if (m_ClonedObject)
        m_OriginalName = m_ClonedObject->Name;
}

// Multiplies Origin translation, rotation, Translate and scale, in the order TransformObject
// issues them to OpenGL. With Scale 2 and Translate x = 5, a point at x = 1 goes to 7 before the
// rotation turns it and Origin shifts it. Each Use flag takes its part from the source; Origin is
// the clone's own in every case. False means there is no source, and out is then left untouched.
bool C3dObjectClone::GetCloneMatrix(double out[16]) const
{
    const C3dObject* src = m_ClonedObject;
    if (!src)
        return false;
    // The rotation matrix is what the angles stand for (it is kept even where the angles are not).
    const double* r = m_UseRotation ? src->RotationMatrix : RotationMatrix;
    const double* tr = m_UseTranslation ? src->Translate : Translate;
    const double* sc = m_UseScale ? src->Scale : Scale;
    double t[16], t2[16], s[16], a[16], b[16];
    TranslationMatrix4d(Origin[0], Origin[1], Origin[2], t);
    TranslationMatrix4d(tr[0], tr[1], tr[2], t2);
    ScaleMatrix4d(sc[0], sc[1], sc[2], s);
    MultiplyMatrix4d(t, r, a);
    MultiplyMatrix4d(a, t2, b);
    MultiplyMatrix4d(b, s, out);
    return true;
}

void C3dObjectClone::TransformObject(C3dWorld* world)
{
    double m[16];
    if (!GetCloneMatrix(m))
        return;
    const C3dObject* src = m_ClonedObject;
    double r[16];
    // The rotation is transposed in a copy, because the matrix may belong to the source and must
    // stay as it is.
    CopyMatrix4d(m_UseRotation ? src->RotationMatrix : RotationMatrix, r);
    TransposeMatrix4d(r); // OpenGL takes columns first
    const double* tr = m_UseTranslation ? src->Translate : Translate;
    const double* sc = m_UseScale ? src->Scale : Scale;
    glTranslated(Origin[0], Origin[1], Origin[2]);
    glMultMatrixd(r);
    if (world && world->m_SelectedObject == this && world->m_DisplayAxis)
        DisplayAxis(world);
    glTranslated(tr[0], tr[1], tr[2]);
    glScaled(sc[0], sc[1], sc[2]);
}

void C3dObjectClone::DisplayObject(C3dWorld* world, C3dCamera* camera, int selectionDraw)
{
    CheckClonedObject(world);
    if (!ShowObjectFlag || !m_ClonedObject)
        return;
    if (InitFlags)
        Initialize(world);
    // The clone's own selection name covers the source's shape drawn below, so a pick on that
    // shape reports the clone.
    glLoadName(SelectionName);
    glPushMatrix();
    TransformObject(world);
    const bool normalize = Scale[0] + Scale[1] + Scale[2] != 3;
    if (normalize)
        glEnable(GL_NORMALIZE);
    C3dObject* src = m_ClonedObject;
    if (world && world->m_SelectedObject == this && !selectionDraw) {
        if ((world->EditVertices || world->EditFaces) && Vexel.m_bOutlinePolygons) {
            // Line mode is meant for the outline pass; SetAttributes below chooses the polygon
            // mode again for the main one.
            glPolygonMode(GL_FRONT, GL_LINE);
            const C3dColor& c = Vexel.m_PolygonOutlineColor;
            glColor3f(c.m_fRed, c.m_fGreen, c.m_fBlue);
            src->RenderObject(src->GetRenderMode(), 1);
        }
        if (world->EditVertices)
            src->DisplayVertices(world, camera, 0);
        if (world->EditFaces)
            src->DisplaySelectedFaces(world, camera);
    }
    if (m_UseColorMatl)
        src->SetAttributes(world);
    else
        SetAttributes(world);
    src->RenderObject(src->GetRenderMode(), 15);
    src->DisplayChildObjects(world, camera, selectionDraw);
    if (normalize)
        glDisable(GL_NORMALIZE);
    glPopMatrix();
}

// The clone's own children as any object draws them, then the cloned subtree's GPU meshes in the
// clone's frame. The picking pass leaves the borrowed meshes out: a pick there would name the source.
void C3dObjectClone::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                             bool withChildren)
{
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
    CheckClonedObject(world);
    double local[16];
    // GetCloneMatrix also fails when CheckClonedObject has just dropped the source, so
    // m_ClonedObject can be followed without another test from here on.
    if (!world || picking || !ShowObjectFlag || !GetCloneMatrix(local))
        return;
    double frame[16];
    if (Parent) {
        double parent[4][4];
        Parent->GetTransformMatrix(parent, 1);
        MultiplyMatrix4d(&parent[0][0], local, frame);
    } else
        CopyMatrix4d(local, frame);
    // Descendants keep their place relative to the cloned object.
    double srcWorld[4][4], srcInverse[4][4];
    m_ClonedObject->GetTransformMatrix(srcWorld, 1);
    m_ClonedObject->GetInvTransformMatrix(srcInverse, 1);
    std::vector<C3dObjectMesh*> meshes;
    CollectMeshes(m_ClonedObject, meshes);
    GraphicFrame gf;
    gf.lighting = world->m_LightingTechnique;
    gf.picking = world->m_PickingTechnique;
    for (C3dObjectMesh* mesh : meshes) {
        double m[16];
        if (mesh == m_ClonedObject)
            CopyMatrix4d(frame, m);
        else {
            double own[4][4], rel[16];
            mesh->GetTransformMatrix(own, 1);
            // rel is the mesh's place as seen from the source. With translations alone, a source
            // at x = 10, its child mesh at 12 and the clone's frame at 50 give rel = 2, and the
            // mesh is drawn at 52.
            MultiplyMatrix4d(&srcInverse[0][0], &own[0][0], rel);
            MultiplyMatrix4d(frame, rel, m);
        }
        const C3dColor& c = m_UseColorMatl ? mesh->Color : Color;
        const float colour[4] = {c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha};
        if (!mesh->m_GraphicMesh->IsValid())
            continue;
        // The GPU mesh still belongs to the source, so its matrix is saved and put back; otherwise
        // the source would be left standing where the clone was drawn.
        const Matrix4f saved = mesh->m_GraphicMesh->GetObjectMatrix();
        mesh->m_GraphicMesh->SetTransform(Matrix4f::FromDoubles(m));
        mesh->m_GraphicMesh->Render(gf, false, colour, -1, 1, -1);
        mesh->m_GraphicMesh->SetTransform(saved);
    }
}

bool C3dObjectClone::GetShapeBounds(C3dBoundingBox* box)
{
    if (!m_ClonedObject || !box)
        return false;
    // The box is asked for in the source's own frame, children included, so the source's placement
    // stays out of it and the clone's own transform can be applied afterwards.
    return m_ClonedObject->GetBounds(box, 0, 1, 0);
}

void C3dObjectClone::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectClone {\r\n", in);
        // An unresolved clone keeps the name it was read with.
        WriteDefinitionLine(ar, "%s\tOriginal Name < %s >\r\n", in, SourceName().GetString());
        WriteDefinitionLine(ar, "%s\tUseColorMatl   < %d >\r\n", in, m_UseColorMatl);
        WriteDefinitionLine(ar, "%s\tUseRotation    < %d >\r\n", in, m_UseRotation);
        WriteDefinitionLine(ar, "%s\tUseScale       < %d >\r\n", in, m_UseScale);
        WriteDefinitionLine(ar, "%s\tUseTranslation < %d >\r\n", in, m_UseTranslation);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Reading starts at the name, so the block's opening line must already be consumed. The fields
    // follow in the order they are written, with the base object's data last.
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a C3dObjectClone block");
        return;
    }
    const int open = line.Find('<'), close = line.Find('>');
    // A line without a '<' before its '>' keeps the name already held, and reading goes on with
    // the flags.
    if (open >= 0 && open < close)
        ExtractStr(line, m_OriginalName);
    ReadFlag(ar, "UseColorMatl   < %d >", m_UseColorMatl);
    ReadFlag(ar, "UseRotation    < %d >", m_UseRotation);
    ReadFlag(ar, "UseScale       < %d >", m_UseScale);
    ReadFlag(ar, "UseTranslation < %d >", m_UseTranslation);
    C3dObject::Serialize(ar, version, world);
}
