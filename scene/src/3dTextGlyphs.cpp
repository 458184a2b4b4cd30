/*
 * Finds an installed font through fontconfig, reads glyph outlines with FreeType and turns them
 * into triangles for drawing. Open has to succeed before GetGlyph or GetNativeOutline can deliver
 * anything. GetGlyph flattens curves into contours measured in em units, and BuildGlyphSolid has
 * TessellateGlyphContours fill them with triangles before it adds a back face and side walls.
 * GetNativeOutline goes another way and packs the unflattened curves into TrueType polygon
 * records. The FreeType and GLU callbacks get their working state through a user pointer, so no
 * globals are shared.
 */
#include "vexel/3dTextGlyphs.h"

#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

namespace {

// Curves are never cut finer than this, whatever deviation is asked for.
constexpr double kMinDeviation = 1e-4;
constexpr int kMaxCurveSegments = 256;

// Factor times second difference is the bound on |B''|, and n equal steps keep the error within
// the deviation until the cap is reached. The points (0,0), (0.5,0.5), (1,0) have a second
// difference of 1; with factor 2 and deviation 0.001 the root of 250 gives 16 segments. A straight
// curve gives 1.
int SegmentsFor(double secondDifference, double factor, double deviation) {
    // The chord of a parameter step h stays within |B''| h^2 / 8 of the curve.
    const double n = std::ceil(std::sqrt(factor * secondDifference / (8.0 * deviation)));
    return std::clamp(static_cast<int>(n), 1, kMaxCurveSegments);
}

struct OutlineWalk {
    CGlyphContours* contours;
    double scale;
    double deviation;
    CGlyphPoint last;

    CGlyphPoint P(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
    void Add(const CGlyphPoint& p) {
        // MoveTo has to have opened a contour before this. Repeated points are dropped to avoid
        // edges of zero length, but last still follows the pen for the next curve.
        auto& c = contours->back();
        if (c.empty() || c.back().x != p.x || c.back().y != p.y) c.push_back(p);
        last = p;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->contours->emplace_back();
    w->Add(w->P(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->Add(w->P(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    const CGlyphPoint p0 = w->last, p1 = w->P(control), p2 = w->P(to);
    const int n = SegmentsFor(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y), 2.0, w->deviation);
    // Starts at 1 because p0 is already in the contour. At i = n the weights are exactly 0 and 1,
    // so the curve ends precisely on p2; GetGlyph compares end points for equality and depends on
    // that.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        w->Add(
            {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    const CGlyphPoint p0 = w->last, p1 = w->P(c1), p2 = w->P(c2), p3 = w->P(to);
    // The second derivative of a cubic runs linearly between six times these two differences, so
    // the larger one bounds it over the whole curve.
    const double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                              std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int n = SegmentsFor(d, 6.0, w->deviation);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        w->Add({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    return 0;
}

} // namespace

struct CGlyphFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first: closing the library also frees its faces, which would leave this
    // pointer dangling.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

CGlyphFont::CGlyphFont() = default;
CGlyphFont::~CGlyphFont() = default;

bool CGlyphFont::IsOpen() const {
    return m_impl && m_impl->face;
}

// Drops the font held before and looks for a new one, so after a failure the object is closed, not
// back on the old font. A null or empty face leaves the family to fontconfig; a weight of zero or
// less counts as 400.
bool CGlyphFont::Open(const char* face, int weight, bool italic, CString* error) {
    m_impl.reset();
    m_path.Empty();
    m_family.Empty();
    auto fail = [&](const char* why) {
        if (error) error->Format("%s (font \"%s\")", why, face ? face : "");
        m_impl.reset();
        return false;
    };
    if (!FcInit()) return fail("fontconfig could not be initialised");
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return fail("out of memory");
    if (face && *face) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        FcWeightFromOpenType(weight > 0 ? std::clamp(weight, 1, 1000) : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This is a nearest match: an unknown family normally yields a substitute, not a failure.
    // m_family therefore names the font really used, which may differ from the one asked for.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return fail("no installed font was found");
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        m_path = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        m_family = reinterpret_cast<const char*>(family);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    if (m_path.IsEmpty()) return fail("no installed font was found");

    m_impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&m_impl->library)) return fail("FreeType could not be initialised");
    if (FT_New_Face(m_impl->library, m_path, index, &m_impl->face)) {
        // Makes sure that the destructor of Impl does not try to release a face that was not
        // opened.
        m_impl->face = nullptr;
        return fail("the font file could not be opened");
    }
    if (!FT_IS_SCALABLE(m_impl->face) || m_impl->face->units_per_EM == 0)
        return fail("the font has no outlines");
    FT_Select_Charmap(m_impl->face, FT_ENCODING_UNICODE);
    return true;
}

// A character the font lacks is a success with empty contours and reset metrics, so it draws
// nothing. outerClockwise is then left as it was, and the caller has to preset it. Loading
// unscaled gives font units; dividing by the em size turns an advance of 1024 in an em of 2048
// into 0.5.
bool CGlyphFont::GetGlyph(unsigned code, double deviation, CGlyphContours& contours,
                          CGlyphMetricsFloat& metrics, bool* outerClockwise) {
    contours.clear();
    metrics = CGlyphMetricsFloat();
    if (!IsOpen()) return false;
    FT_Face face = m_impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return true;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const double scale = 1.0 / face->units_per_EM;
    metrics.gmfBlackBoxX = static_cast<float>(slot->metrics.width * scale);
    metrics.gmfBlackBoxY = static_cast<float>(slot->metrics.height * scale);
    metrics.gmfptGlyphOriginX = static_cast<float>(slot->metrics.horiBearingX * scale);
    metrics.gmfptGlyphOriginY = static_cast<float>(slot->metrics.horiBearingY * scale);
    metrics.gmfCellIncX = static_cast<float>(slot->metrics.horiAdvance * scale);
    // PostScript outlines run counter-clockwise on the outside. An outline whose direction cannot
    // be told counts as clockwise.
    if (outerClockwise)
        *outerClockwise = FT_Outline_Get_Orientation(&slot->outline) != FT_ORIENTATION_POSTSCRIPT;

    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    OutlineWalk walk{&contours, scale, std::max(deviation, kMinDeviation), {}};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walk)) return false;
    // Closed contours: drop the repeated start point and contours that enclose nothing.
    for (auto& c : contours)
        if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
    // Runs after the repeated start points are gone, so a line drawn forth and back, stored as
    // three points, is down to two and drops out here.
    contours.erase(
        std::remove_if(contours.begin(), contours.end(), [](const auto& c) { return c.size() < 3; }),
        contours.end());
    return true;
}

namespace {

// Rounds to the nearest 1/65536 and splits the number as FromLong does: 512 units in an em of 2048
// give value 0 and fraction 16384, -512 units give value -1 and fraction 49152.
POINTFX ToPointFx(const FT_Vector& v, double scale) {
    auto fixed = [](double value) {
        const auto l = static_cast<std::int32_t>(std::lround(value * 65536.0));
        FIXED f;
        f.fract = static_cast<WORD>(l & 0xFFFF);
        f.value = static_cast<SHORT>(l >> 16);
        return f;
    };
    return {fixed(v.x * scale), fixed(v.y * scale)};
}

void PutBytes(std::vector<BYTE>& buffer, const void* data, std::size_t n) {
    const auto* b = static_cast<const BYTE*>(data);
    buffer.insert(buffer.end(), b, b + n);
}

} // namespace

// Builds the layout that ParseOutline reads: per contour a header with the start point, then
// records of type, count and points. A character the font lacks gives an empty buffer and true.
bool CGlyphFont::GetNativeOutline(unsigned code, std::vector<BYTE>& buffer) {
    buffer.clear();
    if (!IsOpen()) return false;
    FT_Face face = m_impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return true;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& outline = face->glyph->outline;
    const double scale = 1.0 / face->units_per_EM;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        const int n = last - first + 1;
        if (n < 2 || last >= outline.n_points) {
            first = last + 1;
            continue;
        }
        // The index wraps both ways, so the loop below can run past the last point and return to
        // the start.
        auto point = [&](int k) { return outline.points[first + (k % n + n) % n]; };
        // Quadratic control points are "off"; everything else counts as a point on the outline.
        auto off = [&](int k) {
            return FT_CURVE_TAG(outline.tags[first + (k % n + n) % n]) == FT_CURVE_TAG_CONIC;
        };
        int s = 0;
        while (s < n && off(s))
            ++s;
        FT_Vector start;
        if (s == n) { // only control points: the outline starts between the last and the first
            s = 0;
            start.x = (point(n - 1).x + point(0).x) / 2;
            start.y = (point(n - 1).y + point(0).y) / 2;
        } else
            start = point(s);
        const bool allOff = off(s);

        std::vector<BYTE> records;
        WORD type = 0;
        std::vector<POINTFX> points;
        // Writes the pending points under the current type, so it has to be called before type
        // changes.
        auto flush = [&] {
            if (points.empty()) return;
            const WORD count = static_cast<WORD>(points.size());
            PutBytes(records, &type, sizeof(type));
            PutBytes(records, &count, sizeof(count));
            PutBytes(records, points.data(), points.size() * sizeof(POINTFX));
            points.clear();
        };
        if (allOff) {
            type = TT_PRIM_QSPLINE;
            for (int k = 0; k < n; ++k)
                points.push_back(ToPointFx(point(k), scale));
            points.push_back(ToPointFx(start, scale));
        }
        // Starts behind the start point and ends on it, so the records close the contour
        // themselves. A spline record ends at the next point on the outline, while neighbouring
        // line points share a record. For A on, B off, C on, D on, the result is a spline with B,
        // C and a line record with D, A.
        for (int k = 1; k <= n && !allOff; ++k) {
            const POINTFX p = ToPointFx(point(s + k), scale);
            if (off(s + k)) {
                if (type != TT_PRIM_QSPLINE) flush();
                type = TT_PRIM_QSPLINE;
                points.push_back(p);
            } else if (type == TT_PRIM_QSPLINE) {
                points.push_back(p);
                flush();
                type = 0;
            } else {
                type = TT_PRIM_LINE;
                points.push_back(p);
            }
        }
        flush();
        // Comes after the records because its byte count covers them as well as the header.
        TTPOLYGONHEADER header{static_cast<DWORD>(sizeof(TTPOLYGONHEADER) + records.size()), TT_POLYGON_TYPE,
                               ToPointFx(start, scale)};
        PutBytes(buffer, &header, sizeof(header));
        buffer.insert(buffer.end(), records.begin(), records.end());
        first = last + 1;
    }
    return true;
}

namespace {

struct TessState {
    std::vector<CGlyphPoint>* out;
    // The tessellator holds on to these addresses until the polygon ends; a vector would move its
    // elements as it grows.
    std::deque<std::array<GLdouble, 3>> extra; // vertices made at crossings; stable addresses
    bool failed = false;
};

void GLAPIENTRY TessBegin(GLenum) {}
void GLAPIENTRY TessEdgeFlag(GLboolean) {} // its presence makes the tessellator emit plain triangles
void GLAPIENTRY TessEnd() {}

void GLAPIENTRY TessVertex(void* vertex, void* data) {
    const auto* v = static_cast<const GLdouble*>(vertex);
    static_cast<TessState*>(data)->out->push_back({v[0], v[1]});
}

// Called where contours cross or points merge. Only the position matters here, so the weights and
// source vertices are ignored.
void GLAPIENTRY TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* data) {
    auto* s = static_cast<TessState*>(data);
    s->extra.push_back({coords[0], coords[1], coords[2]});
    *outData = s->extra.back().data();
}

// Errors are only noted here and looked at after the polygon has ended.
void GLAPIENTRY TessError(GLenum, void* data) {
    static_cast<TessState*>(data)->failed = true;
}

} // namespace

bool TessellateGlyphContours(const CGlyphContours& contours, std::vector<CGlyphPoint>& triangles) {
    triangles.clear();
    if (contours.empty()) return true;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return false;
    TessState state{&triangles, {}, false};
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(TessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(TessEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(TessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(TessError));
    // With the nonzero rule overlapping contours of the same direction merge into one area, while
    // a contour running the other way inside a letter cuts a hole.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);

    std::vector<std::array<GLdouble, 3>> coords;
    std::size_t total = 0;
    for (const auto& c : contours)
        total += c.size();
    coords.reserve(total); // the tessellator keeps pointers into it
    gluTessBeginPolygon(tess, &state);
    for (const auto& c : contours) {
        gluTessBeginContour(tess);
        for (const auto& p : c) {
            coords.push_back({p.x, p.y, 0});
            gluTessVertex(tess, coords.back().data(), coords.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (state.failed || triangles.size() % 3 != 0) {
        triangles.clear();
        return false;
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        // A negative cross product means clockwise, and two corners change places: (0,0), (0,1),
        // (1,0) gives -1 and is turned round. BuildGlyphSolid relies on this for its front and
        // back faces.
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0)
            std::swap(triangles[i + 1], triangles[i + 2]);
    }
    return true;
}

namespace {

void AddVertex(CGlyphSolid& s, double x, double y, double z, double nx, double ny, double nz) {
    s.positions.insert(s.positions.end(), {float(x), float(y), float(z)});
    s.normals.insert(s.normals.end(), {float(nx), float(ny), float(nz)});
}

} // namespace

// Puts the front face at z = 0 and, unless extrusion is zero, a back face behind it and a wall
// along each contour edge; the sign of extrusion does not matter. A square with four edges gives 2
// + 2 + 8 = 12 triangles. Empty contours succeed with an empty solid.
bool BuildGlyphSolid(const CGlyphContours& contours, bool outerClockwise, double extrusion,
                     CGlyphSolid& solid) {
    solid = CGlyphSolid();
    std::vector<CGlyphPoint> tris;
    if (!TessellateGlyphContours(contours, tris)) return false;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            AddVertex(solid, tris[i + k].x, tris[i + k].y, 0, 0, 0, 1);
    if (extrusion == 0) return true;
    const double z = -std::fabs(extrusion);
    // The corner order 0, 2, 1 reverses the winding, so the back faces away from the front.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        for (int k : {0, 2, 1})
            AddVertex(solid, tris[i + k].x, tris[i + k].y, z, 0, 0, -1);
    // The ink lies on the right of a clockwise-outer (TrueType) contour, on the left otherwise.
    const double side = outerClockwise ? 1.0 : -1.0;
    for (const auto& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const CGlyphPoint& a = c[i];
            const CGlyphPoint& b = c[(i + 1) % c.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len == 0) continue;
            // The left-hand normal of the edge, turned round by side, points away from the ink. It
            // holds for holes too, because they run the other way and keep the ink on the same
            // side.
            const double nx = -dy / len * side, ny = dx / len * side;
            // The quad a0, a1, b1, b0 faces the right of a->b; walk b->a when outwards is on the left.
            const bool flip = dx * ny - dy * nx > 0;
            auto quad = [&](double x0, double y0, double x1, double y1) {
                AddVertex(solid, x0, y0, 0, nx, ny, 0);
                AddVertex(solid, x0, y0, z, nx, ny, 0);
                AddVertex(solid, x1, y1, z, nx, ny, 0);
                AddVertex(solid, x0, y0, 0, nx, ny, 0);
                AddVertex(solid, x1, y1, z, nx, ny, 0);
                AddVertex(solid, x1, y1, 0, nx, ny, 0);
            };
            if (flip)
                quad(b.x, b.y, a.x, a.y);
            else
                quad(a.x, a.y, b.x, b.y);
        }
    }
    return true;
}
