/*
 * Turns meshes into the bytes of a binary STL file and puts them on disk under a name not yet
 * taken. WriteNewStlFile tries numbered names in turn and passes each to WriteStlFile, which
 * creates the file first and only then has BuildStlBytes lay out the triangles. The result value
 * steers the loop: a taken name leads to the next number, while any other failure ends the search.
 * No state is kept here; the caller owns the counter.
 */
#include "StlFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace corvane {

namespace {

static_assert(std::endian::native == std::endian::little, "STL files are little-endian");

unsigned char* PutFloats(unsigned char* out, const Vec3& v) {
    const float f[3] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    std::memcpy(out, f, sizeof f);
    return out + sizeof f;
}

// write may take only part of the data or be interrupted by a signal, so the loop continues from
// where it stopped. A return of 0 counts as failure and prevents endless looping.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::vector<unsigned char> BuildStlBytes(const std::vector<KitMesh>& meshes, const Placement& placement,
                                         double scale) {
    size_t total = 0;
    for (const KitMesh& mesh : meshes)
        for (const auto& face : mesh.faces)
            total += face.size();
    const uint32_t count = static_cast<uint32_t>(total);
    // 84 is the 80-byte header plus the 4-byte count. Each triangle takes 50: twelve floats of 4
    // bytes and two zero bytes. Two triangles give 184 bytes.
    std::vector<unsigned char> out(84 + 50 * size_t(count));
    std::memset(out.data(), 0x20, 80);
    std::memcpy(out.data() + 80, &count, 4);
    unsigned char* at = out.data() + 84;
    for (const KitMesh& mesh : meshes) {
        for (const auto& face : mesh.faces) {
            for (const KitTriangle& tri : face) {
                Vec3 c[3];
                for (int i = 0; i < 3; ++i) {
                    const Vec3 p = placement.Apply(tri[i]);
                    c[i] = {p.x * scale, p.y * scale, p.z * scale};
                }
                // The normal comes from the corners after placement and scaling, so it fits the
                // coordinates written. Its direction follows the corner order.
                const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, uz = c[1].z - c[0].z;
                const double vx = c[2].x - c[0].x, vy = c[2].y - c[0].y, vz = c[2].z - c[0].z;
                Vec3 n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
                const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                // A triangle with almost no area keeps its tiny raw normal, which avoids dividing
                // by zero.
                if (len > 1e-8) n = {n.x / len, n.y / len, n.z / len};
                at = PutFloats(at, n);
                for (const Vec3& p : c)
                    at = PutFloats(at, p);
                *at++ = 0;
                *at++ = 0;
            }
        }
    }
    return out;
}

StlResult WriteStlFile(const std::string& path, const std::vector<KitMesh>& meshes,
                       const Placement& placement, double scale, const StlByteWriter& writer) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? StlResult::Exists : StlResult::Failed;
    const std::vector<unsigned char> bytes = BuildStlBytes(meshes, placement, scale);
    bool ok = writer ? writer(fd, bytes.data(), bytes.size()) : WriteAll(fd, bytes.data(), bytes.size());
    // An error can surface as late as close, so it also counts as a failed write and removes the
    // file.
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok ? StlResult::Written : StlResult::Failed;
}

std::string WriteNewStlFile(const std::string& folder, unsigned& counter, const std::vector<KitMesh>& meshes,
                            const Placement& placement, double scale, const StlByteWriter& writer) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // The counter advances on every attempt. If it stands at 3 and body_3.stl exists,
        // body_4.stl is written and the counter is left at 5.
        std::string path = base + "body_" + std::to_string(counter++) + ".stl";
        switch (WriteStlFile(path, meshes, placement, scale, writer)) {
        case StlResult::Written:
            return path;
        case StlResult::Failed:
            return {};
        case StlResult::Exists:
            break;
        }
    }
    return {};
}

} // namespace corvane
