// Re-parenting that keeps an object's place in the world, with its axis definition re-expressed in
// the new frame, and the point helpers of the world.
#include <cmath>

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/AttachmentPoint.h"
#include "vexel/Math3d.h"

namespace {
double* Flat(double m[4][4]) {
    return &m[0][0];
}

void GeneralInverse(const double* m, double* out) {
    if (!InvertAffineMatrix4d(m, out)) InvertRigidMatrix4d(m, out);
}

// The rotation of m without scale (unit columns) and without translation.
void RotationPart(const double* m, double* out) {
    IdentityMatrix4d(out);
    for (int c = 0; c < 3; ++c) {
        const double len = std::sqrt(m[c] * m[c] + m[4 + c] * m[4 + c] + m[8 + c] * m[8 + c]);
        for (int r = 0; r < 3; ++r)
            out[r * 4 + c] = len > 0 ? m[r * 4 + c] / len : (r == c ? 1 : 0);
    }
}

void ApplyVector(const double* m, const double* v, double* out) {
    const double in[4] = {v[0], v[1], v[2], 0};
    double r[4];
    TransformPoint4d(in, r, m, 0);
    for (int i = 0; i < 3; ++i)
        out[i] = r[i];
}

bool IsMoving(C3dObject* o) {
    return o->Engine && o->Engine->m_Home != 0 &&
           (o->Engine->GetEngineType() == 1 || o->Engine->GetEngineType() == 2);
}

// The axis definition carried from the object's current static frame into S: the direction and the
// centre stay where they are relative to the object. Attachments become typed ones holding the new
// values (their typed values too, so the next evaluation keeps them).
void ReexpressAxis(C3dObject* o, const double* s, bool setComputed) {
    C3dObjectEngin* axis = o->Engine;
    double r[16];
    CopyMatrix4d(o->WorldMatrix, r);
    TransposeMatrix4d(r);
    CAttachFace** face = nullptr;
    if (axis->IsKindOf(C3dObjectEnginLinear::GetThisClass()))
        face = &static_cast<C3dObjectEnginLinear*>(axis)->m_DirectionFace;
    else if (axis->IsKindOf(C3dObjectEnginRotary::GetThisClass())) {
        auto* rotary = static_cast<C3dObjectEnginRotary*>(axis);
        face = &rotary->m_DirectionFace;
        if (rotary->m_CenterPoint) {
            double c[3], moved[3];
            ApplyVector(r, rotary->m_CenterPoint->m_Point, c);
            ApplyVector(s, c, moved);
            auto* typed = new CAttachPointEdit(moved[0], moved[1], moved[2]);
            if (setComputed) CopyVec3d(moved, typed->m_Point);
            delete rotary->m_CenterPoint;
            rotary->m_CenterPoint = typed;
            CopyVec3d(moved, rotary->m_Center);
        }
    }
    if (face && *face) {
        double d[3], moved[3];
        ApplyVector(r, (*face)->m_Direction, d);
        ApplyVector(s, d, moved);
        auto* typed = new CAttachFaceEdit(moved[0], moved[1], moved[2]);
        if (!setComputed) typed->m_Direction[0] = typed->m_Direction[1] = typed->m_Direction[2] = 0;
        delete *face;
        *face = typed;
        CopyVec3d(moved, axis->m_Direction);
    }
    CopyMatrix4d(s, o->WorldMatrix);
}

// Origin and rotation of the object from a local matrix L = T(o) x R x S x T(t).
void TakePlacement(C3dObject* o, const double* l) {
    double untranslate[16], ors[16];
    TranslationMatrix4d(-o->Translate[0], -o->Translate[1], -o->Translate[2], untranslate);
    MultiplyMatrix4d(l, untranslate, ors);
    for (int i = 0; i < 3; ++i)
        o->Origin[i] = std::fabs(ors[i * 4 + 3]) < 1e-13 ? 0 : ors[i * 4 + 3];
    RotationPart(ors, o->RotationMatrix);
}

// The new local placement under newParent (not null) from the world matrix w.
void LocalUnder(C3dObject* o, C3dObject* newParent, const double* w, const double* motion, bool moving) {
    double parentWorld[4][4], inv[16], l[16];
    newParent->GetTransformMatrix(parentWorld, 1);
    GeneralInverse(Flat(parentWorld), inv);
    MultiplyMatrix4d(inv, w, l);
    if (moving) {
        double invMotion[16], tmp[16], staticParent[16], s[16];
        GeneralInverse(motion, invMotion);
        MultiplyMatrix4d(l, invMotion, tmp);
        CopyMatrix4d(tmp, l);
        newParent->GetStaticWorldMatrix(staticParent);
        MultiplyMatrix4d(staticParent, l, s);
        ReexpressAxis(o, s, false);
    }
    TakePlacement(o, l);
}
} // namespace

bool C3dWorld::DragAndDrop(C3dObject* object, C3dObject* newParent) {
    if (!object || newParent == object || (newParent && object->Children.Find(newParent))) return false;
    double w[4][4], staticWorld[16], motion[16];
    object->GetTransformMatrix(w, 1);
    object->GetStaticWorldMatrix(staticWorld);
    CopyMatrix4d(staticWorld, object->WorldMatrix);
    object->LocalEngineMotion(staticWorld, motion);
    const bool moving = IsMoving(object);

    TakePlacement(object, Flat(w));
    if (!newParent && moving) {
        double invMotion[16], p[16];
        GeneralInverse(motion, invMotion);
        MultiplyMatrix4d(Flat(w), invMotion, p);
        TakePlacement(object, p);
        ReexpressAxis(object, p, true);
    }

    C3dObject* oldParent = object->Parent;
    RemoveObject(object);
    double scale[3];
    object->GetScale(&scale[0], &scale[1], &scale[2], oldParent);
    AddObject(object, newParent);
    if (newParent) LocalUnder(object, newParent, Flat(w), motion, moving);
    object->SetScale(scale[0], scale[1], scale[2], newParent, 1);

    // The angles follow the rotation that is now in force, so the object keeps its place.
    object->UpdateOriginExpr();
    object->UpdateRotationExpr();
    object->AttachmentPoint = 0;
    delete object->AttachSolver;
    object->AttachSolver = nullptr;
    object->UpDateRotMatWorld();
    object->UpdateRotEngMatWorld();
    if (newParent) newParent->Rebuild();
    return true;
}

void C3dWorld::CalcObjToParent(C3dObject* object, C3dObject* newParent) {
    if (!object || !newParent) return;
    double w[4][4], staticWorld[16], motion[16];
    object->GetTransformMatrix(w, 1);
    object->GetStaticWorldMatrix(staticWorld);
    CopyMatrix4d(staticWorld, object->WorldMatrix);
    object->LocalEngineMotion(staticWorld, motion);
    LocalUnder(object, newParent, Flat(w), motion, IsMoving(object));
}

double C3dWorld::PointDiff3D(C3dObject* object1, C3dPoint* point1, C3dObject* object2, C3dPoint* point2,
                             C3dObject* reference, double diff[3]) {
    if (!object1 || !object2 || !point1 || !point2 || !diff) return -1;
    if (reference && reference != object1 && reference != object2) return -1;
    double m1[4][4], m2[4][4];
    object1->GetTransformMatrix(m1, 1);
    object2->GetTransformMatrix(m2, 1);
    const double p1[4] = {point1->x, point1->y, point1->z, 1}, p2[4] = {point2->x, point2->y, point2->z, 1};
    double a[4], b[4];
    TransformPoint4d(p1, a, Flat(m1), 1);
    TransformPoint4d(p2, b, Flat(m2), 1);
    double d[4] = {b[0] - a[0], b[1] - a[1], b[2] - a[2], 1};
    if (reference == object2)
        for (int i = 0; i < 3; ++i)
            d[i] = -d[i];
    if (reference) {
        // A difference is a vector: the reference frame turns it, its position does not shift it.
        double inv[4][4], r[4];
        reference->GetInvTransformMatrix(inv, 1);
        TransformPoint4d(d, r, Flat(inv), 0);
        CopyVec3d(r, d);
    }
    CopyVec3d(d, diff);
    return LengthVec3d(diff);
}

void C3dWorld::FitDragToDrop(C3dObject* drag, C3dPoint* point, C3dPoint* normal, C3dObject* drop,
                             C3dPoint* point2, C3dPoint* normal2) {
    C3dAttachmentPoint a, b;
    if (point) a.SetOrigin(point->x, point->y, point->z);
    if (normal) a.SetNormal(normal->x, normal->y, normal->z);
    if (point2) b.SetOrigin(point2->x, point2->y, point2->z);
    if (normal2) b.SetNormal(normal2->x, normal2->y, normal2->z);
    FitDragToDrop(drag, &a, drop, &b);
}
