// The pipe: rings along the sweep path, its block text and copies.
#include "vexel/3dObjectSplinePipe.h"

#include <cmath>

#include "SweepProfileText.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

IMPLEMENT_DYNCREATE(C3dObjectSplinePipe, C3dObjectSpline)

namespace {
constexpr double kPi = 3.14159265358979323846;
// Fewer than three points per ring make no tube.
constexpr double kMaxAngularInc = 120.0;
} // namespace

C3dObjectSplinePipe::C3dObjectSplinePipe() {
    Name.Format("Pipe %u", vexel::SplinePathCounter()++);
    m_SweepKind = 2;
    // The rings follow the sweep path, and a closed path's last ring joins the first.
    m_UsePath = 1;
}

void C3dObjectSplinePipe::InitVertices() {
    SolidColor = 1;
    const int n = m_SweepPath ? m_SweepPath->GetCount() : 0;
    const bool usable = n >= 2 && m_AngularInc > 0 && m_AngularInc <= kMaxAngularInc;
    const int P = usable ? static_cast<int>(360.0 / m_AngularInc) : 0;
    const long long count = static_cast<long long>(P) * n;
    if (!usable || count > vexel::kMaxSweepVertices) {
        m_NumSegments = 0;
        m_PtsPerSeg = 0;
        CreateVerticeArray(0);
        return;
    }
    if (!CreateVerticeArray(static_cast<int>(count))) return;
    m_NumSegments = m_SweepPath->m_CloseSpline ? n : n - 1;
    m_PtsPerSeg = P;
    const double step = 360.0 / P * kPi / 180.0;
    for (int i = 0; i < n; ++i) {
        const C3dPoint* p = m_SweepPath->Vertices->GetPoint(i);
        double rot[3];
        m_SweepPath->GetDirectionRotation(i, rot);
        double m[16];
        ComposeObjectMatrix(p->x, p->y, p->z, 1, 1, 1, rot[0], rot[1], rot[2], 0, 0, 0, nullptr, nullptr, 0,
                            0, m);
        for (int j = 0; j < P; ++j) {
            // Counter-clockwise about the path's direction, as the profile of an extrusion runs about
            // its sweep, so that the side faces face outwards.
            const double in[4] = {m_Radius * std::cos(j * step), 0, -m_Radius * std::sin(j * step), 1};
            double out[4] = {0, 0, 0, 0};
            TransformPoint4d(in, out, m, 1);
            Vertices->GetPoint(i * P + j)->SetOrigin(out[0], out[1], out[2]);
        }
    }
}

void C3dObjectSplinePipe::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSplinePipe {\r\n", in);
        WriteDefinitionLine(ar, "%s\tAngular Inc   < %f >\r\n", in, m_AngularInc);
        WriteDefinitionLine(ar, "%s\tRadius        < %f >\r\n", in, m_Radius);
        m_SweepPath->Serialize(ar, version, world);
        C3dObjectSpline::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Angular Inc   < %lf >", &m_AngularInc);
    ReadDefinitionKey(ar, "Radius        < %lf >", &m_Radius);
    if (!vexel::ReadBlockHeader(ar, "C3dSplinePath {")) {
        SkipDefinitionBlock(ar);
        return;
    }
    m_SweepPath->Serialize(ar, version, world);
    C3dObjectSpline::Serialize(ar, version, world);
    // The rings and their counts are rebuilt from the path.
    m_UsePath = 1;
    SetInitFlags(kInitVertices | kInitGroups | kInitAttachmentPoints);
}

void C3dObjectSplinePipe::Copy(C3dObject* target, int withChildren, int unused) {
    if (!target) return;
    if (auto* other = dynamic_cast<C3dObjectSplinePipe*>(target); other && other != this) {
        other->m_Radius = m_Radius;
        other->m_AngularInc = m_AngularInc;
        // The path is the pipe's shape: a copy without it would lose its rings on the next rebuild.
        m_SweepPath->Copy(other->m_SweepPath, 0);
    }
    C3dObjectSpline::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectSplinePipe::CreateCopy(int withChildren, int unused) {
    auto* copy = new C3dObjectSplinePipe;
    vexel::PrepareShapeCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}
