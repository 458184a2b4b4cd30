// Placement of scene objects: the local and world matrices, the axis motion, the setters in local or
// world coordinates, the display transform and the re-parenting.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

namespace {
// Places objects in a tree of parents. Origin, Scale, RotationMatrix and Translate make a local
// matrix, the parent's matrix goes in front of it, and the motion of an axis is added in the
// object's own frame. The matrices are row by row for column vectors, so they are transposed
// before OpenGL gets them. LocalMatrix, WorldMatrix, EngineMatrix and EngineWorldMatrix are
// cached, and a child reads its parent's cached ones, so updates have to run from the root
// downwards. GetTransformMatrix and its relatives recompute from the placement fields instead.
double* Flat(double m[4][4]) { return &m[0][0]; }

// Clears rounding residue, such as the 6e-17 a cosine of 90 degrees leaves, so that later output
// and comparisons see a plain 0.
void Snap(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(v[i]) < 1e-13)
            v[i] = 0;
}

// The three rotation columns of m without their lengths; the lengths go to scale.
void SplitRotationScale(const double* m, double* rotation, double* scale)
{
    IdentityMatrix4d(rotation);
    for (int c = 0; c < 3; ++c) {
        const double len = std::sqrt(m[c] * m[c] + m[4 + c] * m[4 + c] + m[8 + c] * m[8 + c]);
        scale[c] = len;
        // A column (0, 2, 0) gives length 2 and direction (0, 1, 0). A column of length 0 has no
        // direction, so the identity column stands in and the division by zero is avoided.
        for (int r = 0; r < 3; ++r)
            rotation[r * 4 + c] = len > 0 ? m[r * 4 + c] / len : (r == c ? 1 : 0);
    }
}

// out is filled even if the affine inversion reports failure, as the rigid formula then supplies a
// result and callers need no error path.
void GeneralInverse(const double* m, double* out)
{
    if (!InvertAffineMatrix4d(m, out))
        InvertRigidMatrix4d(m, out);
}
} // namespace

// ---- matrices -------------------------------------------------------------------------------------

void C3dObject::GetEnginTransform(double* const centre, double* const direction, double& value, int& kind)
{
    // Resetting first gives the four results defined values for an object without an axis.
    ResetEngineTransform(centre, direction, value, kind);
    if (!Engine)
        return;
    const int type = Engine->GetEngineType();
    // These axis types are reported as kind 6, which ApplyEngineMotion resolves through m_pTrack
    // and not through centre, direction and value.
    if (type >= 3 && type <= 5) {
        kind = 6;
        return;
    }
    Engine->GetEnginTransform(centre, direction, value, kind);
}

// Gives the axis motion as a matrix in the object's own frame, ready to be multiplied on the right
// of its placement. Kind 1 shifts along the direction, kind 2 turns about a line through the
// centre, and any other kind yields the identity.
void C3dObject::LocalEngineMotion(const double* worldMatrix, double out[16])
{
    IdentityMatrix4d(out);
    double centre[4], direction[4], value = 0;
    int kind = 0;
    GetEnginTransform(centre, direction, value, kind);
    if (kind != 1 && kind != 2)
        return;
    double inv[16];
    GeneralInverse(worldMatrix, inv);
    double d[4], p[4];
    // The axis is given in world coordinates. The inverse also undoes scaling: under a world
    // matrix that scales by 2, direction (1, 0, 0) becomes (0.5, 0, 0), a value of 10 shifts by 5
    // locally, and the object moves 10 in the world.
    TransformPoint4d(direction, d, inv, 0);
    if (kind == 1) {
        TranslationMatrix4d(d[0] * value, d[1] * value, d[2] * value, out);
        return;
    }
    TransformPoint4d(centre, p, inv, 0);
    double zero[4] = {0, 0, 0, 0}, q[16], tp[16], tn[16], tmp[16];
    EngineMotionMatrix(0, 0, 0, zero, d, value, 2, q);
    TranslationMatrix4d(p[0], p[1], p[2], tp);
    TranslationMatrix4d(-p[0], -p[1], -p[2], tn);
    // Moves the centre to the origin, turns, and moves it back, so points on the axis stay where
    // they are.
    MultiplyMatrix4d(tp, q, tmp);
    MultiplyMatrix4d(tmp, tn, out);
}

// World placement with the axes at rest, taken from the placement fields up the parent chain. It
// ignores the cached matrices and is therefore valid before they have been filled.
void C3dObject::GetStaticWorldMatrix(double out[16])
{
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0}, local[16];
    ComposeObjectMatrixR(Origin[0], Origin[1], Origin[2], Scale[0], Scale[1], Scale[2], RotationMatrix,
                         Translate[0], Translate[1], Translate[2], centre, direction, 0, 0, local);
    if (!Parent) {
        CopyMatrix4d(local, out);
        return;
    }
    double parent[16];
    Parent->GetStaticWorldMatrix(parent);
    MultiplyMatrix4d(parent, local, out);
}

void C3dObject::GetTransformMatrix(double out[4][4], int chain)
{
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0}, local[16], world[16], motion[16];
    ComposeObjectMatrixR(Origin[0], Origin[1], Origin[2], Scale[0], Scale[1], Scale[2], RotationMatrix,
                         Translate[0], Translate[1], Translate[2], centre, direction, 0, 0, local);
    // The axis turns about its own centre, as the display draws it.
    GetStaticWorldMatrix(world);
    LocalEngineMotion(world, motion);
    double own[16];
    // The motion goes on the right because LocalEngineMotion expresses it in the object's frame;
    // the parent's result, which includes the parent's own motion, goes on the left.
    MultiplyMatrix4d(local, motion, own);
    if (chain && Parent) {
        double parent[4][4];
        Parent->GetTransformMatrix(parent, 1);
        MultiplyMatrix4d(Flat(parent), own, Flat(out));
    } else
        CopyMatrix4d(own, Flat(out));
}

void C3dObject::GetInvTransformMatrix(double out[4][4], int chain)
{
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0}, own[16];
    ComposeInverseObjectMatrixR(Origin[0], Origin[1], Origin[2], Scale[0], Scale[1], Scale[2], RotationMatrix,
                                Translate[0], Translate[1], Translate[2], centre, direction, 0, 0, own);
    if (chain && Parent) {
        double parent[4][4];
        Parent->GetInvTransformMatrix(parent, 1);
        // The inverse of parent x own is own inverse x parent inverse, so the order is the reverse
        // of GetTransformMatrix. Axis motion takes no part here.
        MultiplyMatrix4d(own, Flat(parent), Flat(out));
    } else
        CopyMatrix4d(own, Flat(out));
}

// Combines pure rotations, leaving out scale, translation and axis motion.
void C3dObject::GetRotationMatrix(double out[4][4], int chain)
{
    if (chain && Parent) {
        double parent[4][4];
        Parent->GetRotationMatrix(parent, 1);
        MultiplyMatrix4d(Flat(parent), RotationMatrix, Flat(out));
    } else
        CopyMatrix4d(RotationMatrix, Flat(out));
}

void C3dObject::GetInvRotationMatrix(double out[4][4], int chain)
{
    double own[16];
    CopyMatrix4d(RotationMatrix, own);
    // For a rotation matrix the transpose is the inverse, so no general inversion is needed.
    TransposeMatrix4d(own);
    if (chain && Parent) {
        double parent[4][4];
        Parent->GetInvRotationMatrix(parent, 1);
        MultiplyMatrix4d(own, Flat(parent), Flat(out));
    } else
        CopyMatrix4d(own, Flat(out));
}

void C3dObject::GetGeneralRotationMatrix(double out[4][4], int chain) { GetRotationMatrix(out, chain); }

void C3dObject::GetInvGeneralRotationMatrix(double out[4][4], int chain)
{
    double own[16];
    CopyMatrix4d(RotationMatrix, own);
    TransposeMatrix4d(own);
    if (chain && Parent) {
        double parent[4][4];
        Parent->GetInvTransformMatrix(parent, 1);
        MultiplyMatrix4d(own, Flat(parent), Flat(out));
    } else
        CopyMatrix4d(own, Flat(out));
}

// ---- getters --------------------------------------------------------------------------------------

void C3dObject::GetOrigin(double* x, double* y, double* z, int chain)
{
    double w = 0;
    GetOrigin(x, y, z, &w, chain);
}

// Origin is kept in the parent's frame; with chain set it is carried through the parent's
// transform. Any result pointer may be null, and w is the stored value in both cases.
void C3dObject::GetOrigin(double* x, double* y, double* z, double* w, int chain)
{
    double p[4] = {Origin[0], Origin[1], Origin[2], Origin[3]};
    if (chain && Parent) {
        double m[4][4], q[4];
        Parent->GetTransformMatrix(m, 1);
        TransformPoint4d(p, q, Flat(m), 1);
        Snap(q, 3);
        p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
    if (x)
        *x = p[0];
    if (y)
        *y = p[1];
    if (z)
        *z = p[2];
    if (w)
        *w = Origin[3];
}

void C3dObject::GetRotation(double* ax, double* ay, double* az, int chain)
{
    // A getter: the clamping works on a copy, never on RotationMatrix itself.
    double m[4][4], angles[3];
    GetRotationMatrix(m, chain);
    ClampedMatrixToAnglesXYZ(Flat(m), angles, 0);
    if (ax)
        *ax = angles[0];
    if (ay)
        *ay = angles[1];
    if (az)
        *az = angles[2];
}

void C3dObject::GetScale(double* x, double* y, double* z, int inWorld)
{
    double s[3] = {Scale[0], Scale[1], Scale[2]};
    if (inWorld) {
        double m[4][4], in[4] = {Scale[0], Scale[1], Scale[2], 0}, v[4];
        GetRotationMatrix(m, 1);
        TransformPoint4d(in, v, Flat(m), 1);
        // Turning the scale vector can flip signs that mean nothing for a size, so magnitudes are
        // taken and the sign of the local scale is put back. With a quarter turn about z, scale
        // (2, 3, 1) reads as (3, 2, 1) in the world.
        for (int i = 0; i < 3; ++i)
            s[i] = Scale[i] < 0 ? -std::fabs(v[i]) : std::fabs(v[i]);
    }
    if (x)
        *x = s[0];
    if (y)
        *y = s[1];
    if (z)
        *z = s[2];
}

// Multiplies the own scale by that of ref and of the parents above it, reached by recursion. An
// own scale of 2 under factors 3 and 0.5 gives 3; a null ref gives the own scale.
void C3dObject::GetScale(double* x, double* y, double* z, C3dObject* ref)
{
    double s[3] = {Scale[0], Scale[1], Scale[2]};
    if (ref) {
        double r[3];
        ref->GetScale(&r[0], &r[1], &r[2], ref->Parent);
        for (int i = 0; i < 3; ++i)
            s[i] *= r[i];
    }
    if (x)
        *x = s[0];
    if (y)
        *y = s[1];
    if (z)
        *z = s[2];
}

void C3dObject::GetTranslation(double* x, double* y, double* z) const
{
    if (x)
        *x = Translate[0];
    if (y)
        *y = Translate[1];
    if (z)
        *z = Translate[2];
}

// ---- setters --------------------------------------------------------------------------------------

#define REFUSE_ATTACHED()                                                                                  \
    if (Parent && AttachmentPoint && !force)                                                               \
        return;

void C3dObject::SetOrigin(double* const p, int force)
{
    // An object held by an attachment point gets its place from its solver, so the setters return
    // without a message unless force is set.
    REFUSE_ATTACHED()
    if (p)
        for (int i = 0; i < 4; ++i)
            Origin[i] = p[i];
}

// A world position is taken back through the parent's inverse transform before it is stored. For
// an object without a parent the two coordinate systems are the same, and inWorld has no effect.
void C3dObject::SetOrigin(double x, double y, double z, int inWorld, int force)
{
    REFUSE_ATTACHED()
    double p[4] = {x, y, z, 0};
    if (inWorld && Parent) {
        double inv[4][4], q[4];
        Parent->GetInvTransformMatrix(inv, 1);
        TransformPoint4d(p, q, Flat(inv), 1);
        Snap(q, 3);
        CopyVec3d(q, p);
    }
    CopyVec3d(p, Origin);
}

void C3dObject::SetOrigin(double x, double y, double z, double w, int inWorld, int force)
{
    REFUSE_ATTACHED()
    SetOrigin(x, y, z, inWorld, force);
    // The fourth component is stored only if the position was given in the object's own
    // coordinates; the world route leaves the old one in place.
    if (!(inWorld && Parent))
        Origin[3] = w;
}

// RotationMatrix and Rotation describe the same turn and must change together, so the angles are
// worked out again from the new matrix. A world rotation is first multiplied by the parent's
// inverse rotation.
void C3dObject::SetRotationMatrix(double m[4][4], int inWorld)
{
    if (!m)
        return;
    if (inWorld && Parent) {
        double inv[4][4];
        Parent->GetInvRotationMatrix(inv, 1);
        MultiplyMatrix4d(Flat(inv), Flat(m), RotationMatrix);
        // The angle extraction clamps the matrix it is given, so it works on a copy and
        // RotationMatrix keeps its exact values.
        double copy[16];
        CopyMatrix4d(RotationMatrix, copy);
        ClampedMatrixToAnglesXYZ(copy, Rotation, 0);
    } else {
        CopyMatrix4d(Flat(m), RotationMatrix);
        double copy[16];
        CopyMatrix4d(RotationMatrix, copy);
        ClampedMatrixToAnglesXYZ(copy, Rotation, 0);
    }
}

// Here the angles lead and the matrix follows, so the angles are kept exactly as given and not in
// an equivalent form read back from a matrix.
void C3dObject::SetRotation(double* const a, int force)
{
    REFUSE_ATTACHED()
    if (!a)
        return;
    RotationMatrixXYZ(a[0], a[1], a[2], RotationMatrix);
    for (int i = 0; i < 3; ++i)
        Rotation[i] = a[i];
}

void C3dObject::SetRotation(double ax, double ay, double az, int inWorld, int force)
{
    REFUSE_ATTACHED()
    double r0[16];
    RotationMatrixXYZ(ax, ay, az, r0);
    if (inWorld && Parent) {
        double inv[4][4];
        Parent->GetInvRotationMatrix(inv, 1);
        // World angles do not describe the local turn, so after removing the parent's rotation the
        // stored angles have to be read back from the matrix.
        MultiplyMatrix4d(Flat(inv), r0, RotationMatrix);
        double copy[16];
        CopyMatrix4d(RotationMatrix, copy);
        ClampedMatrixToAnglesXYZ(copy, Rotation, 0);
    } else {
        CopyMatrix4d(r0, RotationMatrix);
        Rotation[0] = ax;
        Rotation[1] = ay;
        Rotation[2] = az;
    }
}

// Stores the values as they come; the overloads with separate arguments replace a 0 by 1e-13
// first.
void C3dObject::SetScale(double* const s, int force)
{
    REFUSE_ATTACHED()
    if (s)
        for (int i = 0; i < 3; ++i)
            Scale[i] = s[i];
}

void C3dObject::SetScale(double x, double y, double z, int inWorld, int force)
{
    REFUSE_ATTACHED()
    double s[4] = {x == 0 ? 1e-13 : x, y == 0 ? 1e-13 : y, z == 0 ? 1e-13 : z, 0};
    if (inWorld) {
        double inv[4][4], v[4];
        GetInvRotationMatrix(inv, 1);
        TransformPoint4d(s, v, Flat(inv), 1);
        // Reverses the world reading of GetScale: world (3, 2, 1) under a quarter turn about z is
        // stored as (2, 3, 1), with the sign taken from the argument of the same axis.
        for (int i = 0; i < 3; ++i)
            Scale[i] = s[i] < 0 ? -std::fabs(v[i]) : std::fabs(v[i]);
        return;
    }
    CopyVec3d(s, Scale);
}

void C3dObject::SetScale(double x, double y, double z, C3dObject* ref, int force)
{
    REFUSE_ATTACHED()
    double s[3] = {x == 0 ? 1e-13 : x, y == 0 ? 1e-13 : y, z == 0 ? 1e-13 : z};
    if (ref) {
        double r[3];
        ref->GetScale(&r[0], &r[1], &r[2], ref->Parent);
        // Counterpart of the GetScale overload with ref: a wanted 6 under a combined factor of 3
        // is stored as 2. A factor of 0 is replaced to avoid a division by zero.
        for (int i = 0; i < 3; ++i)
            s[i] /= (r[i] == 0 ? 1e-13 : r[i]);
    }
    CopyVec3d(s, Scale);
}

#undef REFUSE_ATTACHED

void C3dObject::SetTranslation(double* const t)
{
    if (t)
        CopyVec3d(t, Translate);
}

void C3dObject::SetTranslation(double x, double y, double z)
{
    Translate[0] = x;
    Translate[1] = y;
    Translate[2] = z;
}

// ---- world matrices -------------------------------------------------------------------------------

void C3dObject::CalcObjectWorld(C3dWorld*, bool)
{
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0};
    ComposeObjectMatrixR(Origin[0], Origin[1], Origin[2], Scale[0], Scale[1], Scale[2], RotationMatrix,
                         Translate[0], Translate[1], Translate[2], centre, direction, 0, 0, LocalMatrix);
    if (Parent)
        MultiplyMatrix4d(Parent->WorldMatrix, LocalMatrix, WorldMatrix);
    else
        CopyMatrix4d(LocalMatrix, WorldMatrix);
}

namespace {
// EngineWorldMatrix (and EngineMatrix for kinds 1 and 2) from LocalMatrix and WorldMatrix; the
// motion is expressed in the object's frame through a general inverse of WorldMatrix.
void ApplyEngineMotion(C3dObject* o, bool gl)
{
    double centre[4], direction[4], value = 0;
    int kind = 0;
    o->GetEnginTransform(centre, direction, value, kind);
    double base[16];
    // Starting from the parent's EngineWorldMatrix passes the movement of the parents on to the
    // child; the parent must already have been through this function.
    if (o->Parent)
        MultiplyMatrix4d(o->Parent->EngineWorldMatrix, o->LocalMatrix, base);
    else
        CopyMatrix4d(o->WorldMatrix, base);
    if (kind == 1 || kind == 2) {
        o->LocalEngineMotion(o->WorldMatrix, o->EngineMatrix);
        MultiplyMatrix4d(base, o->EngineMatrix, o->EngineWorldMatrix);
        if (gl) {
            double t[16];
            // OpenGL reads matrices column by column, hence the transposed copy. Of the motion
            // kinds, just this one is multiplied onto the current OpenGL matrix.
            CopyMatrix4d(o->EngineMatrix, t);
            TransposeMatrix4d(t);
            glMultMatrixd(t);
        }
        return;
    }
    if (kind == 6 && o->Engine && o->Engine->m_pTrack) {
        double mr3[3][3], t[3], p[3], sOut = 0, tangent[3], length = 0;
        int segment = 0;
        ZelAPI_TrackPosition(static_cast<ZelTrack*>(o->Engine->m_pTrack), o->Engine->m_Home, mr3, t, p, &sOut,
                             tangent, &length, &segment);
        const double* mr = &mr3[0][0];
        double track[16];
        IdentityMatrix4d(track);
        for (int r = 0; r < 3; ++r) {
            double mp = 0;
            for (int c = 0; c < 3; ++c) {
                track[r * 4 + c] = mr[r * 3 + c];
                mp += mr[r * 3 + c] * p[c];
            }
            // Same composition as C3dObjectTrack::TrackMatrix: a turn about p followed by the
            // shift t.
            track[r * 4 + 3] = t[r] + p[r] - mp;
        }
        // The track matrix acts in world coordinates, so it stands on the left, unlike the local
        // motion above. EngineMatrix is not changed on this path.
        MultiplyMatrix4d(track, base, o->EngineWorldMatrix);
        return;
    }
    CopyMatrix4d(base, o->EngineWorldMatrix);
}
} // namespace

void C3dObject::TransformObject(C3dWorld* world, bool)
{
    // These calls build T(origin) x R x S x T(translate), the same product CalcObjectWorld
    // composes; a change of order in one place would separate the drawing from the stored
    // matrices. The current OpenGL matrix must already hold the parent's transform.
    glTranslated(Origin[0], Origin[1], Origin[2]);
    double r[16];
    CopyMatrix4d(RotationMatrix, r);
    TransposeMatrix4d(r);
    glMultMatrixd(r);
    glScaled(Scale[0], Scale[1], Scale[2]);
    glTranslated(Translate[0], Translate[1], Translate[2]);
    CalcObjectWorld(world, false);
    ApplyEngineMotion(this, true);
}

// WorldMatrix already contains the parents, so the current OpenGL matrix must not contain them as
// well.
void C3dObject::TransformObjectbyMatrix(C3dWorld*)
{
    double m[16];
    CopyMatrix4d(WorldMatrix, m);
    TransposeMatrix4d(m);
    glMultMatrixd(m);
}

// Applies the transforms from the root down to this object. A push precedes each ancestor but not
// the object itself, so a chain of three makes two pushes and returns 3.
int C3dObject::TransformSingleObject(C3dWorld* world)
{
    std::vector<C3dObject*> chain;
    for (C3dObject* o = this; o; o = o->Parent)
        chain.push_back(o);
    const int n = static_cast<int>(chain.size());
    for (int k = n - 1; k >= 1; --k) {
        glPushMatrix();
        chain[k]->TransformObject(world, true);
    }
    TransformObject(world, true);
    return n;
}

void C3dObject::GetObjectTransform(C3dWorld* world, double out[4][4])
{
    std::vector<C3dObject*> chain;
    for (C3dObject* o = this; o; o = o->Parent)
        chain.push_back(o);
    // Each step overwrites out, and the last one, for this object, remains. The earlier steps are
    // still needed, because they refresh the WorldMatrix that the next object down reads from its
    // parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->GetSingleObjectTransform(world, out);
}

void C3dObject::GetSingleObjectTransform(C3dWorld* world, double out[4][4])
{
    CalcObjectWorld(world, false);
    CopyMatrix4d(WorldMatrix, Flat(out));
    double centre[4], direction[4], value = 0;
    int kind = 0;
    GetEnginTransform(centre, direction, value, kind);
    if ((kind != 1 && kind != 2) || value == 0)
        return;
    double motion[16], moved[16];
    LocalEngineMotion(Flat(out), motion);
    MultiplyMatrix4d(Flat(out), motion, moved);
    CopyMatrix4d(moved, Flat(out));
    // Writing the motion back into WorldMatrix lets the children, which multiply by it in
    // CalcObjectWorld, follow the axis. It stays there until the matrix is calculated again.
    CopyMatrix4d(moved, WorldMatrix);
}

// Brings one object's matrices up to date and marks them filled. An attached object is placed by
// its solver, a root by its own fields. An unattached child goes the other way round: its
// WorldMatrix is taken as given and LocalMatrix is derived from it.
void C3dObject::FillMatrices(C3dWorld* world)
{
    if (AttachmentPoint && Parent && AttachSolver) {
        // The solver places the object on its parent; then its own axis motion applies.
        AttachSolver->CalcMatrix(this, world);
        // The axis is updated after the solver has placed the object and before its motion is
        // applied, so both steps see current values.
        if (Engine)
            Engine->CalcMove(world);
        CalcObjectWorld(world, false);
        ApplyEngineMotion(this, false);
        MatricesFilled = 1;
        return;
    }
    if (Engine)
        Engine->CalcMove(world);
    if (!AttachmentPoint) {
        if (!Parent)
            CalcObjectWorld(world, false);
        else {
            double inv[16];
            // Solves parent x local = world for the local matrix, so the object stays where its
            // WorldMatrix says.
            GeneralInverse(Parent->WorldMatrix, inv);
            MultiplyMatrix4d(inv, WorldMatrix, LocalMatrix);
        }
        double centre[4], direction[4], value = 0;
        int kind = 0;
        GetEnginTransform(centre, direction, value, kind);
        // A track axis is left out here, and EngineWorldMatrix keeps what it held after CalcMove.
        if (kind != 6)
            ApplyEngineMotion(this, false);
    }
    MatricesFilled = 1;
}

void C3dObject::FillChildMatrices(C3dWorld* world, C3dObject* stopAt)
{
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        // Ends this level only: later siblings of stopAt are skipped, while the callers above go
        // on with their own remaining children.
        if (child == stopAt)
            return;
        if (child->IsLight())
            continue;
        // The child is filled before its own children, since they read its matrices. A light is
        // passed over together with everything below it.
        child->FillMatrices(world);
        child->FillChildMatrices(world, stopAt);
    }
}

// Makes sure the matrices above are valid, then places this object and, unless noChildren is set,
// everything below it. The result is the solver's answer, or 0 if no solver was asked.
int C3dObject::ComputeOrigin(C3dWorld* world, bool noChildren)
{
    if (!Parent && !MatricesFilled) {
        if (Engine)
            Engine->CalcMove(world);
        FillMatrices(world);
    } else if (Parent) {
        C3dObject* top = this;
        bool unfilled = false;
        for (C3dObject* o = Parent; o; o = o->Parent) {
            // The loop goes on after finding an unfilled ancestor because top has to reach the
            // root, from which the filling starts.
            unfilled = unfilled || !o->MatricesFilled;
            top = o;
        }
        if (unfilled) {
            top->FillMatrices(world);
            // Passing this object as the stop keeps it out of the filling pass; it is handled by
            // the steps below.
            top->FillChildMatrices(world, this);
        }
    }
    int result = 0;
    if (AttachmentPoint && Parent && AttachSolver)
        result = AttachSolver->CalcMatrix(this, world);
    if (Engine && (Engine->IsKindOf(C3dObjectEnginRotary::GetThisClass()) ||
                   Engine->IsKindOf(C3dObjectEnginLinear::GetThisClass())))
        Engine->CalcMove(world);
    if (!AttachmentPoint && Parent)
        FillMatrices(world);
    MatricesFilled = 1;
    if (!noChildren)
        ComputeChildOrigins(world);
    return result;
}

void C3dObject::ComputeChildOrigins(C3dWorld* world)
{
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->ComputeOrigin(world, false);
}

// The placement comes from the arguments, but the axis motion is worked out from the object's
// current static placement.
void C3dObject::TransformVertices(double ox, double oy, double oz, double sx, double sy, double sz, double ax,
                                  double ay, double az, double tx, double ty, double tz)
{
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0}, m[16], world[16], motion[16], out[4][4];
    ComposeObjectMatrix(ox, oy, oz, sx, sy, sz, ax, ay, az, tx, ty, tz, centre, direction, 0, 0, m);
    GetStaticWorldMatrix(world);
    LocalEngineMotion(world, motion);
    MultiplyMatrix4d(m, motion, Flat(out));
    TransformVertices(out);
}

void C3dObject::TransformVertices(double m[4][4])
{
    if (Vertices && m)
        Vertices->TransformVertices(Flat(m));
}

// ---- re-parenting ---------------------------------------------------------------------------------

int C3dObject::ChangeParent(C3dObject* newParent, C3dWorld* world)
{
    if (newParent == Parent)
        return 1;
    // A parent inside the object's own tree would make a cycle.
    if (newParent == this || (newParent && Children.Find(newParent)))
        return 0;
    double w[4][4];
    // Must be taken before the object is detached, because the chain runs through the present
    // Parent.
    GetTransformMatrix(w, 1);
    double local[16];
    if (newParent) {
        double p[4][4], inv[16];
        newParent->GetTransformMatrix(p, 1);
        GeneralInverse(Flat(p), inv);
        MultiplyMatrix4d(inv, Flat(w), local);
    } else
        CopyMatrix4d(Flat(w), local);
    // local = T(o) x R x S x T(t): take T(t) off, then split the rest.
    double untranslate[16], ors[16];
    TranslationMatrix4d(-Translate[0], -Translate[1], -Translate[2], untranslate);
    // Leaves T(o) x R x S, whose last column is the new origin and whose other three columns are
    // the rotation axes times the scales.
    MultiplyMatrix4d(local, untranslate, ors);
    double rotation[16], lengths[3];
    SplitRotationScale(ors, rotation, lengths);
    double angles[3];
    MatrixToAnglesXYZ(rotation, angles[0], angles[1], angles[2], 0);

    if (world)
        world->RemoveObject(this);
    else if (Parent)
        Parent->Children.Remove(this);
    // With no parent and no attachment point the setters below are not refused, and their world
    // flag has nothing to convert. The values, already relative to newParent, are therefore stored
    // as they are; attaching first would convert them a second time.
    Parent = nullptr;
    AttachmentPoint = 0;
    SetOrigin(ors[3], ors[7], ors[11], 1, 0);
    Snap(Origin, 3);
    SetRotation(angles[0], angles[1], angles[2], 1, 0);
    for (int i = 0; i < 3; ++i)
        Scale[i] = Scale[i] < 0 ? -lengths[i] : lengths[i];
    if (world)
        world->AddObject(this, newParent);
    else if (newParent)
        newParent->AddChildObject(this, nullptr);
    // The expressions are refreshed after the numbers and the new parent are in place, so they
    // describe the final state.
    UpdateOriginExpr();
    UpdateRotationExpr();
    UpdateParentExpr();
    if (newParent)
        newParent->Rebuild();
    return 1;
}

// ---- axis and assembly updates --------------------------------------------------------------------

void C3dObject::UpdateSingleEngineMat(int, C3dWorld* world)
{
    CalcObjectWorld(world, false);
    ApplyEngineMotion(this, false);
}

// Rebuilds the rotation from the stored angles and passes the change down, parent before child.
// The axis matrices are not touched; UpdateRotEngMatWorld covers those.
void C3dObject::UpDateRotMatWorld()
{
    RotationMatrixXYZF(static_cast<float>(Rotation[0]), static_cast<float>(Rotation[1]),
                       static_cast<float>(Rotation[2]), RotationMatrix);
    CalcObjectWorld(nullptr, false);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->UpDateRotMatWorld();
}

void C3dObject::UpdateRotEngMatWorld()
{
    RotationMatrixXYZF(static_cast<float>(Rotation[0]), static_cast<float>(Rotation[1]),
                       static_cast<float>(Rotation[2]), RotationMatrix);
    CalcObjectWorld(nullptr, false);
    double q[16];
    if (Parent)
        MultiplyMatrix4d(Parent->EngineWorldMatrix, LocalMatrix, q);
    else
        CopyMatrix4d(LocalMatrix, q);
    // Uses the EngineMatrix already stored instead of evaluating the axis again, so it must be
    // valid from an earlier update.
    MultiplyMatrix4d(q, EngineMatrix, EngineWorldMatrix);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->UpdateRotEngMatWorld();
}

namespace {
void TurnOffset(CAttachBase* solver, const double* delta)
{
    double in[4] = {solver->m_Offset[0], solver->m_Offset[1], solver->m_Offset[2], 0}, v[4];
    TransformPoint4d(in, v, delta, 0);
    for (int i = 0; i < 3; ++i) {
        // Rounding residue below 1e-8 is cleared, and the expression text is rewritten to follow
        // the number. The text has six decimals, so 0.12345678 becomes 0.123457, and a formula
        // entered there is replaced by a plain number.
        solver->m_Offset[i] = std::fabs(v[i]) < 1e-8 ? 0 : v[i];
        solver->m_OffsetExpr[i].Format("%f", solver->m_Offset[i]);
    }
}

void DeltaRotation(const double* oldAngles, const double* newAngles, double* delta)
{
    double a[16], b[16];
    RotationMatrixXYZF(static_cast<float>(newAngles[0]), static_cast<float>(newAngles[1]),
                       static_cast<float>(newAngles[2]), a);
    RotationMatrixXYZF(static_cast<float>(oldAngles[0]), static_cast<float>(oldAngles[1]),
                       static_cast<float>(oldAngles[2]), b);
    TransposeMatrix4d(b);
    // New rotation times the transpose of the old one gives the turn that leads from old to new:
    // from 30 to 75 degrees about one axis it is 45 degrees.
    MultiplyMatrix4d(a, b, delta);
}
} // namespace

int C3dObject::UpDateAssemOffSet(double* oldAngles, C3dWorld* world)
{
    if (!oldAngles)
        return 0;
    // An exact comparison: with unchanged angles there is nothing to turn, and the offsets are
    // spared a pointless rewrite.
    if (Rotation[0] == oldAngles[0] && Rotation[1] == oldAngles[1] && Rotation[2] == oldAngles[2])
        return 0;
    double a[3];
    // The new angles are read from EngineWorldMatrix, so it must be current before the call. This
    // overload turns the offsets of the children but not the object's own.
    ClampedMatrixToAnglesXYZ(EngineWorldMatrix, a, 0);
    double delta[4][4];
    DeltaRotation(oldAngles, a, Flat(delta));
    CalcObjectWorld(world, false);
    UpdateChildrenAssemOffSet(delta, world);
    return 1;
}

// Takes both sets of angles from the caller and, unlike the other overload, also turns the
// object's own solver offset.
int C3dObject::UpDateAssemOffSet(double* const oldAngles, double* const newAngles, C3dWorld* world)
{
    if (!oldAngles || !newAngles)
        return 0;
    if (oldAngles[0] == newAngles[0] && oldAngles[1] == newAngles[1] && oldAngles[2] == newAngles[2])
        return 0;
    double delta[4][4];
    DeltaRotation(oldAngles, newAngles, Flat(delta));
    if (AttachSolver)
        TurnOffset(AttachSolver, Flat(delta));
    CalcObjectWorld(world, false);
    UpdateChildrenAssemOffSet(delta, world);
    return 1;
}

// Applies the same turn at each level below. The child's world matrix is refreshed before the
// recursion, because the grandchildren multiply by it.
void C3dObject::UpdateChildrenAssemOffSet(double delta[4][4], C3dWorld* world)
{
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        if (child->AttachSolver)
            TurnOffset(child->AttachSolver, Flat(delta));
        child->CalcObjectWorld(world, false);
        child->UpdateChildrenAssemOffSet(delta, world);
    }
}
