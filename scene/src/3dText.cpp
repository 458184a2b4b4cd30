/*
 * Draws a text object as solid letters through OpenGL display lists and saves its settings in a
 * definition file. BuildObject has BuildGlyphs compile one list per character code and fill
 * GlyphMetrics when the rebuild flag is set. At drawing time BuildText first calls
 * CalculateStringExt to measure the lines, then moves the matrix and calls the lists;
 * GetShapeBounds relies on the same measurements. Serialize writes and reads the entries in one
 * order. The outline helpers at the end take a separate route: they parse a native outline buffer
 * into polylines or Bezier points and leave them in Vertices.
 */
#include "vexel/3dText.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "LibraryMessages.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNCREATE(C3dObjectTTF, C3dObject)

namespace {

constexpr int kGlyphCount = 128;

void ResetTextState() {
    vexel::TextObjectCounter() = 0;
}

const CGlyphMetricsFloat& MetricsOf(const CGlyphMetricsFloat* table, char c) {
    // Plain char may be signed: without the cast a byte such as 0xE9 would index at -23.
    return table[static_cast<unsigned char>(c)];
}

} // namespace

namespace vexel {
unsigned int& TextObjectCounter() {
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

// Writes the text as one line of quoted strings, one per text line. A carriage return closes one
// string and opens the next, a quote is doubled and line feeds are dropped, so a"b, CR, LF, c
// becomes "a""b","c".
CString EncodeTextLine(const CString& text) {
    CString out = "\"";
    for (const char* p = text.GetString(); *p; ++p) {
        if (*p == '\r')
            out += "\",\"";
        else if (*p == '"')
            out += "\"\"";
        else if (*p != '\n')
            out += *p;
    }
    out += "\"";
    return out;
}

// Reverses EncodeTextLine with one flag that tells whether the walk is inside quotes. A comma
// outside quotes becomes CR LF, the pair that BuildText expects. A null pointer gives empty text.
CString DecodeTextLine(const char* value) {
    CString out;
    bool quoted = false;
    for (const char* p = value; p && *p; ++p) {
        const char c = *p;
        if (quoted) {
            if (c == '"') {
                if (p[1] == '"') {
                    out += '"';
                    ++p;
                } else
                    quoted = false;
            } else if (c != '\r' && c != '\n')
                out += c;
            continue;
        }
        // Only a bracket outside quotes ends the value, so text such as a]b survives a round trip.
        if (c == ']') break;
        if (c == '"')
            quoted = true;
        else if (c == ',')
            out += "\r\n";
        else if (c != '[' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

C3dObjectTTF::C3dObjectTTF() {
    // The initialiser of a static local runs once, so the hook is registered with the first object
    // and not again.
    static const bool hooked = (vexel::AddLibraryStateReset(&ResetTextState), true);
    (void)hooked;
    ObjectType = 0;
    SolidColor = 1;
    Name.Format("Text %u", vexel::TextObjectCounter()++);
    Text = Name;
    SetRotation(90, 0, 0, 0, 0);
    // The angles are stored with the object: they must agree with the matrix, or a saved text would
    // come back lying flat.
    UpdateRotationExpr();
    std::memset(&Font, 0, sizeof(Font));
    Font.lfHeight = -11;
    Font.lfWeight = FW_NORMAL;
    Font.lfCharSet = DEFAULT_CHARSET;
    Font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    Font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Font.lfQuality = DEFAULT_QUALITY;
    Font.lfPitchAndFamily = DEFAULT_PITCH;
    SetFaceName("Times New Roman");
}

C3dObjectTTF::~C3dObjectTTF() {
    // Zero means that no lists were made. Otherwise the context that holds them has to be current
    // here.
    if (ListBase) glDeleteLists(ListBase, kGlyphCount);
}

// Clears the whole field and copies at most its size less one, so the name stays terminated and a
// longer one is cut. Null leaves an empty name.
void C3dObjectTTF::SetFaceName(const char* face) {
    std::memset(Font.lfFaceName, 0, sizeof(Font.lfFaceName));
    if (face) std::strncpy(Font.lfFaceName, face, sizeof(Font.lfFaceName) - 1);
}

// Returns 0 without a current context or after showing an error message. With messages switched
// off a failure returns 1 instead, so a result of 1 does not prove that the glyphs could be made.
int C3dObjectTTF::BuildGlyphs() {
    if (!glGetString(GL_VERSION)) // no current context
        return 0;
    OutlineScaleX = OutlineScaleY = 1;
    CGlyphFont font;
    if (!font.Open(Font.lfFaceName, Font.lfWeight, Font.lfItalic != 0)) {
        if (Vexel.m_bShowErrors) {
            ShowLibraryError(
                "Brantico could not create the True Type Font.This may be because your computer does "
                "not havethe selected font installed.  Please edit the objectattributes and select a "
                "font available on your computer.");
            return 0;
        }
        // Without the chosen font the system's default font serves.
        if (!font.Open("", FW_NORMAL, false)) return 1;
    }
    // The block of lists is allocated once. Compiling into an existing number replaces that list,
    // so a rebuild needs no new block.
    if (!ListBase) ListBase = glGenLists(kGlyphCount);
    if (!ListBase) {
        if (Vexel.m_bShowErrors) {
            ShowLibraryError(
                "Your computer does not have enoughmemory available to display TEXT objects.Please "
                "close all unnecessary applicationsand try again.");
            return 0;
        }
        return 1;
    }
    int failedCode = -1;
    CGlyphContours contours;
    CGlyphSolid solid;
    for (int code = 0; code < kGlyphCount; ++code) {
        bool clockwise = true;
        CGlyphMetricsFloat& m = GlyphMetrics[code];
        if (!font.GetGlyph(static_cast<unsigned>(code), ChordDeviation, contours, m, &clockwise) ||
            !BuildGlyphSolid(contours, clockwise, Extrusion, solid)) {
            if (failedCode < 0) failedCode = code;
            // The empty solid still gets its list, so a failed code does not keep the shape from
            // an earlier font.
            solid = CGlyphSolid();
        }
        glNewList(ListBase + static_cast<unsigned>(code), GL_COMPILE);
        if (solid.TriangleCount() > 0) {
            glBegin(GL_TRIANGLES);
            for (std::size_t i = 0; i + 2 < solid.positions.size(); i += 3) {
                glNormal3fv(&solid.normals[i]);
                glVertex3fv(&solid.positions[i]);
            }
            glEnd();
        }
        // The list ends by moving the pen by the character's advance, which BuildText uses to
        // place the next character of a horizontal line.
        glTranslatef(m.gmfCellIncX, m.gmfCellIncY, 0);
        glEndList();
    }
    if (failedCode >= 0 && Vexel.m_bShowErrors) {
        CString text;
        text.Format("The outline of character %d of the font \"%s\" (%s) could not be read.", failedCode,
                    font.Family().GetString(), font.FilePath().GetString());
        ShowLibraryError(text);
        return 0;
    }
    return 1;
}

// Glyphs have to exist before the base class builds the object. The flag is cleared whatever
// BuildGlyphs returns, so a message about the font is not repeated at each build.
void C3dObjectTTF::BuildObject() {
    if (RebuildGlyphs) {
        BuildGlyphs();
        RebuildGlyphs = 0;
    }
    C3dObject::BuildObject();
}

// Measures each line and then the whole block from the current metrics and spacing. With
// Orientation nonzero, advances add up along a line and the tallest character sets its height.
// With zero, characters stack into a column: heights and gaps add up and the widest advance sets
// the width.
void C3dObjectTTF::CalculateStringExt() {
    const float s = Spacing;
    const float lineGap = 0.2f * s, charGap = 0.1f * s;
    BlockWidth = BlockHeight = MaxCellIncX = MaxBlackBoxY = 0;
    LineCount = 0;
    LineWidths.clear();
    LineHeights.clear();
    float x = 0, y = 0;
    for (const char* p = Text.GetString(); *p; ++p) {
        const char c = *p;
        if (c == '\n') continue;
        // The carriage return alone ends a line, so LineCount counts breaks: "ab", CR, LF, "c"
        // gives LineCount 1 and two entries in each vector.
        if (c == '\r') {
            LineWidths.push_back(x);
            LineHeights.push_back(y);
            x = y = 0;
            ++LineCount;
            continue;
        }
        CGlyphMetricsFloat& m = GlyphMetrics[static_cast<unsigned char>(c)];
        // A space has no ink, so its measured height would be zero. The new value goes into the
        // table itself, but depends only on the advance, so repeating this changes nothing: 0.25
        // gives 0.5 each time.
        if (c == ' ') m.gmfBlackBoxY = 2 * m.gmfCellIncX; // a blank has height in columns
        if (Orientation) {
            x += m.gmfCellIncX * s;
            y = std::max(y, m.gmfBlackBoxY);
        } else {
            y += m.gmfBlackBoxY + charGap;
            x = std::max(x, m.gmfCellIncX);
        }
        MaxBlackBoxY = std::max(MaxBlackBoxY, m.gmfBlackBoxY);
        MaxCellIncX = std::max(MaxCellIncX, m.gmfCellIncX);
    }
    // The last line has no carriage return behind it and is stored here. Empty text thus still has
    // one line, of size zero.
    LineWidths.push_back(x);
    LineHeights.push_back(y);
    for (int i = 0; i <= LineCount; ++i) {
        if (Orientation) {
            BlockWidth = std::max(BlockWidth, LineWidths[i]);
            BlockHeight += LineHeights[i] + i * lineGap;
        } else {
            BlockHeight = std::max(BlockHeight, LineHeights[i]);
            BlockWidth += LineWidths[i] + i * lineGap;
        }
    }
}

// Draws by moving the current matrix and calling one list per character. A line starts with a
// pushed matrix that its carriage return pops, so the step to the next line is measured from the
// line's start. Line breaks have to be CR LF pairs: the carriage return closes a line, the line
// feed marks the next character as a line start.
void C3dObjectTTF::BuildText() {
    glListBase(ListBase);
    CalculateStringExt();
    const float s = Spacing;
    const float lineGap = 0.2f * s, charGap = 0.1f * s;
    const int n = Text.GetLength();
    const char* text = Text.GetString();
    bool lineStart = true;
    bool pushed = false; // the line's matrix is on the stack
    int line = 0;
    auto call = [](char c) {
        const unsigned char code = static_cast<unsigned char>(c);
        // Codes from 128 up have no list; calling them would reach outside the block.
        if (code < kGlyphCount) glCallLists(1, GL_UNSIGNED_BYTE, &code);
    };
    for (int j = 0; j < n; ++j) {
        const char c = text[j];
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        const CGlyphMetricsFloat& m = MetricsOf(GlyphMetrics, c);
        if (Orientation) {
            if (lineStart) {
                if (j == 0) {
                    if (YJustify == 0 || YJustify == 1)
                        glTranslatef(0, BlockHeight - LineHeights[0], 0);
                    else if (YJustify == 2) {
                        // Centring starts half the first line's height below zero and rises by
                        // half of each further line step. Two lines of height 0.7 with a gap of
                        // 0.2 give -0.35 + 0.45 = 0.1. The second baseline lies 0.9 lower, at
                        // -0.8, so the text spans -0.8 to 0.8.
                        float dy = -LineHeights[0] / 2;
                        for (int k = 0; k < LineCount; ++k)
                            dy += (LineHeights[k] + lineGap) / 2;
                        glTranslatef(0, dy, 0);
                    } else if (YJustify == 3)
                        glTranslatef(0, -LineHeights[0], 0);
                }
                glPushMatrix();
                pushed = true;
            }
            if (c == '\r') {
                glPopMatrix();
                pushed = false;
                // The step uses the tallest character of the whole text, not of the line just
                // ended, so baselines are evenly spaced.
                glTranslatef(0, -(MaxBlackBoxY + lineGap), 0);
                ++line;
                continue;
            }
            if (lineStart) {
                if (XJustify == 2)
                    glTranslatef(-LineWidths[line] / 2, 0, 0);
                else if (XJustify == 3)
                    glTranslatef(-LineWidths[line], 0, 0);
            } else
                glTranslatef(m.gmfCellIncX * (s - 1), 0, 0);
            // The list adds the plain advance and the shift before it adds the rest of the
            // spacing. An advance of 0.6 with Spacing 1.5 gives 0.3 + 0.6 = 0.9, as
            // CalculateStringExt counts it.
            call(c);
        } else {
            if (lineStart) {
                if (j == 0) {
                    if (XJustify == 2)
                        glTranslatef(-BlockWidth / 2, 0, 0);
                    else if (XJustify == 3)
                        glTranslatef(-BlockWidth, 0, 0);
                }
                glPushMatrix();
                pushed = true;
                // Each column is justified by its own height, and its first baseline lies one
                // character height below its top. With values 0 and 1, heights 0.7 and 0.5 and a
                // gap of 0.1, the column measures 1.4 and the baselines come at 0.7 and 0.1.
                if (YJustify == 0 || YJustify == 1)
                    glTranslatef(0, LineHeights[line] - m.gmfBlackBoxY, 0);
                else if (YJustify == 2)
                    glTranslatef(0, LineHeights[line] / 2 - m.gmfBlackBoxY, 0);
                else if (YJustify == 3)
                    glTranslatef(0, -m.gmfBlackBoxY, 0);
            }
            if (c == '\r') {
                glPopMatrix();
                pushed = false;
                glTranslatef(LineWidths[line] + lineGap, 0, 0);
                ++line;
                continue;
            }
            if (!lineStart) glTranslatef(0, -(m.gmfBlackBoxY + charGap), 0);
            // The push and pop undo the advance built into the list, which would otherwise move
            // each further character of the column to the right.
            glPushMatrix();
            call(c);
            glPopMatrix();
        }
        lineStart = false;
    }
    // Also when the text ends in a lone line feed: the stack is left as it was found.
    if (pushed) glPopMatrix();
}

// BuildText leaves the matrix moved and the list base changed, so both are saved around it; the
// attribute mask includes the list state.
void C3dObjectTTF::RenderImmediateMode(unsigned int, int, int) {
    glPushAttrib(0xFFFFF);
    glPushMatrix();
    BuildText();
    glPopMatrix();
    glPopAttrib();
}

// Uses the block size of the last CalculateStringExt, so changed text has to be measured first. A
// width of 4 gives 0 to 4, -2 to 2 or -4 to 0 by justification. An unknown justification leaves
// its axis untouched and makes the result false.
bool C3dObjectTTF::GetShapeBounds(C3dBoundingBox* box) {
    if (!box) return false;
    bool known = true;
    auto range = [&](int justify, float size, int axis) {
        switch (justify) {
        case 0:
        case 1:
            box->m_dMin[axis] = 0;
            box->m_dMax[axis] = size;
            break;
        case 2:
            box->m_dMin[axis] = -size / 2;
            box->m_dMax[axis] = size / 2;
            break;
        case 3:
            box->m_dMin[axis] = -size;
            box->m_dMax[axis] = 0;
            break;
        default:
            known = false;
        }
    };
    range(XJustify, BlockWidth, 0);
    range(YJustify, BlockHeight, 1);
    box->m_dMin[2] = -Extrusion;
    box->m_dMax[2] = 0;
    return known;
}

// A target of another kind receives only what the base class copies. ListBase is not copied: each
// destructor deletes its own lists, and a shared number would be deleted twice.
void C3dObjectTTF::Copy(C3dObject* target, int withChildren, int unused) {
    if (!target) return;
    if (target->IsKindOf(C3dObjectTTF::GetThisClass()) && target != this) {
        auto* t = static_cast<C3dObjectTTF*>(target);
        t->Orientation = Orientation;
        t->XJustify = XJustify;
        t->YJustify = YJustify;
        t->Extrusion = Extrusion;
        t->ChordDeviation = ChordDeviation;
        t->Size = Size;
        t->Spacing = Spacing;
        t->Reserved1 = Reserved1;
        t->Reserved2 = Reserved2;
        t->OutlineScaleX = OutlineScaleX;
        t->OutlineScaleY = OutlineScaleY;
        t->OutlineOffsetX = OutlineOffsetX;
        t->OutlineOffsetY = OutlineOffsetY;
        t->Font = Font;
        t->Text = Text;
    }
    C3dObject::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectTTF::CreateCopy(int withChildren, int unused) {
    auto* copy = new C3dObjectTTF;
    Copy(copy, withChildren, unused);
    return copy;
}

// The key strings, padding included, are the same on both sides. A key that is changed, added or
// moved in the writer needs the same change in the reader.
void C3dObjectTTF::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectTTF {\r\n", in);
        // This line ends with a line feed alone.
        WriteDefinitionLine(ar, "%s\tText          [%s]\n", in, EncodeTextLine(Text).GetString());
        WriteDefinitionLine(ar, "%s\tOrientation   < %d >\r\n", in, Orientation);
        WriteDefinitionLine(ar, "%s\tXAxis Justify < %d >\r\n", in, XJustify);
        WriteDefinitionLine(ar, "%s\tYAxis Justify < %d >\r\n", in, YJustify);
        WriteDefinitionLine(ar, "%s\tSize          < %f >\r\n", in, Size);
        WriteDefinitionLine(ar, "%s\tSpacing       < %f >\r\n", in, Spacing);
        WriteDefinitionLine(ar, "%s\tFontName      < %s >\r\n", in, Font.lfFaceName);
        // Written as unsigned, so the default -11 appears as 4294967285; the reader casts it back
        // to LONG.
        WriteDefinitionLine(ar, "%s\tFontHeight    < %u >\r\n", in, static_cast<unsigned>(Font.lfHeight));
        WriteDefinitionLine(ar, "%s\tFontWeight    < %d >\r\n", in, static_cast<int>(Font.lfWeight));
        WriteDefinitionLine(ar, "%s\tFontItalic    < %d >\r\n", in, Font.lfItalic);
        WriteDefinitionLine(ar, "%s\tFontUnderline < %d >\r\n", in, Font.lfUnderline);
        WriteDefinitionLine(ar, "%s\tFontStrikeOut < %d >\r\n", in, Font.lfStrikeOut);
        WriteDefinitionLine(ar, "%s\tExtrusion     < %f >\r\n", in, Extrusion);
        WriteDefinitionLine(ar, "%s\tCord Deviation< %f >\r\n", in, ChordDeviation);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // The opener has been read by the factory; the lines come in the writer's order.
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a C3dObjectTTF block");
        return;
    }
    const int bracket = line.Find('[');
    if (bracket >= 0)
        Text = DecodeTextLine(line.GetString() + bracket + 1);
    else
        DefinitionReadFailure(ar, "the Text line of a C3dObjectTTF block has no \"[\"");
    ReadDefinitionKey(ar, "Orientation   < %d >", &Orientation);
    ReadDefinitionKey(ar, "XAxis Justify < %d >", &XJustify);
    ReadDefinitionKey(ar, "YAxis Justify < %d >", &YJustify);
    ReadDefinitionKey(ar, "Size          < %f >", &Size);
    ReadDefinitionKey(ar, "Spacing       < %f >", &Spacing);
    CString face;
    if (ReadDefinitionLine(ar, line) && ExtractStrToLast(line, face))
        SetFaceName(face);
    else
        DefinitionReadFailure(ar, "the FontName line of a C3dObjectTTF block holds no \"< >\" value");
    unsigned height = static_cast<unsigned>(Font.lfHeight);
    if (ReadDefinitionKey(ar, "FontHeight    < %u >", &height)) Font.lfHeight = static_cast<LONG>(height);
    // "%d" reads into an int, while these fields have other types, so the values pass through
    // locals. Each is stored only when its key was read; a failed key leaves the field as it was.
    int weight = Font.lfWeight, italic = Font.lfItalic, underline = Font.lfUnderline,
        strikeOut = Font.lfStrikeOut;
    if (ReadDefinitionKey(ar, "FontWeight    < %d >", &weight)) Font.lfWeight = weight;
    if (ReadDefinitionKey(ar, "FontItalic    < %d >", &italic)) Font.lfItalic = static_cast<BYTE>(italic);
    if (ReadDefinitionKey(ar, "FontUnderline < %d >", &underline))
        Font.lfUnderline = static_cast<BYTE>(underline);
    if (ReadDefinitionKey(ar, "FontStrikeOut < %d >", &strikeOut))
        Font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    ReadDefinitionKey(ar, "Extrusion     < %f >", &Extrusion);
    ReadDefinitionKey(ar, "Cord Deviation< %f >", &ChordDeviation);
    C3dObject::Serialize(ar, version, world);
}

// ---- glyph-outline helpers ------------------------------------------------------------------------

namespace {

// Joins the halves of a 16.16 number. -0.25 is held as value -1 and fraction 0xC000, which join to
// -16384; FromLong splits it again.
LONG AsLong(FIXED f) {
    return static_cast<LONG>((static_cast<std::uint32_t>(static_cast<WORD>(f.value)) << 16) | f.fract);
}

FIXED FromLong(LONG l) {
    FIXED f;
    f.fract = static_cast<WORD>(l & 0xFFFF);
    f.value = static_cast<SHORT>(l >> 16);
    return f;
}

// One run of points of a single type. ParseOutline stores no record without points, so
// points.back() is valid.
struct OutlineRecord {
    WORD type;
    std::vector<POINTFX> points;
};

struct OutlinePolygon {
    POINTFX start;
    std::vector<OutlineRecord> records;
};

// The polygons of a native outline buffer; a header or record that does not fit ends the walk.
std::vector<OutlinePolygon> ParseOutline(const BYTE* buffer, DWORD size) {
    std::vector<OutlinePolygon> polygons;
    DWORD at = 0;
    while (buffer && size - at >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer + at, sizeof(header));
        // The byte count includes the header itself. Without the lower limit, a count of zero
        // would keep the walk on the same spot for ever.
        if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof(header) || header.cb > size - at) break;
        OutlinePolygon polygon{header.pfxStart, {}};
        const DWORD end = at + header.cb;
        DWORD r = at + sizeof(header);
        while (end - r >= 4) {
            WORD type = 0, count = 0;
            std::memcpy(&type, buffer + r, sizeof(type));
            std::memcpy(&count, buffer + r + 2, sizeof(count));
            // Dividing the space left avoids a product that could overflow. A record that fails
            // here ends only its own polygon: the records read so far are kept and the walk goes
            // on at the next header.
            if (count == 0 || (end - r - 4) / sizeof(POINTFX) < count) break;
            OutlineRecord record{type, std::vector<POINTFX>(count)};
            std::memcpy(record.points.data(), buffer + r + 4, count * sizeof(POINTFX));
            polygon.records.push_back(std::move(record));
            r += 4 + count * static_cast<DWORD>(sizeof(POINTFX));
        }
        polygons.push_back(std::move(polygon));
        at = end;
    }
    return polygons;
}

} // namespace

void C3dObjectTTF::MakeRotationMat(MAT2* mat, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    mat->eM11 = FixedFromDouble(std::cos(a));
    mat->eM12 = FixedFromDouble(std::sin(a));
    mat->eM21 = FixedFromDouble(-std::sin(a));
    mat->eM22 = FixedFromDouble(std::cos(a));
}

void C3dObjectTTF::ShearMat(MAT2* mat) {
    mat->eM11 = FixedFromDouble(1);
    mat->eM12 = FixedFromDouble(0);
    mat->eM21 = FixedFromDouble(0.25);
    mat->eM22 = FixedFromDouble(1);
}

void C3dObjectTTF::IdentityMat(MAT2* mat) {
    mat->eM11 = FixedFromDouble(1);
    mat->eM12 = FixedFromDouble(0);
    mat->eM21 = FixedFromDouble(0);
    mat->eM22 = FixedFromDouble(1);
}

// Scales by 65536 and cuts toward zero: 1.5 becomes 98304, which is value 1 and fraction 32768.
// The argument has to lie within the 16.16 range, from -32768 to just under 32768.
FIXED C3dObjectTTF::FixedFromDouble(double x) {
    return FromLong(static_cast<LONG>(x * 65536.0));
}

// Adds the top bit of the fraction to the value rounded down, so halves go up: 2.5 gives 3 and
// -2.5 gives -2.
int C3dObjectTTF::IntFromFixed(FIXED f) {
    const LONG l = AsLong(f);
    return static_cast<int>((l >> 16) + ((l >> 15) & 1));
}

float C3dObjectTTF::FloatFromFixed(FIXED f) {
    return static_cast<float>(AsLong(f) / 65536.0);
}

float C3dObjectTTF::FloatXFromFixed(FIXED f) const {
    return FloatFromFixed(f) * OutlineScaleX + OutlineOffsetX;
}

float C3dObjectTTF::FloatYFromFixed(FIXED f) const {
    return FloatFromFixed(f) * OutlineScaleY + OutlineOffsetY;
}

// The result is the midpoint of a and b, used for the curve point implied between two neighbouring
// control points.
FIXED C3dObjectTTF::fxDiv2(FIXED a, FIXED b) {
    return FixedFromDouble((static_cast<double>(FloatFromFixed(a)) + FloatFromFixed(b)) / 2);
}

int C3dObjectTTF::QSpline2Polyline(std::vector<TTPoint>& out, const POINTFX* p) const {
    out.push_back({FloatXFromFixed(p[1].x), FloatYFromFixed(p[1].y)});
    out.push_back({FloatXFromFixed(p[2].x), FloatYFromFixed(p[2].y)});
    return 2;
}

// Emits a line as a cubic with its control points in the order b, a. They lie on the line, so the
// curve does too, and its position 3t - 6t^2 + 4t^3 has the slope 3(1 - 2t)^2, so it does not turn
// back.
int C3dObjectTTF::MakeBezierFromLine(std::vector<TTPoint>& out, POINTFX p, POINTFX q) const {
    const TTPoint a{FloatXFromFixed(p.x), FloatYFromFixed(p.y)},
        b{FloatXFromFixed(q.x), FloatYFromFixed(q.y)};
    out.insert(out.end(), {a, b, a, b});
    return 4;
}

// Raises a quadratic curve to a cubic of the same shape, with each inner point two thirds of the
// way from an end to the control point: (0,0), (3,3), (6,0) gives (0,0), (2,2), (4,2), (6,0).
int C3dObjectTTF::MakeBezierFromQBSpline(std::vector<TTPoint>& out, const POINTFX* p) const {
    TTPoint q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = {FloatXFromFixed(p[i].x), FloatYFromFixed(p[i].y)};
    out.push_back(q[0]);
    out.push_back({q[0].x + 2.0 / 3.0 * (q[1].x - q[0].x), q[0].y + 2.0 / 3.0 * (q[1].y - q[0].y)});
    out.push_back({q[1].x + 1.0 / 3.0 * (q[2].x - q[1].x), q[1].y + 1.0 / 3.0 * (q[2].y - q[1].y)});
    out.push_back(q[2]);
    return 4;
}

int C3dObjectTTF::AppendPolyLineToBezier(std::vector<TTPoint>& out, POINTFX start,
                                         const std::vector<POINTFX>& curve) const {
    POINTFX previous = start;
    std::vector<TTPoint> bezier;
    for (const POINTFX& point : curve) {
        bezier.clear();
        MakeBezierFromLine(bezier, previous, point);
        out.insert(out.end(), bezier.begin() + 1, bezier.end());
        previous = point;
    }
    return 3 * static_cast<int>(curve.size());
}

// Cuts a spline record into segments that meet at the midpoints between neighbouring controls;
// only the last entry is an end point. The first point of each cubic is dropped, so start has to
// be in out already. Two controls and an end point append six points, a single point none.
int C3dObjectTTF::AppendQuadBSplineToBezier(std::vector<TTPoint>& out, POINTFX start,
                                            const std::vector<POINTFX>& curve) const {
    POINTFX previous = start;
    std::vector<TTPoint> bezier;
    int appended = 0;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        POINTFX segment[3] = {previous, curve[i], curve[i + 1]};
        if (i + 2 < curve.size())
            segment[2] = {fxDiv2(curve[i].x, curve[i + 1].x), fxDiv2(curve[i].y, curve[i + 1].y)};
        bezier.clear();
        MakeBezierFromQBSpline(bezier, segment);
        out.insert(out.end(), bezier.begin() + 1, bezier.end());
        previous = segment[2];
        appended += 3;
    }
    return appended;
}

// Appends a line from point n back to the first, in the order of MakeBezierFromLine less the point
// already there. out has to hold just this contour, with n its size; an n outside it appends
// nothing.
int C3dObjectTTF::CloseContour(std::vector<TTPoint>& out, int n) {
    if (n < 1 || n > static_cast<int>(out.size())) return 0;
    const TTPoint first = out[0], last = out[static_cast<std::size_t>(n - 1)];
    out.insert(out.end(), {first, last, first});
    return 3;
}

// Curves are reduced to straight lines through their control points. Contours follow one another
// in Vertices without a separator, and the returned count covers them all.
int C3dObjectTTF::GetTTOutline(const BYTE* buffer, DWORD size) {
    std::vector<TTPoint> all;
    for (const OutlinePolygon& polygon : ParseOutline(buffer, size)) {
        std::vector<TTPoint> points;
        POINTFX previous = polygon.start;
        for (const OutlineRecord& record : polygon.records) {
            if (record.type == TT_PRIM_QSPLINE) {
                for (std::size_t i = 0; i + 1 < record.points.size(); ++i) {
                    POINTFX segment[3] = {previous, record.points[i], record.points[i + 1]};
                    if (i + 2 < record.points.size())
                        segment[2] = {fxDiv2(record.points[i].x, record.points[i + 1].x),
                                      fxDiv2(record.points[i].y, record.points[i + 1].y)};
                    QSpline2Polyline(points, segment);
                    previous = segment[2];
                }
            } else {
                for (const POINTFX& p : record.points)
                    points.push_back({FloatXFromFixed(p.x), FloatYFromFixed(p.y)});
                previous = record.points.back();
            }
        }
        // The start point comes last and the first stored point closes the contour: start S and
        // one line record A, B give A, B, S, A.
        points.push_back({FloatXFromFixed(polygon.start.x), FloatYFromFixed(polygon.start.y)});
        points.push_back(points.front());
        all.insert(all.end(), points.begin(), points.end());
    }
    StoreOutline(all);
    return static_cast<int>(all.size());
}

// Unlike GetTTOutline, begins each contour with its start point and turns spline records into
// cubics of three further points each; line records add plain points.
int C3dObjectTTF::GetTTOutline2(const BYTE* buffer, DWORD size) {
    std::vector<TTPoint> all;
    for (const OutlinePolygon& polygon : ParseOutline(buffer, size)) {
        std::vector<TTPoint> points{{FloatXFromFixed(polygon.start.x), FloatYFromFixed(polygon.start.y)}};
        POINTFX previous = polygon.start;
        for (const OutlineRecord& record : polygon.records) {
            if (record.type == TT_PRIM_QSPLINE)
                AppendQuadBSplineToBezier(points, previous, record.points);
            else
                for (const POINTFX& p : record.points)
                    points.push_back({FloatXFromFixed(p.x), FloatYFromFixed(p.y)});
            previous = record.points.back();
        }
        if (points.back().x != points.front().x || points.back().y != points.front().y)
            points.push_back(points.front());
        all.insert(all.end(), points.begin(), points.end());
    }
    StoreOutline(all);
    return static_cast<int>(all.size());
}

void C3dObjectTTF::StoreOutline(const std::vector<TTPoint>& points) {
    if (!Vertices) Vertices = new C3dPointArray;
    Vertices->SetArraySize(0);
    Vertices->SetArraySize(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        Vertices->GetPoint(static_cast<int>(i))->SetOrigin(points[i].x, points[i].y, 0);
}
