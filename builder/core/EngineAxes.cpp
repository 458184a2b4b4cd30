/*
 * Carries machine axes across a change of an object's placement. Saving walks the subtree, turns
 * each usable axis by the object's static world matrix and appends a record; restoring walks it in
 * the same order and turns the values back with the matrix valid by then. Records are matched by
 * position only, so between the two calls the subtree must keep its order and its axis kinds, and
 * the list must be empty before saving because restoring starts at index 0.
 */
#include "core/EngineAxes.h"

#include "core/ActiveModel.h"
#include "core/SolverBridge.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

#include <cmath>

namespace dravik {

IMPLEMENT_DYNAMIC(OrigDir, CObject)

void OrigDir::SetOrigin(const double origin[4]) {
    for (int i = 0; i < 4; ++i)
        m_Origin[i] = origin[i];
}
void OrigDir::SetDirection(const double direction[4]) {
    for (int i = 0; i < 4; ++i)
        m_Direction[i] = direction[i];
}
void OrigDir::GetOrigin(double origin[4]) const {
    for (int i = 0; i < 4; ++i)
        origin[i] = m_Origin[i];
}
void OrigDir::GetDirection(double direction[4]) const {
    for (int i = 0; i < 4; ++i)
        direction[i] = m_Direction[i];
}

CObArray& EngineAxisRecords() {
    // One list shared by all callers, so records left by one user would be read by the next.
    static CObArray records;
    return records;
}

void ClearEngineAxisRecords(CObArray& records) {
    // Emptying the array frees only its pointers, so the records are deleted first.
    for (int i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

namespace {

// Rᵀ·v with R the upper-left block of a row-major matrix.
void TransposedTimes(const double m[16], const double v[3], double out[4]) {
    // The inverse of Times for a pure rotation. With rows (0,1,0), (-1,0,0), (0,0,1), the vector
    // (1,0,0) becomes (0,1,0) here, and Times turns that back into (1,0,0).
    for (int i = 0; i < 3; ++i)
        out[i] = m[0 * 4 + i] * v[0] + m[1 * 4 + i] * v[1] + m[2 * 4 + i] * v[2];
    out[3] = 0;
}
void Times(const double m[16], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = m[i * 4 + 0] * v[0] + m[i * 4 + 1] * v[1] + m[i * 4 + 2] * v[2];
        // Rounding residue becomes a plain zero; otherwise -3e-17 would show as -0.000000 in the
        // text that SetTexts makes.
        if (std::fabs(out[i]) < 1e-13) out[i] = 0;
    }
}

// The axis kinds that give a record.
bool TakesRecord(C3dObjectEngin* engine) {
    // Both walks ask this question, and their answers must agree for an axis, or every later
    // record goes to the wrong one. A rotary axis needs both its centre and its direction, a
    // linear one only the direction.
    if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(engine))
        return rotary->m_CenterPoint && rotary->m_DirectionFace;
    if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(engine)) return linear->m_DirectionFace != nullptr;
    return false;
}

bool IsParametricOrigin(C3dObject* object) {
    // Looks at the object and its direct parent, not at higher ancestors.
    return object->IsParametric() == 1 || (object->Parent && object->Parent->IsParametric() == 1);
}

void SaveWalk(C3dWorld* world, C3dObject* object, CObArray& records) {
    if (C3dObjectEngin* engine = object->Engine) {
        // The axis is calculated, and a parametric model solved, before the matrix and the vectors
        // are read, so the record holds the values after both.
        engine->CalcMove(world);
        if (IsParametricOrigin(object)) SolveParametricModel();
        if (TakesRecord(engine)) {
            double m[16];
            object->GetStaticWorldMatrix(m);
            auto* record = new OrigDir;
            double origin[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0};
            if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(engine)) {
                TransposedTimes(m, rotary->m_CenterPoint->m_Point, origin);
                TransposedTimes(m, rotary->m_DirectionFace->m_Direction, direction);
            } else {
                // The cast needs no check because TakesRecord accepts only rotary and linear axes.
                // The origin stays zero for a linear one.
                TransposedTimes(m, static_cast<C3dObjectEnginLinear*>(engine)->m_DirectionFace->m_Direction,
                                direction);
            }
            record->SetOrigin(origin);
            record->SetDirection(direction);
            records.Add(record);
        }
    }
    for (int i = 0; i < object->Children.GetCount(); ++i)
        SaveWalk(world, object->Children.GetAt(i), records);
}

void SetTexts(CString texts[3], double values[3], const double v[3]) {
    for (int i = 0; i < 3; ++i) {
        // The text has six decimals while the value keeps full precision: 0.1234567 gives the text
        // 0.123457.
        texts[i].Format("%f", v[i]);
        values[i] = v[i];
    }
}

// False once every record was used: the walk ends.
bool RestoreWalk(C3dWorld* world, C3dObject* object, CObArray& records, int& next) {
    if (C3dObjectEngin* engine = object->Engine) {
        if (records.GetSize() == 0) {
            // nothing to apply
        } else {
            // Checked before the kind of axis, so with two records the third axis met ends the
            // walk, whatever its kind. The false passes up through all levels of the recursion.
            if (next >= records.GetSize()) return false;
            if (TakesRecord(engine)) {
                double m[16];
                object->GetStaticWorldMatrix(m);
                // The list may hold only OrigDir records, as the cast is unchecked. The index is
                // shared by the whole recursion and advances only for axes that take a record.
                auto* record = static_cast<OrigDir*>(records[next++]);
                double origin[4], direction[4], turned[3];
                record->GetOrigin(origin);
                record->GetDirection(direction);
                auto* face = new CAttachFaceEdit;
                Times(m, direction, turned);
                // The direction is stored before turned is reused for the origin below.
                SetTexts(face->m_EditExpr, face->m_Edit, turned);
                face->m_Direction[0] = turned[0], face->m_Direction[1] = turned[1],
                face->m_Direction[2] = turned[2];
                if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(engine)) {
                    auto* point = new CAttachPointEdit;
                    Times(m, origin, turned);
                    SetTexts(point->m_EditExpr, point->m_Edit, turned);
                    for (int i = 0; i < 3; ++i)
                        point->m_Point[i] = turned[i];
                    // The axis owns its attachments, so the old one is deleted before the new one
                    // takes its place.
                    delete rotary->m_CenterPoint;
                    rotary->m_CenterPoint = point;
                    delete rotary->m_DirectionFace;
                    rotary->m_DirectionFace = face;
                } else {
                    auto* linear = static_cast<C3dObjectEnginLinear*>(engine);
                    delete linear->m_DirectionFace;
                    linear->m_DirectionFace = face;
                }
                // Repeated for each restored axis, so the walk reads the next object's matrix
                // after this axis has been applied.
                engine->CalcMove(world);
                SolveParametricModel();
            }
        }
    }
    for (int i = 0; i < object->Children.GetCount(); ++i)
        if (!RestoreWalk(world, object->Children.GetAt(i), records, next)) return false;
    return true;
}

C3dWorld* ActiveWorld() {
    C3dWorld* world = nullptr;
    // The pointer stays null without an active model, and the calls taking a world then do
    // nothing.
    GetActiveDocWorld(nullptr, &world);
    return world;
}

} // namespace

void SaveEngineAxes(C3dWorld* world, C3dObject* object, CObArray& records) {
    if (world && object) SaveWalk(world, object, records);
}

void RestoreEngineAxes(C3dWorld* world, C3dObject* object, CObArray& records) {
    int next = 0;
    if (world && object) RestoreWalk(world, object, records, next);
}

void SaveEngineAxes(C3dObject* object, CObArray& records) {
    SaveEngineAxes(ActiveWorld(), object, records);
}

void RestoreEngineAxes(C3dObject* object, CObArray& records) {
    RestoreEngineAxes(ActiveWorld(), object, records);
}

} // namespace dravik
