// The 3D text object: a text shown as solid letters of an outline font. The glyphs of characters 0 to
// 127 become one display list each (FreeType outlines, tessellated and extruded along -Z); the text is
// laid out in lines or columns, justified about the object's origin and drawn by calling the lists.
#pragma once

#include <vector>

#include "fw/Types.h"
#include "vexel/3dObject.h"
#include "vexel/3dTextGlyphs.h"

// The logical font description that text objects store.
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr LONG FW_NORMAL = 400;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

class C3dObjectTTF : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectTTF)
public:
    C3dObjectTTF();
    ~C3dObjectTTF() override;

    void BuildObject() override;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    bool GetShapeBounds(C3dBoundingBox* box) override;
    void RenderImmediateMode(unsigned int mode, int, int) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    using C3dObject::Serialize;

    // The face name, cut to what the font description holds.
    void SetFaceName(const char* face);

    // Line sizes and block size of the text from the glyph metrics.
    void CalculateStringExt();

    // ---- fields ----------------------------------------------------------------------------------
    float BlockWidth = 0;
    float BlockHeight = 0;
    float MaxCellIncX = 0;         // widest advance of the text's characters
    float MaxBlackBoxY = 0;        // tallest glyph of the text's characters
    std::vector<float> LineWidths; // per line (column), from the last layout
    std::vector<float> LineHeights;
    CGlyphMetricsFloat GlyphMetrics[256];
    int LineCount = 0; // line breaks in the text
    CString Text;      // lines separated by "\r\n"
    LOGFONT Font;
    float Extrusion = 0.2f;
    float ChordDeviation = 0.025f;
    float Size = 1;
    float Spacing = 1;
    float Reserved1 = 0;
    int Orientation = 1; // non-zero: lines run left to right and stack downwards; 0: columns
    int XJustify = 0;    // 0, 1 from the origin in +X; 2 centred; 3 ending at the origin
    int YJustify = 0;    // 0, 1 from the origin in +Y; 2 centred; 3 in -Y
    unsigned int ListBase = 0;
    int RebuildGlyphs = 1;
    float OutlineScaleX = 1, OutlineScaleY = 1;
    float OutlineOffsetX = 0, OutlineOffsetY = 0;
    float Reserved2 = 10;

protected:
    // Makes the 128 glyph lists in the current context; 0 when that fails.
    int BuildGlyphs();
    // Lays out and draws the text with the glyph lists.
    void BuildText();

    // ---- glyph-outline helpers over native outline records (CGlyphFont::GetNativeOutline) -------
    // Points are four doubles of which x and y are set; every helper appends to its output and
    // returns the number of points it appended.
    struct TTPoint {
        double x = 0, y = 0, z = 0, w = 0;
    };
    static void MakeRotationMat(MAT2* mat, double degrees);
    static void ShearMat(MAT2* mat);
    static void IdentityMat(MAT2* mat);
    static FIXED FixedFromDouble(double x);
    // Rounded to the nearest integer.
    static int IntFromFixed(FIXED f);
    static float FloatFromFixed(FIXED f);
    // With the outline scale and offset of that axis.
    float FloatXFromFixed(FIXED f) const;
    float FloatYFromFixed(FIXED f) const;
    static FIXED fxDiv2(FIXED a, FIXED b);
    // Segment p[0], p[1], p[2]: its points p[1] and p[2].
    int QSpline2Polyline(std::vector<TTPoint>& out, const POINTFX* p) const;
    int MakeBezierFromLine(std::vector<TTPoint>& out, POINTFX p, POINTFX q) const;
    int MakeBezierFromQBSpline(std::vector<TTPoint>& out, const POINTFX* p) const;
    // The record's points after start: three control points per point or per spline segment.
    int AppendPolyLineToBezier(std::vector<TTPoint>& out, POINTFX start,
                               const std::vector<POINTFX>& curve) const;
    int AppendQuadBSplineToBezier(std::vector<TTPoint>& out, POINTFX start,
                                  const std::vector<POINTFX>& curve) const;
    // The line from point n - 1 back to point 0.
    static int CloseContour(std::vector<TTPoint>& out, int n);
    // The outline as polylines (spline segments by their points) or as cubic Bezier control points,
    // into the vertex array; records that do not fit the buffer end the walk. Returns the points.
    int GetTTOutline(const BYTE* buffer, DWORD size);
    int GetTTOutline2(const BYTE* buffer, DWORD size);

private:
    void StoreOutline(const std::vector<TTPoint>& points);
};

// The text of the "Text [...]" line: each line of the text a quoted item, items separated by commas;
// a quote inside an item is doubled.
CString EncodeTextLine(const CString& text);
// The text of such a line: inside quotes every character counts (a doubled quote is one quote);
// outside them "," is a line break, "[" and other quotes are dropped and "]" ends the text.
CString DecodeTextLine(const char* value);

namespace vexel {
// Number in the name of the next text object ("Text %u"); a new world starts it again at 0.
unsigned int& TextObjectCounter();
} // namespace vexel
