// What an imported mesh covers: triangle count, total area, bounds, and triangles of no area.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"

struct MeshMeasure {
    int triangles = 0;
    int degenerate = 0; // triangles of no area, or naming a vertex that is not there
    double area = 0;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};

    // "minx miny minz maxx maxy maxz" with %g.
    std::string Bounds() const {
        char text[200];
        std::snprintf(text, sizeof text, "%g %g %g %g %g %g", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        return text;
    }
};

inline MeshMeasure Measure(C3dObjectMesh& mesh) {
    MeshMeasure m;
    if (!mesh.m_Triangles || !mesh.Vertices) return m;
    m.triangles = mesh.m_Triangles->GetCount();
    for (int t = 0; t < m.triangles; ++t) {
        const C3dTriangle* tri = mesh.m_Triangles->GetAt(t);
        const C3dPoint* p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = mesh.Vertices->GetPoint(static_cast<int>(tri->m_VertexIndices[k]));
        if (!p[0] || !p[1] || !p[2]) {
            ++m.degenerate;
            continue;
        }
        const double u[3] = {p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[1]->z - p[0]->z};
        const double v[3] = {p[2]->x - p[0]->x, p[2]->y - p[0]->y, p[2]->z - p[0]->z};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double a = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (a == 0) ++m.degenerate;
        m.area += a;
        for (const C3dPoint* q : p) {
            const double c[3] = {q->x, q->y, q->z};
            for (int k = 0; k < 3; ++k)
                m.lo[k] = std::min(m.lo[k], c[k]), m.hi[k] = std::max(m.hi[k], c[k]);
        }
    }
    return m;
}
