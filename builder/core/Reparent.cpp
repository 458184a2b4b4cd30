/*
 * Moves an object under another parent, or to the top level when the parent is null, while its
 * place in the scene stays the same. The world placement, static placement and engine motion are
 * read first, because they depend on the old parent. The object is then moved in the tree and gets
 * a local placement worked out from those matrices. If its engine is moving it, that motion is
 * taken out of the placement and the axis is turned to suit the new static placement. The overload
 * without a world works on the active model, marks the document modified and redraws it.
 */
#include "core/Reparent.h"

#include "core/ActiveModel.h"
#include "core/EngineAxes.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"

#include <cmath>

namespace dravik {

namespace {

// Flattens the matrix row by row, so the translation lands in elements 3, 7 and 11, where
// SetPlacement looks for it.
void MovingWorld(C3dObject* o, double out[16]) {
    double m[4][4];
    o->GetTransformMatrix(m, 1);
    for (int i = 0; i < 16; ++i)
        out[i] = m[i / 4][i % 4];
}

// Splits a placement into origin and pure rotation (scale taken out of the columns).
void SetPlacement(C3dObject* o, const double m[16]) {
    o->Origin[0] = m[3], o->Origin[1] = m[7], o->Origin[2] = m[11];
    double r[4][4] = {};
    for (int c = 0; c < 3; ++c) {
        const double len = std::sqrt(m[c] * m[c] + m[4 + c] * m[4 + c] + m[8 + c] * m[8 + c]);
        // A column of zero length has no direction and is replaced by the matching identity
        // column, which avoids a division by zero.
        for (int row = 0; row < 3; ++row)
            r[row][c] = len > 0 ? m[row * 4 + c] / len : (row == c ? 1 : 0);
    }
    r[3][3] = 1;
    for (int i = 0; i < 16; ++i)
        o->RotationMatrix[i] = r[i / 4][i % 4];
    MatrixToAnglesXYZ(o->RotationMatrix, o->Rotation[0], o->Rotation[1], o->Rotation[2], 0);
}

// v' = S' turning (B transposed turning v), tiny components zeroed.
void TurnAxis(const double b[16], const double s[16], const double v[3], double out[3]) {
    double t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = b[i] * v[0] + b[4 + i] * v[1] + b[8 + i] * v[2];
    for (int i = 0; i < 3; ++i) {
        out[i] = s[i * 4] * t[0] + s[i * 4 + 1] * t[1] + s[i * 4 + 2] * t[2];
        if (std::fabs(out[i]) < 1e-13) out[i] = 0;
    }
}

// The caller takes ownership of the new face. The text holds six decimals, while the numeric
// fields keep the full value.
CAttachFaceEdit* TypedDirection(const double d[3]) {
    auto* face = new CAttachFaceEdit;
    for (int i = 0; i < 3; ++i) {
        face->m_EditExpr[i].Format("%f", d[i]);
        face->m_Edit[i] = face->m_Direction[i] = d[i];
    }
    return face;
}

// The engine's axis as typed values turned from the old static placement b to the new one s.
void RetypeAxis(C3dObjectEngin* engine, const double b[16], const double s[16]) {
    double d[3];
    if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(engine); rotary && rotary->m_CenterPoint) {
        double c[3];
        TurnAxis(b, s, rotary->m_CenterPoint->m_Point, c);
        auto* point = new CAttachPointEdit;
        for (int i = 0; i < 3; ++i) {
            point->m_EditExpr[i].Format("%f", c[i]);
            point->m_Edit[i] = point->m_Point[i] = c[i];
            rotary->m_Center[i] = c[i];
        }
        delete rotary->m_CenterPoint;
        rotary->m_CenterPoint = point;
        if (rotary->m_DirectionFace) {
            TurnAxis(b, s, rotary->m_DirectionFace->m_Direction, d);
            delete rotary->m_DirectionFace;
            rotary->m_DirectionFace = TypedDirection(d);
            for (int i = 0; i < 3; ++i)
                rotary->m_Direction[i] = d[i];
        }
        return;
    }
    if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(engine); linear && linear->m_DirectionFace) {
        TurnAxis(b, s, linear->m_DirectionFace->m_Direction, d);
        delete linear->m_DirectionFace;
        linear->m_DirectionFace = TypedDirection(d);
        for (int i = 0; i < 3; ++i)
            linear->m_Direction[i] = d[i];
    }
}

// True when the object's engine moves it (a value that is not a number counts as moving).
bool EngineMoves(C3dObject* o) {
    if (!o->Engine) return false;
    double centre[4], direction[4], value = 0;
    int kind = 0;
    o->GetEnginTransform(centre, direction, value, kind);
    return value != 0 || std::isnan(value);
}

} // namespace

void ReparentKeepingWorldPosition(C3dWorld* world, C3dObject* o, C3dObject* p) {
    if (!world || !o) return;
    CObArray scratch;
    SaveEngineAxes(world, o, scratch);
    ClearEngineAxisRecords(scratch);

    double w[16], s[16], e[16];
    MovingWorld(o, w);
    o->GetStaticWorldMatrix(s);
    o->LocalEngineMotion(s, e);
    const bool moves = EngineMoves(o);

    // At the top level the local placement is the world placement. Since static placement times
    // engine motion must give w, the static part is w times the inverse of e. The expressions are
    // refreshed before the solve because it works from expression texts and writes its results
    // back.
    if (!p && moves) {
        double inv[16], l[16];
        InvertRigidMatrix4d(e, inv);
        MultiplyMatrix4d(w, inv, l);
        RetypeAxis(o->Engine, s, l);
        SetPlacement(o, l);
        o->UpdateRotationExpr();
        o->UpdateOriginExpr();
        SolveParametricModel();
    } else if (!p) {
        SetPlacement(o, w);
    }

    // The scale is measured against the old parent, so it has to be read before the object leaves
    // it; SetScale applies it again under the new one.
    double sx = 1, sy = 1, sz = 1;
    o->GetScale(&sx, &sy, &sz, o->Parent);
    world->RemoveObject(o);
    world->AddObject(o, p);

    if (p) {
        double pw[16], inv[16], l[16];
        MovingWorld(p, pw);
        InvertRigidMatrix4d(pw, inv);
        // World placement relative to the new parent: with the parent at X = 10 and the object at
        // X = 25, the local X is 15.
        MultiplyMatrix4d(inv, w, l);
        if (moves) {
            double einv[16], l2[16], ps[16], s2[16];
            InvertRigidMatrix4d(e, einv);
            // If the engine adds 5 of those 15, the static local X becomes 10. With the parent's
            // static X also 10, s2 lies at 20, and the engine's 5 brings the object back to 25.
            MultiplyMatrix4d(l, einv, l2);
            for (int i = 0; i < 16; ++i)
                l[i] = l2[i];
            p->GetStaticWorldMatrix(ps);
            MultiplyMatrix4d(ps, l, s2);
            RetypeAxis(o->Engine, s, s2);
            SolveParametricModel();
        }
        // Placed after the solve, so that this placement stands over whatever the solve wrote
        // back.
        SetPlacement(o, l);
    }
    o->SetScale(sx, sy, sz, p, 0);
    o->UpdateOriginExpr();
    o->UpdateRotationExpr();
    o->AttachmentPoint = 0;
    // The solver belonged to the old attachment; the pointer is cleared so that nothing uses or
    // deletes it again.
    delete o->AttachSolver;
    o->AttachSolver = nullptr;
    o->UpDateRotMatWorld();
    o->UpdateRotEngMatWorld();
    if (p) p->Rebuild();
}

void ReparentKeepingWorldPosition(C3dObject* object, C3dObject* newParent) {
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (!doc || !world || !object) return;
    ReparentKeepingWorldPosition(world, object, newParent);
    doc->MarkModified();
    doc->RedrawViews();
}

void ReparentObject(void*, C3dObject* object, C3dObject* newParent) {
    ReparentKeepingWorldPosition(object, newParent);
}

} // namespace dravik
