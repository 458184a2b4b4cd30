// Glyph solids of the 3D text object: the font is found through fontconfig, its outlines are read with
// FreeType, curves are flattened to within a chord deviation, the filled outline is triangulated with
// the GLU tessellator and extruded along -Z. Units are those of the font's em square taken as 1.0.
// Everything here runs without an OpenGL context; the text object puts the solids into display lists.
#pragma once

#include <memory>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

// Metrics of one glyph, as the text layout reads them.
struct CGlyphMetricsFloat {
    float gmfBlackBoxX = 0;      // width of the glyph's ink
    float gmfBlackBoxY = 0;      // height of the glyph's ink
    float gmfptGlyphOriginX = 0; // upper left corner of the ink, relative to the pen position
    float gmfptGlyphOriginY = 0;
    float gmfCellIncX = 0; // pen advance
    float gmfCellIncY = 0;
};

struct CGlyphPoint {
    double x = 0, y = 0;
};

// Glyph-outline records in the platform's native layout: per polygon a header, then line and
// quadratic-spline records; coordinates are signed 16.16 fixed-point em units.
struct FIXED {
    WORD fract;
    SHORT value;
};
struct POINTFX {
    FIXED x, y;
};
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};
struct TTPOLYGONHEADER {
    DWORD cb; // bytes of the polygon, header included
    DWORD dwType;
    POINTFX pfxStart;
};
struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};
constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;

// Closed contours of one glyph; the last point of a contour is not repeated.
using CGlyphContours = std::vector<std::vector<CGlyphPoint>>;

// The extruded glyph as independent triangles: three floats of position and three of normal per vertex.
struct CGlyphSolid {
    std::vector<float> positions;
    std::vector<float> normals;
    int TriangleCount() const { return static_cast<int>(positions.size() / 9); }
};

class CGlyphFont {
public:
    CGlyphFont();
    ~CGlyphFont();
    CGlyphFont(const CGlyphFont&) = delete;
    CGlyphFont& operator=(const CGlyphFont&) = delete;

    // Finds the installed font closest to face, weight (100..900, 400 normal) and slant, and opens it.
    // False, with the reason in error, when no scalable font can be found or opened.
    bool Open(const char* face, int weight, bool italic, CString* error = nullptr);
    bool IsOpen() const;
    // Font file and family that fontconfig chose.
    const CString& FilePath() const { return m_path; }
    const CString& Family() const { return m_family; }

    // Contours and metrics of a character, curves flattened to within deviation. A character the font
    // does not have gives no contours and zero metrics; false only when the glyph cannot be read.
    bool GetGlyph(unsigned code, double deviation, CGlyphContours& contours, CGlyphMetricsFloat& metrics,
                  bool* outerClockwise = nullptr);

    // The glyph's outline as native polygon records (its TrueType points, unflattened; cubic control
    // points of other fonts count as line points). False when the glyph cannot be read.
    bool GetNativeOutline(unsigned code, std::vector<BYTE>& buffer);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    CString m_path;
    CString m_family;
};

// Triangles filling the contours (nonzero winding), as x, y pairs, each triangle counter-clockwise.
// False when the tessellator reports an error.
bool TessellateGlyphContours(const CGlyphContours& contours, std::vector<CGlyphPoint>& triangles);

// The solid of a glyph: the face at z = 0 facing +Z, the same face at z = -extrusion facing -Z, and the
// side walls between them facing outwards (outerClockwise tells the font's contour direction). No back
// face and no walls when extrusion is 0.
bool BuildGlyphSolid(const CGlyphContours& contours, bool outerClockwise, double extrusion,
                     CGlyphSolid& solid);
