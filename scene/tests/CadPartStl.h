// A triangle soup shaped like the STL export of a machined part: a plate whose top is a fine grid,
// carrying rows of round bosses (cylinder walls, fillets curved both ways, fanned flat caps). Curved
// faces are finely tessellated, as CAD programs export them, so most surfaces hold many triangles.
// Corners are computed once per grid point, so neighbouring triangles share them bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace cadpart {

struct Triangle {
    float normal[3];
    float corner[3][3];
};

class Builder {
public:
    std::vector<Triangle> triangles;

    void Add(const double* a, const double* b, const double* c) {
        Triangle t;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) {
            t.normal[k] = static_cast<float>(len > 0 ? n[k] / len : 0);
            t.corner[0][k] = static_cast<float>(a[k]);
            t.corner[1][k] = static_cast<float>(b[k]);
            t.corner[2][k] = static_cast<float>(c[k]);
        }
        triangles.push_back(t);
    }
    // A quad patch of (nu + 1) x (nv + 1) points, two triangles per cell.
    template <class Fn> void Patch(int nu, int nv, Fn point) {
        std::vector<double> p(static_cast<size_t>((nu + 1) * (nv + 1)) * 3);
        for (int i = 0; i <= nu; ++i)
            for (int j = 0; j <= nv; ++j)
                point(i, j, &p[(static_cast<size_t>(i) * (nv + 1) + j) * 3]);
        auto at = [&](int i, int j) { return &p[(static_cast<size_t>(i) * (nv + 1) + j) * 3]; };
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                Add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                Add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
};

// About `target` triangles: a plate with 4 x 4 bosses, tessellated finer as the target grows, so that
// every surface grows with it (the plate top holds a fifth of the triangles).
inline std::vector<Triangle> Part(int target) {
    const int k = std::max(1, static_cast<int>(std::lround(std::sqrt(target / 2560.0))));
    const int segments = 16 * k, wallRings = 2 * k, filletRings = 2 * k, rows = 4;
    const double pitch = 30, radius = 9, fillet = 3, height = 20, thickness = 10;
    const double size = rows * pitch;
    Builder b;
    const double pi = 3.14159265358979323846;
    // Plate top as a grid (z = 0), bottom and walls as two triangles each.
    const int grid = 16 * k;
    b.Patch(grid, grid,
            [&](int i, int j, double* p) { p[0] = size * i / grid, p[1] = size * j / grid, p[2] = 0; });
    const double c[8][3] = {
        {0, 0, -thickness}, {size, 0, -thickness}, {size, size, -thickness}, {0, size, -thickness},
        {0, 0, 0},          {size, 0, 0},          {size, size, 0},          {0, size, 0}};
    b.Add(c[0], c[2], c[1]), b.Add(c[0], c[3], c[2]);
    for (int s = 0; s < 4; ++s) {
        const int n = (s + 1) % 4;
        b.Add(c[s], c[n], c[n + 4]), b.Add(c[s], c[n + 4], c[s + 4]);
    }
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < rows; ++q) {
            const double cx = (r + 0.5) * pitch, cy = (q + 0.5) * pitch;
            auto round = [&](double rad, double z, int i, double* p) {
                const double a = 2 * pi * (i % segments) / segments;
                p[0] = cx + rad * std::cos(a), p[1] = cy + rad * std::sin(a), p[2] = z;
            };
            // Fillet: a quarter torus from the plate up to the wall.
            b.Patch(segments, filletRings, [&](int i, int j, double* p) {
                const double t = 0.5 * pi * j / filletRings;
                round(radius + fillet - fillet * std::sin(t), fillet - fillet * std::cos(t), i, p);
            });
            // Wall.
            b.Patch(segments, wallRings, [&](int i, int j, double* p) {
                round(radius, fillet + (height - fillet) * j / wallRings, i, p);
            });
            // Flat cap as a fan about its centre.
            const double centre[3] = {cx, cy, height};
            for (int i = 0; i < segments; ++i) {
                double p0[3], p1[3];
                round(radius, height, i, p0);
                round(radius, height, i + 1, p1);
                b.Add(centre, p0, p1);
            }
        }
    return b.triangles;
}

inline bool WriteBinary(const std::string& path, const std::vector<Triangle>& tris) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    char header[80] = {};
    std::snprintf(header, sizeof header, "machined part, %zu facets", tris.size());
    std::fwrite(header, 1, 80, f);
    const std::uint32_t count = static_cast<std::uint32_t>(tris.size());
    std::fwrite(&count, 4, 1, f);
    for (const Triangle& t : tris) {
        char record[50] = {};
        std::memcpy(record, &t, 48);
        std::fwrite(record, 1, 50, f);
    }
    return std::fclose(f) == 0;
}

// As CAD programs write ASCII STL: exponent notation, indented lines.
inline bool WriteAscii(const std::string& path, const std::vector<Triangle>& tris) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "solid part\n");
    for (const Triangle& t : tris) {
        std::fprintf(f, "  facet normal %e %e %e\n    outer loop\n", t.normal[0], t.normal[1], t.normal[2]);
        for (const auto& c : t.corner)
            std::fprintf(f, "      vertex %e %e %e\n", c[0], c[1], c[2]);
        std::fprintf(f, "    endloop\n  endfacet\n");
    }
    std::fprintf(f, "endsolid part\n");
    return std::fclose(f) == 0;
}

} // namespace cadpart
