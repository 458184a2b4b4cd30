/*
 * Reads a text polygon file into vectors and hands them to a C caller as malloc blocks. The
 * sections are read strictly in order, since triangle indices are checked against the vertex and
 * normal counts as they arrive. Each helper gives false at the first mismatch, which ends the
 * whole read. The exported function clears its outputs first and fills them only when the file is
 * accepted and every block is allocated.
 */
#include "modelio/VericutPolygon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Larger counts are taken for damage; the arrays are still only as large as the lines read.
constexpr unsigned kMaxCount = 1u << 26;
constexpr size_t kLineSize = 4096;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The views handed out by Next point into m_buffer, so they and the fields cut from them hold only
// until the next call.
class LineReader {
public:
    explicit LineReader(std::FILE* f) : m_file(f) {}

    // The next line that is not blank or a comment, without its line end; false at the end of the
    // file or for a line that is too long.
    bool Next(std::string_view& line)
    {
        while (std::fgets(m_buffer, sizeof m_buffer, m_file)) {
            size_t n = std::strlen(m_buffer);
            if (n > 0 && m_buffer[n - 1] == '\n')
                --n;
            else if (!std::feof(m_file)) {
                // The buffer filled up before the line ended. A last line without a line end is
                // still accepted, because the end of the file has then been reached.
                m_tooLong = true;
                return false;
            }
            if (n > 0 && m_buffer[n - 1] == '\r')
                --n;
            std::string_view text(m_buffer, n);
            const size_t first = text.find_first_not_of(" \t");
            if (first == std::string_view::npos || text[first] == '#')
                continue;
            line = text.substr(first);
            return true;
        }
        return false;
    }
    // Next gives false both at the end of the file and on trouble; this tells the two apart.
    bool Failed() const { return m_tooLong || std::ferror(m_file); }

private:
    std::FILE* m_file;
    char m_buffer[kLineSize];
    bool m_tooLong = false;
};

// Splits a line into exactly `count` fields.
bool Fields(std::string_view line, std::string_view* out, size_t count)
{
    size_t found = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Checked before storing, so a surplus field never lands behind the caller's array.
        if (found == count)
            return false;
        out[found++] = line.substr(i, j - i);
        i = j;
    }
    return found == count;
}

bool ToUnsigned(std::string_view text, unsigned& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" fails; a number too large for unsigned gives an
    // error.
    return error == std::errc() && end == text.data() + text.size();
}

bool ToDouble(std::string_view text, double& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the isfinite test.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "<keyword> <count>" with the count in range.
bool ReadCount(LineReader& reader, std::string_view keyword, unsigned& count)
{
    std::string_view line, f[2];
    // The order matters: the fields are filled only once the line has been read and split.
    return reader.Next(line) && Fields(line, f, 2) && f[0] == keyword && ToUnsigned(f[1], count) &&
           count <= kMaxCount;
}

bool ReadTriples(LineReader& reader, unsigned count, std::vector<double>& out)
{
    // The count is only a claim until the lines are there, so the reserve is capped at 65536
    // entries; beyond that the vector grows with the data.
    out.reserve(std::min<size_t>(count, 1u << 16) * 3);
    for (unsigned i = 0; i < count; ++i) {
        std::string_view line, f[3];
        if (!reader.Next(line) || !Fields(line, f, 3))
            return false;
        for (const std::string_view& field : f) {
            double v = 0;
            if (!ToDouble(field, v))
                return false;
            out.push_back(v);
        }
    }
    return true;
}

bool ReadTriangles(LineReader& reader, unsigned count, unsigned vertices, unsigned normals,
                   std::vector<unsigned>& out)
{
    out.reserve(std::min<size_t>(count, 1u << 16) * 6);
    for (unsigned i = 0; i < count; ++i) {
        std::string_view line, f[6];
        if (!reader.Next(line) || !Fields(line, f, 6))
            return false;
        for (int k = 0; k < 6; ++k) {
            unsigned v = 0;
            // The first three numbers index vertices, the others normals. With 8 vertices 7 passes
            // and 8 fails; with none, every index fails.
            if (!ToUnsigned(f[k], v) || v >= (k < 3 ? vertices : normals))
                return false;
            out.push_back(v);
        }
    }
    return true;
}

// Uses malloc so that the caller can release the block with free(). Null means either no values or
// no memory; the caller tells them apart by looking at the vector.
template <class T> T* HandOut(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    T* block = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    if (block)
        std::memcpy(block, values.data(), values.size() * sizeof(T));
    return block;
}

bool ReadPolygonFile(const char* path, std::vector<double>& vertices, std::vector<double>& normals,
                     std::vector<unsigned>& triangles)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    LineReader reader(file.get());
    std::string_view line, f[2];
    unsigned version = 0;
    if (!reader.Next(line) || !Fields(line, f, 2) || f[0] != "POLYGON" || !ToUnsigned(f[1], version) ||
        version != 1)
        return false;
    unsigned nv = 0, nn = 0, nt = 0;
    if (!ReadCount(reader, "VERTICES", nv) || !ReadTriples(reader, nv, vertices))
        return false;
    if (!ReadCount(reader, "NORMALS", nn) || !ReadTriples(reader, nn, normals))
        return false;
    if (!ReadCount(reader, "TRIANGLES", nt) || !ReadTriangles(reader, nt, nv, nn, triangles))
        return false;
    // Succeeds only at the true end of the file: another line of content, an overlong line or a
    // read error all fail.
    return !reader.Next(line) && !reader.Failed();
}

} // namespace

extern "C" int VericutPolygon(char* path, unsigned* vertexCount, double** vertices, unsigned* normalCount,
                              double** normals, unsigned* triangleCount, unsigned** triangles, int, int)
{
    unsigned* counts[3] = {vertexCount, normalCount, triangleCount};
    // The outputs are reset before the arguments are checked, so even a call refused for one null
    // pointer leaves the others defined.
    for (unsigned* c : counts)
        if (c)
            *c = 0;
    if (vertices)
        *vertices = nullptr;
    if (normals)
        *normals = nullptr;
    if (triangles)
        *triangles = nullptr;
    if (!path || !vertexCount || !vertices || !normalCount || !normals || !triangleCount || !triangles)
        return 0;
    // The vectors can throw when memory runs out, and no exception may pass into a C caller; the
    // outputs are then still 0 and null.
    try {
        std::vector<double> v, n;
        std::vector<unsigned> t;
        if (!ReadPolygonFile(path, v, n, t))
            return 0;
        double* outV = HandOut(v);
        double* outN = HandOut(n);
        unsigned* outT = HandOut(t);
        // If one block could not be allocated, all are given back and nothing is handed out; free
        // accepts the null ones.
        if ((!v.empty() && !outV) || (!n.empty() && !outN) || (!t.empty() && !outT)) {
            std::free(outV);
            std::free(outN);
            std::free(outT);
            return 0;
        }
        *vertices = outV;
        *normals = outN;
        *triangles = outT;
        *vertexCount = static_cast<unsigned>(v.size() / 3);
        *normalCount = static_cast<unsigned>(n.size() / 3);
        *triangleCount = static_cast<unsigned>(t.size() / 6);
        return 1;
    } catch (...) {
        return 0;
    }
}
