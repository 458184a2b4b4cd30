/*
 * Holds the triangle mesh that the viewer draws and picks: it reads STL files or takes geometry
 * from an owner object, splits it into smooth surfaces and draws the result with OpenGL. Each way
 * of building fills the vertex and index lists in m_data, directly or through CGraphicObject
 * groups, and ends in IsValid, which also sets the bounding box. Corners, face normals and surface
 * lists exist only while building. Copies of a mesh share m_data, including its GL buffers, but
 * have their own matrices and picking slot. Buffers are made by the first draw call, so building
 * needs no GL context while drawing does.
 */
#include <GL/glew.h>

#include "GraphicMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "GraphicObject.h"
#include "fw/Paths.h"
#include "lighting_technique.h"
#include "picking_technique.h"
#include "technique.h"
#include "vexel/3dPoint.h"
#include "vexel/Vexel.h"

// ---- picking list ------------------------------------------------------------------------------------

namespace {

// The list doesn't own its meshes. A slot number stays fixed for a mesh's lifetime because entries
// never shrinks: with meshes in slots 0, 1 and 2, freeing 1 leaves a null there, and the next mesh
// takes slot 1 again.
struct PickingListData {
    std::vector<CGraphicMesh*> entries;
    std::vector<int> freeSlots;
};

PickingListData& PickingList()
{
    // Made on first use, so a mesh built during static initialisation elsewhere still finds a
    // working list.
    static PickingListData list;
    return list;
}

// Reuses the slot freed last before growing the list, which keeps picking indices small. Each slot
// taken here must go back through FreePickingSlot exactly once; returned twice, it would be handed
// to two meshes.
int TakePickingSlot(CGraphicMesh* mesh)
{
    PickingListData& list = PickingList();
    if (!list.freeSlots.empty()) {
        const int slot = list.freeSlots.back();
        list.freeSlots.pop_back();
        list.entries[slot] = mesh;
        return slot;
    }
    list.entries.push_back(mesh);
    return static_cast<int>(list.entries.size()) - 1;
}

void FreePickingSlot(int slot)
{
    PickingListData& list = PickingList();
    // The range test also lets callers pass -1, the index a mesh has after a failed build has
    // already given its slot back.
    if (slot >= 0 && slot < static_cast<int>(list.entries.size())) {
        list.entries[slot] = nullptr;
        list.freeSlots.push_back(slot);
    }
}

} // namespace

// Turns an index written by the picking pass back into its mesh. The result is null both for an
// index out of range and for a slot whose mesh is gone, so callers must test it.
CGraphicMesh* PickingListAt(int index)
{
    const PickingListData& list = PickingList();
    return index >= 0 && index < static_cast<int>(list.entries.size()) ? list.entries[index] : nullptr;
}

// Counts slots, not living meshes: freed slots are included, so a loop up to this size meets null
// entries.
int PickingListSize() { return static_cast<int>(PickingList().entries.size()); }

// ---- STL reading -------------------------------------------------------------------------------------

namespace {

// The file read block by block, so a large file never sits in memory whole.
class StlFile {
public:
    explicit StlFile(const char* path) : m_file(std::fopen(fw::ToNativePath(path), "rb"))
    {
        if (m_file && std::fseek(m_file, 0, SEEK_END) == 0) {
            const long size = std::ftell(m_file);
            // The size stays -1 unless both the measuring and the return to the start succeed, and
            // IsOpen then reports the file as not open. Read and Seek pass m_file on unchecked, so
            // call them only after IsOpen has returned true.
            m_size = size >= 0 && std::fseek(m_file, 0, SEEK_SET) == 0 ? size : -1;
        }
    }
    ~StlFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    StlFile(const StlFile&) = delete;
    StlFile& operator=(const StlFile&) = delete;

    bool IsOpen() const { return m_file && m_size >= 0; }
    long long Size() const { return m_size; }
    size_t Read(void* to, size_t bytes) { return std::fread(to, 1, bytes, m_file); }
    bool Seek(long offset) { return std::fseek(m_file, offset, SEEK_SET) == 0; }

private:
    std::FILE* m_file;
    long long m_size = -1;
};

// Carriage return counts as blank, so lines ending in CR LF parse like those ending in LF:
// LineBlocks cuts at the LF and the CR left over is skipped here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Tests only the first five letters after leading blanks, so "solidpart" passes too; ReadAsciiStl
// later insists on the whole word.
bool StartsWithSolid(const std::vector<char>& bytes)
{
    size_t i = 0;
    while (i < bytes.size() && IsBlank(bytes[i]))
        ++i;
    return bytes.size() - i >= 5 && strncasecmp(bytes.data() + i, "solid", 5) == 0;
}

// Text only: no control bytes but white space in the first 64 KB.
bool LooksLikeText(const std::vector<char>& bytes)
{
    const size_t n = std::min<size_t>(bytes.size(), 65536);
    for (size_t i = 0; i < n; ++i) {
        // The unsigned cast matters: bytes from 0x80 up, as in accented names, would be negative
        // as a signed char and be taken for control bytes.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 && !IsBlank(static_cast<char>(c)))
            return false;
    }
    return true;
}

// Reads the little-endian count at bytes 80 to 83, so head must hold at least 84 bytes. The top
// byte is widened before its shift, since a value of 128 or more would not fit a signed int.
std::uint32_t BinaryCount(const std::vector<char>& head)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(head.data()) + 80;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Fail(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

bool ReadBinaryStl(StlFile& file, const std::vector<char>& head, double scale, std::vector<Vector3f>& corners,
                   std::vector<Vector3f>& normals, std::string* reason)
{
    if (head.size() < 84)
        return Fail(reason, "the file is shorter than a binary STL header");
    const std::uint64_t count = BinaryCount(head);
    // Checked before the vectors are sized, so a nonsense count can't cause a huge allocation. The
    // sum is done in 64 bits, where even the largest 32-bit count can't overflow it. Extra bytes
    // after the last triangle are accepted here.
    if (84 + 50 * count > static_cast<std::uint64_t>(file.Size()))
        return Fail(reason, "the triangle count promises more triangles than the file holds");
    // ReadStlFile has already read the head, so the position must go back to the first record.
    if (!file.Seek(84))
        return Fail(reason, "the file cannot be read");
    normals.resize(count);
    corners.resize(count * 3);
    const float s = static_cast<float>(scale);
    // Triangles per read; a block is 50 * 8192 = 409600 bytes, and the last one is shorter when
    // count is no multiple of 8192.
    constexpr size_t kBlock = 8192;
    std::vector<char> block(50 * kBlock);
    for (std::uint64_t first = 0; first < count; first += kBlock) {
        const size_t n = static_cast<size_t>(std::min<std::uint64_t>(kBlock, count - first));
        if (file.Read(block.data(), 50 * n) != 50 * n)
            return Fail(reason, "the file ends before its last triangle");
        const char* p = block.data();
        for (size_t i = 0; i < n; ++i, p += 50) {
            const std::uint64_t t = first + i;
            float v[12];
            // A record is 50 bytes: twelve floats (normal, then three corners) and two more bytes
            // that are skipped. Records are not aligned for floats, so the bytes are copied out
            // rather than read through a float pointer.
            std::memcpy(v, p, sizeof v);
            normals[t] = Vector3f(v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k) {
                Vector3f c;
                c.x = v[3 + 3 * k];
                c.y = v[4 + 3 * k];
                c.z = v[5 + 3 * k];
                // Only corners are scaled; a normal is a direction and stays as read.
                if (s != 1.0f)
                    c = Vector3f(c.x * scale, c.y * scale, c.z * scale);
                corners[t * 3 + k] = c;
            }
        }
    }
    return true;
}

// Lines of a text file, block by block; a last line without a line break is delivered too.
class LineBlocks {
public:
    explicit LineBlocks(StlFile& file) : m_file(file), m_buffer(1 << 20) {}

    // The next line without its line break; false at the end of the file.
    bool Next(const char*& begin, const char*& end)
    {
        for (;;) {
            const char* from = m_buffer.data() + m_pos;
            const char* to = m_buffer.data() + m_end;
            if (const void* eol = std::memchr(from, '\n', static_cast<size_t>(to - from))) {
                begin = from;
                end = static_cast<const char*>(eol);
                m_pos = static_cast<size_t>(end - m_buffer.data()) + 1;
                return true;
            }
            if (m_atEnd) {
                if (from == to)
                    return false;
                begin = from;
                end = to;
                m_pos = m_end;
                return true;
            }
            // Keep the partial line, make room for the next block and read it.
            std::memmove(m_buffer.data(), from, static_cast<size_t>(to - from));
            m_end = static_cast<size_t>(to - from);
            m_pos = 0;
            // A single line fills the whole buffer, so it must grow; otherwise the read below
            // would ask for zero bytes and be mistaken for the end of the file.
            if (m_end == m_buffer.size())
                m_buffer.resize(m_buffer.size() * 2);
            const size_t got = m_file.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
            // Only a read of nothing marks the end. The loop then runs once more, to deliver a
            // last line that has no line break or to return false.
            m_atEnd = got == 0;
            m_end += got;
        }
    }

private:
    StlFile& m_file;
    std::vector<char> m_buffer;
    size_t m_pos = 0, m_end = 0;
    bool m_atEnd = false;
};

// The numbers CAD programs write ("-1.234568e+01", "0.5"): digits that make an integer below 2^24
// and a small exponent, so digits and power of ten are exact floats and one float operation rounds
// the value correctly, as a full parse would. Null for any other form, which the full parse reads.
const char* ShortDecimal(const char* p, const char* end, float& out)
{
    // The table stops at 1e10 because that is the largest power of ten a float holds exactly (5^10
    // = 9765625 is below 2^24, 5^11 is not).
    static constexpr float kTens[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int scale = 0, seen = 0;
    // The cast to unsigned makes characters below '0' wrap to large values, so one comparison
    // tests both ends of the digit range.
    for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++seen)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p < end && *p == '.')
        for (++p; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++seen, --scale)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    // Up to 18 digits cannot overflow; the integer must be exact as a float.
    if (seen == 0 || seen > 18 || digits >= (1u << 24))
        return nullptr;
    if (p < end && (*p | 0x20) == 'e') {
        ++p;
        const bool down = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        int exponent = 0, exponentDigits = 0;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10 && exponentDigits < 4; ++p, ++exponentDigits)
            exponent = exponent * 10 + (*p - '0');
        // Four exponent digits stop the loop before its end is known, so the full parse decides;
        // none at all is not a valid exponent for this path.
        if (exponentDigits == 0 || exponentDigits == 4)
            return nullptr;
        scale += down ? -exponent : exponent;
    }
    if (scale < -10 || scale > 10)
        return nullptr;
    float v = static_cast<float>(digits);
    // Small values are divided by an exact power rather than multiplied by its inverse, because
    // 0.1 or 0.00001 has no exact float and would add a second rounding.
    v = scale < 0 ? v / kTens[-scale] : v * kTens[scale];
    out = negative ? -v : v;
    return p;
}

// One line's words, read from the left as the parser asks for them.
class Words {
public:
    Words(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_p == m_end;
    }
    // The next word is `word` (lower case letters), in any case.
    bool Keyword(const char* word, size_t length)
    {
        SkipBlanks();
        if (static_cast<size_t>(m_end - m_p) < length)
            return false;
        // Setting bit 0x20 turns an upper case letter into its lower case form, which is why word
        // must be given in lower case.
        for (size_t i = 0; i < length; ++i)
            if ((m_p[i] | 0x20) != word[i])
                return false;
        // The word must end here, so "facets" does not pass as "facet".
        if (m_p + length != m_end && !IsBlank(m_p[length]))
            return false;
        m_p += length;
        return true;
    }
    // The next word is a whole number (a leading '+' allowed).
    bool Number(float& out)
    {
        SkipBlanks();
        const char* s = m_p;
        // std::from_chars does not accept a leading '+', so it is stepped over before either
        // parser sees the number.
        if (s < m_end && *s == '+')
            ++s;
        const char* stop = ShortDecimal(s, m_end, out);
        if (!stop) {
            const auto r = std::from_chars(s, m_end, out);
            if (r.ec != std::errc())
                return false;
            stop = r.ptr;
        }
        // A number with something stuck to it, such as "1.5mm", is refused as a whole.
        if (stop != m_end && !IsBlank(*stop))
            return false;
        m_p = stop;
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_p < m_end && IsBlank(*m_p))
            ++m_p;
    }
    const char* m_p;
    const char* m_end;
};

// Walks the lines through three states: outside a solid, in a solid, in a facet. A facet adds its
// normal at once and its corners one by one, and must have exactly three before "endfacet", which
// keeps corners at three per normal. Several solids in one file run together into one mesh. On
// failure the vectors may hold a partial result, which ReadStlFile clears.
bool ReadAsciiStl(StlFile& file, double scale, std::vector<Vector3f>& corners, std::vector<Vector3f>& normals,
                  std::string* reason)
{
    auto fail = [reason](const char* why, int line) {
        if (reason) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "line %d: %s", line, why);
            *reason = buf;
        }
        return false;
    };
    if (!file.Seek(0))
        return Fail(reason, "the file cannot be read");
    // A facet of a CAD export takes some 250 bytes.
    const size_t estimate = static_cast<size_t>(std::min<long long>(file.Size() / 200, 1LL << 26));
    normals.reserve(estimate);
    corners.reserve(3 * estimate);
    enum { OutsideSolid, InSolid, InFacet } state = OutsideSolid;
    int vertices = 0;
    int lineNo = 0;
    bool sawSolid = false;
    LineBlocks lines(file);
    const char* begin = nullptr;
    const char* end = nullptr;
    while (lines.Next(begin, end)) {
        ++lineNo;
        Words w(begin, end);
        if (w.AtEnd())
            continue;
        switch (state) {
        case OutsideSolid:
            // What follows the keyword, usually a name, is not looked at.
            if (!w.Keyword("solid", 5))
                return fail("a solid begins with \"solid\"", lineNo);
            state = InSolid;
            sawSolid = true;
            break;
        case InSolid:
            if (w.Keyword("endsolid", 8)) {
                state = OutsideSolid;
            } else if (w.Keyword("facet", 5)) {
                float n[3];
                if (!w.Keyword("normal", 6) || !w.Number(n[0]) || !w.Number(n[1]) || !w.Number(n[2]))
                    return fail("a malformed facet line", lineNo);
                normals.emplace_back(n[0], n[1], n[2]);
                vertices = 0;
                state = InFacet;
            } else {
                return fail("a facet or \"endsolid\" was expected", lineNo);
            }
            break;
        case InFacet:
            if (w.Keyword("vertex", 6)) {
                float v[3];
                // A fourth vertex is refused here, before it could shift the corners of all later
                // triangles.
                if (vertices == 3 || !w.Number(v[0]) || !w.Number(v[1]) || !w.Number(v[2]))
                    return fail("a malformed vertex line", lineNo);
                corners.emplace_back(v[0] * scale, v[1] * scale, v[2] * scale);
                ++vertices;
            } else if (w.Keyword("endfacet", 8)) {
                if (vertices != 3)
                    return fail("a facet without three vertices", lineNo);
                state = InSolid;
            } else if (!w.Keyword("outer", 5) && !w.Keyword("endloop", 7)) {
                return fail("a vertex line was expected", lineNo);
            }
            break;
        }
    }
    if (!sawSolid)
        return fail("the file is empty", lineNo);
    if (state != OutsideSolid)
        return fail("the file ends inside a solid", lineNo);
    return true;
}

} // namespace

// On success corners holds three entries per entry of normals; on failure both are empty and
// reason, if given, says why. A well-formed file with no triangles succeeds with empty vectors,
// and the mesh constructor then rejects it.
bool ReadStlFile(const char* path, double scale, std::vector<Vector3f>& corners, std::vector<Vector3f>& normals,
                 std::string* reason)
{
    corners.clear();
    normals.clear();
    StlFile file(path);
    if (!file.IsOpen())
        return Fail(reason, "the file does not open");
    if (file.Size() == 0)
        return Fail(reason, "the file is empty");
    std::vector<char> head(static_cast<size_t>(std::min<long long>(file.Size(), 65536)));
    if (file.Read(head.data(), head.size()) != head.size())
        return Fail(reason, "the file cannot be read");
    // The kind is told by size and content: a binary file has exactly the size its count gives; an
    // ASCII one is text that begins with "solid", whatever its case, blanks or header length.
    bool ok = false;
    // Size comes first because binary files may also begin with "solid" in their header. A binary
    // file of 12 triangles has 84 + 50 * 12 = 684 bytes, and an exact match settles it whatever
    // the header says. The last branch takes binary files whose size differs, for instance through
    // trailing bytes.
    if (head.size() >= 84 && 84 + 50 * static_cast<std::uint64_t>(BinaryCount(head)) ==
                                 static_cast<std::uint64_t>(file.Size()))
        ok = ReadBinaryStl(file, head, scale, corners, normals, reason);
    else if (StartsWithSolid(head) && LooksLikeText(head))
        ok = ReadAsciiStl(file, scale, corners, normals, reason);
    else
        ok = ReadBinaryStl(file, head, scale, corners, normals, reason);
    if (!ok) {
        corners.clear();
        normals.clear();
    }
    return ok;
}

// ---- construction ------------------------------------------------------------------------------------

CGraphicMesh::SharedData::~SharedData()
{
    if (buffersMade) {
        const GLuint ids[4] = {pointBuffer, triangleBuffer, vertexBuffer, edgeBuffer};
        glDeleteBuffers(4, ids);
    }
}

void CGraphicMesh::Register()
{
    m_nPickingIndex = TakePickingSlot(this);
    m_objectMatrix.InitIdentity();
    m_baseMatrix.InitIdentity();
    m_data = std::make_shared<SharedData>();
}

CGraphicMesh::CGraphicMesh(C3dObjectMesh* owner, const char* path, double scale, double smoothAngle)
    : m_pOwner(owner), m_dScale(scale)
{
    Register();
    if (!ReadStlFile(path, scale, m_corners, m_faceNormals)) {
        // A constructor that throws gets no destructor call, so the slot must be given back by
        // hand or the list would keep a pointer to a dead mesh.
        FreePickingSlot(m_nPickingIndex);
        throw CString("Error reading stl file ") + (path ? path : "");
    }
    BuildFromCorners(smoothAngle);
}

CGraphicMesh::CGraphicMesh(C3dObjectMesh* owner, std::vector<Vector3f> corners, std::vector<Vector3f> faceNormals,
                           double smoothAngle)
    : m_pOwner(owner)
{
    Register();
    m_corners = std::move(corners);
    m_faceNormals = std::move(faceNormals);
    // Brings both lists to whole triangles, as FindSurfaces indexes three corners per normal
    // without checks. Ten corners with two normals become three normals, the third a default one,
    // and nine corners.
    m_faceNormals.resize(m_corners.size() / 3);
    m_corners.resize(m_faceNormals.size() * 3);
    BuildFromCorners(smoothAngle);
}

CGraphicMesh::CGraphicMesh(C3dObjectMesh* owner, const GraphicMeshSource& source) : m_pOwner(owner)
{
    Register();
    BuildFromSource(source);
}

// Shares the geometry and buffers instead of copying them, so this is cheap and a draw of either
// mesh makes the buffers for both. The copy takes over the current matrices but moves on its own
// from then on, and is picked under its own index.
CGraphicMesh::CGraphicMesh(C3dObjectMesh* owner, const CGraphicMesh& other)
    : m_objectMatrix(other.m_objectMatrix), m_baseMatrix(other.m_baseMatrix), m_pOwner(owner),
      m_dScale(other.m_dScale), m_data(other.m_data)
{
    m_nPickingIndex = TakePickingSlot(this);
}

CGraphicMesh::~CGraphicMesh() { FreePickingSlot(m_nPickingIndex); }

// Turns the constructor's CString exception into a null result with the text in error, which may
// be null. The caller owns the returned mesh. Other exceptions, such as running out of memory,
// pass through.
CGraphicMesh* CGraphicMesh::Build(C3dObjectMesh* owner, const GraphicMeshSource& source, CString* error)
{
    try {
        return new CGraphicMesh(owner, source);
    } catch (const CString& text) {
        if (error)
            *error = text;
    }
    return nullptr;
}

void CGraphicMesh::BuildFromCorners(double smoothAngle)
{
    FindSurfaces(smoothAngle);
    BuildGroups();
    if (!IsValid()) {
        // The slot goes back here because the destructor won't run once the constructor throws.
        FreePickingSlot(m_nPickingIndex);
        m_nPickingIndex = -1;
        throw CString("object data error!");
    }
}

void CGraphicMesh::BuildFromSource(const GraphicMeshSource& source)
{
    // This type keeps the groups and outlines its owner supplies; the others have their surfaces
    // found from the triangles. When a needed list is missing nothing is built, and IsValid below
    // rejects the empty mesh.
    if (source.objectType == 6) {
        BuildWire(source);
    } else if (source.vertices && source.normals) {
        const C3dPointArray& v = *source.vertices;
        const C3dPointArray& n = *source.normals;
        auto point = [](const C3dPointArray& a, int i) {
            const C3dPoint* p = a.GetPoint(i);
            return p ? Vector3f(p->x, p->y, p->z) : Vector3f();
        };
        for (const GraphicMeshTriangle& t : source.triangles) {
            // An index outside the owner's lists drops the triangle rather than reading past them.
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && v.GetPoint(t.vertex[k]) && n.GetPoint(t.normal[k]);
            if (!inside)
                continue;
            for (int k = 0; k < 3; ++k)
                m_corners.push_back(point(v, t.vertex[k]));
            // The face normal is the direction of the three corner normals added together, not one
            // computed from the corners. It is what FindSurfaces compares against the smoothing
            // angle.
            Vector3f sum = point(n, t.normal[0]) + point(n, t.normal[1]) + point(n, t.normal[2]);
            m_faceNormals.push_back(sum.Normalize());
        }
        FindSurfaces(source.smoothAngle);
        BuildGroups();
    }
    if (!IsValid()) {
        FreePickingSlot(m_nPickingIndex);
        m_nPickingIndex = -1;
        throw CString("object data error!");
    }
}

namespace {

// An edge is the ordered pair of its end points; the sum leads the order so that edges sort as they
// always did, but two edges with equal sums no longer count as one. The nine coordinates (sum, lower
// end, higher end) are held as order keys, two to a word, so a comparison takes a few integer tests.
struct EdgeKey {
    std::uint64_t word[4];
    std::uint32_t last;
    static EdgeKey Of(const Vector3f& a, const Vector3f& b)
    {
        const bool less = a < b;
        const Vector3f sum = a + b, &lo = less ? a : b, &hi = less ? b : a;
        auto pair = [](float first, float second) {
            return (static_cast<std::uint64_t>(FloatOrderKey(first)) << 32) | FloatOrderKey(second);
        };
        return {{pair(sum.x, sum.y), pair(sum.z, lo.x), pair(lo.y, lo.z), pair(hi.x, hi.y)}, FloatOrderKey(hi.z)};
    }
    bool operator==(const EdgeKey& o) const
    {
        return word[0] == o.word[0] && word[1] == o.word[1] && word[2] == o.word[2] && word[3] == o.word[3] &&
               last == o.last;
    }
    bool operator<(const EdgeKey& o) const
    {
        for (int i = 0; i < 4; ++i)
            if (word[i] != o.word[i])
                return word[i] < o.word[i];
        return last < o.last;
    }
};

} // namespace

// Groups triangles into surfaces: the three edges of each triangle are sorted so that shared ones
// lie side by side, and two triangles at a shared edge are joined if their normals are close
// enough. Joins chain, so a finely divided cylinder becomes one surface although its opposite
// sides differ far more than smoothAngle, which is in degrees.
void CGraphicMesh::FindSurfaces(double smoothAngle)
{
    const size_t n = m_faceNormals.size();
    const double limit = std::cos(smoothAngle * 3.141592653589793 / 180.0);
    struct Record {
        EdgeKey key;
        int triangle;
    };
    std::vector<Record> records;
    records.reserve(3 * n);
    for (size_t t = 0; t < n; ++t) {
        const Vector3f* c = &m_corners[3 * t];
        records.push_back({EdgeKey::Of(c[0], c[1]), static_cast<int>(t)});
        records.push_back({EdgeKey::Of(c[1], c[2]), static_cast<int>(t)});
        records.push_back({EdgeKey::Of(c[2], c[0]), static_cast<int>(t)});
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key < b.key; });

    // Surfaces are linked lists of triangles, so a merge appends one list to the other at once; a
    // merged surface forwards to the one it went into, and a triangle's surface is found through
    // those forwards (shortened as they are followed), so no merge renumbers triangles one by one.
    std::vector<int> surfaceOf(n, -1), next(n, -1), head, tail, forward;
    // Returns the surface that s finally went into. The second loop points each step of the chain
    // straight at that root, so later lookups are short.
    auto find = [&forward](int s) {
        int root = s;
        while (forward[root] != root)
            root = forward[root];
        while (forward[s] != root) {
            const int up = forward[s];
            forward[s] = root;
            s = up;
        }
        return root;
    };
    // s must come from find: a merged surface has tail -1, which would index next out of range.
    auto append = [&](int s, int t) {
        next[tail[s]] = t;
        tail[s] = t;
        surfaceOf[t] = s;
    };
    auto join = [&](int a, int b) {
        const int sa = surfaceOf[a] < 0 ? -1 : find(surfaceOf[a]);
        const int sb = surfaceOf[b] < 0 ? -1 : find(surfaceOf[b]);
        if (sa < 0 && sb < 0) {
            const int s = static_cast<int>(head.size());
            // A triangle with two equal edges (repeated corners) may meet itself.
            head.push_back(a), tail.push_back(b), forward.push_back(s);
            if (a != b)
                next[a] = b;
            surfaceOf[a] = surfaceOf[b] = s;
        } else if (sa < 0) {
            append(sb, a);
        } else if (sb < 0) {
            append(sa, b);
        } else if (sa != sb) {
            // a's triangles follow b's, in their order; a's surface stays in the list, empty.
            next[tail[sb]] = head[sa];
            tail[sb] = tail[sa];
            head[sa] = tail[sa] = -1;
            forward[sa] = sb;
        }
    };
    for (size_t i = 1; i < records.size();) {
        if (records[i - 1].key == records[i].key) {
            const int a = records[i - 1].triangle, b = records[i].triangle;
            // The absolute value makes normals that point opposite ways count as alike, so
            // neighbours wound in opposite directions can still join. For 30 degrees the limit is
            // about 0.866: faces 20 degrees apart give 0.94 and join, faces 45 degrees apart give
            // 0.71 and don't.
            const double dot = std::fabs(m_faceNormals[a].Dot(m_faceNormals[b]));
            if (dot >= limit - 1e-16)
                join(a, b);
            // Both records are used up, joined or not, so an edge shared by four triangles is
            // handled as two pairs.
            i += 2;
        } else {
            i += 1;
        }
    }
    // Triangles that joined nobody become surfaces of their own, so every triangle ends up in
    // exactly one.
    for (size_t t = 0; t < n; ++t)
        if (surfaceOf[t] < 0) {
            const int s = static_cast<int>(head.size());
            head.push_back(static_cast<int>(t)), tail.push_back(static_cast<int>(t)), forward.push_back(s);
            surfaceOf[t] = s;
        }
    m_surfaces.assign(head.size(), {});
    m_triangleSurface.assign(n, -1);
    for (size_t s = 0; s < head.size(); ++s)
        for (int t = head[s]; t >= 0; t = next[t]) {
            m_surfaces[s].push_back(t);
            m_triangleSurface[t] = static_cast<long long>(s);
        }
}

void CGraphicMesh::BuildGroups()
{
    SharedData& d = *m_data;
    d.vertices.clear();
    d.triangleIndices.clear();
    d.edgeIndices.clear();
    for (size_t s = 0; s < m_surfaces.size(); ++s) {
        // Surfaces merged into another are left empty in the list and get no group, so group
        // numbers can be lower than surface numbers. The number passed on is the group's future
        // place in d.groups.
        if (m_surfaces[s].empty())
            continue;
        auto group = std::make_unique<CGraphicObject>(*this, static_cast<int>(d.groups.size()), static_cast<int>(s));
        if (!group->IsEmpty())
            d.groups.push_back(std::move(group));
    }
    // Swapping with an empty vector releases the memory, which clear() would keep. The groups must
    // all be built by now, and FindSurfaces can't be run again on this mesh.
    std::vector<Vector3f>().swap(m_corners);
    std::vector<Vector3f>().swap(m_faceNormals);
    std::vector<long long>().swap(m_triangleSurface);
    std::vector<std::vector<int>>().swap(m_surfaces);
}

// Takes groups as the source gives them. Each triangle corner gets its own vertex, carrying the
// group number, so a point shared by several triangles is stored several times. The indices go
// both to the group, for drawing it alone, and to the mesh-wide lists, for drawing all groups in
// one call.
void CGraphicMesh::BuildWire(const GraphicMeshSource& source)
{
    SharedData& d = *m_data;
    auto point = [](const C3dPointArray* a, int i) {
        const C3dPoint* p = a ? a->GetPoint(i) : nullptr;
        return p ? Vector3f(p->x, p->y, p->z) : Vector3f();
    };
    if (source.attachmentPoints)
        for (int i = 0; i < source.attachmentPoints->GetCount(); ++i)
            d.attachmentPoints.push_back(point(source.attachmentPoints, i));
    if (source.faceNormals)
        for (int i = 0; i < source.faceNormals->GetCount(); ++i)
            d.groupNormals.push_back(point(source.faceNormals, i));
    const int vertexCount = source.vertices ? source.vertices->GetCount() : 0;
    // Maps a source vertex to the mesh vertex last made from it, so that outlines, given in source
    // numbers, can be written as mesh indices. The group's triangles must therefore be handled
    // before its outline.
    std::vector<int> remembered(static_cast<size_t>(vertexCount), 0);
    for (size_t g = 0; g < source.groups.size(); ++g) {
        const GraphicMeshGroup& group = source.groups[g];
        std::vector<unsigned> triangles, edges;
        for (int tn : group.triangles) {
            if (tn < 0 || tn >= static_cast<int>(source.triangles.size()))
                continue;
            const GraphicMeshTriangle& t = source.triangles[tn];
            for (int k = 0; k < 3; ++k) {
                if (t.vertex[k] < 0 || t.vertex[k] >= vertexCount)
                    continue;
                d.vertices.emplace_back(point(source.vertices, t.vertex[k]), point(source.normals, t.normal[k]),
                                        static_cast<float>(g));
                const unsigned number = static_cast<unsigned>(d.vertices.size() - 1);
                triangles.push_back(number);
                remembered[t.vertex[k]] = static_cast<int>(number);
            }
        }
        const size_t k = group.outline.size();
        for (size_t j = 0; j < k; ++j) {
            const int u1 = group.outline[j], u2 = group.outline[(j + 1) % k];
            if (u1 < 0 || u1 >= vertexCount || u2 < 0 || u2 >= vertexCount)
                continue;
            edges.push_back(static_cast<unsigned>(remembered[u1]));
            edges.push_back(static_cast<unsigned>(remembered[u2]));
        }
        d.triangleIndices.insert(d.triangleIndices.end(), triangles.begin(), triangles.end());
        d.edgeIndices.insert(d.edgeIndices.end(), edges.begin(), edges.end());
        d.groups.push_back(std::make_unique<CGraphicObject>(static_cast<int>(d.groups.size()), std::move(triangles),
                                                            std::move(edges), group.attachmentPoints));
    }
}

// Besides testing, this sets the bounding box, so it has to run after the vertices are filled.
// With no vertices it returns early and leaves the box alone.
bool CGraphicMesh::IsValid()
{
    SharedData& d = *m_data;
    if (d.vertices.empty())
        return false;
    const float big = std::numeric_limits<float>::max();
    Vector3f lo, hi;
    lo.x = lo.y = lo.z = big;
    hi.x = hi.y = hi.z = -big;
    for (const GraphicVertex& v : d.vertices) {
        lo.x = std::min(lo.x, v.m_pos.x), lo.y = std::min(lo.y, v.m_pos.y), lo.z = std::min(lo.z, v.m_pos.z);
        hi.x = std::max(hi.x, v.m_pos.x), hi.y = std::max(hi.y, v.m_pos.y), hi.z = std::max(hi.z, v.m_pos.z);
    }
    d.boundingBox[0] = lo;
    d.boundingBox[1] = hi;
    // An axis still at its starting value never saw a usable coordinate. That happens when all its
    // values are NaN, since every comparison with NaN is false and min and max then keep the old
    // value.
    return !(lo.x == big || lo.y == big || lo.z == big || hi.x == -big || hi.y == -big || hi.z == -big);
}

CGraphicObject* CGraphicMesh::GetGroup(int i) const
{
    return i >= 0 && i < GetGroupCount() ? m_data->groups[i].get() : nullptr;
}

// Gives the point as placed by the current object matrix, or a default vector for an index out of
// range. The fourth component of 1 makes the translation count.
Vector3f CGraphicMesh::GetAttachmentPointWorld(int index) const
{
    const std::vector<Vector3f>& points = m_data->attachmentPoints;
    if (index < 0 || index >= static_cast<int>(points.size()))
        return Vector3f();
    const Vector4f p = m_objectMatrix * Vector4f(points[index], 1.0f);
    Vector3f r;
    r.x = p.x, r.y = p.y, r.z = p.z;
    return r;
}

// The base matrix acts on a point first, then m. A new base matrix has no effect on m_objectMatrix
// until SetTransform is called again.
void CGraphicMesh::SetTransform(const Matrix4f& m) { m_objectMatrix = m * m_baseMatrix; }

void CGraphicMesh::SetBaseMatrix(const double* m16) { m_baseMatrix = Matrix4f::FromDoubles(m16); }

// ---- drawing -----------------------------------------------------------------------------------------

bool CGraphicMesh::CreateBuffers()
{
    // The flag lives in the shared data, so the upload is done once for all meshes that share it.
    SharedData& d = *m_data;
    if (d.buffersMade)
        return true;
    d.buffersMade = true;
    d.vertexCount = static_cast<int>(d.vertices.size());
    d.pointCount = static_cast<int>(d.attachmentPoints.size());
    d.triangleIndexCount = static_cast<int>(d.triangleIndices.size());
    d.edgeIndexCount = static_cast<int>(d.edgeIndices.size());
    auto upload = [](GLenum target, GLuint& id, const void* data, size_t bytes) {
        glGenBuffers(1, &id);
        glBindBuffer(target, id);
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        return GLCheckError();
    };
    // After a failed upload the rest are skipped, as each step depends on ok.
    bool ok = upload(GL_ARRAY_BUFFER, d.vertexBuffer, d.vertices.data(), d.vertices.size() * sizeof(GraphicVertex));
    ok = ok && upload(GL_ARRAY_BUFFER, d.pointBuffer, d.attachmentPoints.data(),
                      d.attachmentPoints.size() * sizeof(Vector3f));
    ok = ok && upload(GL_ELEMENT_ARRAY_BUFFER, d.triangleBuffer, d.triangleIndices.data(),
                      d.triangleIndices.size() * sizeof(unsigned));
    ok = ok && upload(GL_ELEMENT_ARRAY_BUFFER, d.edgeBuffer, d.edgeIndices.data(),
                      d.edgeIndices.size() * sizeof(unsigned));
    for (auto& group : d.groups)
        ok = ok && group->CreateBuffers();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return ok;
}

void CGraphicMesh::BindVertexAttributes(bool allThree)
{
    // The buffer must be bound before the pointers are set, because glVertexAttribPointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_data->vertexBuffer);
    glEnableVertexAttribArray(0);
    if (allThree) {
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
    }
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GraphicVertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GraphicVertex), reinterpret_cast<const void*>(12));
    // The offsets follow GraphicVertex: three floats of position at 0, three of normal at 12 and
    // one float at 24, which BuildWire fills with the group number. They must change together with
    // that struct.
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(GraphicVertex), reinterpret_cast<const void*>(24));
}

// Draws the triangles and then the outline, for one group or, with -1, the whole mesh. Outside
// picking, colour must point to four floats. The frame must supply the technique for the chosen
// pass, otherwise nothing is drawn and the result is false.
bool CGraphicMesh::Render(const GraphicFrame& frame, bool picking, const float* colour, int group,
                          unsigned objectType, int drawIndex)
{
    if (picking) {
        if (!frame.picking)
            return false;
        frame.picking->SetObjectType(objectType);
        // This index is what a pick reads back; with drawIndex -1 it is the mesh's own slot, which
        // PickingListAt resolves.
        frame.picking->DrawStart(static_cast<unsigned>(drawIndex == -1 ? m_nPickingIndex : drawIndex));
        frame.picking->SetObjectMatrix(m_objectMatrix);
    } else {
        if (!frame.lighting)
            return false;
        frame.lighting->SetColor(colour[0], colour[1], colour[2], colour[3]);
        frame.lighting->SetObjectMatrix(m_objectMatrix);
    }
    if (!DrawTriangles(group))
        return false;
    const C3dColor& line = Vexel.m_LineColor;
    const float lineColour[4] = {line.m_fRed, line.m_fGreen, line.m_fBlue, line.m_fAlpha};
    return DrawOutline(frame, picking, lineColour, group);
}

// Expects the technique to be set up already, as Render does. A group number that doesn't exist
// draws nothing and isn't an error.
bool CGraphicMesh::DrawTriangles(int group)
{
    if (!CreateBuffers())
        return false;
    BindVertexAttributes(true);
    bool ok = true;
    if (group == -1) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_data->triangleBuffer);
        ok = GLCheckError();
        if (ok) {
            glDrawElements(GL_TRIANGLES, m_data->triangleIndexCount, GL_UNSIGNED_INT, nullptr);
            ok = GLCheckError();
        }
    } else if (CGraphicObject* g = GetGroup(group)) {
        ok = g->DrawTriangles();
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    // GLCheckError stands first so that it is called even when ok is already false.
    return GLCheckError() && ok;
}

bool CGraphicMesh::DrawOutline(const GraphicFrame& frame, bool picking, const float* colour, int group)
{
    // Outlines aren't drawn when picking, and this counts as success so that Render doesn't report
    // a failure.
    if (picking || !frame.lighting)
        return true;
    if (!CreateBuffers())
        return false;
    frame.lighting->SetObjectMatrix(m_objectMatrix);
    frame.lighting->SetColor(colour[0], colour[1], colour[2], colour[3]);
    glLineWidth(Vexel.m_fLineWidth);
    // Lines use positions only, so the other two attributes stay disabled.
    BindVertexAttributes(false);
    bool ok = true;
    if (group == -1) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_data->edgeBuffer);
        glDrawElements(GL_LINES, m_data->edgeIndexCount, GL_UNSIGNED_INT, nullptr);
    } else if (CGraphicObject* g = GetGroup(group)) {
        ok = g->DrawEdges();
    }
    glDisableVertexAttribArray(0);
    return GLCheckError() && ok;
}

// Unlike in the other draw methods, any group number out of range, not just -1, means all groups;
// point is then ignored and -1 is passed on.
bool CGraphicMesh::DrawAttachmentPoints(const GraphicFrame& frame, bool picking, const float* colour, float size,
                                        int group, int point)
{
    if (!CreateBuffers())
        return false;
    if (picking) {
        if (!frame.picking)
            return false;
        frame.picking->DrawStart(static_cast<unsigned>(m_nPickingIndex));
        // Points are drawn at twice their size in the picking pass, so a click near one still hits
        // it.
        size *= 2;
    }
    bool ok = true;
    if (group < 0 || group >= GetGroupCount()) {
        for (auto& g : m_data->groups)
            ok = ok && g->DrawAttachmentPoints(*this, picking, frame, colour, size, -1);
    } else {
        ok = m_data->groups[group]->DrawAttachmentPoints(*this, picking, frame, colour, size, point);
    }
    return ok;
}
